// The first cave's passages (see first_areas.h): their chests, random battles from tables A and
// B, Jellybean running ahead in "cave1_3", the landing after the bridge's fall in "cave1_drop",
// and the darkness and Pleasant's remark in "cave1_8". Also the dark rooms' noise layers.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"

#include "rpg/enemies/encounters.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "rpg_framework/area.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/object.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;

// The kinds run from 0 to 3 and must match the cases in make_encounter, where 0 is the default.
constexpr int battle_kinds = 4;
const char *const cave_music = "music/underground.mml";
const char belt_achievement[] = "yellow_belts";

// A chest of the cave, with its sprite and a shadow.
trestle::Chest *add_cave_chest(trestle::Area *area, const char *name, Tile tile, trestle::Object_Type type, int id,
	int quantity)
{
	trestle::Chest *chest = add_chest(area, name, tile, type, id, quantity, "chest");
	chest->set_shadow(true, {12, 6});
	return chest;
}

} // namespace

// Kinds 0 and 1 are the same in both tables; only 2 and 3 depend on the table. Kind 2, for
// example, is Battle_2Coinman from A and Battle_2Wrath from B. Each call makes a new battle, and a
// kind without a case becomes Battle_2Puddle.
trestle::Battle_Game *make_encounter(Battle_Table table, int kind)
{
	switch (kind) {
	case 1:
		return new Battle_3Unicorn();
	case 2:
		// The two battles are different classes, so one side is cast to the common base to give
		// the conditional a single type.
		return table == Battle_Table::A ? static_cast<trestle::Battle_Game *>(new Battle_2Coinman())
										 : new Battle_2Wrath();
	case 3:
		return table == Battle_Table::A ? static_cast<trestle::Battle_Game *>(new Battle_1Coinman1Puddle())
										 : new Battle_1Wrath1Puddle();
	default:
		return new Battle_2Puddle();
	}
}

trestle::Battle_Game *next_random_battle(trestle::Area_Hooks &hooks, Battle_Table table)
{
	// A negative kind is turned into 0 below, so this function returns a battle for every call. An
	// area that wants none, as on the bridge, must decide that before calling.
	const int kind = next_battle_kind(hooks, battle_kinds);
	return make_encounter(table, kind < 0 ? 0 : kind);
}

// ---- "cave1_3"

bool Area_Hooks_Cave1_3::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(cave_music);
	// Only a fresh area is furnished; doing it for a loaded one would add the chests and Jellybean
	// a second time.
	if (!was_loaded) {
		add_cave_chest(area, "chest1", {5, 7}, trestle::OBJECT_ITEM, 4, 1);
		add_cave_chest(area, "chest2", {7, 7}, trestle::OBJECT_ITEM, 3, 1);
		add_cave_chest(area, "chest3", {14, 7}, trestle::OBJECT_ITEM, 4, 1);
		trestle::Map_Entity *jb = add_prop(area, "jb", {15, 8}, "jellybean");
		set_entity_animation(jb, "stand_w");
		jb->set_shadow(true, {12, 6});
	}
	return true;
}

// Jellybean's run does not interrupt the lead: presses are not paused, and the result is the base
// class's own answer. When that answer is true, the run is left for another arrival on the tile.
bool Area_Hooks_Cave1_3::on_tile(trestle::Map_Entity *entity)
{
	const bool changing = trestle::Area_Hooks::on_tile(entity);
	if (!changing && entity != nullptr && entity == party_member(0) && entity->get_position() == Tile(9, 5) &&
		!milestone(milestone_jellybean_ran_ahead)) {
		// Set even if "jb" is not found, so the tile is spent after one arrival.
		set_milestone(milestone_jellybean_ran_ahead, true);
		if (trestle::Map_Entity *jb = area->find_entity("jb")) {
			Scene scene;
			Scene_Task task = scene.task();
			task.walk(jb, {19, 8});
			// Deleted as a step after the walk, when nothing in the scene needs the entity any
			// more.
			task.delete_entity(jb);
			scene.play();
		}
	}
	return changing;
}

trestle::Battle_Game *Area_Hooks_Cave1_3::get_random_battle()
{
	return next_random_battle(*this, Battle_Table::A);
}

// ---- "cave1_4"

bool Area_Hooks_Cave1_4::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(cave_music);
	// As in "cave1_3", a loaded area is not given its chest again.
	if (!was_loaded) {
		add_cave_chest(area, "chest", {14, 7}, trestle::OBJECT_ITEM, 5, 3);
	}
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave1_4::get_random_battle()
{
	return next_random_battle(*this, Battle_Table::A);
}

void Area_Hooks_Cave1_4::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "cave1_4");
}

// ---- "cave1_6"

Area_Hooks_Cave1_6::Area_Hooks_Cave1_6(trestle::Area *area) : Area_Hooks(area)
{
	first_world::add_exits(*this, "cave1_6", false);
}

bool Area_Hooks_Cave1_6::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(cave_music);
	if (!was_loaded) {
		// A belt for each of the two party members.
		trestle::Chest *belts = add_cave_chest(area, "chest1", {5, 9}, trestle::OBJECT_ARMOUR, 2, 2);
		// The setter takes a plain char pointer, hence the cast. The name is an array at namespace
		// scope, so the pointer stays valid as long as the program runs.
		belts->set_achievement(const_cast<char *>(belt_achievement));
	}
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave1_6::get_random_battle()
{
	return next_random_battle(*this, Battle_Table::A);
}

// ---- "cave1_7"

Area_Hooks_Cave1_7::Area_Hooks_Cave1_7(trestle::Area *area) : Area_Hooks(area)
{
	first_world::add_exits(*this, "cave1_7", false);
}

// There is nothing to place here, so it makes no difference whether the area was loaded.
bool Area_Hooks_Cave1_7::start(bool, bool, std::string)
{
	zin::audio::play_music(cave_music);
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave1_7::get_random_battle()
{
	return next_random_battle(*this, Battle_Table::B);
}

// ---- "cave1_8"

Area_Hooks_Cave1_8::Area_Hooks_Cave1_8(trestle::Area *area) : Area_Hooks(area)
{
	first_world::add_exits(*this, "cave1_8", false);
}

// Pairs with make_darkness in start() and found_device(), so the noise layers go when the area's
// hooks go.
Area_Hooks_Cave1_8::~Area_Hooks_Cave1_8()
{
	release_darkness();
}

bool Area_Hooks_Cave1_8::start(bool, bool, std::string)
{
	zin::audio::play_music(cave_music);
	make_darkness(zin::plinth::white);
	// The offsets differ by {128, 64}, so that the two layers do not coincide; run() then keeps
	// them drifting.
	darkness_offset1 = {0.0f, 0.0f};
	darkness_offset2 = {128.0f, 64.0f};
	return true;
}

// True tells the caller that something has taken over, either the base class or the remark below.
// The remark plays on the first visit only, and later calls return false.
bool Area_Hooks_Cave1_8::started_and_moved()
{
	if (trestle::Area_Hooks::started_and_moved()) {
		return true;
	}
	if (milestone(milestone_dark_remark)) {
		return false;
	}
	set_milestone(milestone_dark_remark, true);
	// Paused only after both early returns, since the scene's last step but one for the lead is
	// what precedes resume_presses; a path without the scene would leave the presses paused.
	trestle::pause_presses(true, false);
	trestle::Map_Entity *p = party_member(0);
	Scene scene;
	Scene_Task task = scene.task();
	task.walk(p, {2, 9});
	task.turn(p, trestle::DIR_W);
	task.speech(name_pleasant, text_its_so_dark, trestle::DIALOGUE_AUTO);
	task.turn(p, trestle::DIR_E);
	task.resume_presses();
	scene.play();
	return true;
}

std::vector<int> Area_Hooks_Cave1_8::get_post_draw_layers()
{
	std::vector<int> layers = trestle::Area_Hooks::get_post_draw_layers();
	// Must be the same number that post_draw tests, or the darkness is not drawn.
	layers.push_back(5);
	return layers;
}

void Area_Hooks_Cave1_8::post_draw(int layer, zin::util::Point<float> offset)
{
	if (layer == 5) {
		draw_darkness(offset, 0.35f);
	}
}

// Only the darkness is given up here; found_device() makes it again, and the offsets are not set
// anew by either.
void Area_Hooks_Cave1_8::lost_device()
{
	release_darkness();
}

void Area_Hooks_Cave1_8::found_device()
{
	make_darkness(zin::plinth::white);
}

void Area_Hooks_Cave1_8::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "cave1_8");
}

void Area_Hooks_Cave1_8::run()
{
	drift_darkness();
}

// ---- "cave1_drop"

bool Area_Hooks_Cave1_Drop::start(bool, bool, std::string)
{
	zin::audio::play_music(cave_music);
	// Written from the milestone at each start, so the debris lies here on every visit after the
	// bridge fell and on none before.
	if (milestone(milestone_bridge_fell)) {
		first_world::apply(*area->get_tilemap(), first_world::drop_debris_writes());
	}
	return true;
}

// Three cases meet here: before the bridge falls and after the landing has played, only the base
// class runs; between the two, the landing scene is started first.
void Area_Hooks_Cave1_Drop::started()
{
	if (milestone(milestone_bridge_fell) && !milestone(milestone_landed)) {
		// Set as the scene starts, so that a later visit does not lay the party down again.
		set_milestone(milestone_landed, true);
		// The change of area gave the lead back; the party lies still until the scene ends.
		trestle::pause_presses(true, false);
		trestle::Map_Entity *p = party_member(0);
		trestle::Map_Entity *t = party_member(1);
		// The map's own fallen pose: the battle's "dead" is drawn at battle size.
		set_entity_animation(p, "dead_on_map");
		set_entity_animation(t, "dead_on_map");
		Scene scene;
		Scene_Task task = scene.task();
		task.wait(3000);
		// With Tom, he sits up and speaks before the lead stands. Without him the lead gets up
		// straight after the three seconds, and the scene still reaches resume_presses.
		if (t) {
			task.animation(t, "sit_up");
			task.speech(name_tom, text_are_you_in_one_piece, trestle::DIALOGUE_BOTTOM);
		}
		task.animation(p, "stand_s");
		task.speech(name_pleasant, text_the_bridge_wasnt, trestle::DIALOGUE_BOTTOM);
		task.animation(t, "stand_s");
		task.resume_presses();
		scene.play();
	}
	// Called in every case, after the landing scene has been started.
	Area_Hooks::started();
}

trestle::Battle_Game *Area_Hooks_Cave1_Drop::get_random_battle()
{
	return next_random_battle(*this, Battle_Table::B);
}

} // namespace bramblet
