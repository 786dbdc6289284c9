// The dialogue step (see dialogue_step.h).
#include "rpg/shell/dialogue_step.h"

#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/gui_drawing_hook_step.h"

#include "content/font.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "core/utf8.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"
#include "widgets/colours.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_colour = 39;
constexpr int speech_mark_colour = 35;
constexpr int message_mark_colour = 48;
// The box height in `dialogue_layout` has its own factor of 2 for these two lines, so a change
// here needs the same change there.
constexpr int lines_per_page = 2;

trestle::Area_Game *exploration()
{
	return trestle::globals != nullptr ? trestle::globals->area_game : nullptr;
}

uint32_t now()
{
	return trestle::Globals::get_ticks();
}

} // namespace

// Pure arithmetic, worked for a 320 x 240 screen and a 12 pixel font: box 32, window 37, margins 9
// and 7 (9.6 and 7.2 truncated), window width 302, wrap width 295, line height 14. The bottom
// window starts at 240 - 7 - 32 - 6 = 195 and so ends at 232; the top one starts at 7.
Dialogue_Layout dialogue_layout(zin::util::Size<int> screen, int font_height, trestle::Dialogue_Position position)
{
	Dialogue_Layout l;
	l.box_h = 2 * font_height + 8;
	l.window_h = l.box_h + 5;
	l.margin = {int(float(screen.w) * 0.03f), int(float(screen.h) * 0.03f)};
	l.window_w = screen.w - 2 * l.margin.x;
	l.window_y = position == trestle::DIALOGUE_TOP ? l.margin.y : screen.h - l.margin.y - l.box_h - 1 - 5;
	l.text = {l.margin.x + 3, l.window_y + 3};
	l.wrap_width = screen.w - 2 * l.margin.x - 7;
	l.line_height = font_height + 2;
	return l;
}

// With 16 pixel tiles, a 240 pixel screen and a map 20 tiles high (320 pixels): row 3 has its
// centre at 56, under 120, and gives the bottom window; row 14 has it at 232, and 232 + 120 passes
// 320, so it gives the top one; row 10 at 168 meets neither test and goes by the facing.
trestle::Dialogue_Position automatic_dialogue_position(int row, float offset_y, trestle::Direction facing,
	int tile_size, int screen_h, int map_h)
{
	const bool facing_south = facing == trestle::DIR_S;
	const trestle::Dialogue_Position facing_rule = facing_south ? trestle::DIALOGUE_TOP : trestle::DIALOGUE_BOTTOM;
	if (screen_h > tile_size * map_h) {
		// The middle is at (map_h - 1) / 2, so only an odd map height has a row on it: with 9
		// rows, row 4 gives 0 and the facing decides; with 10 rows, row 4 gives -0.5 (bottom) and
		// row 5 gives 0.5 (top).
		const float v = float(row) - float(map_h - 1) * 0.5f;
		if (v > 0.0f) {
			return trestle::DIALOGUE_TOP;
		}
		return v < 0.0f ? trestle::DIALOGUE_BOTTOM : facing_rule;
	}
	const float p = (float(row) + offset_y) * float(tile_size) + float(tile_size / 2);
	if (p < float(screen_h / 2)) {
		return trestle::DIALOGUE_BOTTOM;
	}
	if (p + float(screen_h / 2) > float(tile_size * map_h)) {
		return trestle::DIALOGUE_TOP;
	}
	return facing_rule;
}

float dialogue_fade_alpha(uint32_t ms)
{
	const float t = float(ms) / float(Dialogue_Step::fade_ms);
	// The fade starts slowly and speeds up: 0.75 is left at 125 ms and 0 at 250 ms. Later times
	// would go negative without the clamp.
	return std::max(0.0f, 1.0f - t * t);
}

float dialogue_slide_offset(uint32_t ms, int distance)
{
	// Capping m at 1 makes the window rest at offset 0; uncapped, it would go on past its place.
	// For a distance of 44 the offset is 44 at 0 ms, 33 at 125 ms and 0 from 250 ms on.
	const float m = std::min(1.0f, float(ms) / float(Dialogue_Step::fade_ms));
	return float(distance) * (1.0f - m * m);
}

// The length is counted from `this->text` because the parameter of the same name has been moved
// from by then; this relies on `text` being declared before `text_length`.
Dialogue_Step::Dialogue_Step(std::string tag, std::string text, trestle::Dialogue_Type type,
	trestle::Dialogue_Position position, trestle::Task *task, bool darken) :
	trestle::Step(task),
	tag(std::move(tag)),
	text(std::move(text)),
	type(type),
	position(position),
	text_length(zin::util::utf8_len(this->text)),
	darken(darken)
{
}

// A dialogue deleted before its dismissal (its mode ended) gives nothing back: what it froze
// went with the mode.
Dialogue_Step::~Dialogue_Step() = default;

void Dialogue_Step::start()
{
	typing = type != trestle::DIALOGUE_MESSAGE;
	type_start = now();
	appear_start = now();
	zin::gfx::Font *bold = bold_font();
	tag_width = bold != nullptr ? std::max(0, bold->get_text_width(tag, true, true)) : 0;
	// Remembered for the dialogue's whole life, so that `close` undoes the freeze by the same
	// answer that decided it here, even if a battle begins or ends in between.
	in_battle = battle_exists();

	if (position == trestle::DIALOGUE_AUTO) {
		// The fallback when there is a battle, no leader or no area with a tilemap; `position` is
		// never left at `DIALOGUE_AUTO`, and the later layouts can use it as it is.
		position = trestle::DIALOGUE_BOTTOM;
		trestle::Area_Game *mode = exploration();
		trestle::Map_Entity *leader = mode != nullptr ? mode->get_player(0) : nullptr;
		trestle::Area *area = mode != nullptr ? mode->get_current_area() : nullptr;
		if (!in_battle && leader != nullptr && area != nullptr && area->get_tilemap() != nullptr) {
			position = automatic_dialogue_position(leader->get_position().y, leader->get_offset().y,
				leader->get_direction(), zin::plinth::tile_size, zin::plinth::screen_size.h,
				area->get_tilemap()->get_size().h);
		}
	}
	if (!in_battle) {
		freeze_map();
	}
}

void Dialogue_Step::freeze_map()
{
	trestle::Area_Game *mode = exploration();
	if (mode == nullptr) {
		return;
	}
	// Set only once there is a map to freeze, so `unfreeze_map` does nothing when this method
	// returned early.
	map_frozen = true;
	trestle::pause_player_input(true);
	trestle::Area *area = mode->get_current_area();
	movement_system = area != nullptr ? area->get_entity_movement_system() : nullptr;
	if (movement_system != nullptr) {
		// The area owns the system, so the raw pointer may outlive it; this watch tells
		// `unfreeze_map` whether it may still be used.
		movement_system_alive = movement_system->watch();
		movement_was_paused = movement_system->is_paused();
		// Dialogues open at once all give back the state from before the first of them.
		trestle::Game *own_mode = task != nullptr && task->get_system() != nullptr ? task->get_system()->get_game() : nullptr;
		// For example, a first dialogue finds the movement running and pauses it. A second one
		// would read "paused" and later give that back, leaving the map still, so it copies the
		// first one's value instead.
		for (Dialogue_Step *other : active_dialogues(own_mode)) {
			if (other != this && other->is_initialised() && other->movement_system == movement_system) {
				movement_was_paused = other->movement_was_paused;
				break;
			}
		}
		movement_system->set_paused(true);
	}
	if (area != nullptr) {
		for (trestle::Map_Entity *entity : area->get_entities()) {
			zin::gfx::Sprite *sprite = entity->get_sprite();
			// Only animations that are running are stopped and noted, so a sprite that already
			// stood still is not started by the dismissal.
			if (sprite != nullptr && entity->is_moving() && sprite->is_started()) {
				sprite->stop();
				stopped_sprites.push_back({entity, sprite});
			}
		}
	}
	trestle::Map_Entity *leader = mode->get_player(0);
	if (leader != nullptr && leader->get_input_step() != nullptr) {
		leader->get_input_step()->end_movement();
	}
}

void Dialogue_Step::unfreeze_map()
{
	if (!map_frozen) {
		return;
	}
	map_frozen = false;
	trestle::pause_player_input(false);
	if (movement_system != nullptr && !movement_system_alive.expired()) {
		movement_system->set_paused(movement_was_paused);
	}
	// Only sprites of entities that still stand on the current area with the same sprite: an
	// entity removed (or a whole area left) meanwhile took its sprite with it.
	trestle::Area_Game *mode = exploration();
	trestle::Area *area = mode != nullptr ? mode->get_current_area() : nullptr;
	for (const Stopped_Sprite &stopped : stopped_sprites) {
		if (area == nullptr) {
			break;
		}
		const auto &entities = area->get_entities();
		// The stored entity pointer is only compared until it is found in the area's list; it is
		// dereferenced after that, since a removed entity may be gone. The sprite is compared too,
		// as the entity may have been given another one.
		if (std::find(entities.begin(), entities.end(), stopped.entity) != entities.end() &&
			stopped.entity->get_sprite() == stopped.sprite) {
			stopped.sprite->start();
		}
	}
	stopped_sprites.clear();
}

bool Dialogue_Step::run()
{
	if (!done) {
		return true;
	}
	// Keeps the step alive for the 250 ms in which `draw_fore` still draws the fading window. The
	// unsigned difference stays right even if the tick count wraps.
	return now() - dismiss_time < fade_ms;
}

bool Dialogue_Step::is_confirm(const Lattice_Event *event) const
{
	// Repeats are refused, so holding the key or button down doesn't run through the pages. Any
	// mouse button counts, while keyboard and joystick must match the action binding.
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return false;
	}
	switch (event->type) {
		case EVENT_KEY_DOWN: return !event->keyboard.is_repeat && event->keyboard.code == g->key_action;
		case EVENT_MOUSE_DOWN: return !event->mouse.is_repeat;
		case EVENT_JOY_DOWN: return !event->joystick.is_repeat && event->joystick.button == g->joy_action;
		default: return false;
	}
}

Dialogue_Step::Page Dialogue_Step::lay_out_page(bool measure_only, zin::util::Point<float> at)
{
	Page page;
	zin::gfx::Font *font = zin::plinth::font;
	if (font == nullptr) {
		// Without a font the whole rest of the text counts as one complete page, so a confirm can
		// still finish the dialogue.
		page.full = true;
		page.length = text_length - page_start;
		return page;
	}
	const Dialogue_Layout l = dialogue_layout(zin::plinth::screen_size, font->get_height(), position);
	// `page_start` counts characters while `substr` wants bytes; the conversion keeps the cut off
	// the middle of a multi-byte character.
	const std::string rest = text.substr(size_t(zin::util::utf8_len_bytes(text, page_start)));
	// -1 stands for "no typing": the page is then laid out whole, whatever the time.
	const int elapsed = typing ? int(now() - type_start) : -1;
	int lines = 0, widest = 0;
	page.length = font->draw_wrapped(zin::plinth::palette[text_colour], rest, at, l.wrap_width, l.line_height,
		lines_per_page, elapsed, ms_per_character, measure_only, page.full, lines, widest, true, false, tag_width, true);
	return page;
}

void Dialogue_Step::handle_event(Lattice_Event *event)
{
	if (done) {
		return;
	}
	if (battle_exists() && type != trestle::DIALOGUE_MESSAGE && now() - appear_start < battle_guard_ms) {
		return;
	}
	// After the last page is confirmed `signalled` stays set, so a window kept open by
	// `set_dismissable(false)` neither signals nor sounds again.
	if (is_confirm(event) && !signalled) {
		// Measured at the moment of the press. A confirm in the middle of the typing only ends the
		// typing, and the next one turns the page; if the typing has already revealed the full
		// page, the first confirm turns it.
		Page page = lay_out_page(true, {0.0f, 0.0f});
		// Once nothing is being typed everything the page can show is shown: a page the font
		// can't complete (a word wider than the window, a line of nothing but a break) is
		// complete all the same and takes at least one character, so a confirm always gets on.
		if (!typing) {
			page.full = true;
			page.length = std::max(page.length, 1);
		}
		if (!page.full) {
			typing = false;
		}
		else {
			play_button_sound();
			if (page_start + page.length >= text_length) {
				// Set, and the window closed, before the signal goes out, so whoever receives it
				// already finds `has_signalled` true and, for a dismissable dialogue, `is_done`
				// too.
				signalled = true;
				if (dismissable) {
					close();
				}
				send_done_signal();
			}
			else {
				// The next page starts right after the characters this one took. Its typing clock
				// restarts; otherwise the time spent on the earlier page would count as typing
				// time and reveal text at once.
				page_start += page.length;
				typing = type != trestle::DIALOGUE_MESSAGE;
				type_start = now();
			}
		}
	}
	if (!done && !battle_exists()) {
		trestle::Area_Game *mode = exploration();
		trestle::Map_Entity *leader = mode != nullptr ? mode->get_player(0) : nullptr;
		if (leader != nullptr && leader->get_input_step() != nullptr) {
			leader->get_input_step()->handle_event(event);
		}
	}
}

void Dialogue_Step::dismiss()
{
	// A second call would restart the fade by setting `dismiss_time` again.
	if (!done) {
		close();
	}
}

void Dialogue_Step::close()
{
	if (!in_battle) {
		unfreeze_map();
	}
	done = true;
	dismiss_time = now();
	disown();
}

zin::gfx::Image *Dialogue_Step::window_image() const
{
	const Globals *g = game_globals();
	if (g == nullptr) {
		return nullptr;
	}
	// Any type but a speech gets the message window. When this gives null, `draw_fore` leaves out
	// the window but still draws the text.
	return type == trestle::DIALOGUE_SPEECH ? g->speech_window : g->message_window;
}

void Dialogue_Step::get_positions(int *box_h, int *extra_h, int *y, zin::util::Size<int> *margins,
	zin::util::Point<int> *text_position, trestle::Dialogue_Position position)
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const Dialogue_Layout l = dialogue_layout(screen, main_font_height(), position);
	// The box as the other screens place things under or over it: the bottom box is reported
	// where it would stand without the window's extra 5 pixels.
	const int box_y = position == trestle::DIALOGUE_TOP ? l.margin.y : screen.h - l.margin.y - l.box_h - 1;
	if (box_h != nullptr) {
		*box_h = l.box_h;
	}
	if (extra_h != nullptr) {
		*extra_h = l.window_h - l.box_h;
	}
	if (y != nullptr) {
		*y = box_y;
	}
	if (margins != nullptr) {
		*margins = {l.margin.x, l.margin.y};
	}
	// Worked out from `box_y` and not taken from `l.text`, which follows the drawn window: in the
	// bottom position of the 240 pixel example that is 203 here against 198 there.
	if (text_position != nullptr) {
		*text_position = {l.margin.x + 3, box_y + 3};
	}
}

void Dialogue_Step::draw_fore()
{
	if (!draw_through_overlay(draw_count, *this, false)) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const Dialogue_Layout l = dialogue_layout(screen, main_font_height(), position);
	if (darken) {
		zin::gfx::draw_filled_rectangle(make_translucent(zin::plinth::black, 0.75f), {0.0f, 0.0f},
			{float(screen.w), float(screen.h)});
	}

	float alpha = 1.0f;
	float offset = 0.0f;
	if (done) {
		alpha = dialogue_fade_alpha(now() - dismiss_time);
	}
	else if (page_start == 0) {
		// The margin plus the window's height is just enough to start wholly off the screen, above
		// it for the top window and below it for the others. Only the first page slides; turning
		// it early puts the window in place at once.
		const int distance = l.margin.y + l.window_h;
		offset = dialogue_slide_offset(now() - appear_start, position == trestle::DIALOGUE_TOP ? -distance : distance);
	}

	glm::mat4 modelview, projection;
	// The matrices are kept unmoved, to be put back at the end; window, text and mark are all
	// drawn with the moved copy, so they slide as one.
	zin::gfx::get_matrices(modelview, projection);
	glm::mat4 moved = glm::translate(modelview, glm::vec3(0.0f, offset, 0.0f));
	auto apply_moved = [&] {
		zin::gfx::set_matrices(moved, projection);
		zin::gfx::update_projection();
	};

	if (zin::plinth::current_shader != nullptr) {
		zin::plinth::current_shader->set_float("alpha", alpha);
	}
	apply_moved();
	if (zin::gfx::Image *window = window_image()) {
		zin::gfx::draw_9patch_tinted(make_translucent(zin::plinth::white, alpha), window,
			{float(l.margin.x), float(l.window_y)}, {l.window_w, l.window_h});
	}

	const Globals *g = game_globals();
	if (g != nullptr && g->alpha_shader != nullptr) {
		g->alpha_shader->use();
		g->alpha_shader->set_float("alpha", alpha);
	}
	// Applied a second time because uniforms belong to one shader program, and the current one may
	// have just changed.
	apply_moved();

	const zin::util::Point<float> at(float(l.text.x), float(l.text.y));
	if (zin::gfx::Font *bold = bold_font()) {
		bold->draw(zin::plinth::palette[text_colour], tag, at, true, false, true, false);
	}
	const Page page = lay_out_page(false, at);

	zin::gfx::Image *mark = nullptr;
	if (g != nullptr) {
		// The arrow shows while characters remain after those laid out so far, the other mark once
		// the end of the text is reached.
		mark = page_start + page.length < text_length ? g->down_arrow : g->nomore;
	}
	if (mark != nullptr) {
		const bool more = mark == g->down_arrow;
		// Down one pixel in the first half of every second of the game clock, and only for the
		// arrow.
		const int bob = more && now() % 1000 < 500 ? 1 : 0;
		const SDL_Color tint =
			zin::plinth::palette[type == trestle::DIALOGUE_SPEECH ? speech_mark_colour : message_mark_colour];
		mark->draw_tinted(tint,
			{float(screen.w - l.margin.x - mark->size.w - 3), float(l.window_y + l.window_h - mark->size.h - 4 + bob)}, 0);
	}

	// What is drawn next must find the default shader and the unmoved matrices; the shader comes
	// first so that the matrices reach it.
	if (zin::plinth::default_shader != nullptr) {
		zin::plinth::default_shader->use();
	}
	zin::gfx::set_matrices(modelview, projection);
	zin::gfx::update_projection();
}

} // namespace bramblet
