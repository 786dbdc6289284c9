// The last hall, "end" (see end_area.h), and the credits that close the game (`credits`,
// scene_callbacks.h).
#include "rpg/areas/end_area.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/areas/scene_callbacks.h"

#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/credits_step.h"
#include "rpg/scenes/pan_camera_step.h"
#include "rpg/scenes/question_step.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/npc.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

#include <utility>
#include <vector>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_what_is_this_place = 549;
constexpr int text_well_well_customers = 550;
constexpr int text_you_have_come_far = 551;
constexpr int text_the_rest_is_yours = 552;
// The ids said in this hall, 549 to 552 and from 557 on, are also listed by number in
// `first_world::text_ids()`, so a text added here needs its entry there too.
constexpr int text_the_little_fighters = 557;
constexpr int text_jellybean_let_him = 558;
constexpr int text_sardine_i_am = 559;
constexpr int text_hang_on_boy = 560;
constexpr int text_be_swept_away = 561;

using Tile = zin::util::Point<int>;

// The credits' background, palette entry 38, fades in over 2500 ms before they begin.
constexpr int credits_colour = 38;
constexpr int credits_fade_ms = 2500;

// The big tuna's picture is the battle's (80 pixels wide, facing east): on the map it faces
// Jellybean, mirrored, its body centred on its tile.
constexpr int tuna_draw_shift = -34;

// Ends once the party members there are stand exactly on their tiles (entry i of `tiles` for
// member i).
void wait_for_party(Scene_Task &task, const std::vector<Tile> &tiles)
{
	// `who` and `where` grow in step, so a missing member drops its tile as well. With no third
	// member, three tiles give two pairs and the step does not wait for someone who can't arrive.
	std::vector<trestle::Map_Entity *> who;
	std::vector<Tile> where;
	for (size_t i = 0; i < tiles.size(); i++) {
		if (trestle::Map_Entity *member = party_member(int(i))) {
			who.push_back(member);
			where.push_back(tiles[i]);
		}
	}
	task.add(new trestle::Check_Positions_Step(who, where, true, task.get()));
}

// The party members there are face `direction`, the lead first.
void party_faces(Scene_Task &task, int members, trestle::Direction direction)
{
	for (int i = 0; i < members; i++) {
		task.turn(party_member(i), direction);
	}
}

// `tuna` must not be null. The flip and the shift belong to the drawn entity and leave its tile
// {8, 7} alone.
void make_tuna_face_jellybean(trestle::Map_Entity *tuna)
{
	tuna->set_draw_flags(zin::gfx::FLIP_H);
	tuna->set_extra_offset({tuna_draw_shift, 0});
}

// Last link of the arrival chain: `started()` calls back `add_tik_tok_end`, which calls back this.
// It finds tok and Tik by the names they were given there, and its last steps hand control back to
// the player.
void add_sensei_end(void *)
{
	trestle::Area *area = current_area();
	if (area == nullptr) {
		return;
	}
	// Not solid, he comes in on column 9, beside the lead in column 8, and stops on row 25, level
	// with the lead and tok.
	trestle::Map_Entity *sensei = add_prop(area, "sensei", {9, 30}, "sensei", false);
	trestle::Map_Entity *tok = area->find_entity("tok");
	trestle::Map_Entity *tik = area->find_entity("Tik");
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	trestle::Map_Entity *u = party_member(2);
	const auto top = trestle::DIALOGUE_TOP;

	Scene scene;
	Scene_Task task = scene.task();
	task.walk(sensei, {9, 25});
	task.turn(sensei, trestle::DIR_W);
	task.turn(p, trestle::DIR_E);
	task.turn(t, trestle::DIR_E);
	task.turn(u, trestle::DIR_N);
	task.speech(name_sensei, text_you_have_come_far, top);
	// Three belts, one for each member.
	trestle::Object belts = trestle::globals->object_interface->make_object(trestle::OBJECT_ARMOUR, 10, 3);
	task.add(new trestle::Give_Object_Step(belts, top, task.get()));
	task.walk(sensei, {9, 27});
	task.turn(sensei, trestle::DIR_W);
	task.turn(p, trestle::DIR_E);
	task.speech(name_sensei, text_the_rest_is_yours, top);
	// Everybody looks south because the sensei leaves that way, down column 9 to the row he came
	// in on.
	for (trestle::Map_Entity *entity : {tik, tok, p, t, u}) {
		task.turn(entity, trestle::DIR_S);
	}
	task.walk(sensei, {9, 30});
	task.turn(tik, trestle::DIR_E);
	task.turn(tok, trestle::DIR_E);
	party_faces(task, 3, trestle::DIR_W);
	// Both came in without being solid so that they could share a tile. From here on they stay
	// where they stand, so they become solid and block the way like other people.
	for (trestle::Map_Entity *entity : {tok, tik}) {
		if (entity) {
			task.add(new trestle::Set_Solid_Step(entity, true, task.get()));
		}
	}
	// Holds the task until the sensei is exactly on {9, 30}; without it the next step could remove
	// him while he is still in view on his way out.
	task.add(new trestle::Check_Positions_Step({sensei}, {{9, 30}}, true, task.get()));
	task.delete_entity(sensei);
	// Lets go of the presses held since `started()`. The autosave comes after it, so the save
	// holds the finished meeting, with the sensei gone and the belts given.
	task.add(new trestle::Pause_Presses_Step(false, true, task.get()));
	task.autosave();
	scene.play();
}

// Two tasks run side by side: `a` walks tok and carries the talk, `b` sends Tik after him. The
// callback's argument is not used; the area is looked up again.
void add_tik_tok_end(void *)
{
	trestle::Area *area = current_area();
	if (area == nullptr) {
		return;
	}
	trestle::Map_Entity *tok = add_prop(area, "tok", {7, 30}, "tok", false);
	auto *tik = new trestle::NPC("Tik", "Tik", "tik", "tik");
	tik->start(area);
	tik->set_position({7, 30});
	// Tik starts on tok's own tile, {7, 30}, so neither may be solid or they would block each
	// other.
	tik->set_solid(false);
	area->add_entity(tik);

	Scene scene;
	Scene_Task a = scene.task();
	a.walk(tok, {7, 25});
	// Tik sets off 250 ms after tok, so tok's own arrival is not enough: the talk waits until tok
	// is on row 25 and Tik on row 26 behind him.
	a.add(new trestle::Check_Positions_Step({tok, tik}, {{7, 25}, {7, 26}}, true, a.get()));
	a.turn(tok, trestle::DIR_E);
	a.turn(tik, trestle::DIR_E);
	a.turn(party_member(0), trestle::DIR_W);
	a.turn(party_member(1), trestle::DIR_W);
	a.speech(name_tok, text_well_well_customers, trestle::DIALOGUE_TOP);
	party_faces(a, 3, trestle::DIR_S);
	a.callback(add_sensei_end, area);

	Scene_Task b = scene.task();
	b.wait(250);
	b.walk(tik, {7, 26});
	scene.play();
}

// The big tuna stands more than four tiles tall on the altar: with the party lined up before it
// the view glides three tiles up the hall (and stays there), so that the whole boss is seen.
void look_up_the_hall(void *)
{
	Scene_Area_Game *mode = scene_area_game();
	trestle::Area *area = current_area();
	trestle::Map_Entity *lead = party_member(0);
	if (mode == nullptr || area == nullptr || lead == nullptr) {
		return;
	}
	const zin::util::Point<float> from = area->get_centred_offset(lead);
	// The offset is where the map is drawn, so adding three tiles to y moves the map down and the
	// view up the hall.
	const zin::util::Point<float> to(from.x, from.y + float(3 * zin::plinth::tile_size));
	// The camera gets the present centred offset before it is switched on, so the pan starts from
	// the view the player already has and does not jump.
	mode->set_camera(from);
	mode->set_use_camera(true);
	Scene scene;
	Scene_Task task = scene.task();
	task.add(new Pan_Camera_Step(from, to, 750, task.get()));
	scene.play();
}

// Called from `on_tile()` with a milestone that is still unset. Setting it before the scene plays
// keeps a second step on the row from starting all this again.
void confrontation(trestle::Area *area)
{
	trestle::pause_presses(true, false);
	if (trestle::globals->instance) {
		// The followers would otherwise trail the lead; below, each member walks to a tile of its
		// own.
		trestle::globals->instance->party_following_player = false;
	}
	set_milestone(milestone_end_confrontation, true);
	for (int i = 0; i < 3; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_solid(false);
		}
	}
	trestle::Map_Entity *tuna = area->find_entity("bigtuna");
	trestle::Map_Entity *jellybean = area->find_entity("jellybean");
	const auto bottom = trestle::DIALOGUE_BOTTOM;
	// Tile i is member i's, both for the walks and for `wait_for_party`.
	const std::vector<Tile> before_the_altar = {{8, 10}, {8, 11}, {8, 12}};

	Scene scene;
	Scene_Task a = scene.task();
	a.walk(party_member(0), before_the_altar[0]);
	wait_for_party(a, before_the_altar);
	party_faces(a, 3, trestle::DIR_N);
	a.callback(look_up_the_hall, nullptr);
	a.speech(name_big_tuna, text_the_little_fighters, bottom);
	a.speech(name_pleasant, text_jellybean_let_him, bottom);
	// The walk's step is kept so that task `d` can time the thud from its end, while this task
	// goes on to the staff's animation.
	trestle::Step *jellybean_runs = a.walk(jellybean, {7, 9});
	a.play_animation(tuna, "bang_staff");
	a.animation(tuna, "idle");
	a.speech(name_big_tuna, text_sardine_i_am, bottom);
	a.walk(jellybean, {7, 7});
	a.turn(jellybean, trestle::DIR_S);
	a.speech(name_pleasant, text_hang_on_boy, bottom);
	// Jellybean ends on {7, 10}, right beside the lead on {8, 10}, and turns north to the tuna
	// like the party.
	a.walk(jellybean, {7, 10});
	a.turn(jellybean, trestle::DIR_N);
	a.speech(name_big_tuna, text_be_swept_away, bottom);
	a.add(new Start_Battle_Step(new Battle_BigTuna(), a.get()));

	// The other two walk in tasks of their own, at the same time as the lead in `a`; `a` then
	// waits for all of them before anyone speaks.
	for (int i = 1; i < 3; i++) {
		scene.task().walk(party_member(i), before_the_altar[size_t(i)]);
	}

	// The staff comes down a second after Jellybean has run to it.
	Scene_Task d = scene.task();
	// Without a walk step there is nothing to time the sound from, and the task stays empty.
	if (jellybean_runs) {
		d.wait_for(jellybean_runs);
		d.wait(1000);
		d.sound("thud.flac");
	}
	scene.play();
}

} // namespace

void credits(void *)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->area_game == nullptr) {
		return;
	}
	if (g->omnipresent_game != nullptr) {
		g->omnipresent_game->start_fade(zin::plinth::palette[credits_colour], 0, credits_fade_ms);
	}
	Scene scene;
	Scene_Task task = scene.task();
	// As long as the fade, so the credits begin when the colour has fully covered the hall. The
	// wait is the same when there is no fade to start.
	task.wait(credits_fade_ms);
	task.add(new Credits_Step(task.get()));
	task.callback(exit_to_menu, nullptr);
	scene.play();
}

Area_Hooks_End::Area_Hooks_End(trestle::Area *area) : Area_Hooks(area)
{
	// The hall's one exit is open at all times, so the `false` for Tom makes no difference here.
	first_world::add_exits(*this, "end", false);
}

bool Area_Hooks_End::start(bool, bool was_loaded, std::string)
{
	zin::audio::play_music("music/end.mml");
	if (!was_loaded) {
		// The boss on the altar's step, Jellybean beside it; each entity's sprite is its name.
		const std::pair<const char *, Tile> waiting[] = {{"bigtuna", {8, 7}}, {"jellybean", {7, 7}}};
		for (const auto &[name, tile] : waiting) {
			// Looked up by name first, so an entity that is already in the area is not added
			// twice.
			if (area->find_entity(name) == nullptr) {
				add_prop(area, name, tile, name, false);
			}
		}
	}
	// Outside the test for a loaded area on purpose: a tuna restored from a save is turned towards
	// Jellybean as well.
	if (trestle::Map_Entity *tuna = area->find_entity("bigtuna")) {
		make_tuna_face_jellybean(tuna);
	}
	return true;
}

void Area_Hooks_End::started()
{
	trestle::Map_Entity *lead = party_member(0);
	if (!milestone(milestone_end_arrival) && lead != nullptr) {
		// Set before the scene, so that coming back does not play the arrival again.
		set_milestone(milestone_end_arrival, true);
		trestle::pause_presses(true, false);
		const Tile at = lead->get_position();
		Scene scene;
		Scene_Task task = scene.task();
		// Five tiles north: a lead arriving on {8, 30} stops on {8, 25}, where tok, Tik and the
		// sensei expect the party.
		task.walk(lead, {at.x, at.y - 5});
		task.wait(250);
		task.turn(lead, trestle::DIR_S);
		task.speech(name_pleasant, text_what_is_this_place, trestle::DIALOGUE_TOP);
		task.callback(add_tik_tok_end, area);
		scene.play();
	}
	Area_Hooks::started();
}

bool Area_Hooks_End::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	// Just the row counts, not the column: the lead on {7, 19} or {8, 19} starts it, while a
	// follower crossing the row does not.
	if (entity == nullptr || entity != party_member(0) || milestone(milestone_end_confrontation) ||
		entity->get_position().y != end_confrontation_row) {
		return false;
	}
	confrontation(area);
	return true;
}

bool Area_Hooks_End::activate(trestle::Map_Entity *, trestle::Map_Entity *target)
{
	// tok has this name from `add_tik_tok_end`, so there is no shop before the meeting. The wares
	// are made anew at each activation; no stock is kept here.
	if (target == nullptr || target->get_name() != "tok") {
		return false;
	}
	trestle::Object_Interface *catalogue = trestle::globals->object_interface;
	ask_shopkeeper_question({catalogue->make_object(trestle::OBJECT_ITEM, 12, 50),
								catalogue->make_object(trestle::OBJECT_ITEM, 3, 100),
								catalogue->make_object(trestle::OBJECT_ITEM, 15, 150)},
		true);
	return false;
}

void Area_Hooks_End::set_animated_tiles()
{
	first_world::add_tile_animations(*area->get_tilemap(), "end");
}

} // namespace bramblet
