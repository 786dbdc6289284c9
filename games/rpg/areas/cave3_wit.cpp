// The third cave's second map, "cave3_2" (see cave3_areas.h): the first time anything reaches row
// 10 the party stops, the teacher drops in to his music and brings Wit, who drops in too; after a
// long talk the teacher leaps away, Wit looks around and joins the party as its third member.
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/area_hooks.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

namespace bramblet {

using namespace third_cave;

namespace {

// The texts said here, named by their words.
constexpr int text_ho_you_two = 454;
constexpr int text_do_you_follow_us = 455;
constexpr int text_the_caves_are_my_garden = 456;
constexpr int text_have_you_seen = 457;
constexpr int text_i_bring_you_one = 458;
constexpr int text_please_dont_let = 459;
constexpr int text_wit_come_down = 460;
constexpr int text_ta_da_wit = 461;
constexpr int text_wit_is_my_student = 462;
constexpr int text_the_sharpest_sensei = 463;
constexpr int text_i_say_it_once = 464;
constexpr int text_same_thing_these_two = 465;
constexpr int text_they_are_the_water = 466;
constexpr int text_bumper_ha_ive = 467;
constexpr int text_go_with_them = 468;
constexpr int text_hes_gone_again = 469;
constexpr int text_his_favourite_move = 470;
constexpr int text_so_youre_coming = 471;
constexpr int text_senseis_orders_besides = 472;
constexpr int text_looking_for_my_dog = 473;
constexpr int text_one_ran_past_me = 474;
// These last two ids lie apart from the run 454 to 474, and text_ids() names them singly.
constexpr int text_hmm_the_water = 478;
constexpr int text_right_i_know = 479;

using Tile = zin::util::Point<int>;
// Sensei and Wit are created at an offset of minus this height above their tiles, both drops start
// from it, and sensei's leap ends at it, so the three stay in step.
constexpr float drop_height = 6.0f;
const auto top = trestle::DIALOGUE_TOP;
const std::vector<std::string> wit_moves = {"Karate Chop", "Thunderclap", "Cartwheel", "Beatdown", "Windmill",
	"The Claw", "Heal"};
// Serves twice in wit_join: as the number of belts handed over, 1 to 6, and as the one Wit wears.
constexpr int wit_armour = 6;

// Lines (speaker, text) spoken at the top; Tom's left out when he is not in the party.
void talk(Scene_Task &task, std::initializer_list<std::pair<int, int>> lines)
{
	for (const auto &[speaker, text] : lines) {
		// The party is checked while the lines are being queued, not when they are spoken. The
		// other lines stay in their order when Tom's are skipped.
		if (speaker != name_tom || party_member(1)) {
			task.speech(speaker, text, top);
		}
	}
}

void wit_join(void *);

// Third link of the meeting: meeting_scene calls add_sensei_cave3, that calls this, and this
// queues wit_join. The presses paused in the first link are still paused here, so every way
// through this function has to resume them.
void add_wit(void *)
{
	trestle::Map_Entity *sensei = area_entity("sensei");
	trestle::Map_Entity *wit = area_entity("Wit");
	if (wit == nullptr) {
		// Nobody to join: the scene gives the lead back.
		Scene scene;
		scene.task().resume_presses();
		scene.play();
		return;
	}
	wit->set_shadow(true, {12, 6});
	wit->set_sub_offset_from_shadow_pos(true);
	Scene scene;
	Scene_Task task = scene.task();
	task.animation(sensei, "stand_e");
	task.drop_in(wit, "fall", drop_height);
	task.land(wit, "stand_w");
	task.speech(name_wit, text_ta_da_wit, top);
	// Sensei is optional from here on: without him the laugh and the leap are skipped, but the
	// talk and Wit's joining go ahead.
	if (sensei) {
		task.sound("laugh.flac");
		task.play_animation(sensei, "laugh");
		task.animation(sensei, "stand_e");
	}
	talk(task, {{name_sensei, text_wit_is_my_student}, {name_wit, text_the_sharpest_sensei},
				   {name_sensei, text_i_say_it_once}, {name_wit, text_same_thing_these_two},
				   {name_sensei, text_they_are_the_water}, {name_wit, text_bumper_ha_ive},
				   {name_sensei, text_go_with_them}});
	if (sensei) {
		task.animation(sensei, "crouch_s");
		task.wait(250);
		task.animation(sensei, "jump");
		task.sound("sensei_jump");
		// The drop in reverse, from his tile up to the height he fell from. He is deleted only in
		// the step after it, since the arc still needs the entity.
		task.arc(sensei, {0.0f, 0.0f}, {0.0f, -drop_height}, 0.0f, 500);
		task.callback(delete_sensei, nullptr);
	}
	// Ends the teacher's music begun in add_sensei_cave3.
	task.music("music/cave3.mml");
	// The tile sensei stood on, so this walk has to follow his departure.
	task.walk(wit, {15, 8});
	talk(task, {{name_pleasant, text_hes_gone_again}, {name_wit, text_his_favourite_move}});
	task.walk(wit, {16, 8});
	task.wait(500);
	talk(task, {{name_wit, text_hmm_the_water}});
	task.walk(wit, {15, 8});
	talk(task, {{name_wit, text_right_i_know}, {name_tom, text_so_youre_coming}, {name_wit,
		text_senseis_orders_besides},
				   {name_pleasant, text_looking_for_my_dog}, {name_wit, text_one_ran_past_me},
				   {name_pleasant, text_thats_him_welcome}});
	task.walk(wit, {12, 9});
	task.turn(wit, trestle::DIR_N);
	// Wit joins only after his last walk, as the scene moves him as an ordinary entity until then.
	// wit_join ignores the area passed here and looks up what it needs itself.
	task.callback(wit_join, current_area());
	task.resume_presses();
	// Last of all, so that the save already holds the party of three with the player in control.
	task.autosave();
	scene.play();
}

void add_sensei_cave3(void *)
{
	trestle::Map_Entity *sensei = area_entity("sensei");
	for (int i : {0, 1}) {
		if (trestle::Map_Entity *member = party_member(i)) {
			// Keeps the two from blocking the others during the scenes; wit_join makes them solid
			// again together with Wit.
			member->set_solid(false);
		}
	}
	Scene scene;
	Scene_Task task = scene.task();
	if (sensei) {
		sensei->set_shadow(true, {12, 6});
		sensei->set_sub_offset_from_shadow_pos(true);
		task.drop_in(sensei, "fall", drop_height);
		task.music("music/sensei.mml");
		task.land(sensei, "stand_w");
		talk(task, {{name_sensei, text_ho_you_two}, {name_tom, text_do_you_follow_us},
					   {name_sensei, text_the_caves_are_my_garden}, {name_pleasant, text_have_you_seen},
					   {name_sensei, text_i_bring_you_one}, {name_tom, text_please_dont_let},
					   {name_sensei, text_wit_come_down}});
	}
	// Queued even when sensei is missing, because add_wit is what carries on the meeting and
	// finally gives control back.
	task.callback(add_wit, nullptr);
	scene.play();
}

// Wit's record as he joins, his belts and moves; he becomes the third member of the map party.
void wit_join(void *)
{
	trestle::Map_Entity *wit = area_entity("Wit");
	Globals::Instance *game = running_game();
	trestle::Area_Game *mode = trestle::globals ? trestle::globals->area_game : nullptr;
	// Only a party of two takes Wit in as its third member.
	if (wit == nullptr || game == nullptr || mode == nullptr || game->players.size() != 2) {
		return;
	}
	// The reference is into the list of players, so nothing may be added to that list while
	// `member` is in use.
	trestle::Player_Stats &member = game->players.emplace_back();
	make_level_one_member(member, "Wit", "wit");
	// Comes after the level-one setup so that Wit's own figures are the ones that remain.
	set_member_stats(member, 150, 100, 50, 25, 30);
	trestle::Object_Interface &catalogue = *trestle::globals->object_interface;
	// One of each belt from 1 to 6; the sixth goes into the inventory and is also the one worn
	// below.
	for (int belt = 1; belt <= wit_armour; belt++) {
		game->inventory.add(catalogue.make_object(trestle::OBJECT_ARMOUR, belt, 1));
	}
	member.armour = trestle::Armour_Stats(wit_armour, catalogue);
	// The moves must land at index 2, Wit's place in the party. Resizing fills a shorter list with
	// empty entries and cuts a longer one, so the entry pushed next is always the third.
	game->combos.resize(2);
	game->combos.push_back(wit_moves);
	mode->set_player(2, wit);
	if (trestle::Area *area = current_area()) {
		// Has to follow set_player, so that the new order takes the third member into account.
		area->order_player_input_steps();
	}
	for (trestle::Map_Entity *entity : {party_member(0), party_member(1), wit}) {
		if (entity) {
			entity->set_solid(true);
		}
	}
}

void meeting_scene(trestle::Area *area)
{
	// Set before the lead is moved, since the walk to (13, 8) may touch row 10 again and would
	// otherwise start a second meeting.
	set_milestone(milestone_wit_joined, true);
	trestle::pause_presses(true, false);
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	// Both are created now but hang above their tiles until their turn to drop. The later
	// callbacks find them by the names "sensei" and "Wit", so these must match.
	add_scene_entity(area, "sensei", {15, 8}, "sensei", {0.0f, -drop_height}, false);
	add_scene_entity(area, "Wit", {17, 8}, "wit", {0.0f, -drop_height}, false);
	Scene scene;
	Scene_Task task = scene.task();
	task.walk(p, {13, 8});
	task.turn(p, trestle::DIR_W);
	task.turn(t, trestle::DIR_E);
	task.speech(name_pleasant, text_wait_do_you_hear, trestle::DIALOGUE_AUTO);
	// The teacher's scene is started from here, and the lead's turn east comes right after it,
	// towards (15, 8) where he lands.
	task.callback(add_sensei_cave3, nullptr);
	task.turn(p, trestle::DIR_E);
	scene.play();
}

} // namespace

Area_Hooks_Cave3_2::Area_Hooks_Cave3_2(trestle::Area *area) : Water_Area_Hooks(area, SHORT_TABLE)
{
	add_exits_and_slopes(*this, "cave3_2");
}

bool Area_Hooks_Cave3_2::start(bool, bool, std::string)
{
	play_cave_music();
	return true;
}

bool Area_Hooks_Cave3_2::on_tile(trestle::Map_Entity *entity)
{
	return exit_or_scene(*this, entity, milestone_wit_joined, {-1, 10, false}, meeting_scene);
}

std::vector<zin::util::Way_Point> Area_Hooks_Cave3_2::get_way_points(Tile start)
{
	// One pair at the staircase tile (20, 8), then ten joining row 6 to row 7 for columns 21 to
	// 30. The last of them, (30, 6), is the exit to cave3_3.
	std::vector<std::pair<Tile, Tile>> steps = {{{20, 8}, {20, 7}}};
	for (int x = 21; x <= 30; x++) {
		steps.push_back({{x, 6}, {x, 7}});
	}
	return way_points_with_redirects(*this, start, std::move(steps));
}

} // namespace bramblet
