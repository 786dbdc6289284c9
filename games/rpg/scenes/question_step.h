// Questions in scenes: `do_question` shows a speech at the top of the screen and, once its last
// page is confirmed, a small list of answers right under it; `Question_Step` is the step that
// waits for the speech, opens the answers, keeps the one picked, closes the speech and tells
// whoever asked. `Barter_Step` is the shopkeepers' asker: it turns the answer to their question
// into the shop selling its goods, the shop buying from the party, or a parting word. Texts are
// the caller's, already translated. Main thread only.
#pragma once

#include "rpg_framework/globals.h"
#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"

#include <string>
#include <vector>

namespace zin::gui {
class GUI;
}

namespace bramblet {

class Dialogue_Step;

// Asks in the battle mode when one exists, else in the exploration mode (one of them must exist):
// a new system with two tasks side by side, the question step and the speech (`tag`, `text`,
// `type`, at the top, not dismissable). `monitor` (may be null) is told through its `done_signal`
// once an answer is given, with the question step as the sender (`get_choice`). `escape_choice`
// is what the back binding answers in the list (see the choice dialogs); it must not be -2, which
// closes the list without an answer and would leave the question waiting for ever.
void do_question(std::string tag, std::string text, trestle::Dialogue_Type type, std::vector<std::string> choices,
	trestle::Step *monitor, int escape_choice);

class Question_Step : public trestle::Step {
public:
	Question_Step(std::vector<std::string> choices, int escape_choice, trestle::Task *task);
	// An answer list still open closes without answering: nobody is left to take its answer.
	~Question_Step() override;

	// True until answered.
	bool run() override;
	// The speech's last page was confirmed (`sender` is the speech): the answers open right under
	// the top dialogue window, at its right edge, without any transition. Later signals change
	// nothing.
	void done_signal(trestle::Step *sender) override;

	// The row picked (or the back binding's value); -1 until answered.
	int get_choice() const { return choice; }
	// Answers from code, as a picked row does: the speech is dismissed and the monitors told.
	void set_choice(int choice);
	bool is_answered() const { return done; }
	// The open answer list, null before it opens and once answered.
	zin::gui::GUI *get_answer_list() const { return answer_list; }

	// The answer list's callback; its datum is the question step.
	static void callback(void *data);

private:
	void answer(int picked);

	int choice = -1;
	std::vector<std::string> choices;
	Dialogue_Step *dialogue = nullptr;
	bool done = false;
	int escape_choice;
	zin::gui::GUI *answer_list = nullptr;
};

class Barter_Step : public trestle::Step {
public:
	// The shopkeeper's goods (copied), each with its price in gold in its quantity.
	Barter_Step(std::vector<trestle::Object> goods, trestle::Task *task);

	// Once the answer is in: signals done and ends.
	bool run() override;
	// The question was answered (`sender` is the question step): the first answer has the
	// shopkeeper say text 297 and open the shop selling the goods; the second text 298 and the
	// shop buying; anything else (the third answer, the back binding) only the parting text 299.
	// The replies and the shop always belong to the exploration mode, even while a battle runs.
	void done_signal(trestle::Step *sender) override;

	const std::vector<trestle::Object> &get_goods() const { return goods; }

private:
	std::vector<trestle::Object> goods;
	bool done = false;
};

// How a shopkeeper starts trading: a system of the exploration mode holding the barter step with
// `goods`, then the shopkeeper's question with its three answers, the back binding answering the
// third. With `hold_presses` the lead's presses pause before the barter step and resume (held
// directions not pressed again) once it has ended.
void ask_shopkeeper_question(std::vector<trestle::Object> goods, bool hold_presses = false);

} // namespace bramblet
