// Questions and the shopkeepers' barter (see question_step.h).
#include "rpg/scenes/question_step.h"

#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/text_ids.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "gui/gui.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/script_steps.h"

#include <algorithm>

namespace bramblet {

namespace {

// Asks a question with two steps side by side in one new system: a speech and a Question_Step that
// monitors it. The speech's done signal opens the answer list, and the pick comes back through
// callback() to answer(), which dismisses the speech and signals the question's own monitors.
// Barter_Step is such a monitor for shopkeepers: it turns the choice into a spoken reply and, for
// buying or selling, a shop.
constexpr int max_visible_answers = 3;

std::string shopkeeper_tag()
{
	return trestle::globals->translate(name_tok) + trestle::globals->tag_end();
}

// A new system of `mode` with one task, appended to the mode.
trestle::Task *new_scene_task(trestle::Game *mode, trestle::System *&system)
{
	// The caller gets the system back through the reference and must push it into the mode's
	// systems itself, once its tasks are filled.
	system = new trestle::System(mode);
	auto *task = new trestle::Task(system);
	system->get_tasks().push_back(task);
	return task;
}

} // namespace

void do_question(std::string tag, std::string text, trestle::Dialogue_Type type, std::vector<std::string> choices,
	trestle::Step *monitor, int escape_choice)
{
	trestle::Game *mode = scene_mode(trestle::globals);
	if (mode == nullptr) {
		zin::util::debugmsg("Question without a game mode not asked: " + tag + text + "\n");
		return;
	}
	trestle::System *system = nullptr;
	trestle::Task *question_task = new_scene_task(mode, system);
	auto *question = new Question_Step(std::move(choices), escape_choice, question_task);
	if (monitor != nullptr) {
		question->add_monitor(monitor);
	}
	question_task->get_steps().push_back(question);

	// The speech has its own task because it has to stay up while the question waits for its
	// answer.
	auto *speech_task = new trestle::Task(system);
	auto *speech = new Dialogue_Step(std::move(tag), std::move(text), type, trestle::DIALOGUE_TOP, speech_task, false);
	// The speech is closed by answer() once a choice is made.
	speech->set_dismissable(false);
	speech->add_monitor(question);
	speech_task->get_steps().push_back(speech);
	system->get_tasks().push_back(speech_task);

	mode->get_systems().push_back(system);
}

Question_Step::Question_Step(std::vector<std::string> choices, int escape_choice, trestle::Task *task) :
	trestle::Step(task),
	choices(std::move(choices)),
	escape_choice(escape_choice)
{
}

Question_Step::~Question_Step()
{
	// The list holds this step as its callback's datum: it must never answer once the step is
	// gone. Only a list still on the stack is touched.
	if (answer_list != nullptr) {
		auto &stack = zin::plinth::guis;
		if (std::find(stack.begin(), stack.end(), answer_list) != stack.end() && !answer_list->is_transitioning_out()) {
			answer_list->exit();
		}
	}
}

bool Question_Step::run()
{
	// A list that closed without answering is forgotten as soon as the stack let it go.
	if (answer_list != nullptr) {
		auto &stack = zin::plinth::guis;
		if (std::find(stack.begin(), stack.end(), answer_list) == stack.end()) {
			// With the pointer cleared and nothing answered, another done signal can open a new
			// list; a stale pointer would block it in done_signal().
			answer_list = nullptr;
		}
	}
	return !done;
}

void Question_Step::done_signal(trestle::Step *sender)
{
	// A repeated signal must not open a second list over the first, nor ask again after the
	// answer.
	if (answer_list != nullptr || done) {
		return;
	}
	int box_h = 0, extra_h = 0;
	// The box is measured for DIALOGUE_TOP, the position do_question() gives the speech, so the
	// two must change together.
	Dialogue_Step::get_positions(&box_h, &extra_h, nullptr, nullptr, nullptr, trestle::DIALOGUE_TOP);
	// Two answers take two rows, while five still take three.
	const int rows = std::min(int(choices.size()), max_visible_answers);
	auto *list = new Positioned_Multiple_Choice_GUI(false, "", choices, escape_choice, 1, -1, 0, 0, box_h + extra_h, 0,
		0.03f, 0.03f, callback, this, rows, 50, true, 0.571f, nullptr, true, 5, false);
	list->set_transition(false);
	list->resize(zin::plinth::screen_size);
	zin::plinth::guis.push_back(list);
	answer_list = list;
	// A sender that is not a Dialogue_Step leaves this null, and answer() then has nothing to
	// dismiss.
	dialogue = dynamic_cast<Dialogue_Step *>(sender);
}

void Question_Step::callback(void *data)
{
	auto *result = static_cast<Choice_Result *>(data);
	auto *question = static_cast<Question_Step *>(result->data);
	// The list has given its answer, so it is forgotten here and the destructor will not tell it
	// to exit.
	question->answer_list = nullptr;
	question->answer(result->choice);
}

void Question_Step::set_choice(int picked)
{
	answer(picked);
}

void Question_Step::answer(int picked)
{
	// The first answer stands; later ones are ignored.
	if (done) {
		return;
	}
	// The choice has to be stored before the done signal goes out, because Barter_Step reads it
	// while handling that signal.
	choice = picked;
	// The speech is only dismissed while it still exists: a deleted step has left this step's
	// list of the steps it monitors.
	const auto &watched = get_monitoring();
	if (dialogue != nullptr && std::find(watched.begin(), watched.end(), dialogue) != watched.end()) {
		dialogue->dismiss();
	}
	done = true;
	send_done_signal();
}

Barter_Step::Barter_Step(std::vector<trestle::Object> goods, trestle::Task *task) :
	trestle::Step(task),
	goods(std::move(goods))
{
}

bool Barter_Step::run()
{
	// The step waits here for the question, and passes on its own done signal in the first run
	// after the answer.
	if (!done) {
		return true;
	}
	send_done_signal();
	return false;
}

void Barter_Step::done_signal(trestle::Step *sender)
{
	if (done) {
		return;
	}
	done = true;
	auto *question = dynamic_cast<Question_Step *>(sender);
	// A sender that is not a question gives -1, which leads to the parting words below.
	const int c = question != nullptr ? question->get_choice() : -1;
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->area_game == nullptr) {
		return;
	}
	// The replies belong to the map even when the question was asked during a battle.
	trestle::System *system = nullptr;
	trestle::Task *task = new_scene_task(g->area_game, system);
	// The numbers follow the order of the answers in ask_shopkeeper_question(): 0 is buy, 1 is
	// sell and 2 is nothing.
	const int reply = c == 0 ? text_shop_sells : c == 1 ? text_shop_buys : text_shop_parting;
	task->get_steps().push_back(
		new Dialogue_Step(shopkeeper_tag(), g->translate(reply), trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, task, false));
	if (c == 0 || c == 1) {
		// The shop follows the reply in the same task. It gets the goods when the player buys and
		// an empty list when the player sells.
		task->get_steps().push_back(new trestle::Shop_Step(c == 0 ? goods : std::vector<trestle::Object>(), task));
	}
	g->area_game->get_systems().push_back(system);
}

void ask_shopkeeper_question(std::vector<trestle::Object> goods, bool hold_presses)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->area_game == nullptr) {
		return;
	}
	trestle::System *system = nullptr;
	trestle::Task *task = new_scene_task(g->area_game, system);
	auto *barter = new Barter_Step(std::move(goods), task);
	// The two pause steps stand on either side of the barter step, so presses are held until the
	// question is answered.
	if (hold_presses) {
		task->get_steps().push_back(new trestle::Pause_Presses_Step(true, false, task));
	}
	task->get_steps().push_back(barter);
	if (hold_presses) {
		task->get_steps().push_back(new trestle::Pause_Presses_Step(false, false, task));
	}
	g->area_game->get_systems().push_back(system);
	// The escape choice 2 is the index of the "nothing" answer, so backing out gets the same
	// parting reply as picking it.
	do_question(shopkeeper_tag(), g->translate(text_shop_question), trestle::DIALOGUE_SPEECH,
		{g->translate(text_buy), g->translate(text_sell), g->translate(text_nothing)}, barter, 2);
}

} // namespace bramblet
