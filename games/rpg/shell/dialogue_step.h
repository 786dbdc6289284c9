// `Dialogue_Step`, the script step every scene speaks through: one speech (typed out a character
// at a time) or one message (each page shown whole) in a two-line window across the top or the
// bottom of the screen, turned page by page with the action binding, a click or a touch. On the
// map it holds the world still while it is open (the leader's input, the area's entity movement
// and the walking animations) and gives all of it back when it is dismissed; in a battle it
// ignores input for its first moments, so a press meant for the fight doesn't skip it. It slides
// in when it opens, fades out over 250 ms when dismissed, and draws through the overlay mode's
// front hook, above the map and the battle screen.
//
// Beside it, the window's layout and the choice of the top or bottom window as plain functions.
// Every time is the game clock (`trestle::Globals::get_ticks`), which stands still during the mini
// pause. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Lattice_Event;

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace trestle {
class Map_Entity;
}

namespace bramblet {

// The dialogue window on a logical screen of `screen` with a main font `font_height` pixels high.
struct Dialogue_Layout {
	int box_h = 0;                 // 2 x font height + 8
	int window_h = 0;              // the box and 5 more
	zin::util::Point<int> margin;  // 3 % of the screen's width and height, truncated
	int window_y = 0;              // where the window is drawn
	int window_w = 0;              // the screen's width less both side margins
	zin::util::Point<int> text;    // the first line's top-left (the speaker's tag starts there)
	int wrap_width = 0;            // where the page's lines wrap
	int line_height = 0;           // font height + 2
};
// The top window sits one margin below the screen's top, the bottom one one margin (and 6 pixels)
// above its bottom; any position but `DIALOGUE_TOP` is the bottom one.
Dialogue_Layout dialogue_layout(zin::util::Size<int> screen, int font_height, trestle::Dialogue_Position position);

// The window an automatic dialogue on the map takes, so that it covers neither the leader nor, as
// far as the map allows, what the leader faces. On a map shorter than the screen: the top window
// when the leader stands below the map's middle row, the bottom one above it, and on the middle
// row the top one when facing south. Otherwise by the leader's place on the screen: the bottom
// window while the leader is in the top half of the map's first screen, the top one in the bottom
// half of its last screen, and in between the top one when facing south. `row` and `offset_y`
// (a fraction of a tile) are the leader's, `tile_size` and `screen_h` pixels, `map_h` tiles.
trestle::Dialogue_Position automatic_dialogue_position(int row, float offset_y, trestle::Direction facing,
	int tile_size, int screen_h, int map_h);

// How much of the window shows `ms` after its dismissal: 1 - (ms / 250)^2, never below 0.
float dialogue_fade_alpha(uint32_t ms);
// How far (pixels, with the sign of `distance`) the window still is from its place `ms` after it
// opened: `distance` x (1 - m^2) with m = min(1, ms / 250).
float dialogue_slide_offset(uint32_t ms, int distance);

class Dialogue_Step : public trestle::Step {
public:
	// Typing: a speech reveals one character every 50 ms.
	static constexpr int ms_per_character = 50;
	// In a battle a speech ignores every event for this long after it opened.
	static constexpr uint32_t battle_guard_ms = 1250;
	// The fade-out after dismissal.
	static constexpr uint32_t fade_ms = 250;

	// `tag`: the speaker's name with the tag ending (`trestle::Globals::tag_end`), already
	// translated, drawn in the bold font before the first line of every page; may be empty.
	// `text`: the whole UTF-8 text ("$" breaks a line, "^" ends a page). `position` `DIALOGUE_AUTO`
	// is decided when the step starts. `darken` dims the whole screen behind the window. The
	// caller may then `set_dismissable(false)` and add monitors (told through their `done_signal`
	// when the last page is confirmed), and appends the step to a task of the exploration or the
	// battle mode.
	Dialogue_Step(std::string tag, std::string text, trestle::Dialogue_Type type,
		trestle::Dialogue_Position position, trestle::Task *task, bool darken);
	~Dialogue_Step() override;

	// True while open; once dismissed, true until the fade-out is over.
	bool run() override;
	// Confirms turn the pages; on the map every event also goes on to the leader's input step
	// (whose movement is paused), so the menu and pause keys still work.
	void handle_event(Lattice_Event *event) override;
	// Through the overlay's front hook (see `draw_through_overlay`).
	void draw_fore() override;
	// Decides the automatic position and, on the map, freezes the world.
	void start() override;

	// With false, confirming the last page only signals done: the window stays (ignoring further
	// confirms) until `dismiss`.
	void set_dismissable(bool dismissable) { this->dismissable = dismissable; }
	// Dismisses the window now, giving the map back; no sound, no done signal. Nothing once done.
	void dismiss();
	// Dismissed (fading out or gone).
	bool is_done() const { return done; }
	// The entity movement's paused state this dialogue gives back.
	bool get_entity_movement_was_paused() const { return movement_was_paused; }
	// The layout of the window at `position` for the current screen and main font, each output
	// skipped when null: the box height, the 5 pixels the window adds to it, the box's y (for the
	// bottom position the window itself is drawn 5 pixels above it), the margins (as a size) and
	// the text's top-left at that y.
	static void get_positions(int *box_h, int *extra_h, int *y, zin::util::Size<int> *margins,
		zin::util::Point<int> *text_position, trestle::Dialogue_Position position);

	// For the screens and tests.
	const std::string &get_tag() const { return tag; }
	const std::string &get_text() const { return text; }
	trestle::Dialogue_Type get_type() const { return type; }
	trestle::Dialogue_Position get_position() const { return position; }
	int get_page_start() const { return page_start; }
	bool is_typing() const { return typing; }
	bool has_signalled() const { return signalled; }
	bool is_dismissable() const { return dismissable; }

private:
	// What the current page lays out: whether it is revealed whole and how many characters it
	// takes; drawn at `at` unless `measure_only`.
	struct Page {
		bool full = false;
		int length = 0;
	};
	Page lay_out_page(bool measure_only, zin::util::Point<float> at);
	bool is_confirm(const Lattice_Event *event) const;
	// The window is dismissed: the map is given back and the step moves into a task of its own.
	void close();
	// What `start` froze on the map, given back as far as it still exists.
	void unfreeze_map();
	void freeze_map();
	zin::gfx::Image *window_image() const;

	std::string tag;
	std::string text;
	trestle::Dialogue_Type type;
	trestle::Dialogue_Position position;
	uint32_t type_start = 0;
	bool typing = false;
	uint32_t appear_start = 0;
	int page_start = 0; // characters (code points)
	int text_length = 0; // characters
	int tag_width = 0;
	bool done = false;

	// What is frozen on the map. The area owns the movement system and the entities; they are
	// only touched again while they still exist (the area may have changed meanwhile).
	bool map_frozen = false;
	trestle::System *movement_system = nullptr;
	std::weak_ptr<char> movement_system_alive;
	bool movement_was_paused = false;
	struct Stopped_Sprite {
		trestle::Map_Entity *entity;
		zin::gfx::Sprite *sprite;
	};
	std::vector<Stopped_Sprite> stopped_sprites;

	uint32_t dismiss_time = 0;
	bool dismissable = true;
	bool in_battle = false;
	int draw_count = 0;
	bool signalled = false;
	bool darken;
};

} // namespace bramblet
