// The battle screen's drawing: the layout functions of battle_drawing.h and `Battle_Game::draw`,
// the battle mode's middle pass, which draws everything of a fight that neither the fighters nor
// the steps draw themselves, in a fixed order: the backdrop, the tile map, the fighters from the
// back of the scene to the front, then (once the intro is over and both sides still stand) the
// targeting cursors and check boxes handed to the move entry panel, the first-use tip, the
// turn-order numbers and arrows, the fighters' front layer and the darkness, the battle window
// with the enemy counts and the party's gauges and portraits, the notifications, the steps, the
// simple turn strip and the presses of the move being entered.
//
// It only reads the battle, with two exceptions: a notification whose time is over is removed
// after it was drawn one last time, and an open turn entry is cancelled once one side has no
// fighter left. A fighter is only looked at while the battle holds it.
#include "rpg/fight/battle_drawing.h"
#include "rpg/fight/battle_game.h"

#include "rpg/fight/battle_player.h"
#include "rpg/fight/combo_drawer.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "core/utf8.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/primitives.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/battle_entity.h"
#include "widgets/colours.h"
#include "widgets/drawing.h"

#include <algorithm>
#include <map>

namespace bramblet {

// ---- Layout ----

size_t backdrop_frame(uint32_t now, size_t frames, int frame_ms)
{
	// Computes the fight's screen layout with functions that take plain numbers, and has the
	// methods of Battle_Game feed them and draw the results. Places are worked out for the normal
	// arrangement, enemies to the left of the party, and mirrored as a late step in a sneak
	// attack. Cursors, check boxes and entered presses are handed to combo_drawer instead of being
	// drawn at once. turn_list serves both displays of the turn order and puts running turns
	// before waiting ones, an order the strip depends on.
	if (frames <= 1 || frame_ms <= 0) {
		return 0;
	}
	// 64 bits keep the product from overflowing. With 4 frames of 200 ms and now = 1350, the cycle
	// is 800, the rest 550 and the frame 2.
	const uint64_t cycle = uint64_t(frames) * uint64_t(frame_ms);
	return size_t((uint64_t(now) % cycle) / uint64_t(frame_ms));
}

zin::util::Point<int> backdrop_at(zin::util::Size<int> screen, zin::util::Size<int> first)
{
	// Centred, with the bottom edge three pixels below the screen's. A 480 x 200 picture on a 400
	// x 240 screen goes to (-40, 43).
	return {screen.w / 2 - first.w / 2, screen.h - first.h + 3};
}

Battle_Window_Layout battle_window_layout(zin::util::Size<int> screen, int font_h)
{
	Battle_Window_Layout l;
	// For a 400 x 240 screen and a font 12 high: margin 20, size 360 x 42, corner (20, 186),
	// middle 200 and first row at 190. Dividing and multiplying by 2 makes the width even, so the
	// middle splits it into equal halves.
	l.margin = int(float(screen.w) * 0.05f);
	const int margin_h = int(float(screen.h) * 0.05f);
	l.size = {(screen.w - 2 * l.margin) / 2 * 2, 3 * font_h + 6};
	l.at = {l.margin, screen.h - margin_h - l.size.h};
	l.middle = l.margin + (screen.w - 2 * l.margin) / 2;
	l.row_y = l.at.y + (3 * font_h) / 6 + 4 - font_h / 2;
	return l;
}

int gauge_row(int row_y, int font_h)
{
	// Two pixels above the top of the next row.
	return row_y + font_h - 2;
}

float gauge_fill(int value, int max)
{
	if (max <= 0) {
		return 0.0f;
	}
	// The clamp keeps a value above its maximum at a full gauge and a negative one at an empty
	// gauge.
	return std::clamp(float(value) / float(max), 0.0f, 1.0f);
}

int gauge_length(int value, int max, int full)
{
	if (value <= 0 || max <= 0) {
		return 0;
	}
	const int length = int(float(full) * gauge_fill(value, max));
	// Anything above zero shows at least one pixel: 1 of 500 on a gauge of 40 would otherwise
	// round down to nothing and look empty.
	return std::max(length, 1);
}

std::vector<std::pair<std::string, int>> count_by_name(const std::vector<std::string> &names)
{
	// The map sorts by name, so the rows do not depend on the order in which the names come in:
	// wrath, unicorn, wrath gives unicorn 1, wrath 2.
	std::map<std::string, int> counts;
	for (const std::string &name : names) {
		counts[name]++;
	}
	return {counts.begin(), counts.end()};
}

std::vector<std::pair<int, std::string>> turn_numbers(const std::vector<int> &actors, int shown)
{
	std::vector<std::pair<int, std::string>> texts;
	// Only the first `shown` turns are numbered, and a negative count is taken as none. Actors 2,
	// 0, 2 with three shown give "1,3" for actor 2 and "2" for actor 0, in order of first
	// appearance.
	const int n = std::min(int(actors.size()), std::max(shown, 0));
	for (int i = 0; i < n; i++) {
		const int actor = actors[size_t(i)];
		auto it = std::find_if(texts.begin(), texts.end(), [actor](const auto &t) { return t.first == actor; });
		if (it == texts.end()) {
			texts.emplace_back(actor, std::to_string(i + 1));
		}
		else {
			it->second += "," + std::to_string(i + 1);
		}
	}
	return texts;
}

std::vector<Strip_Frame> simple_strip(int turns, int frame_w, int screen_w)
{
	std::vector<Strip_Frame> frames;
	if (turns <= 0) {
		return frames;
	}
	const int front = std::min(turns, 3);
	int x0;
	if (turns <= 3) {
		// Neighbouring frames share two pixels, so three frames of 20 are 56 wide and start at 172
		// on a screen of 400.
		x0 = screen_w / 2 - (frame_w * turns - 2 * (turns - 1)) / 2;
	}
	else {
		// Three overlapping frames plus two pixels for each further turn. Five turns with frames
		// of 20 give 60 + 10 - 10 = 60, starting at 170 on a screen of 400; turns 4 and 3 then end
		// at 230 and 228, and the three front frames stand at 206, 188 and 170.
		const int strip_w = 3 * frame_w + 2 * turns - 10;
		x0 = screen_w / 2 - strip_w / 2;
		for (int j = 0; j < turns - 3; j++) {
			frames.push_back({turns - 1 - j, x0 + strip_w - 2 * j, true, false});
		}
	}
	// Listed from the last to the first, so that when drawn in list order an earlier turn lies
	// over a later one.
	for (int i = front - 1; i >= 0; i--) {
		frames.push_back({i, x0 + (frame_w - 2) * i, false, true});
	}
	return frames;
}

int notification_box_x(int position, int box_w, int screen_w)
{
	// Position 0 is the left side and any other value the right, with a margin of three hundredths
	// of the screen's width.
	if (position == 0) {
		return int(float(screen_w) * 0.03f);
	}
	return int(float(screen_w) - float(screen_w) * 0.03f - float(box_w));
}

// ---- The battle's middle pass ----

namespace {

constexpr int text_choose_target = 399;
constexpr int untargetable_hp = 999999; // a fighter above this is never offered a check box
constexpr float darkness_strength = 0.5f;
constexpr int no_backdrop_colour = 18; // night

bool alive(trestle::Battle_Entity *entity)
{
	// A fighter without stats counts as down.
	return entity->get_stats() != nullptr && entity->get_stats()->hp > 0;
}

SDL_Color colour(int index)
{
	return zin::plinth::palette[index];
}

int text_width(zin::gfx::Font *font, const std::string &text)
{
	return font->get_text_width(text, true, true);
}

void draw_text(zin::gfx::Font *font, SDL_Color c, const std::string &text, float x, float y)
{
	font->draw(c, text, {x, y}, true, false, true, false);
}

// The opaque box of a fighter's current picture (all zero without one), and the picture's size.
struct Picture_Bounds {
	zin::util::Point<int> tl{0, 0}, br{0, 0};
	zin::util::Size<int> size{0, 0};
	bool picture = false;
	int width() const { return br.x - tl.x; }
	int height() const { return br.y - tl.y; }
	bool empty() const { return tl.x >= br.x || tl.y >= br.y; }
};

Picture_Bounds current_bounds(trestle::Battle_Entity *entity)
{
	Picture_Bounds b;
	zin::gfx::Sprite *sprite = entity->get_sprite();
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	if (image != nullptr) {
		// The box is in the picture's own pixels; callers add the fighter's place and, for an
		// enemy, correct the left edge with enemy_left.
		image->get_bounds(b.tl, b.br);
		b.size = image->size;
		b.picture = true;
	}
	return b;
}

// Where an enemy is drawn, and the left edge of its opaque pixels from there (its picture mirrored
// when it is placed like a party member).
zin::util::Point<float> enemy_place(trestle::Battle_Enemy *enemy)
{
	if (enemy->get_draw_as_player()) {
		return enemy->get_sprite_pos();
	}
	const zin::util::Point<int> p = enemy->get_position();
	return {float(p.x), float(p.y)};
}

int enemy_left(trestle::Battle_Enemy *enemy, const Picture_Bounds &b)
{
	// In a mirrored picture the old right edge becomes the left one: opaque from 10 to 50 in a
	// width of 64 starts at 64 - 50 = 14.
	return enemy->get_draw_as_player() ? b.size.w - b.br.x : b.tl.x;
}

zin::util::Point<float> member_sprite_pos(trestle::Battle_Entity *entity)
{
	// The order of the casts decides which place is used: get_sprite_pos where the first cast
	// succeeds, get_draw_pos as the fallback, and the origin for any other fighter.
	if (auto *member = dynamic_cast<Battle_Player *>(entity)) {
		return member->get_sprite_pos();
	}
	if (auto *member = dynamic_cast<trestle::Battle_Player *>(entity)) {
		return member->get_draw_pos();
	}
	return {0.0f, 0.0f};
}

zin::gfx::Image *current_image(zin::gfx::Sprite *sprite)
{
	return sprite != nullptr ? sprite->get_current_image() : nullptr;
}

zin::gfx::Image *mini_portrait(const std::string &name)
{
	Globals *g = game_globals();
	if (g == nullptr) {
		return nullptr;
	}
	// The name is lowered before the lookup, so an entry with capitals in its key would not be
	// found. Callers have to cope with null.
	auto it = g->mini_pics.find(zin::util::lowercase(name));
	return it != g->mini_pics.end() ? it->second : nullptr;
}

} // namespace

void Battle_Game::draw()
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const uint32_t now = trestle::Globals::get_ticks();

	// 1. The backdrop; without one, the night colour, so that the fight never stands on nothing.
	if (!backgrounds.empty() && backgrounds.front() != nullptr) {
		zin::gfx::Image *frame = backgrounds[backdrop_frame(now, backgrounds.size(), frame_delay)];
		// Placed by the first frame's size whichever frame is showing, so frames of different
		// sizes share one corner and the backdrop does not jump.
		const zin::util::Point<int> at = backdrop_at(screen, backgrounds.front()->size);
		if (frame != nullptr) {
			frame->draw({float(at.x), float(at.y)}, 0);
		}
	}
	else {
		zin::gfx::draw_filled_rectangle(colour(no_backdrop_colour), {0.0f, 0.0f}, {float(screen.w), float(screen.h)});
	}
	// 2. The tile map.
	if (tilemap != nullptr && tilemap->get_num_layers() > 0) {
		tilemap->draw(0, tilemap->get_num_layers() - 1, {-3.0f, -18.0f}, false);
	}
	// 3. The fighters, back to front.
	std::vector<trestle::Battle_Entity *> by_depth = entities;
	// Sorting a copy leaves entities in its own order. The sort is stable, so fighters at equal
	// depth do not swap places from frame to frame and flicker.
	std::stable_sort(by_depth.begin(), by_depth.end(), entity_y_compare);
	// All back layers go down before the first fighter itself, so no back layer can cover a
	// neighbour.
	for (trestle::Battle_Entity *entity : by_depth) {
		entity->draw_back();
	}
	for (trestle::Battle_Entity *entity : by_depth) {
		entity->draw();
	}
	const std::vector<trestle::Battle_Player *> players = get_players();
	// A member running away: the fight is decided and the scene is the fighters alone.
	if (std::any_of(players.begin(), players.end(), [](trestle::Battle_Player *p) { return p->is_running(); })) {
		return;
	}

	// 4. The intro, and one side down.
	const bool no_enemy = get_enemies().empty();
	const bool party_down = std::none_of(players.begin(), players.end(), alive);
	// The signed difference still works after the tick counter wraps: an end at 5 seen from
	// 4294967294 gives -7, so the intro is still running.
	const bool intro = int32_t(now - get_intro_end()) < 0;
	// The darkness comes after the last front layer so that it covers them all.
	const auto fore_and_darkness = [&] {
		for (trestle::Battle_Entity *entity : by_depth) {
			entity->draw_fore();
		}
		draw_darkness();
	};
	// With one side gone the steps are drawn, an open entry is cancelled, and neither targets nor
	// window follow. A party that is down during the intro is dealt with in the next branch.
	if (no_enemy || (party_down && !intro)) {
		Game::draw();
		if (choosing_turn) {
			do_all_dead();
		}
		fore_and_darkness();
		return;
	}
	if (intro) {
		Game::draw();
		if (party_down) {
			if (choosing_turn) {
				do_all_dead();
			}
			fore_and_darkness();
		}
		else {
			// While the intro runs with a member standing, the front layers are left out and only
			// the darkness is laid on.
			draw_darkness();
		}
		return;
	}

	// 5. Targeting.
	if (selecting_target) {
		draw_targets();
	}
	// 6. The turn order.
	if (!simple_turn_display && !trestle::globals->dialogue_active(this, false, true)) {
		draw_turn_order();
	}
	// 7. The fighters' front layer and the darkness.
	fore_and_darkness();
	// 8. The battle window.
	if (window_shown) {
		draw_battle_window();
	}
	// 9. Notifications.
	draw_notifications(now);
	// 10. The steps.
	Game::draw();
	// 11. The simple turn strip.
	if (simple_turn_display) {
		draw_turn_strip();
	}
	// 12. The presses of the move being entered.
	if (detecting_combo && combo_detector != nullptr && combo_drawer != nullptr) {
		std::vector<Combo_Event> presses;
		for (const Combo_Detector::Detected &press : combo_detector->get_detected()) {
			// Only the button matters to the drawer here; the other two fields stay zero.
			presses.push_back({0, 0, press.button});
		}
		combo_drawer->set_active_player(active_player);
		combo_drawer->set(presses);
	}
}

void Battle_Game::draw_darkness()
{
	if (darkness && darkness_images[0] != nullptr && darkness_images[1] != nullptr) {
		real_draw_darkness(darkness_images[0], darkness_images[1], darkness_offsets[0], darkness_offsets[1], {0.0f, 0.0f},
			darkness_strength);
	}
}

std::vector<trestle::Battle_Game::Turn *> Battle_Game::turn_list() const
{
	std::vector<Turn *> list;
	// Running turns come first, then waiting ones. Turns whose actor the battle no longer holds
	// are dropped, so callers may use the actor of any turn returned.
	for (const std::vector<Turn *> *turns_of : {&active_turns, &turns}) {
		for (Turn *turn : *turns_of) {
			if (turn != nullptr && holds(turn->actor)) {
				list.push_back(turn);
			}
		}
	}
	return list;
}

void Battle_Game::draw_targets()
{
	Globals *g = game_globals();
	if (g == nullptr || combo_drawer == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const float t = float(zin::plinth::tile_size);
	const std::vector<trestle::Battle_Player *> players = get_players();
	// The index is checked against the current party, since it may be -1 or lie past the end of
	// the list.
	const int active = players.empty() ? -1 : active_player;
	trestle::Battle_Entity *actor = active >= 0 && active < int(players.size()) ? players[size_t(active)] : nullptr;

	if (multi_target) {
		fixup_targets(actor, multi_targets, targeting_enemies, false);
		zin::gfx::Image *checked = current_image(g->multi_check_checked);
		const float c = checked != nullptr ? float(checked->size.w) : 0.0f;
		std::vector<trestle::Battle_Entity *> side;
		if (targeting_enemies) {
			for (trestle::Battle_Enemy *enemy : get_enemies()) {
				side.push_back(enemy);
			}
		}
		else {
			side.assign(players.begin(), players.end());
		}
		std::vector<std::pair<trestle::Battle_Entity *, bool>> boxes; // fighter, chosen
		// Chosen fighters get their box first and without the hit point limit, which applies only
		// to those still unchosen.
		for (trestle::Battle_Entity *chosen : multi_targets) {
			if (holds(chosen)) {
				boxes.emplace_back(chosen, true);
			}
		}
		for (trestle::Battle_Entity *fighter : side) {
			const bool chosen = std::find(multi_targets.begin(), multi_targets.end(), fighter) != multi_targets.end();
			if (!chosen && fighter->get_stats() != nullptr && fighter->get_stats()->hp <= untargetable_hp) {
				boxes.emplace_back(fighter, false);
			}
		}
		std::vector<std::pair<zin::util::Point<float>, zin::gfx::Sprite *>> list;
		for (const auto &[fighter, chosen] : boxes) {
			const bool under_cursor = fighter == selected_target;
			zin::gfx::Sprite *sprite = chosen ? (under_cursor ? g->multi_check_checked_selected : g->multi_check_checked)
											  : (under_cursor ? g->multi_check_unchecked_selected : g->multi_check_unchecked);
			const Picture_Bounds b = current_bounds(fighter);
			zin::util::Point<float> at;
			if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(fighter)) {
				const zin::util::Point<float> p = enemy_place(enemy);
				// The box goes a quarter tile to the right of the enemy's opaque pixels: left edge
				// 10, place 40, width 30 and a tile of 16 give 10 + 40 + 30 + 4 = 84.
				at = {float(enemy_left(enemy, b)) + p.x + float(b.width()) + t * 0.25f, float(b.tl.y) + p.y - 6.0f};
			}
			else if (auto *member = dynamic_cast<trestle::Battle_Player *>(fighter)) {
				const zin::util::Point<float> p = member->get_draw_pos();
				// A member's box goes on the left instead, so its own width is taken off as well.
				// That width comes from the plain checked picture for all four kinds of box.
				at = {float(b.tl.x) + p.x - c - t * 0.25f, p.y - 6.0f};
			}
			at.x = mirrored_x(at.x, c, sneak_attack, screen.w);
			list.emplace_back(at, sprite);
		}
		// The list is handed over even when it is empty, so the drawer is not left with the boxes
		// of an earlier frame.
		combo_drawer->set_multi_checkboxes(std::move(list));
		return;
	}

	// A single cursor is shown only while no GUI is open and the target is still in the battle.
	if (!zin::plinth::guis.empty() || selected_target == nullptr || !holds(selected_target)) {
		return;
	}
	zin::gfx::Image *cursor = current_image(trestle::globals->cursor_sprite);
	if (cursor == nullptr) {
		return;
	}
	const Picture_Bounds b = current_bounds(selected_target);
	const float k = float(cursor->size.w);
	zin::util::Point<float> at;
	int flags;
	auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(selected_target);
	if (enemy != nullptr) {
		const zin::util::Point<float> p = enemy_place(enemy);
		at = {float(enemy_left(enemy, b)) + p.x + float(b.width()) + t * 0.25f, float(b.tl.y) + p.y - t * 0.25f};
		flags = zin::gfx::FLIP_H; // pointing left, at the enemy
	}
	else {
		const zin::util::Point<float> p = dynamic_cast<trestle::Battle_Player *>(selected_target) != nullptr
			? static_cast<trestle::Battle_Player *>(selected_target)->get_draw_pos()
			: zin::util::Point<float>{0.0f, 0.0f};
		at = {float(b.tl.x) + p.x - k - t * 0.25f, p.y - t * 0.25f};
		flags = 0;
	}
	Globals::Instance *game = running_game();
	// The tip belongs to enemy targets only; with no running game there is no milestone to ask,
	// and it stays away.
	if (enemy != nullptr && game != nullptr && !game->is_milestone_complete(milestone_first_target_tip)) {
		draw_target_tip(at, cursor->size);
	}
	if (sneak_attack) {
		at.x = mirrored_x(at.x, k, true, screen.w);
		// In a sneak attack the cursor changes sides, so its direction has to flip along with its
		// place.
		flags = flags == 0 ? zin::gfx::FLIP_H : 0;
	}
	combo_drawer->set_cursors({{at, flags}});
}

void Battle_Game::draw_target_tip(zin::util::Point<float> cursor_at, zin::util::Size<int> cursor)
{
	Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	if (g == nullptr || font == nullptr) {
		return;
	}
	const int fh = font->get_height();
	const std::string tip = trestle::globals->translate(text_choose_target);
	const int tw = text_width(font, tip);
	const int x = int(float(cursor.w) + cursor_at.x + 10.0f);
	const int y = int(float(cursor.h / 2) + cursor_at.y - float(fh / 2));
	// One offset moves the window, the triangle and the text together, so they bob as a single
	// piece.
	const int b = tip_bob(trestle::Globals::get_ticks());
	if (g->tip_window != nullptr) {
		zin::gfx::draw_9patch(g->tip_window, {x + b, y - 2}, {tw + 10, fh + 3});
	}
	if (zin::gfx::Image *r = g->tip_triangle) {
		// The triangle reaches two pixels into the window's left edge, which leaves no gap between
		// them.
		r->draw({float(x - r->size.w + b + 2), float(y + fh / 2 - r->size.h / 2 - 1)}, 0);
	}
	draw_text(font, zin::plinth::black, tip, float(x + b + 5), float(y));
}

void Battle_Game::draw_turn_order()
{
	zin::gfx::Font *font = zin::plinth::font;
	if (font == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const float t = float(zin::plinth::tile_size);
	const int fh = font->get_height();

	// Each turn's actor by its place in the entity list.
	std::vector<int> actors;
	for (Turn *turn : turn_list()) {
		// The place found is used as an index into entities below, which relies on turn_list
		// having dropped actors that are no longer held.
		actors.push_back(int(std::find(entities.begin(), entities.end(), turn->actor) - entities.begin()));
	}
	// As many turns are numbered as there are fighters, so a long queue does not pile numbers onto
	// one of them.
	const int shown = int(get_players().size() + get_enemies().size());
	std::vector<zin::gfx::Font::Line> numbers;
	for (const auto &[index, text] : turn_numbers(actors, shown)) {
		trestle::Battle_Entity *fighter = entities[size_t(index)];
		const int tw = text_width(font, text);
		const Picture_Bounds b = current_bounds(fighter);
		float x, y;
		if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(fighter)) {
			// Without opaque pixels there is no middle to put the number on.
			if (b.empty()) {
				continue;
			}
			const zin::util::Point<float> p = enemy_place(enemy);
			const zin::util::Point<int> o = enemy->get_turn_order_display_offset();
			// Centred on the opaque pixels, then shifted by the enemy's own offset: left edge 10,
			// place 40, width 31 and a text 8 wide give 10 + 40 + 15 - 4 = 61 before the offset.
			x = float(enemy_left(enemy, b)) + p.x + float(int(float(b.width()) * 0.5f)) - float(tw / 2) + float(o.x);
			y = float(b.tl.y) + p.y + float(int(float(b.height()) * 0.5f)) - float(fh / 2) + 4.0f + float(o.y);
		}
		else {
			const zin::util::Point<float> q = member_sprite_pos(fighter);
			zin::util::Point<int> stl{0, 0}, sbr{0, 0};
			if (fighter->get_sprite() != nullptr) {
				fighter->get_sprite()->get_bounds(stl, sbr);
			}
			// A member's number stands beside it, a quarter tile to the left, and halfway down the
			// height of the sprite's bounds rather than of the current picture.
			x = float(b.tl.x) + q.x - float(tw) - t * 0.25f;
			y = q.y + float(sbr.y - stl.y) * 0.5f - float(fh) * 0.5f;
			// Moved to the member's other side where it would stand on another member.
			const zin::util::Rectangle<int> span{-1, int(y) - 1, tw + 2, fh + 2};
			x = float(party_number_x(int(x), int(float(b.br.x) + q.x + t * 0.25f), span,
				other_members_pictures(*this, fighter)));
		}
		// Mirrored only after the side has been chosen, because the places compared above are
		// unmirrored.
		x = mirrored_x(x, float(tw), sneak_attack, screen.w);
		numbers.push_back({colour(36), text, {float(int(x)), float(int(y))}});
	}
	// The shadow is a setting of the shared font, so it is switched off again after the batch;
	// otherwise later texts would get it too.
	font->enable_shadow(zin::plinth::black, zin::gfx::Font::FULL_SHADOW);
	font->draw_lines(numbers);
	font->disable_shadow();

	for (const auto &[fighter, arrow] : turn_arrows) {
		zin::gfx::Image *a = current_image(arrow);
		if (a == nullptr || !holds(fighter)) {
			continue;
		}
		const Picture_Bounds b = current_bounds(fighter);
		zin::util::Point<float> p;
		float left;
		if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(fighter)) {
			p = enemy_place(enemy);
			left = float(enemy_left(enemy, b));
		}
		else {
			p = member_sprite_pos(fighter);
			left = float(b.tl.x);
		}
		const float centred = p.x + left + float(b.width()) * 0.5f - float(a->size.w) * 0.5f;
		// Mirroring a left edge has to take off the width as well: 100 with an arrow 8 wide on a
		// screen of 400 becomes 292. The arrow's bottom ends one pixel above the fighter's opaque
		// top.
		const float x = (sneak_attack ? float(screen.w) - centred - float(a->size.w) : centred) + 0.5f;
		const float y = p.y + float(b.tl.y) - float(a->size.h + 1);
		a->draw({x, y}, 0);
	}
}

void Battle_Game::draw_battle_window()
{
	Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	if (g == nullptr || font == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int fh = font->get_height();
	const Battle_Window_Layout l = battle_window_layout(screen, fh);
	if (g->battle_window != nullptr) {
		zin::gfx::draw_9patch(g->battle_window, l.at, l.size);
	}
	// The party's rows: what each shows, worked out first so that the divider, the portraits, the
	// texts and the gauges each go in one batch.
	struct Party_Row {
		int y = 0;
		const trestle::Base_Stats *stats = nullptr;
		zin::gfx::Image *portrait = nullptr;
		bool choosing = false;
		int x1 = 0;
	};
	std::vector<Party_Row> rows;
	const std::vector<trestle::Battle_Player *> players = get_players();
	Globals::Instance *game = running_game();
	const std::string hp_label = trestle::globals->translate(text_hp) + ":";
	const std::string mp_label = trestle::globals->translate(text_mp) + ":";
	// Room for three digits is reserved, so the MP column stays put while the number changes.
	const int w888 = text_width(font, "888");
	const int hp_label_w = text_width(font, hp_label), mp_label_w = text_width(font, mp_label);
	// Label, gap of 2, number and border of 5 fill the right end exactly: with a screen of 400,
	// margin 20, number 18 and label 16 the label starts at 339 and the number at 339 + 16 + 2 =
	// 357.
	const int x2 = screen.w - l.margin - (w888 + mp_label_w) - 7;
	if (player_stats_shown) {
		for (size_t i = 0; i < players.size(); i++) {
			Party_Row row;
			// The row follows the member's slot, so a member skipped for lack of stats leaves a
			// gap and the others keep their rows.
			row.y = l.row_y + int(i) * fh;
			row.stats = players[i]->get_stats();
			// Rows without stats are dropped here; the loops over rows below use the pointer
			// without asking again.
			if (row.stats == nullptr) {
				continue;
			}
			// The portrait of the running game's member in this slot (none for a slot it lacks).
			if (game != nullptr && i < game->players.size()) {
				row.portrait = mini_portrait(game->players[i].base.get_name());
			}
			row.choosing = int(i) == active_player && choosing_turn;
			// A portrait 12 wide with the middle at 200 puts the texts at 220; without a portrait
			// they move left to 208.
			row.x1 = l.middle + 5 + (row.portrait != nullptr ? row.portrait->size.w : 0) + 3;
			rows.push_back(row);
		}
	}

	zin::gfx::draw_primitives_start();
	if (player_stats_shown || enemy_stats_shown) {
		const float top = float(l.top()), bottom = float(l.bottom());
		// Three lines side by side form the divider, the middle one a pixel longer at both ends.
		// The added half puts each line on the centre of its pixel column, so it does not smear
		// over two.
		zin::gfx::draw_line(colour(25), {float(l.middle - 1) + 0.5f, top + 3.0f}, {float(l.middle - 1) + 0.5f, bottom - 3.0f});
		zin::gfx::draw_line(colour(34), {float(l.middle) + 0.5f, top + 2.0f}, {float(l.middle) + 0.5f, bottom - 2.0f});
		zin::gfx::draw_line(colour(23), {float(l.middle + 1) + 0.5f, top + 3.0f}, {float(l.middle + 1) + 0.5f, bottom - 3.0f});
	}
	zin::gfx::draw_primitives_end();

	// Row by row: the choosing member's ring, then the portrait two pixels down inside it.
	for (const Party_Row &row : rows) {
		if (row.choosing && g->yellow_frame != nullptr) {
			g->yellow_frame->draw({float(l.middle + 3), float(row.y)}, 0);
		}
		if (row.portrait == nullptr) {
			continue;
		}
		const zin::util::Point<float> at{float(l.middle + 5), float(row.y + 2)};
		if (row.choosing) {
			row.portrait->draw(at, 0);
		}
		else {
			draw_tinted_shadowed_image(zin::plinth::white, colour(23), row.portrait, at, zin::gfx::Font::DROP_SHADOW);
		}
	}

	// Every text of the window in one batch.
	std::vector<zin::gfx::Font::Line> texts;
	if (enemy_stats_shown) {
		std::vector<std::string> names;
		for (trestle::Battle_Entity *entity : entities) {
			if (entity->get_type() == trestle::Battle_Entity::ENEMY) {
				names.push_back(entity->get_name());
			}
		}
		int y = l.row_y;
		for (const auto &[name, count] : count_by_name(names)) {
			texts.push_back({zin::plinth::white, name, {float(l.margin + 5), float(y)}});
			const std::string n = std::to_string(count);
			// The count is right-aligned, ending five pixels before the middle.
			texts.push_back({zin::plinth::white, n, {float(l.middle - 5 - text_width(font, n)), float(y)}});
			y += fh;
		}
	}
	for (const Party_Row &row : rows) {
		const SDL_Color c = row.choosing ? colour(8) : zin::plinth::white;
		const float y = float(row.y);
		texts.push_back({c, hp_label, {float(row.x1), y}});
		texts.push_back({c, std::to_string(row.stats->hp), {float(row.x1 + hp_label_w + 2), y}});
		texts.push_back({c, std::to_string(row.stats->mp), {float(screen.w - l.margin - 5 - w888), y}});
		texts.push_back({c, mp_label, {float(x2), y}});
	}
	font->enable_shadow(colour(23), zin::gfx::Font::DROP_SHADOW);
	font->draw_lines(texts);
	font->disable_shadow();

	// The gauges underline the texts, over the letters' shadow row.
	zin::gfx::draw_primitives_start();
	for (const Party_Row &row : rows) {
		const int y = gauge_row(row.y, fh);
		draw_gauge(row.x1, y, row.stats->hp, row.stats->fixed.max_hp, hp_label_w);
		draw_gauge(x2, y, row.stats->mp, row.stats->fixed.max_mp, mp_label_w);
	}
	zin::gfx::draw_primitives_end();
}

// A gauge's line, inside the caller's batch of lines.
void Battle_Game::draw_gauge(int x, int y, int value, int max, int label_w)
{
	zin::gfx::Font *font = zin::plinth::font;
	// A full gauge underlines the label, the gap of two and the digits of the maximum. With a
	// label of 16 and a maximum 18 wide it is 36 long, so half the points give 18.
	const int full = label_w + text_width(font, std::to_string(max)) + 2;
	const int length = gauge_length(value, max, full);
	// An empty gauge draws nothing at all, not even a dot.
	if (length <= 0) {
		return;
	}
	SDL_Color first, second;
	get_gauge_colour(gauge_fill(value, max), first, second);
	const float row = float(y) + 0.5f;
	zin::gfx::draw_line(first, {float(x), row}, {float(x + length), row});
}

void Battle_Game::draw_notifications(uint32_t now)
{
	Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	// Without a font the method leaves before the removal below, so expired notifications stay in
	// the list until one can be drawn.
	if (font == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int fh = font->get_height();
	const int y = int(float(screen.h) * 0.03f);
	// The boxes (one on each side), then their texts in one batch.
	std::vector<zin::gfx::Font::Line> texts;
	for (const Notification &n : notifications) {
		// The box is as wide as its text plus five pixels on each side, matching the offset of the
		// text below.
		const int box_w = text_width(font, n.text) + 10;
		const int x = notification_box_x(n.position, box_w, screen.w);
		if (g != nullptr && g->gui_window != nullptr) {
			zin::gfx::draw_9patch(g->gui_window, {x, y}, {box_w, fh + 6});
		}
		texts.push_back({zin::plinth::white, n.text, {float(x + 5), float(y + 3)}});
	}
	font->draw_lines(texts);
	// The signed difference survives a wrap of the tick counter. A notification is still kept at
	// exactly its end time and goes on the first frame after it.
	std::erase_if(notifications, [now](const Notification &n) { return int32_t(now - n.end_time) > 0; });
}

void Battle_Game::draw_turn_strip()
{
	Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	if (g == nullptr || font == nullptr || g->mini_frame == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const std::vector<Turn *> list = turn_list();
	// Counts with the same test turn_list uses, so the first `running` entries of the list are
	// exactly the running turns. If one filter changes, the other must follow, or the wrong frames
	// are lit.
	const int running = int(std::count_if(active_turns.begin(), active_turns.end(), [this](Turn *turn) {
		return turn != nullptr && holds(turn->actor);
	}));
	const int fh = font->get_height();
	const int y = int(float(screen.h) * 0.05f);
	for (const Strip_Frame &f : simple_strip(int(list.size()), g->mini_frame->size.w, screen.w)) {
		const bool active = f.turn < running;
		zin::gfx::Image *frame = active && g->active_frame != nullptr ? g->active_frame : g->mini_frame;
		// A right-aligned frame gives its right edge. The width of the picture actually drawn is
		// taken off, since the active frame need not be as wide as the mini frame.
		const int x = f.right_aligned ? f.x - frame->size.w : f.x;
		frame->draw({float(x), float(y)}, 0);
		// Stacked frames show only a narrow edge behind the front three, so nothing is drawn
		// inside them.
		if (!f.inside) {
			continue;
		}
		trestle::Battle_Entity *actor = list[size_t(f.turn)]->actor;
		if (actor->get_type() == trestle::Battle_Entity::PLAYER) {
			// A member without a mini portrait leaves its frame empty.
			if (zin::gfx::Image *portrait = mini_portrait(actor->get_name())) {
				portrait->draw({float(x + 2), float(int(float(screen.h) * 0.05f + 2.0f))}, 0);
			}
		}
		else {
			// Takes the first character rather than the first byte, so a name beginning with an
			// accented letter is not cut in the middle of its encoding.
			const std::string letter = zin::util::utf8_substr(actor->get_name(), 0, 1);
			const int tw = text_width(font, letter);
			draw_text(font, active ? colour(5) : zin::plinth::white, letter, float(x + frame->size.w / 2 - tw / 2),
				float(int(float(screen.h) * 0.05f + float(frame->size.h / 2) - float(fh / 2))));
		}
	}
}

} // namespace bramblet
