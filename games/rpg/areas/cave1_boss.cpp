// The first boss's lair, "cave1_boss" (see first_areas.h): its darkness, the octopus rising from
// the chasm with its tentacles and the boss battle, the aftermath's dive and the bridge rising
// column by column with a thump for each (`octo_leave`, scene_callbacks.h), and Jellybean running
// off across the finished bridge.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/areas/scene_callbacks.h"

#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

#include <cstdint>
#include <string>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_something_down_there = 255;
constexpr int text_careful_the_edge = 256;
constexpr int text_hello_is_anybody = 257;
constexpr int text_who_dares_disturb = 259;
constexpr int text_you_smell_of_village = 260;
constexpr int text_its_an_octopus = 261;
constexpr int text_i_took_your_treasure = 262;
constexpr int text_were_not_afraid = 263;
constexpr int text_come_and_get_wet = 264;
constexpr int text_and_hes_off = 273;
constexpr int text_at_least_hes = 274;

using Tile = zin::util::Point<int>;
using Offset = zin::util::Point<float>;

// Must match the table below and the names "tentacle0" to "tentacle7"; boss1_raise also uses this
// number as the octopus's place in its loop.
constexpr int tentacles = 8;
// Counted apart from first_world::bridge_raise_steps: the two must agree for every rising step to
// have its thump.
constexpr int thumps = 10;

// Where each tentacle stands off its tile, in tiles.
const Offset tentacle_offsets[tentacles] = {{0.0f, 0.0f}, {1.0f, -0.9f}, {2.5f, -1.65f}, {4.5f, -1.5f},
	{6.25f, 0.2f}, {1.1f, 1.0f}, {2.3f, 1.8f}, {4.6f, 1.6f}};

std::string tentacle_name(int i)
{
	return "tentacle" + std::to_string(i);
}

// The sprite passes itself as `data` from boss1_raise, and returns to idling when its rise has
// played.
void done_octo_raise(void *data)
{
	static_cast<zin::gfx::Sprite *>(data)->set_animation("idle");
}

// The loop runs one past the tentacles: 0 to 7 are theirs and 8 stands for the octopus. A part
// that is missing or has no sprite is skipped.
void boss1_raise(void *)
{
	for (int i = 0; i <= tentacles; i++) {
		trestle::Map_Entity *entity = area_entity(i < tentacles ? tentacle_name(i) : "octo");
		if (entity && entity->get_sprite()) {
			entity->set_visible(true);
			entity->get_sprite()->set_animation("raise", done_octo_raise, entity->get_sprite());
		}
	}
	play_game_sound("octo");
}

// Builds a part hidden, so that the whole boss can be put in place before the talk and shown at
// once by boss1_raise. The entity is handed to the area, which later removes it by name.
trestle::Map_Entity *add_boss_part(trestle::Area *area, const std::string &name, Tile tile, const char *sprite,
	bool random_start)
{
	auto *entity = new trestle::Map_Entity(name);
	entity->start(area);
	entity->set_visible(false);
	entity->set_draw_flags(zin::gfx::FLIP_H);
	entity->set_position(tile);
	auto *picture = new zin::gfx::Sprite(sprite);
	if (random_start) {
		picture->set_rand_start(true);
	}
	entity->set_sprite(picture);
	area->add_entity(entity);
	return entity;
}

// Track `a` holds the lead's talk up to the rising, track `b` Tom's walk and everything after it.
// Presses and following are switched off here and come back in boss1_raise_bridge, after the
// battle.
void boss_scene(trestle::Area *area)
{
	// Set before the scene plays, so column 13 cannot start it twice. From now on start() also
	// leaves Jellybean out and puts the bridge up.
	set_milestone(milestone_met_octopus, true);
	for (int i = 0; i < 5; i++) {
		add_boss_part(area, tentacle_name(i), {16, 13}, "tentacle", true);
	}
	// The octopus is added between the two groups: tentacles 0 to 4 have vertical offsets up to
	// 0.2, above its own 0.25, while 5 to 7 stand 1 to 1.8 tiles lower. Keep this order when
	// changing the offsets.
	trestle::Map_Entity *octo = add_boss_part(area, "octo", {20, 13}, "octo", false);
	octo->set_offset({0.0f, 0.25f});
	for (int i = 5; i < tentacles; i++) {
		add_boss_part(area, tentacle_name(i), {16, 13}, "tentacle", true);
	}
	// Starts at 1 because tentacle 0 stands exactly on its tile. Tentacle 4, for example, is on
	// {16, 13} with {6.25, 0.2} added, so it appears at about {22.25, 13.2}. The lookups need no
	// check, as the parts were added just above.
	for (int i = 1; i < tentacles; i++) {
		area->find_entity(tentacle_name(i))->set_offset(tentacle_offsets[i]);
	}
	trestle::pause_presses(true, false);
	if (trestle::globals->instance) {
		trestle::globals->instance->party_following_player = false;
	}
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	const auto bottom = trestle::DIALOGUE_BOTTOM;

	Scene scene;
	Scene_Task a = scene.task();
	a.walk(p, {16, 12});
	a.turn(p, trestle::DIR_W);
	a.speech(name_pleasant, text_something_down_there, bottom);
	if (t) {
		a.speech(name_tom, text_careful_the_edge, bottom);
	}
	a.speech(name_pleasant, text_hello_is_anybody, bottom);
	// Kept so that the other track can wait for this very step; the `area` passed along is not
	// used by the callback.
	trestle::Step *raise = a.callback(boss1_raise, area);
	a.turn(p, trestle::DIR_E);

	Scene_Task b = scene.task();
	b.walk(t, {15, 12});
	// Tom may reach his place during the talk, but his track goes no further before the octopus
	// rises. From here it moves the lead as well, whose own track has just one turn left.
	b.wait_for(raise);
	b.wait(250);
	b.sound("shock");
	b.animation(p, "stand_e_exclamation");
	// Tom goes round by {15, 11} to stand directly above the lead, who is on {16, 12}.
	b.walk(t, {15, 11});
	b.walk(t, {16, 11});
	b.turn(t, trestle::DIR_E);
	b.speech(name_octo, text_who_dares_disturb, bottom);
	b.animation(octo, "angry");
	b.turn(p, trestle::DIR_E);
	b.speech(name_octo, text_you_smell_of_village, bottom);
	b.animation(octo, "idle");
	if (t) {
		b.speech(name_tom, text_its_an_octopus, bottom);
	}
	b.animation(octo, "angry");
	b.speech(name_octo, text_i_took_your_treasure, bottom);
	b.speech(name_pleasant, text_were_not_afraid, bottom);
	b.speech(name_octo, text_come_and_get_wet, bottom);
	b.add(new Start_Battle_Step(new Battle_Octo(), b.get()));
	scene.play();
}

// The milestone is set first so that column 25 plays this once; the presses paused here are
// resumed by the scene's own last step.
void jellybean_scene()
{
	set_milestone(milestone_jellybean_ran_off, true);
	trestle::Map_Entity *j = area_entity("jellybean");
	trestle::Map_Entity *p = party_member(0);
	trestle::pause_presses(true, false);
	Scene scene;
	Scene_Task task = scene.task();
	task.speech(name_pleasant, text_jellybean_over_here, trestle::DIALOGUE_BOTTOM);
	task.walk(j, {36, 12});
	task.delete_entity(j);
	task.speech(name_pleasant, text_and_hes_off, trestle::DIALOGUE_BOTTOM);
	task.turn(p, trestle::DIR_W);
	if (party_member(1)) {
		task.speech(name_tom, text_at_least_hes, trestle::DIALOGUE_BOTTOM);
	}
	task.turn(p, trestle::DIR_E);
	task.resume_presses();
	scene.play();
}

// Counts first and draws after, so a counter at 0 gives step 1 on the first call.
void boss1_bridge_callback(void *data)
{
	auto *hooks = static_cast<Area_Hooks_Cave1_Boss *>(data);
	hooks->bridge_step++;
	hooks->raise_bridge(hooks->bridge_step);
}

// Last link of the aftermath. The cast gives null when the current area has other hooks; then no
// bridge rises, but the party still gets its following, its presses and the autosave.
void boss1_raise_bridge(void *)
{
	trestle::Area *area = current_area();
	auto *hooks = area ? dynamic_cast<Area_Hooks_Cave1_Boss *>(area->get_hooks()) : nullptr;
	Scene scene;
	Scene_Task task = scene.task();
	if (hooks) {
		for (int i = 0; i < first_world::bridge_raise_steps; i++) {
			task.callback(boss1_bridge_callback, hooks);
			task.wait(250);
		}
	}
	task.callback(set_following, reinterpret_cast<void *>(std::uintptr_t(1)));
	task.resume_presses();
	task.autosave();
	scene.play();
	// The thumps are queued all at once, right after the scene starts, instead of being played by
	// its steps. Each is a quarter of a second after the one before, like the 250 ms waits: at
	// 44100 samples a second, thump 3 falls at 3 * 44100 / 4 = 33075 samples, or 750 ms.
	if (hooks && hooks->thump) {
		const unsigned int second = unsigned(zin::audio::millis_to_samples(1000));
		for (unsigned int k = 0; k < thumps; k++) {
			hooks->thump->play_stretched(float(zin::plinth::sfx_volume), k * second / 4, 0, 0);
		}
	}
}

// Reached from the end of the dive or straight from octo_leave, so it looks the octopus up afresh
// and accepts that there may be none.
void boss1_done(void *)
{
	if (trestle::Area *area = current_area()) {
		if (trestle::Map_Entity *octo = area->find_entity("octo")) {
			area->remove_entity(octo, true);
		}
	}
	// The bridge rises from a scene, not from inside the octopus's own sprite callback.
	Scene scene;
	scene.task().callback(boss1_raise_bridge, nullptr);
	scene.play();
}

} // namespace

// Starts the chain after the battle: the dive's end calls boss1_done, whose scene calls
// boss1_raise_bridge. The dive is started inside the condition itself, so a refused animation
// takes the same way out as a missing octopus.
void octo_leave(void *)
{
	trestle::Map_Entity *octo = area_entity("octo");
	if (octo && octo->get_sprite() && octo->get_sprite()->set_animation("dive", boss1_done, nullptr)) {
		play_game_sound("octo");
		return;
	}
	// Without the octopus (or its dive) the bridge rises at once: the party must not be left on
	// the wrong side of the chasm with its presses paused.
	boss1_done(nullptr);
}

Area_Hooks_Cave1_Boss::Area_Hooks_Cave1_Boss(trestle::Area *area) : Area_Hooks(area)
{
	first_world::add_exits(*this, "cave1_boss", false);
	// A sample that cannot be loaded costs only the sound: `thump` stays null, and
	// boss1_raise_bridge checks it before playing.
	try {
		thump = new zin::audio::Sample("thump.flac", false);
	}
	catch (zin::util::Error &e) {
		zin::util::infomsg("The lair's bridge rises without its thumps: %s\n", e.error_message.c_str());
		thump = nullptr;
	}
}

Area_Hooks_Cave1_Boss::~Area_Hooks_Cave1_Boss()
{
	delete thump;
	release_darkness();
}

bool Area_Hooks_Cave1_Boss::start(bool, bool, std::string)
{
	zin::audio::play_music("music/underground.mml");
	make_darkness(zin::plinth::white);
	darkness_offset1 = {0.0f, 0.0f};
	// The second layer starts shifted against the first, so that the two do not lie exactly on
	// each other.
	darkness_offset2 = {128.0f, 64.0f};
	// The search by name keeps a second Jellybean from being added when the area already holds
	// one.
	if (!milestone(milestone_met_octopus) && area->find_entity("jellybean") == nullptr) {
		trestle::Map_Entity *j = add_prop(area, "jellybean", {31, 12}, "jellybean");
		j->set_direction(trestle::DIR_W, true, false);
		j->set_shadow(true, {12, 6});
	}
	// On a later visit the finished bridge is put up in one go, without steps or thumps.
	if (milestone(milestone_met_octopus)) {
		raise_bridge(first_world::bridge_raise_steps);
	}
	return true;
}

// Whole columns are the triggers, not single tiles: 13 for the boss and 25 for Jellybean, in
// whatever row. Each scene sets its milestone as it starts, which closes its test here.
bool Area_Hooks_Cave1_Boss::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity == nullptr) {
		return false;
	}
	if (!milestone(milestone_met_octopus) && entity->get_position().x == 13) {
		boss_scene(area);
		return true;
	}
	if (milestone(milestone_jellybean_ran_off) || entity->get_position().x != 25) {
		return false;
	}
	jellybean_scene();
	return true;
}

std::vector<int> Area_Hooks_Cave1_Boss::get_post_draw_layers()
{
	std::vector<int> layers = trestle::Area_Hooks::get_post_draw_layers();
	// The darkness is drawn at this layer; the number must stay the same as the one tested in
	// post_draw.
	layers.push_back(5);
	return layers;
}

void Area_Hooks_Cave1_Boss::post_draw(int layer, zin::util::Point<float> offset)
{
	if (layer == 5) {
		draw_darkness(offset, 0.5f);
	}
}

void Area_Hooks_Cave1_Boss::lost_device()
{
	release_darkness();
}

// Makes the darkness again after lost_device released it, without setting the two offsets as
// start() does.
void Area_Hooks_Cave1_Boss::found_device()
{
	make_darkness(zin::plinth::white);
}

void Area_Hooks_Cave1_Boss::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "cave1_boss");
}

void Area_Hooks_Cave1_Boss::run()
{
	drift_darkness();
}

// Called for each step while the bridge rises, and by start() with the last step alone, so the
// writes for the last step must give the whole bridge by themselves.
void Area_Hooks_Cave1_Boss::raise_bridge(int step)
{
	first_world::apply(*area->get_tilemap(), first_world::raise_bridge_writes(step));
}

} // namespace bramblet
