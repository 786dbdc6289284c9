// The last hall played by a scripted player on Bramblet's map "end", in a real window, with a party
// of three: the arrival with tok, Tik and the master, who hands out three belts and leaves, then an
// autosave, and nothing of it again on a later visit; tok's shop with the lead's presses held
// while it asks; Tik speaking for himself; the confrontation for the lead on any tile of row 19,
// and for nobody else, once; the last battle won, the after-win scene (which holds the lead, so no
// autosave follows the battle) and the credits, after which the game is over at once and the title
// returns.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/end_area.h"
#include "rpg/enemies/encounters.h"
#include "rpg/scenes/credits_step.h"
#include "rpg/scenes/question_step.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/title.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/npc.h"
#include "support/gl.h"

#include <algorithm>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

// Tik's line in the last hall (the map's data).
constexpr int text_tik_carries_snacks = 1180;

class Last_Hall : public Scene_Player_Suite {
public:
	// A new game with Tom and Wit in the party, faded into the hall with the lead on `lead_at` and
	// the others just south of it, all facing north, as from the third cave; `arrived` skips the
	// arrival scene (as a game that has had it).
	void party_in_the_hall(bool arrived, Tile lead_at = {8, 30})
	{
		new_game(0);
		settle();
		joins_directly("Tom", "tom");
		joins_directly("Wit", "wit");
		if (arrived) {
			globals->instance->set_milestone_complete(bramblet::milestone_end_arrival, true);
		}
		const Tile behind(lead_at.x, lead_at.y + 1);
		go_to("end", {lead_at, behind, behind}, trestle::DIR_N);
	}
	int named(const std::string &name) const
	{
		const std::list<trestle::Map_Entity *> &all = area()->get_entities();
		return int(std::count_if(all.begin(), all.end(), [&](trestle::Map_Entity *e) { return e->get_name() == name; }));
	}
	// Whether `wanted` appear in `read` in this order (others may come between).
	bool read_in_order(const std::vector<int> &wanted) const
	{
		size_t next = 0;
		for (const std::string &line : read) {
			if (next < wanted.size() && line == trestle::globals->translate(wanted[next])) {
				next++;
			}
		}
		return next == wanted.size();
	}
	// Where the hall's entity `name` stands; off the map when it is not there.
	static Tile area_entity_at(const std::string &name)
	{
		trestle::Area *hall = trestle::globals->area_game ? trestle::globals->area_game->get_current_area() : nullptr;
		trestle::Map_Entity *entity = hall ? hall->find_entity(name) : nullptr;
		return entity ? entity->get_position() : Tile(-99, -99);
	}
	// The exploration mode's three passes and the overlay's, as a frame draws them, left in the
	// back buffer (and kept as a picture when the run asks for them).
	void draw_all(const std::string &name)
	{
		draw_mode();
		mode()->draw_fore();
		globals->omnipresent_game->draw_fore();
		gl_test::shoot_window(name);
	}
};

std::string text(int id)
{
	return trestle::globals->translate(id);
}

} // namespace

TEST_F(Last_Hall, TheArrivalMeetsTokTikAndTheMasterWhoGivesBeltsThenAnAutosaveAndNeverAgain)
{
	bramblet::start_autosave_thread();
	party_in_the_hall(false);
	EXPECT_TRUE(milestone(bramblet::milestone_end_arrival));
	EXPECT_TRUE(trestle::are_presses_paused()) << "held from the arrival on";
	// No autosave on entering: one before the meeting would hold the hall without tok, Tik and the
	// belts, and a game loaded from it would never meet them.
	EXPECT_EQ(autosaves(), 0);
	EXPECT_EQ(named("bigtuna"), 1);
	EXPECT_EQ(named("jellybean"), 1);
	const int armour_before = globals->instance->inventory.count(trestle::OBJECT_ARMOUR);
	const int saves_before = autosaves();
	ASSERT_TRUE(play_until([&] { return on_map("sensei") && area_entity_at("sensei") == Tile(9, 25); }));
	draw_all("end_belts");
	ASSERT_TRUE(play_scene());
	EXPECT_TRUE(read_in_order({549, 550, 551, 552})) << read.size();
	EXPECT_EQ(globals->instance->inventory.count(trestle::OBJECT_ARMOUR), armour_before + 3) << "a belt each";
	EXPECT_FALSE(on_map("sensei")) << "the master has left";
	ASSERT_TRUE(on_map("tok"));
	ASSERT_TRUE(on_map("Tik"));
	EXPECT_EQ(area()->find_entity("tok")->get_position(), Tile(7, 25));
	EXPECT_EQ(area()->find_entity("Tik")->get_position(), Tile(7, 26));
	EXPECT_TRUE(area()->find_entity("tok")->is_solid());
	EXPECT_TRUE(area()->find_entity("Tik")->is_solid());
	EXPECT_EQ(lead_tile(), Tile(8, 25)) << "five rows in";
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_W);
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000)) << "the autosave after the farewell";
	draw_all("end_after_meeting");

	// Out to the third cave and back: nothing made twice, no scene again.
	read.clear();
	walk(globals->key_d, 6);
	ASSERT_TRUE(passes_until([&] { return area_name() == "cave3_boss" && !mode()->changing_areas(); }, 20000));
	go_to("end", {{8, 30}, {8, 31}, {8, 31}}, trestle::DIR_N);
	run_for(1000);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_TRUE(read.empty());
	for (const char *name : {"bigtuna", "jellybean", "tok", "Tik"}) {
		EXPECT_EQ(named(name), 1) << name;
	}
	EXPECT_FALSE(on_map("sensei"));
}

TEST_F(Last_Hall, TokOpensHisShopWithThePressesHeldAndTikSpeaksForHimself)
{
	party_in_the_hall(false);
	ASSERT_TRUE(play_scene());
	ASSERT_EQ(lead()->get_direction(), trestle::DIR_W) << "facing tok";
	settle();
	read.clear();
	key(globals->key_action);
	const std::vector<bramblet::Barter_Step *> barters = bramblet::steps_of_kind<bramblet::Barter_Step>(mode());
	ASSERT_EQ(barters.size(), 1u) << "tok asks";
	EXPECT_TRUE(trestle::are_presses_paused());
	const std::vector<trestle::Object> &goods = barters.front()->get_goods();
	ASSERT_EQ(goods.size(), 3u);
	const std::pair<int, int> wanted[] = {{12, 50}, {3, 100}, {15, 150}};
	for (size_t i = 0; i < goods.size(); i++) {
		EXPECT_EQ(goods[i].type, trestle::OBJECT_ITEM) << i;
		EXPECT_EQ(goods[i].id, wanted[i].first) << i;
		EXPECT_EQ(goods[i].quantity, wanted[i].second) << i;
	}
	// "Nothing" (the back binding): his parting word, and the lead is free again.
	ASSERT_TRUE(play_until([] { return top<bramblet::Positioned_Multiple_Choice_GUI>() != nullptr; }, 10000));
	ASSERT_NE(open_speech(), nullptr);
	EXPECT_EQ(open_speech()->get_text(), text(bramblet::text_shop_question));
	key(globals->key_back);
	ASSERT_TRUE(play_until([&] { return read_in_order({299}) && open_speech() == nullptr; }, 20000));
	ASSERT_TRUE(play_scene());
	EXPECT_TRUE(bramblet::steps_of_kind<bramblet::Barter_Step>(mode()).empty());

	// Tik: the hall's script leaves him to his own dialogue.
	read.clear();
	auto *tik = dynamic_cast<trestle::NPC *>(area()->find_entity("Tik"));
	ASSERT_NE(tik, nullptr);
	EXPECT_FALSE(area()->get_hooks()->activate(lead(), tik));
	EXPECT_TRUE(bramblet::steps_of_kind<bramblet::Barter_Step>(mode()).empty());
	tik->activate(lead());
	ASSERT_TRUE(play_until([&] { return !read.empty() && open_speech() == nullptr; }, 20000));
	EXPECT_EQ(read, std::vector<std::string>{text(text_tik_carries_snacks)});
}

TEST_F(Last_Hall, TheConfrontationStartsForTheLeadOnAnyTileOfRow19AndOnlyOnce)
{
	for (int column : {5, 8, 11}) {
		SCOPED_TRACE(column);
		restart();
		party_in_the_hall(true, {column, 20});
		auto *hall = hooks<bramblet::Area_Hooks_End>();
		ASSERT_NE(hall, nullptr);
		// The lead off the row, or a follower on it, starts nothing.
		EXPECT_FALSE(hall->on_tile(lead()));
		member(1)->set_position({column, 19});
		EXPECT_FALSE(hall->on_tile(member(1)));
		EXPECT_FALSE(milestone(bramblet::milestone_end_confrontation));
		member(1)->set_position({column, 21});
		// The lead does, as it steps onto the row (the scene then walks it on to the altar).
		walk(globals->key_u, 1);
		EXPECT_TRUE(milestone(bramblet::milestone_end_confrontation));
		EXPECT_TRUE(trestle::are_presses_paused());
		EXPECT_FALSE(globals->instance->party_following_player);
		for (int i = 0; i < 3; i++) {
			EXPECT_FALSE(member(i)->is_solid()) << i;
		}
		// Once only: the row again starts nothing more.
		const size_t systems = mode()->get_systems().size();
		EXPECT_FALSE(hall->on_tile(lead()));
		EXPECT_EQ(mode()->get_systems().size(), systems);
	}
}

TEST_F(Last_Hall, TheWonLastBattleEndsTheGameThroughTheCreditsBackToTheTitle)
{
	bramblet::start_autosave_thread();
	party_in_the_hall(true, {8, 20});
	walk(globals->key_u, 1);
	ASSERT_TRUE(milestone(bramblet::milestone_end_confrontation));
	ASSERT_TRUE(play_until([] { return area_entity_at("jellybean") == Tile(7, 10); }));
	draw_all("end_confrontation");
	// The view has glided up the hall: the big tuna's crown (gold) stands inside the picture.
	ASSERT_NE(bramblet::scene_area_game(), nullptr);
	EXPECT_TRUE(bramblet::scene_area_game()->get_use_camera());
	EXPECT_FLOAT_EQ(bramblet::scene_area_game()->get_camera().y, area()->get_centred_offset(lead()).y + 48.0f);
	EXPECT_GT(count(zin::plinth::palette[8], 90, 0, 150, 40), 20) << "the crown is in view";
	const int autosaves_before = autosaves();
	finish_battle([](bramblet::Battle_Game &fight) {
		EXPECT_NE(dynamic_cast<bramblet::Battle_BigTuna *>(&fight), nullptr);
		for (trestle::Battle_Enemy *enemy : fight.get_enemies()) {
			enemy->take_hit(nullptr, enemy->get_stats()->hp + 1);
		}
	});
	EXPECT_TRUE(read_in_order({557, 558, 559, 560, 561}));
	EXPECT_EQ(lead_tile(), Tile(8, 10));
	EXPECT_EQ(member(1)->get_position(), Tile(8, 11));
	EXPECT_EQ(member(2)->get_position(), Tile(8, 12));
	EXPECT_FALSE(on_map("bigtuna")) << "gone with the battle";
	for (const trestle::Player_Stats &member : globals->instance->players) {
		EXPECT_EQ(member.base.hp, member.base.fixed.max_hp);
	}
	// No autosave after the battle: the scene after the win holds the lead's presses, when the
	// shell's after-battle autosave is not allowed; the newest stays the one of the way in.
	EXPECT_FALSE(passes_until([&] { return autosaves() > autosaves_before; }, 1000));

	// The last exchange, then the credits page by page, then the title with the game gone.
	read.clear();
	std::vector<int> pages;
	uint32_t credits_ended = 0;
	int credits_colour = 0;
	ASSERT_TRUE(play_until(
		[&] {
			if (globals->area_game != nullptr) {
				const auto steps = bramblet::steps_of_kind<bramblet::Credits_Step>(globals->area_game);
				if (!steps.empty() && (pages.empty() || pages.back() != steps.front()->get_page())) {
					pages.push_back(steps.front()->get_page());
				}
				// Half-way through the third page: Jellybean and its lines over the credits' colour.
				if (!steps.empty() && steps.front()->get_page() == 2 && steps.front()->get_ticks() >= 226 &&
					credits_colour == 0) {
					draw_all("end_credits");
					credits_colour = count(zin::plinth::palette[38], 0, 0, 240, 135);
				}
				if (steps.empty() && !pages.empty() && credits_ended == 0) {
					credits_ended = Fake_Clock::now;
				}
			}
			return top<bramblet::Title_GUI>() != nullptr;
		},
		120000));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_the_big_tuna_is_beaten),
		text(bramblet::text_what_a_trip), text(bramblet::text_lets_go_home), text(bramblet::text_race_you_back)}));
	EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4, 5}));
	EXPECT_GT(credits_colour, 240 * 135 * 8 / 10) << "the credits cover the hall";
	EXPECT_LT(credits_colour, 240 * 135) << "with Jellybean and the lines on them";
	EXPECT_EQ(globals->area_game, nullptr);
	EXPECT_EQ(globals->instance, nullptr);
	ASSERT_NE(credits_ended, 0u);
	EXPECT_LT(Fake_Clock::now - credits_ended, 500u) << "the game ends at once, without the game-over wait";
}
