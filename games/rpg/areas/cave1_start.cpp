// The chamber under the well, "cave1_start" (see first_areas.h): the wake-up scene in which
// Pleasant drags Tom out of the water, the Jellybean scene with its camera pan and spray, and the
// drawing of the spray and Tom's spit.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"

#include "rpg/scenes/pan_camera_step.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/primitives.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"
#include "widgets/colours.h"

#include <cmath>

namespace bramblet {

namespace {

using Offset = zin::util::Point<float>;

// Plays two one-time scenes on this map and draws the water effects they set off. A milestone
// guards each scene: `started` begins the wake-up, and the lead's arrival on `trigger` begins the
// other. Callbacks inside the scenes fill a list of droplets, each with a random delay, and stamp
// the list's start tick. `post_draw` then ages the droplets against the same tick clock and
// empties a list once it has run out. The Jellybean scene must store its camera target in the
// hooks before its spray callback runs, because the spray is placed in screen pixels.
constexpr float pi = 3.14159265f;
constexpr int drop_colour = 28;
// A droplet shows for this long after its own delay. With delays up to 250 ms, the whole spit is
// over about 500 ms after `spit_start`.
constexpr uint32_t spit_drop_ms = 250;
const zin::util::Point<int> trigger{11, 10};

// Splits the drag picture into two figures. The lead loses the extra offset of one tile that
// `wake_up_scene` set, and Tom, hidden until now, appears lying one tile west of the lead.
void done_drag(void *)
{
	if (trestle::Map_Entity *p = party_member(0)) {
		p->set_direction(trestle::DIR_W, true, false);
		p->set_extra_offset({0, 0});
	}
	if (trestle::Map_Entity *t = party_member(1)) {
		t->set_visible(true);
		t->set_position({7, 10});
		set_entity_animation(t, "lay");
	}
}

void start_spit_cb(void *data)
{
	auto *hooks = static_cast<Area_Hooks_Cave1_Start *>(data);
	for (int i = 0; i < 10; i++) {
		hooks->spit_drops.push_back(zin::util::looks_rand(0, 250));
	}
	// The delays count from this tick, so `post_draw` can tell waiting, visible and finished
	// droplets apart.
	hooks->spit_start = trestle::Globals::get_ticks();
	play_game_sound("spit_water");
}

void done_cave1_scene1(void *)
{
	// Cleared before the autosave is requested. The scene has set `milestone_woke_up` one step
	// earlier, so that is in place by now as well.
	set_milestone(milestone_no_entry_autosave, false);
	autosave(true);
}

void start_spray_cb(void *data)
{
	auto *hooks = static_cast<Area_Hooks_Cave1_Start *>(data);
	trestle::Map_Entity *j = area_entity("jellybean");
	if (j == nullptr) {
		return;
	}
	const int ts = zin::plinth::tile_size;
	// Jellybean's centre in screen pixels: the tile and its fraction in pixels, half a tile more,
	// then the camera's place at the end of the pan. If a tile were 16 pixels, column 16 would
	// give 16 * 16 + 8 = 264 before the camera is added. `post_draw` adds no offset of its own to
	// these points.
	const float x = (float(j->get_position().x) + j->get_offset().x) * float(ts) + float(ts / 2) + hooks->camera_x;
	const float y = (float(j->get_position().y) + j->get_offset().y) * float(ts) + float(ts / 2) + hooks->camera_y;
	for (int i = 0; i < 200; i++) {
		Area_Hooks_Cave1_Start::Spray_Particle p;
		// Scatters the start by up to a third of a tile either way: with 16-pixel tiles, 0 to 10
		// less 5 gives -5 to 5.
		p.x = x + float(zin::util::looks_rand(0, 2 * ts / 3) - ts / 3);
		p.y = y + float(zin::util::looks_rand(0, 2 * ts / 3) - ts / 3);
		const float angle = float(zin::util::looks_rand(0, 1000)) / 1000.0f * 2.0f * pi;
		// Between 0.1 and 0.25 pixels for each draw, since `post_draw` adds the velocity once a
		// call and not by elapsed time.
		const float speed = float(zin::util::looks_rand(0, 1000)) / 1000.0f * 0.15f + 0.1f;
		p.vx = speed * std::cos(angle);
		p.vy = speed * std::sin(angle);
		// The latest start is 500 ms and the longest life 400 ms, so the spray ends within 900 ms.
		p.delay = zin::util::looks_rand(0, 500);
		p.lifetime = zin::util::looks_rand(200, 400);
		hooks->spray_particles.push_back(p);
	}
	hooks->spray_start = trestle::Globals::get_ticks();
}

// Builds tasks that run side by side: the drag and the talk, the sound, and a sliding shadow.
// Presses stay paused from here until the first task resumes them near its end.
void wake_up_scene(Area_Hooks_Cave1_Start *hooks, trestle::Area *area)
{
	trestle::pause_presses(true, false);
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	Scene scene;
	Scene_Task t1 = scene.task();
	if (p && t) {
		// Carries only a shadow. It slides with the same offsets and duration as Pleasant, which
		// keeps the two in step, and is deleted afterwards.
		trestle::Map_Entity *blank = add_prop(area, "blank", {8, 10}, "blank16x16", false);
		blank->set_shadow(true, {12, 6});
		blank->set_shadow_offset({-5.0f, 0.0f});
		p->set_visible(true);
		set_entity_animation(p, "drag_tom");
		p->set_position({8, 10});
		// The tile is already the final one; the offset draws Pleasant a tile west of it, exactly
		// where the arc begins, so nothing jumps when the scene starts.
		p->set_offset({-1.0f, 0.0f});
		p->set_extra_offset({-zin::plinth::tile_size, 0});
		t->set_visible(false);
		t->set_sub_offset_from_shadow_pos(false);
		t->set_shadow_offset({0.0f, 0.0f});

		t1.arc(p, {-1.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 2500);
		t1.callback(done_drag, nullptr);
		t1.wait(2500);
		t1.animation(t, "sit_up_spit");
		t1.callback(start_spit_cb, hooks);
		// Long enough for the whole spit, 250 ms of delay and 250 ms of flight, before the
		// animation changes.
		t1.wait(500);
		t1.animation(t, "sit_up");
		t1.speech(name_pleasant, text_tom_tom_wake, trestle::DIALOGUE_BOTTOM);
		t1.speech(name_tom, text_blergh_i_think, trestle::DIALOGUE_BOTTOM);
		t1.turn(t, trestle::DIR_E);
		t1.speech(name_pleasant, text_where_are_we, trestle::DIALOGUE_BOTTOM);
		t1.speech(name_tom, text_caves_the_old, trestle::DIALOGUE_BOTTOM);
		t1.speech(name_pleasant, text_then_jellybean_could, trestle::DIALOGUE_BOTTOM);
		t1.speech(name_tom, text_lets_keep_moving, trestle::DIALOGUE_BOTTOM);

		scene.task().sound_file("sfx/drag.mml");
		Scene_Task t3 = scene.task();
		t3.arc(blank, {-1.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 2500);
		t3.delete_entity(blank);
	}
	else if (p) {
		// Without Tom there is nobody to drag out of the water: Pleasant comes round alone.
		p->set_visible(true);
		p->set_direction(trestle::DIR_S, true, false);
		t1.wait(1000);
		t1.speech(name_pleasant, text_tom_tom_wake, trestle::DIALOGUE_BOTTOM);
	}
	// Set only at the scene's end and in either case above, so a scene that was cut short plays
	// again the next time the map starts.
	t1.milestone(milestone_woke_up, true);
	t1.resume_presses();
	t1.callback(done_cave1_scene1, nullptr);
	scene.play();
}

void jellybean_scene(Area_Hooks_Cave1_Start *hooks, trestle::Area *area, trestle::Map_Entity *p)
{
	trestle::pause_presses(true, false);
	set_milestone(milestone_jellybean_shook, true);
	trestle::Map_Entity *j = area->find_entity("jellybean");
	zin::util::Point<int> tile = p->get_position();
	Offset offset = p->get_offset();
	const zin::util::Size<int> size = p->get_size();
	// Moves from the entity's tile to its middle; the tile is its bottom row. A size of 1 by 1
	// adds (0.5, 0.5), and 1 by 2 adds (0.5, 0), the border between its two rows.
	trestle::add_tiles(tile, offset, {float(size.w) / 2.0f, 1.0f - float(size.h) / 2.0f});
	const Offset from = area->get_centred_offset(tile, offset, true);
	// The camera is added to map positions, so a smaller x shifts the map left and shows two more
	// tiles to the east, where Jellybean stands.
	const Offset to(from.x - float(2 * zin::plinth::tile_size), from.y);
	hooks->camera_x = to.x;
	hooks->camera_y = to.y;
	Scene_Area_Game *mode = scene_area_game();
	if (mode) {
		// Placed at `from` before it is switched on, so the pan starts from there.
		mode->set_camera(from);
		mode->set_use_camera(true);
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.add(new Pan_Camera_Step(from, to, 2000, task.get()));
	task.sound("shock");
	task.animation(p, "stand_e_exclamation");
	task.wait(1000);
	if (j) {
		task.sound("shake");
		task.animation(j, "shake");
		task.turn(p, trestle::DIR_E);
		task.callback(start_spray_cb, hooks);
		task.wait(500);
		task.turn(j, trestle::DIR_W);
		task.speech(name_pleasant, text_jellybean_wait, trestle::DIALOGUE_BOTTOM);
		task.walk(j, {22, 12});
		task.delete_entity(j);
	}
	else {
		task.turn(p, trestle::DIR_E);
	}
	task.speech(name_pleasant, text_hes_faster_than_us, trestle::DIALOGUE_BOTTOM);
	// Returns to `from` before the camera is given up in the next step.
	task.add(new Pan_Camera_Step(to, from, 1000, task.get()));
	task.callback(stop_using_camera, nullptr);
	task.resume_presses();
	scene.play();
}

} // namespace

bool Area_Hooks_Cave1_Start::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music("music/underground.mml");
	// A loaded map gets no new Jellybean, so one that the scene has deleted does not come back
	// with a save.
	if (!was_loaded) {
		trestle::Map_Entity *j = add_prop(area, "jellybean", {16, 10}, "jellybean");
		j->set_direction(trestle::DIR_W, true, false);
		j->set_shadow(true, {12, 6});
	}
	return true;
}

void Area_Hooks_Cave1_Start::started()
{
	if (!milestone(milestone_woke_up)) {
		wake_up_scene(this, area);
	}
	Area_Hooks::started();
}

bool Area_Hooks_Cave1_Start::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	// Only the lead counts, and only on the exact tile; a companion walking over it starts
	// nothing.
	if (entity == nullptr || entity != party_member(0) || milestone(milestone_jellybean_shook) ||
		entity->get_position() != trigger) {
		return false;
	}
	jellybean_scene(this, area, entity);
	return true;
}

std::vector<int> Area_Hooks_Cave1_Start::get_post_draw_layers()
{
	// Must name the layer that `post_draw` tests for, or the droplets are never drawn.
	return {3};
}

void Area_Hooks_Cave1_Start::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "cave1_start");
}

void Area_Hooks_Cave1_Start::post_draw(int layer, zin::util::Point<float> offset)
{
	if (layer != 3 || (spray_particles.empty() && spit_drops.empty())) {
		return;
	}
	const uint32_t now = trestle::Globals::get_ticks();
	const SDL_Color colour = zin::plinth::palette[drop_colour];
	zin::gfx::draw_primitives_start();
	if (!spray_particles.empty()) {
		bool alive = false;
		for (Spray_Particle &p : spray_particles) {
			const uint32_t s = spray_start + uint32_t(p.delay);
			if (now < s) {
				// A droplet still waiting counts as alive; otherwise the list could be cleared
				// before the late ones appear.
				alive = true;
				continue;
			}
			if (now < s + uint32_t(p.lifetime)) {
				alive = true;
				p.x += p.vx;
				p.y += p.vy;
				// With a delay of 300 and a lifetime of 400, a droplet appears at 300 ms, is half
				// faded at 500 and is gone at 700.
				const float fade = 1.0f - float(now - s) / float(p.lifetime);
				zin::gfx::draw_filled_rectangle(make_translucent(colour, fade), {p.x, p.y}, {1.0f, 1.0f});
			}
		}
		if (!alive) {
			spray_particles.clear();
		}
	}
	trestle::Map_Entity *t = party_member(1);
	// Everything below reads Tom's position, so without Tom the droplets are dropped first.
	if (!spit_drops.empty() && t == nullptr) {
		spit_drops.clear();
	}
	if (!spit_drops.empty()) {
		const float ts = float(zin::plinth::tile_size);
		// Worked out afresh on each draw from Tom's place and the layer's offset, so the spit
		// follows both, unlike the spray.
		const Offset mouth((float(t->get_position().x) + t->get_offset().x) * ts + offset.x + 5.0f,
			(float(t->get_position().y) + t->get_offset().y) * ts + offset.y + 17.5f);
		bool alive = false;
		const size_t n = spit_drops.size();
		for (size_t i = 0; i < n; i++) {
			const uint32_t s = spit_start + uint32_t(spit_drops[i]);
			if (now < s + spit_drop_ms) {
				alive = true;
			}
			if (now < s || now >= s + spit_drop_ms) {
				continue;
			}
			const float u = float(now - s) / float(spit_drop_ms);
			// A quarter circle from straight above the mouth (y grows downwards) to its left. At u
			// = 0 a droplet of radius 8 is 8 pixels above, and at u = 1 it is 8 pixels to the
			// left.
			const float angle = 3.0f * pi / 2.0f - u * pi / 2.0f;
			// Later droplets stray further: number 0 keeps to 8, number 9 of 10 reaches up to 9.8.
			// The random part is drawn anew each time, which makes them flicker.
			const float radius =
				8.0f + float(i) / float(n) * (float(zin::util::looks_rand(0, 1000)) / 1000.0f * 2.0f);
			zin::gfx::draw_filled_rectangle(make_translucent(colour, 1.0f - u),
				{mouth.x + radius * std::cos(angle), mouth.y + radius * std::sin(angle)}, {1.0f, 1.0f});
		}
		if (!alive) {
			spit_drops.clear();
		}
	}
	zin::gfx::draw_primitives_end();
}

} // namespace bramblet
