// Drawing the screens and the shared ways of drawing: shadowed text, the orange box, overlays
// that flash now and then, the swaying heading and the smileys.
#pragma once

#include "words/images.h"
#include "words/screens.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <array>

namespace lexiflip {

struct Resources {
	ALLEGRO_FONT *font = nullptr; // the main font at size 32
	int line_height = 32;
	ALLEGRO_BITMAP *letter_atlas = nullptr;
	ALLEGRO_BITMAP *box_image = nullptr;
	ALLEGRO_BITMAP *numbers_image = nullptr;
	ALLEGRO_BITMAP *on_image = nullptr;
	ALLEGRO_BITMAP *off_image = nullptr;
	ALLEGRO_BITMAP *continue_image = nullptr;
	ALLEGRO_BITMAP *smiley_sheet = nullptr;
	std::array<ALLEGRO_BITMAP *, smiley_frame_count> smiley_frames{};
	Image_Cache screens;
};

// Loads every fixed picture and the fonts from the working folder; missing ones stay null and
// draw as nothing.
void load_resources(Resources &r);
void free_resources(Resources &r);

void clear_to_black();
void draw_outlined_text(const Resources &r, ALLEGRO_COLOR colour, float x, float y, int flags, const std::string &text);
void draw_box(float x, float y, float w, float h);
// The screen that reports a failed exchange with the server.
void draw_error_screen(const Resources &r);
// The word-list progress at start-up: "Loading" and `dots` dots.
void draw_loading(const Resources &r, int dots);

// The whole window for that screen.
void draw_screen(Screen_Id id, const Game &game, Resources &r);

} // namespace lexiflip
