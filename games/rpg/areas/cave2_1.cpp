// The first lava room, "cave2_1" (see cave2_areas.h): Tik bounces over to the party, talks with tok
// and joins as the third member with gifts (`tik_bounce2`, `tik_join`); tok sells his wares from
// the same spot at any time (`open_tok_shop`, which the third cave's first room shares).
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave2_scenes.h"

#include "rpg/scenes/question_step.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tile_movement.h"

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_boing_hey_hey = 303;
constexpr int text_careful_tik_youll = 304;
constexpr int text_nah_wait_right = 305;
constexpr int text_you_came_down = 306;
constexpr int text_looking_for_our_dog = 307;
constexpr int text_he_ran_past_my_stall = 308;
constexpr int text_he_went_through_hot_caves = 309;
constexpr int text_tik_has_been = 310;
constexpr int text_wed_be_glad = 311;
constexpr int text_the_more_the_merrier = 312;
constexpr int text_tok_will_be_here = 314;
constexpr int text_lets_go_ill = 315;

using Tile = zin::util::Point<int>;


// Puts `entity` on `tile` drawn still where it stood (`offset` tiles back) and lets its tile
// movement slide it the last tile, as a hop.
void hop(trestle::Map_Entity *entity, Tile tile, zin::util::Point<float> offset)
{
	if (entity == nullptr) {
		return;
	}
	entity->set_position(tile);
	entity->set_offset(offset);
	entity->set_moving(true);
	// The slide needs a tile movement step to bring the offset back to zero. For (1, 0) the
	// increment is (-1, 0). An entity without such a step is set straight on its tile below, or it
	// would stay drawn a tile away.
	trestle::Map_Entity_Input_Step *input = entity->get_input_step();
	if (trestle::Tile_Movement_Step *movement = input ? input->get_movement_step() : nullptr) {
		movement->set_moving(true);
		movement->set_increment({-offset.x, -offset.y});
	}
	else {
		entity->set_offset({0.0f, 0.0f});
	}
}

// Turns the prop that played the scene into a party member: first the entry in the player list,
// then the belts and combos, and last the map entity's place in the party. Does nothing without a
// running game or without Tik on the map.
void tik_join(void *)
{
	trestle::Map_Entity *tik = area_entity("Tik");
	Globals::Instance *game = running_game();
	if (tik == nullptr || game == nullptr) {
		return;
	}
	trestle::Object_Interface &catalogue = *trestle::globals->object_interface;
	trestle::Player_Stats &member = game->players.emplace_back();
	make_level_one_member(member, "Tik", "tik");
	member.base.fixed.max_hp = 150;
	member.base.fixed.max_mp = 50;
	member.base.fixed.attack = 40;
	// Filled from the maxima just set, so Tik joins with full points.
	member.base.hp = member.base.fixed.max_hp;
	member.base.mp = member.base.fixed.max_mp;
	for (int belt = 1; belt <= 3; belt++) {
		game->inventory.add(catalogue.make_object(trestle::OBJECT_ARMOUR, belt, 1));
	}
	member.armour = trestle::Armour_Stats(3, catalogue);
	game->combos.push_back({"Headbutt", "Stomp", "Cannonball", "Fast"});
	// The new entry is the last one: with two members before, the list holds three and Tik takes
	// slot 2. The entry must exist before the entity is tied to it.
	const int slot = int(game->players.size()) - 1;
	trestle::globals->area_game->set_player(slot, tik);
	if (trestle::Area *area = current_area()) {
		// The party has changed, so the order of the players' input steps is settled again.
		area->order_player_input_steps();
	}
	tik->set_solid(true);
}

// Second half of the joining, called once Tik has landed from the first hop. Task `a` holds Tik's
// moves and all the talk, task `b` brings the lead closer, and the two meet at `wait_lead`.
// Presses were paused by `on_tile` and are resumed only here.
void tik_bounce2(void *)
{
	trestle::Map_Entity *tik = area_entity("Tik");
	trestle::Map_Entity *tok = area_entity("tok");
	trestle::Map_Entity *p0 = party_member(0);
	trestle::Map_Entity *p1 = party_member(1);
	set_entity_animation(tik, "bounce_w");
	// Starts from (13, 11), where the first hop ended: one tile back from (12, 11) is an offset of
	// (1, 0).
	hop(tik, {12, 11}, {1.0f, 0.0f});
	const auto auto_pos = trestle::DIALOGUE_AUTO;

	Scene scene;
	Scene_Task a = scene.task();
	Scene_Task b = scene.task();
	if (tik) {
		a.add(new trestle::Check_Positions_Step({tik}, {{12, 11}}, true, a.get()));
	}
	a.turn(tik, trestle::DIR_W);
	a.speech(name_tik, text_boing_hey_hey, auto_pos);
	a.speech(name_tok, text_careful_tik_youll, auto_pos);
	// Kept as the cue for task `b`: the lead sets off when this line is over.
	trestle::Step *d305 = a.speech(name_tik, text_nah_wait_right, auto_pos);
	a.walk(tik, {13, 10});
	// Holds the talk until the lead's walk to (14, 11), which is made further down, reports that
	// it has finished.
	trestle::Step *wait_lead = a.add(new trestle::Wait_Step(a.get()));
	a.turn(tik, trestle::DIR_S);
	a.turn(tok, trestle::DIR_S);
	a.speech(name_tik, text_you_came_down, auto_pos);
	a.speech(name_pleasant, text_looking_for_our_dog, auto_pos);
	a.speech(name_tok, text_he_ran_past_my_stall, auto_pos);
	a.speech(name_tik, text_he_went_through_hot_caves, auto_pos);
	a.speech(name_tok, text_tik_has_been, auto_pos);
	a.speech(name_pleasant, text_wed_be_glad, auto_pos);
	if (p1) {
		a.speech(name_tom, text_the_more_the_merrier, auto_pos);
	}
	a.speech(name_tok, text_then_take_these, auto_pos);
	give(a, trestle::OBJECT_ITEM, 4, 3);
	give(a, trestle::OBJECT_ITEM, 6, 2);
	give(a, trestle::OBJECT_ITEM, 3, 1);
	a.speech(name_tok, text_tok_will_be_here, auto_pos);
	a.speech(name_tik, text_lets_go_ill, auto_pos);
	a.walk(tik, {12, 10});
	a.walk(tik, {12, 11});
	// Tik joins before presses come back and before the autosave, so the save already holds the
	// new member.
	a.callback(tik_join, nullptr);
	a.resume_presses();
	a.autosave();

	b.wait_for(d305);
	trestle::Step *lead_walk = b.walk(p0, {14, 11});
	if (lead_walk) {
		lead_walk->add_monitor(wait_lead);
	}
	else {
		// Without a lead to wait for, the scene goes on.
		a.get()->remove_step(wait_lead);
		delete wait_lead;
	}
	b.turn(p0, trestle::DIR_N);
	b.turn(p1, trestle::DIR_N);
	scene.play();
}

} // namespace

// Queues a pause, the barter and the end of the pause, then asks the question. The barter step is
// handed to the question, which is how the answer reaches it.
void open_tok_shop()
{
	std::vector<trestle::Object> goods;
	// Pairs of item and price: item 4 costs 30, for example.
	for (auto [id, price] : {std::pair(1, 10), std::pair(4, 30), std::pair(2, 40), std::pair(3, 50), std::pair(6, 75)}) {
		goods.push_back(trestle::globals->object_interface->make_object(trestle::OBJECT_ITEM, id, price));
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.add(new trestle::Pause_Presses_Step(true, false, task.get()));
	trestle::Step *barter = task.add(new Barter_Step(goods, task.get()));
	task.add(new trestle::Pause_Presses_Step(false, false, task.get()));
	scene.play();
	do_question(trestle::globals->translate(name_tok) + trestle::globals->tag_end(), trestle::globals->translate(text_shop_question),
		trestle::DIALOGUE_SPEECH,
		{trestle::globals->translate(text_buy), trestle::globals->translate(text_sell), trestle::globals->translate(text_nothing)}, barter,
		2);
}

Area_Hooks_Cave2_1::Area_Hooks_Cave2_1(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, true)
{
	second_cave::add_exits(*this, "cave2_1");
	try {
		// If loading throws, the assignment never happens and the member keeps its null, which the
		// destructor can delete without effect.
		bounce_sound = new zin::audio::MML("sfx/bounce.mml");
	}
	catch (zin::util::Error &e) {
		zin::util::infomsg("Tik bounces without a sound: %s\n", e.error_message.c_str());
	}
}

Area_Hooks_Cave2_1::~Area_Hooks_Cave2_1()
{
	delete bounce_sound;
}

bool Area_Hooks_Cave2_1::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	// The music and darkness above are needed on each visit, but a loaded map must not get a
	// second Tik, bag and tok.
	if (was_loaded) {
		return true;
	}
	// The first hop in `on_tile` starts from this tile: it puts Tik on (13, 11) with an offset of
	// one tile up. Move one and the other must follow.
	add_prop(area, "Tik", {13, 10}, "tik", false)->set_shadow(true, {12, 6});
	add_prop(area, "bag", {14, 10}, "bag")->set_shadow(true, {12, 6});
	trestle::Map_Entity *tok = add_prop(area, "tok", {15, 10}, "tok");
	set_entity_animation(tok, "idle");
	tok->set_shadow(true, {12, 6});
	return true;
}

// Exits and the like come first, through the base. After that, the lead's first arrival on (11,
// 11) starts the joining: a hop south here, then the rest in `tik_bounce2`.
bool Area_Hooks_Cave2_1::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity == nullptr || entity != party_member(0) || milestone(milestone_tik_joined) ||
		entity->get_position() != Tile(11, 11)) {
		return false;
	}
	// Set before the scene plays, so stepping on the tile again can't start it twice.
	set_milestone(milestone_tik_joined, true);
	trestle::Map_Entity *tik = area->find_entity("Tik");
	set_entity_animation(area->find_entity("tok"), "stand_w");
	set_entity_animation(tik, "bounce_s");
	hop(tik, {13, 11}, {0.0f, -1.0f});
	trestle::pause_presses(true, false);
	Scene scene;
	Scene_Task task = scene.task();
	play_once(task, bounce_sound);
	if (tik) {
		// Waits for the landing, because `tik_bounce2` puts Tik on a new tile at once and would
		// cut the first hop short.
		task.add(new trestle::Check_Positions_Step({tik}, {{13, 11}}, true, task.get()));
	}
	task.callback(tik_bounce2, area);
	scene.play();
	return true;
}

bool Area_Hooks_Cave2_1::activate(trestle::Map_Entity *, trestle::Map_Entity *target)
{
	// Found by the name given in `start`; the two must stay the same.
	if (target && target->get_name() == "tok") {
		open_tok_shop();
	}
	return false;
}

} // namespace bramblet
