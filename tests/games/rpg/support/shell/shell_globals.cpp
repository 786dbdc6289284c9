// The shell's tests' global object: the shell's own answers, and the screens' and the exploration
// mode's questions recorded (see test_globals.h).
#include "games/rpg/support/shell/bramblet_suite.h"
#include "games/rpg/support/shell/test_globals.h"

#include <utility>

namespace bramblet_test {

namespace {

class Shell_Globals : public bramblet::Globals {
public:
	bool add_title_gui() override
	{
		save_slot = -1;
		requests().titles++;
		return true;
	}
	bool title_gui_is_top() override { return false; }
	void add_yes_no_gui(std::string text, bool, bool, void (*)(void *), void *) override
	{
		requests().questions.push_back(std::move(text));
	}
	void add_notification_gui(std::string text, void (*)(void *), void *) override
	{
		requests().notices.push_back(std::move(text));
	}
	void start_exploration(zin::util::JSON::Node *) override { requests().explorations++; }
};

} // namespace

bramblet::Globals *make_test_globals()
{
	requests() = Requests();
	return new Shell_Globals();
}

} // namespace bramblet_test
