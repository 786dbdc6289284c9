// The village and its houses (see first_areas.h): the village's fruit, villagers and Tom, who
// joins the party when spoken to; the fish that jumps afterwards; Frances keeping the lead off
// the southern path; and the three houses' people and chests.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/npc.h"
#include "rpg_framework/object.h"

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_its_the_scarecrow = 26;
constexpr int text_the_cat_ignores = 31;
constexpr int text_the_dog_house = 48;

using Tile = zin::util::Point<int>;

const zin::util::Size<int> shadow{12, 6};
const char *const town_music = "music/town.mml";

// The houses' chests are drawn by their own picture, which opens; the floor under them draws only
// their shadow.
const char *const house_chest = "chest";

const char apple_achievement[] = "apples";
const char fishing_achievement[] = "fishing";

trestle::Object item(int id, int quantity = 1)
{
	return trestle::globals->object_interface->make_object(trestle::OBJECT_ITEM, id, quantity);
}

// A piece of fruit on the ground: taken away when picked up.
void add_fruit(trestle::Area *area, Tile tile, const char *sprite, int id, bool achievement)
{
	auto *chest = new trestle::Chest("chest", sprite, item(id), -1, trestle::DIALOGUE_AUTO);
	chest->start(area);
	chest->set_position(tile);
	chest->set_solid(false);
	chest->set_layer(0);
	chest->set_remove_when_activated(true);
	if (achievement) {
		// The setter takes a pointer to mutable characters, hence the cast. The array is constant
		// and lives as long as the program, so nothing may write through this pointer.
		chest->set_achievement(const_cast<char *>(apple_achievement));
	}
	area->add_entity(chest);
}

// A villager wandering within `range` tiles of home.
trestle::NPC *add_villager(trestle::Area *area, const char *name, const char *sprite, const char *dialogue, Tile home,
	int range)
{
	// The villager is started and placed but not yet added to the area: the caller sets speed and
	// shadow first and then calls add_entity itself.
	auto *npc = new trestle::NPC(name, name, sprite, dialogue);
	npc->set_movement_type(trestle::Map_Entity::MOVEMENT_WANDER);
	npc->set_wanders(true, true, true, true, home, range);
	npc->start(area);
	npc->set_position(home);
	return npc;
}

void say_window(int speaker, int text)
{
	trestle::globals->do_dialogue(trestle::globals->translate(speaker) + trestle::globals->tag_end(),
		trestle::globals->translate(text), trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, nullptr);
}

// The datum is the fish entity that on_tile registered with the animation. It is hidden at once so
// that it isn't seen in the time before the deletion step runs.
void fish_jump_callback(void *data)
{
	auto *fish = static_cast<trestle::Map_Entity *>(data);
	fish->set_visible(false);
	// Deleted on the next tick, not inside its own sprite's callback.
	Scene scene;
	scene.task().delete_entity(fish);
	scene.play();
}

// Last step of the joining scene. It turns the standing villager entity into the second party
// member, and gives up before changing anything if Tom or the running game is missing.
void tom_join(void *)
{
	trestle::Map_Entity *t = area_entity("Tom");
	Globals::Instance *game = running_game();
	if (t == nullptr || game == nullptr) {
		return;
	}
	// The new record is appended to the party list and filled in place, while the entity goes into
	// slot 1 below. The two agree because the party has just one member, at index 0, beforehand.
	make_level_one_member(game->players.emplace_back(), "Tom", "tom");
	trestle::Area_Game *mode = trestle::globals->area_game;
	mode->set_player(1, t);
	if (trestle::Area *area = current_area()) {
		area->order_player_input_steps();
	}
	// Clears the sideways shift that start() gave Tom for fishing; the matching shadow offset is
	// cleared below. If one were left, his picture and shadow would part as he walks.
	t->set_extra_offset({0, 0});
	if (trestle::Map_Entity *p = party_member(0)) {
		t->face(p, false);
	}
	t->set_shadow_offset({0.0f, 0.0f});
	// The rod has been lying hidden on the same tile and with the same shift, so it appears where
	// he was fishing.
	if (trestle::Map_Entity *rod = area_entity("fishing_rod")) {
		rod->set_visible(true);
	}
}

} // namespace

Area_Hooks_Village::Area_Hooks_Village(trestle::Area *area) : Area_Hooks(area)
{
	// The milestone is read once, when the hooks are built. If Tom joins while the lead is still
	// in the village, make_west_exit_fade changes the exits instead.
	first_world::add_exits(*this, "village", milestone(milestone_tom_joined));
}

bool Area_Hooks_Village::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(town_music);
	// A loaded area already holds its entities, so only the pointers are found again, by name.
	// Placing everything below a second time would duplicate it. The names must match those used
	// when the entities were created.
	if (was_loaded) {
		cat = area->find_entity("cat");
		tom = area->find_entity("Tom");
		dog_house = area->find_entity("dog_house");
		return true;
	}
	add_fruit(area, {11, 9}, "apple", 1, true);
	add_fruit(area, {12, 10}, "apple", 1, true);
	add_fruit(area, {13, 10}, "apple", 1, true);
	add_fruit(area, {6, 18}, "carrot", 2, false);
	add_fruit(area, {7, 17}, "carrot", 2, false);
	add_fruit(area, {28, 12}, "apple", 1, true);
	add_prop(area, "scarecrow", {8, 18}, "");

	auto *frances = new trestle::NPC("Frances", "Frances", "frances", "frances");
	frances->start(area);
	// She stands beside columns 19 and 20, the ones try_tile closes from row 23 down.
	frances->set_position({18, 23});
	frances->set_shadow(true, shadow);
	frances->set_shadow_offset({-4.0f, 0.0f});
	area->add_entity(frances);

	cat = new trestle::Map_Entity("cat");
	cat->set_movement_type(trestle::Map_Entity::MOVEMENT_WANDER);
	cat->set_wanders(true, true, true, true, {20, 12}, 10);
	cat->start(area);
	cat->set_position({20, 12});
	cat->set_sprite(new zin::gfx::Sprite("cat"));
	cat->set_shadow(true, {10, 5});
	cat->set_auto_shadow_pos(true);
	area->add_entity(cat);

	tom = add_prop(area, "Tom", {31, 15}, "tom");
	set_entity_animation(tom, "fishing");
	// The picture moves 32 to the left of his tile and the shadow offset is the same amount to the
	// right. tom_join resets both.
	tom->set_extra_offset({-32, 0});
	tom->set_shadow(true, shadow);
	tom->set_shadow_offset({32.0f, 0.0f});

	trestle::Map_Entity *rod = add_prop(area, "fishing_rod", {31, 15}, "fishing_rod", false);
	rod->set_extra_offset({-32, 0});
	rod->set_layer(0);
	// Hidden until tom_join shows it.
	rod->set_visible(false);

	dog_house = add_prop(area, "dog_house", {15, 3}, "");
	dog_house->set_size({2, 1});
	return true;
}

void Area_Hooks_Village::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "village");
}

// The base class decides first whether this step leaves the area, and that answer is returned
// unchanged. Only a step that stays in the village can set off the fish, which leaps once, on the
// lead's first such step after Tom has joined.
bool Area_Hooks_Village::on_tile(trestle::Map_Entity *entity)
{
	const bool changing = trestle::Area_Hooks::on_tile(entity);
	if (changing) {
		if (milestone(milestone_tom_joined) && area->get_next_area_name() == "start") {
			// The screen stays black for three seconds before the descent.
			trestle::globals->area_game->set_after_fade_delay(3000);
		}
	}
	else if (entity == party_member(0) && milestone(milestone_tom_joined) && !milestone(milestone_fish_jumped)) {
		set_milestone(milestone_fish_jumped, true);
		// A passing effect: a save within its leap must not bring back a ripple that never goes.
		area->dont_save("fish_jump");
		trestle::Map_Entity *fish = add_prop(area, "fish_jump", {29, 15}, "fish_jump", false);
		fish->set_extra_offset({-5, 7});
		// The entity itself is passed as the datum, so the callback can hide and delete it without
		// a lookup.
		fish->get_sprite()->set_animation("only", fish_jump_callback, fish);
		Scene scene;
		scene.task().sound_file("sfx/splash.mml");
		scene.play();
	}
	return changing;
}

// Returns true when the step has been dealt with here or by the base class. Only the lead is
// stopped, in columns 19 and 20 from row 23: (19, 22) is left alone, (19, 23) starts the talk. No
// milestone is consulted, so the path stays closed after Tom joins.
bool Area_Hooks_Village::try_tile(trestle::Map_Entity *entity, zin::util::Point<int> tile)
{
	if (trestle::Area_Hooks::try_tile(entity, tile)) {
		return true;
	}
	if (entity != party_member(0) || (tile.x != 19 && tile.x != 20) || tile.y < 23) {
		return false;
	}
	// Ends the walk in progress before the conversation is put up.
	if (trestle::Map_Entity_Input_Step *input = entity->get_input_step()) {
		input->end_movement();
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.speech(name_frances, text_the_south_road, trestle::DIALOGUE_AUTO);
	task.speech(name_pleasant, text_fine_ill_find, trestle::DIALOGUE_AUTO);
	scene.play();
	return true;
}

// Replaces the village's scrolling exits with a single fading one. push_back may move the vector's
// storage, which would leave start_fade_zone dangling, so its index is taken first and the pointer
// rebuilt afterwards: a pointer to record 1 becomes the address of the new record 1, and -1 stands
// for no zone. start_scroll_zones is emptied along with the list it refers to.
void Area_Hooks_Village::make_west_exit_fade()
{
	// The zones the lead arrived in point into the lists: keep them pointing at the same records.
	const std::ptrdiff_t arrived_fade = start_fade_zone ? start_fade_zone - fade_zones.data() : -1;
	start_scroll_zones.clear();
	scroll_zones.clear();
	const first_world::Exit &west = first_world::village_west_fade();
	// The arrival tile and direction are repeated three times, giving lists of equal length.
	fade_zones.push_back({west.zone, west.destination, std::vector<Tile>(3, west.arrival),
		std::vector<trestle::Direction>(3, west.direction)});
	start_fade_zone = arrived_fade >= 0 ? &fade_zones[size_t(arrived_fade)] : nullptr;
}

// The null check comes first, so a member pointer that is null after a load can't match below.
// Only the scarecrow returns true; the cat, Tom and the dog house act and still return false.
bool Area_Hooks_Village::activate(trestle::Map_Entity *, trestle::Map_Entity *target)
{
	if (target == nullptr) {
		return false;
	}
	if (target->get_name() == "scarecrow") {
		say_window(name_pleasant, text_its_the_scarecrow);
		return true;
	}
	if (target == cat) {
		say_window(name_pleasant, text_the_cat_ignores);
		return false;
	}
	if (target == tom && !milestone(milestone_tom_joined)) {
		// Exits and milestone change at once, before the conversation plays, so speaking to Tom
		// again can't queue a second joining scene. tom_join comes last, once the speeches are
		// over.
		make_west_exit_fade();
		set_milestone(milestone_tom_joined, true);
		Scene scene;
		Scene_Task task = scene.task();
		task.achieve(fishing_achievement);
		task.speech(name_pleasant, text_tom_jellybean_fell, trestle::DIALOGUE_AUTO);
		task.speech(name_tom, text_down_the_well, trestle::DIALOGUE_AUTO);
		task.speech(name_pleasant, text_please_i_cant, trestle::DIALOGUE_AUTO);
		task.speech(name_tom, text_alright_alright_let, trestle::DIALOGUE_AUTO);
		task.speech(name_pleasant, text_to_the_well, trestle::DIALOGUE_AUTO);
		task.callback(tom_join, nullptr);
		scene.play();
		return false;
	}
	if (target == dog_house) {
		trestle::globals->do_dialogue("", trestle::globals->translate(text_the_dog_house), trestle::DIALOGUE_MESSAGE,
			trestle::DIALOGUE_AUTO, nullptr);
		return false;
	}
	return false;
}

// A first visit places the people and the chest; a loaded one already has them and only needs the
// chest's picture given back.
bool Area_Hooks_Toms::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(town_music);
	if (!was_loaded) {
		trestle::NPC *mom = add_villager(area, "Tom's Mom", "toms_mom", "toms_mom", {8, 3}, 2);
		mom->set_speed(0.025f);
		mom->set_shadow(true, shadow);
		area->add_entity(mom);
		add_chest(area, "chest", {5, 2}, trestle::OBJECT_ITEM, 3, 1, house_chest);
	}
	else {
		give_chest_its_picture(area, "chest", house_chest);
	}
	return true;
}

bool Area_Hooks_Vances::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(town_music);
	if (!was_loaded) {
		trestle::NPC *vance = add_villager(area, "Vance", "vance", "vance", {5, 4}, 3);
		vance->set_shadow(true, shadow);
		area->add_entity(vance);
		add_chest(area, "chest", {5, 2}, trestle::OBJECT_ITEM, 3, 1, house_chest);
	}
	else {
		give_chest_its_picture(area, "chest", house_chest);
	}
	return true;
}

// As in the village, the exits depend on whether Tom had joined when these hooks were built.
Area_Hooks_Pleasants::Area_Hooks_Pleasants(trestle::Area *area) : Area_Hooks(area)
{
	first_world::add_exits(*this, "pleasants", milestone(milestone_tom_joined));
}

bool Area_Hooks_Pleasants::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music(town_music);
	if (!was_loaded) {
		// Unlike the fruit add_fruit lays on layer 0, this apple sits on layer 3 and carries no
		// achievement. It exists already in a loaded area, so it is placed only on a first visit.
		auto *apple = new trestle::Chest("chest", "apple", item(1), -1, trestle::DIALOGUE_AUTO);
		apple->start(area);
		apple->set_position({4, 5});
		apple->set_solid(false);
		apple->set_layer(3);
		area->add_entity(apple);
	}
	return true;
}

bool Area_Hooks_Pleasants_U::start(bool, bool, std::string)
{
	zin::audio::play_music(town_music);
	return true;
}

} // namespace bramblet
