// Drawing helpers and the look of every screen.
#include "words/draw.h"

#include <allegro5/allegro_color.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

namespace lexiflip {

namespace {

// Paints whichever screen draw_screen is asked for, in layers from back to front: a background
// from the screen cache, then smileys, heading or letters, then in many cases an overlay that
// flashes at times. The pictures and fonts come from load_resources, which must run first, and a
// picture that is null is skipped. Blender and transform are global Allegro state, so a helper
// that changes them puts them back before it returns.
void set_normal_blender()
{
	al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
}

// Resources is not const here because the cache may load the picture and drop another one to make
// room. The bitmap is used at once and not kept, since a later get can destroy it.
void draw_background(Resources &r, const char *name)
{
	if (ALLEGRO_BITMAP *b = r.screens.get(name)) {
		al_draw_bitmap(b, 0, 0, 0);
	}
}

// The image tinted, and from time to time brightened by a second additive pass.
void draw_flashing_overlay(ALLEGRO_BITMAP *image, ALLEGRO_COLOR tint, float x, float y, int flags)
{
	if (!image) {
		return;
	}
	al_draw_tinted_bitmap(image, tint, x, y, flags);
	float alpha = flash_alpha(al_get_time());
	if (alpha <= 0) {
		return;
	}
	float red, green, blue, unused;
	// Only the tint's colour is kept; the flash brightness takes the place of its alpha. A gray,
	// unlit button therefore flashes more weakly than a white one.
	al_unmap_rgba_f(tint, &red, &green, &blue, &unused);
	// With ALLEGRO_ONE for the destination the second pass adds light to what is already there,
	// where the normal blender would paint over it.
	al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_ONE);
	al_draw_tinted_bitmap(image, al_map_rgba_f(red, green, blue, alpha), x, y, flags);
	set_normal_blender();
}

void draw_overlay(Resources &r, const char *name)
{
	draw_flashing_overlay(r.screens.get(name), al_color_name("white"), 0, 0, 0);
}

void draw_smileys(const Resources &r, const Smiley *begin, const Smiley *end, unsigned char shade, bool centred)
{
	// Holding lets Allegro batch the draws, which works here because the frames are all
	// sub-bitmaps of one sheet. Nothing inside the loop may return early, or drawing would stay
	// held.
	al_hold_bitmap_drawing(true);
	for (const Smiley *s = begin; s != end; s++) {
		ALLEGRO_BITMAP *frame = r.smiley_frames[size_t(s->frame)];
		if (!frame) {
			continue;
		}
		// Frames are 200 pixels wide and size is half the drawn width, so size 44 gives scale 0.44
		// and 88 pixels.
		float scale = s->size / 100.0f;
		ALLEGRO_COLOR tint = al_map_rgb(shade, shade, shade);
		if (centred) {
			al_draw_tinted_scaled_rotated_bitmap(frame, tint, 100, 100, s->x, s->y, scale, scale, 0, 0);
		} else {
			// Ends up in the same place as the centred branch: the corner lies at x - size, which
			// is also where a pivot of 100 scaled by size / 100 puts it.
			al_draw_tinted_scaled_rotated_bitmap(frame, tint, 0, 0, s->x - s->size, s->y - s->size, scale, scale, 0, 0);
		}
	}
	al_hold_bitmap_drawing(false);
}

void draw_fixed_smileys(const Game &game, const Resources &r)
{
	const auto &f = game.decorations.fixed;
	draw_smileys(r, f.data(), f.data() + f.size(), 200, false);
}

void draw_bouncing_smileys(const Game &game, const Resources &r)
{
	const auto &b = game.decorations.bouncing;
	draw_smileys(r, b.data(), b.data() + b.size(), 75, true);
}

void draw_heading(const Game &game, const Resources &r, const std::string &text)
{
	// A copy is needed, as the pointer refers to Allegro's current transform, which is about to be
	// replaced.
	ALLEGRO_TRANSFORM saved = *al_get_current_transform();
	ALLEGRO_TRANSFORM t;
	al_identity_transform(&t);
	al_scale_transform(&t, game.decorations.heading.scale, game.decorations.heading.scale);
	al_rotate_transform(&t, game.decorations.heading.angle);
	// The order matters: scaling and rotating happen around the origin, where the text is drawn,
	// and only then is it moved to (160, 60). Translating first would swing the heading around the
	// window's corner.
	al_translate_transform(&t, 160, 60);
	// Applies the saved transform after the heading's own, so whatever scaling or offset the
	// caller set for the window still holds.
	al_compose_transform(&t, &saved);
	al_use_transform(&t);
	draw_outlined_text(r, al_color_name("white"), 0, 0, ALLEGRO_ALIGN_CENTRE, text);
	al_use_transform(&saved);
}

ALLEGRO_COLOR tint(bool lit)
{
	return al_color_name(lit ? "white" : "gray");
}

void draw_button_image(ALLEGRO_BITMAP *image, const Button &b, bool lit)
{
	draw_flashing_overlay(image, tint(lit), float(b.x), float(b.y), 0);
}

void draw_title(const Game &game, Resources &r)
{
	// The smileys go between the two pictures, so the opaque parts of the overlay cover them.
	draw_background(r, "title1.jpg");
	draw_fixed_smileys(game, r);
	draw_overlay(r, "title2.png");
}

void draw_type(const Game &game, Resources &r)
{
	draw_background(r, "type1.jpg");
	draw_fixed_smileys(game, r);
	draw_overlay(r, "type2.png");
}

void draw_game(const Game &game, Resources &r)
{
	draw_background(r, "game1.jpg");
	draw_letter_tile(r.letter_atlas, game.board.current_letter, 160, 50, 1.5f);
	for (const Slot &slot : game.board.slots) {
		if (slot.letter == 0) {
			continue;
		}
		if (r.box_image) {
			int w = al_get_bitmap_width(r.box_image);
			int h = al_get_bitmap_height(r.box_image);
			// 41 and 43 are half of slot_width and slot_height, rounded down. The box is centred
			// on that point and then moved 4 right and 7 up, while the letter below stays on the
			// slot's centre.
			al_draw_bitmap(r.box_image, float(slot.x + 41 + 4 - w / 2), float(slot.y + 43 - 7 - h / 2), 0);
		}
		draw_letter_tile(r.letter_atlas, slot.letter, float(slot.x + 41), float(slot.y + 43), 1);
	}
	draw_overlay(r, "game2.png");
	// A negative count would put the source rectangle outside the picture, hence the floor of 0.
	int v = std::max(0, skips_left(game.board));
	if (r.numbers_image) {
		// The numbers stand three to a row in cells of 27 by 22: 7 is in column 1, row 2, so its
		// cell starts at (27, 44).
		al_draw_bitmap_region(r.numbers_image, float(27 * (v % 3)), float(22 * (v / 3)), 27, 22, 173, 403, 0);
	}
}

void draw_score(const Game &game, Resources &r)
{
	draw_background(r, "score.jpg");
	draw_fixed_smileys(game, r);
	draw_heading(game, r, "Your Score");
	ALLEGRO_COLOR white = al_color_name("white");
	// Centres a block of five lines: the total, a blank line and three words. With a line height
	// of 32 it starts at 160 and the words at 224.
	float y = float(480 / 2 - (5 * r.line_height) / 2);
	draw_outlined_text(r, white, 160, y, ALLEGRO_ALIGN_CENTRE, game.score_text + " Points");
	y += float(2 * r.line_height);
	for (int w = 0; w < 3; w++) {
		std::string word = word_text(game.board, w);
		// The shown text ends at the first zero character, the value of an empty slot, whereas the
		// score is computed from the uncut word. Without a zero, find returns npos and substr
		// keeps everything.
		std::string line = word.substr(0, word.find('\0')) + " - " + std::to_string(score_word(game.word_list, word));
		draw_outlined_text(r, white, 160, y, ALLEGRO_ALIGN_CENTRE, line);
		y += float(r.line_height);
	}
	draw_button_image(r.continue_image, game.continue_button, true);
}

void draw_high_scores(const Game &game, Resources &r)
{
	draw_background(r, "scores1.jpg");
	draw_heading(game, r, "High Scores");
	draw_outlined_text(r, al_color_name("orange"), 160, 110, ALLEGRO_ALIGN_CENTRE, game.local_mode ? "(local)" : "(internet)");
	// Five of the letter W serve as the widest name expected. Names start far enough left for that
	// width to end at 150, which leaves 20 pixels before the scores at 170.
	int wide = r.font ? al_get_text_width(r.font, "WWWWW") : 100;
	ALLEGRO_COLOR white = al_color_name("white");
	float y = 150;
	for (int i = 0; i < score_rows; i++) {
		std::string name = game.local_mode ? game.settings.local_scores[i].name : game.internet_scores[i].name;
		// Local scores are numbers and need converting; internet scores are already text and are
		// shown as they are.
		std::string score = game.local_mode ? std::to_string(game.settings.local_scores[i].score) : game.internet_scores[i].score;
		draw_outlined_text(r, white, float(160 - wide - 10), y, 0, name);
		draw_outlined_text(r, white, 170, y, 0, score);
		y += float(r.line_height + 10);
	}
	draw_overlay(r, "scores2.png");
}

void draw_key(const Key &key, const Resources &r)
{
	float x = float(key.x), y = float(key.y), w = float(key.w), h = float(key.h);
	if (key.boxed) {
		draw_box(x, y, w, h);
	}
	if (key.label == "<") {
		// The "<" key gets an arrow in place of its label: a black triangle with a white one inset
		// by 3 pixels on top, which leaves a dark rim.
		al_draw_filled_triangle(x + 12, y + h / 2, x + w - 12, y + 12, x + w - 12, y + h - 12, al_color_name("black"));
		al_draw_filled_triangle(x + 15, y + h / 2, x + w - 15, y + 15, x + w - 15, y + h - 15, al_color_name("white"));
		return;
	}
	draw_outlined_text(r, al_color_name("white"), x + float(key.w / 2), float(key.y + key.h / 2 - r.line_height / 2), ALLEGRO_ALIGN_CENTRE, key.label);
}

void draw_name_entry(const Game &game, Resources &r)
{
	al_clear_to_color(al_color_name("yellow"));
	draw_bouncing_smileys(game, r);
	draw_heading(game, r, "High Score!");
	for (const Key &key : game.keys) {
		draw_key(key, r);
	}
	// Positions count up from y = 180, which is 480 less six rows of 50. Subtracting the line
	// height fixes the bottom edges, so the prompt ends at 140 and the entered name at 175
	// whatever the font.
	draw_outlined_text(r, al_color_name("orange"), 160, float(480 - 6 * 50 - 40 - r.line_height), ALLEGRO_ALIGN_CENTRE, "Enter 5 Letters");
	draw_outlined_text(r, al_color_name("white"), 160, float(480 - 6 * 50 - 5 - r.line_height), ALLEGRO_ALIGN_CENTRE, game.entered_name);
}

void draw_options(const Game &game, Resources &r)
{
	draw_background(r, "options1.jpg");
	draw_fixed_smileys(game, r);
	draw_heading(game, r, "Options");
	draw_overlay(r, "options2.png");
	draw_button_image(r.on_image, game.on_button, game.on_lit);
	// Both buttons follow the one flag, so exactly one of them is lit.
	draw_button_image(r.off_image, game.off_button, !game.on_lit);
}

void draw_page(Resources &r, const char *background, const char *overlay)
{
	draw_background(r, background);
	draw_overlay(r, overlay);
}

} // namespace

void load_resources(Resources &r)
{
	r.box_image = load_sized_bitmap("box_with_text.png");
	r.numbers_image = load_sized_bitmap("numbers.png");
	r.on_image = load_sized_bitmap("on.png");
	r.off_image = load_sized_bitmap("off.png");
	r.continue_image = load_sized_bitmap("continue.png");
	r.smiley_sheet = al_load_bitmap("smiley2.png");
	if (r.smiley_sheet) {
		// Frames 6 and 7 repeat the fifth and sixth cells.
		constexpr int cells[smiley_frame_count][2] = {{0, 0}, {200, 0}, {400, 0}, {0, 200}, {200, 200}, {400, 200}, {200, 200}, {400, 200}};
		for (int i = 0; i < smiley_frame_count; i++) {
			// Sub-bitmaps share the sheet's pixels and copy nothing, so the sheet has to stay
			// loaded as long as the frames are in use.
			r.smiley_frames[size_t(i)] = al_create_sub_bitmap(r.smiley_sheet, cells[i][0], cells[i][1], 200, 200);
		}
	}
	r.font = al_load_ttf_font("hasty_pudding.ttf", 32, 0);
	if (!r.font) {
		// The built-in font is much smaller, which is why the line height is measured afterwards
		// and not assumed to be 32.
		r.font = al_create_builtin_font();
	}
	r.line_height = r.font ? al_get_font_line_height(r.font) : 32;
	r.letter_atlas = build_letter_atlas("hasty_pudding.ttf");
}

// Frames go before the sheet they are cut from. Pointers are set to null, so a second call finds
// nothing to destroy. The cached screens are released by Image_Cache's own destructor, which means
// the Resources object must end while Allegro is still running.
void free_resources(Resources &r)
{
	for (auto *&frame : r.smiley_frames) {
		if (frame) {
			al_destroy_bitmap(frame);
			frame = nullptr;
		}
	}
	for (ALLEGRO_BITMAP **b : {&r.letter_atlas, &r.box_image, &r.numbers_image, &r.on_image, &r.off_image, &r.continue_image, &r.smiley_sheet}) {
		if (*b) {
			al_destroy_bitmap(*b);
			*b = nullptr;
		}
	}
	if (r.font) {
		al_destroy_font(r.font);
		r.font = nullptr;
	}
}

void clear_to_black()
{
	al_clear_to_color(al_color_name("black"));
}

void draw_outlined_text(const Resources &r, ALLEGRO_COLOR colour, float x, float y, int flags, const std::string &text)
{
	if (!r.font) {
		return;
	}
	ALLEGRO_COLOR black = al_color_name("black");
	// Three black copies, 2 pixels lower and spread from left to right, form the shadow. The
	// coloured text must come last to lie on top.
	al_draw_text(r.font, black, x - 2, y + 2, flags, text.c_str());
	al_draw_text(r.font, black, x, y + 2, flags, text.c_str());
	al_draw_text(r.font, black, x + 2, y + 2, flags, text.c_str());
	al_draw_text(r.font, colour, x, y, flags, text.c_str());
}

void draw_box(float x, float y, float w, float h)
{
	// Integer division makes the margin 5 pixels.
	const float m = float(slot_width / 15);
	al_draw_filled_rectangle(x + m, y + m, x + w - m, y + h - m, al_color_name("orange"));
	ALLEGRO_COLOR yellow = al_color_name("yellow");
	// A line of thickness 1 is centred on its coordinate, so the half pixel makes it fill one
	// whole pixel row. The two outlines lie 1 and 3 pixels inside the orange edge.
	al_draw_rectangle(x + m + 1.5f, y + m + 1.5f, x + w - m - 1.5f, y + h - m - 1.5f, yellow, 1);
	al_draw_rectangle(x + m + 3.5f, y + m + 3.5f, x + w - m - 3.5f, y + h - m - 3.5f, yellow, 1);
}

void draw_error_screen(const Resources &r)
{
	clear_to_black();
	draw_box(0, 0, 320, 480);
	draw_outlined_text(r, al_color_name("white"), 160, 240, ALLEGRO_ALIGN_CENTRE, "ERROR!");
}

void draw_loading(const Resources &r, int dots)
{
	clear_to_black();
	draw_outlined_text(r, al_map_rgb(255, 216, 0), 160, 220, ALLEGRO_ALIGN_CENTRE, "Loading");
	if (r.font) {
		// The count must not be negative, because the cast would turn it into an enormous length.
		al_draw_text(r.font, al_color_name("white"), 160, 260, ALLEGRO_ALIGN_CENTRE, std::string(size_t(dots), '.').c_str());
	}
}

// There is no default case, so a new Screen_Id draws nothing until it is added here. Showing the
// finished picture is left to the caller.
void draw_screen(Screen_Id id, const Game &game, Resources &r)
{
	switch (id) {
		case Screen_Id::title: draw_title(game, r); break;
		case Screen_Id::choice: draw_type(game, r); break;
		case Screen_Id::online_game:
		case Screen_Id::local_game: draw_game(game, r); break;
		case Screen_Id::score: draw_score(game, r); break;
		case Screen_Id::high_scores: draw_high_scores(game, r); break;
		case Screen_Id::name_entry: draw_name_entry(game, r); break;
		case Screen_Id::options: draw_options(game, r); break;
		case Screen_Id::scoring: draw_page(r, "scoring1.jpg", "scoring2.png"); break;
		case Screen_Id::help: draw_page(r, "help1.jpg", "help2.png"); break;
	}
}

} // namespace lexiflip
