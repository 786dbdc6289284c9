// Questions and the shopkeeper's barter on Bramblet's first map, answered the way a player does:
// the speech typed out and confirmed, the answers opening under it without a transition, a row
// picked with keys or the controller, or the back binding; what each answer leads to (the shop
// selling, the shop buying, the parting word), a question asked during a battle, a question
// nobody waits for, and the list's size for few and many answers.
#include "games/rpg/support/shell/scene_fixture.h"

#include "rpg/scenes/question_step.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/utf8.h"
#include "rpg_framework/object.h"
#include "widgets/list.h"

#include <functional>

using namespace scene_test;
using bramblet::Dialogue_Step;
using bramblet::Positioned_Multiple_Choice_GUI;
using bramblet::Question_Step;

namespace {

// A step that keeps the answer of the question it is told about.
class Asker : public trestle::Step {
public:
	Asker() : trestle::Step(nullptr) {}
	void done_signal(trestle::Step *sender) override
	{
		told++;
		choice = static_cast<Question_Step *>(sender)->get_choice();
	}
	int told = 0;
	int choice = -100;
};

class Question : public Scene_Suite {
public:
	// Types out and confirms the speech of the open question: its answers open.
	Positioned_Multiple_Choice_GUI *confirm_speech(trestle::Game *mode = nullptr)
	{
		Dialogue_Step *speech = only_dialogue(mode);
		if (speech == nullptr) {
			ADD_FAILURE() << "no speech";
			return nullptr;
		}
		run_for(uint32_t(zin::util::utf8_len(speech->get_text()) + 2) * Dialogue_Step::ms_per_character);
		confirm();
		return top<Positioned_Multiple_Choice_GUI>();
	}
	// Lets the open speech of `mode` (if any) be typed and confirmed, and its fade end.
	void finish_reply()
	{
		Dialogue_Step *reply = only_dialogue();
		if (reply == nullptr) {
			return;
		}
		run_for(uint32_t(zin::util::utf8_len(reply->get_text()) + 2) * Dialogue_Step::ms_per_character);
		confirm();
		run_for(400);
	}
	std::vector<trestle::Object> goods() const
	{
		trestle::Object rope;
		rope.type = trestle::OBJECT_ITEM;
		rope.id = 1;
		rope.quantity = 12; // the price
		return {rope};
	}
};

} // namespace

TEST_F(Question, TheShopkeepersAnswersByKeysAndController)
{
	const int sells = bramblet::text_shop_sells, buys = bramblet::text_shop_buys,
			  parting = bramblet::text_shop_parting;
	struct Case {
		const char *what;
		std::function<void(Question &)> answer;
		int reply;
		int shop; // -1 none, 0 selling the goods, 1 buying
	};
	const Case cases[] = {
		{"the action key on the first answer", [](Question &t) { t.key(t.globals->key_action); }, sells, 0},
		{"down, then the action key",
			[](Question &t) {
				t.key(t.globals->key_d);
				t.key(t.globals->key_action);
			},
			buys, 1},
		{"down twice, then the action key",
			[](Question &t) {
				t.key(t.globals->key_d);
				t.key(t.globals->key_d);
				t.key(t.globals->key_action);
			},
			parting, -1},
		{"the back key is the third answer", [](Question &t) { t.key(t.globals->key_back); }, parting, -1},
		{"the controller's action button", [](Question &t) { t.button(t.globals->joy_action); }, sells, 0},
		{"the d-pad down, then the controller's action button",
			[](Question &t) {
				t.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
				t.button(t.globals->joy_action);
			},
			buys, 1},
		{"the controller's back button", [](Question &t) { t.button(t.globals->joy_back); }, parting, -1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		bramblet::ask_shopkeeper_question(goods());
		pass();
		Dialogue_Step *speech = only_dialogue();
		ASSERT_NE(speech, nullptr);
		EXPECT_EQ(speech->get_text(), globals->translate(bramblet::text_shop_question));
		EXPECT_EQ(speech->get_position(), trestle::DIALOGUE_TOP);
		Positioned_Multiple_Choice_GUI *list = confirm_speech();
		ASSERT_NE(list, nullptr) << "the answers open on the speech's last confirm";
		EXPECT_FALSE(speech->is_done()) << "the speech stays while the answers are open";
		EXPECT_EQ(list->get_list()->get_items(),
			(std::vector<std::string>{globals->translate(bramblet::text_buy), globals->translate(bramblet::text_sell),
				globals->translate(bramblet::text_nothing)}));

		c.answer(*this);
		EXPECT_EQ(count_of<Positioned_Multiple_Choice_GUI>(), 0) << "the answers closed";
		Dialogue_Step *reply = only_dialogue();
		ASSERT_NE(reply, nullptr) << "the speech has faded and the reply shows";
		EXPECT_EQ(reply->get_text(), globals->translate(c.reply));
		EXPECT_EQ(reply->get_type(), trestle::DIALOGUE_SPEECH);
		finish_reply();
		if (c.shop < 0) {
			EXPECT_TRUE(exploration->shops.empty());
		}
		else {
			ASSERT_EQ(exploration->shops.size(), 1u) << "the shop opens after the reply";
			EXPECT_EQ(exploration->shops[0].size(), c.shop == 0 ? 1u : 0u);
		}
		EXPECT_TRUE(dialogues().empty());
		EXPECT_FALSE(movement_paused()) << "the map is given back";
		restart();
	}
}

TEST_F(Question, TheAnswersOpenAtOnceUnderTheTopWindowAtItsRightEdge)
{
	Asker asker;
	bramblet::do_question("", "Which way?", trestle::DIALOGUE_SPEECH, {"North", "South"}, &asker, 1);
	pass();
	Positioned_Multiple_Choice_GUI *list = confirm_speech();
	ASSERT_NE(list, nullptr);
	EXPECT_FALSE(list->is_transitioning_in()) << "no opening transition";
	const bramblet::Dialogue_Layout top =
		bramblet::dialogue_layout(zin::plinth::screen_size, zin::plinth::font->get_height(), trestle::DIALOGUE_TOP);
	const Lattice_Widget *window = list->get_window();
	EXPECT_EQ(window->get_y(), top.margin.y + top.window_h);
	EXPECT_EQ(window->get_x() + window->get_width(), 240 - top.margin.x);
	EXPECT_EQ(list->get_list()->visible_rows(), 2);

	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(asker.told, 1);
	EXPECT_EQ(asker.choice, 1);
	EXPECT_EQ(count_of<Positioned_Multiple_Choice_GUI>(), 0) << "no closing transition either";
}

TEST_F(Question, ManyAnswersShowThreeRowsAndScroll)
{
	Asker asker;
	bramblet::do_question("", "Pick one.", trestle::DIALOGUE_MESSAGE, {"A", "B", "C", "D", "E"}, &asker, 2);
	pass();
	Positioned_Multiple_Choice_GUI *list = confirm_speech();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->get_list()->visible_rows(), 3);
	for (int i = 0; i < 4; i++) {
		key(globals->key_d);
	}
	key(globals->key_action);
	EXPECT_EQ(asker.choice, 4);
}

TEST_F(Question, AQuestionNobodyWaitsForStillClosesOnAnAnswer)
{
	bramblet::do_question("", "Nice day?", trestle::DIALOGUE_SPEECH, {"Yes", "No"}, nullptr, 1);
	pass();
	ASSERT_NE(confirm_speech(), nullptr);
	key(globals->key_action);
	EXPECT_EQ(count_of<Positioned_Multiple_Choice_GUI>(), 0);
	run_for(300);
	EXPECT_TRUE(dialogues().empty());
	EXPECT_TRUE(bramblet::steps_of_kind<Question_Step>(exploration).empty());
	EXPECT_FALSE(movement_paused());
}

TEST_F(Question, AQuestionInABattleLivesInTheBattleAndTheRepliesOnTheMap)
{
	auto *battle = new trestle::Game();
	globals->battle_game = battle;
	// A step of the battle's own that never ends keeps the mode alive.
	auto *own = new trestle::System(battle);
	auto *own_task = new trestle::Task(own);
	own_task->get_steps().push_back(new trestle::Step(own_task));
	own->get_tasks().push_back(own_task);
	battle->get_systems().push_back(own);
	bramblet::ask_shopkeeper_question(goods());
	EXPECT_EQ(bramblet::steps_of_kind<Question_Step>(battle).size(), 1u);
	EXPECT_TRUE(bramblet::steps_of_kind<Question_Step>(exploration).empty());
	EXPECT_EQ(bramblet::steps_of_kind<bramblet::Barter_Step>(exploration).size(), 1u);

	pass();
	ASSERT_NE(confirm_speech(battle), nullptr);
	key(globals->key_back);
	Dialogue_Step *reply = only_dialogue(exploration);
	ASSERT_NE(reply, nullptr) << "the parting word is said on the map";
	EXPECT_EQ(reply->get_text(), globals->translate(bramblet::text_shop_parting));
	EXPECT_TRUE(bramblet::steps_of_kind<Question_Step>(battle).empty());
	globals->battle_game = nullptr;
	delete battle;
}

TEST_F(Question, AQuestionEndedWithItsModeNeverAnswersAfterwards)
{
	auto *battle = new trestle::Game();
	globals->battle_game = battle;
	Asker asker;
	bramblet::do_question("", "Stay?", trestle::DIALOGUE_MESSAGE, {"Yes", "No"}, &asker, 1);
	Lattice_Event press;
	press.type = EVENT_KEY_DOWN;
	press.keyboard.code = globals->key_action;
	battle->handle_event(&press); // starts the message and confirms its one page
	auto *list = top<Positioned_Multiple_Choice_GUI>();
	ASSERT_NE(list, nullptr);
	// The battle ends with the answers still open: they close without answering anyone.
	globals->battle_game = nullptr;
	delete battle;
	EXPECT_TRUE(list->is_transitioning_out());
	key(globals->key_action);
	EXPECT_EQ(asker.told, 0);
}
