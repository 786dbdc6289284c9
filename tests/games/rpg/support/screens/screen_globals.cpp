// The tests' global object for the screens and the floors over them below play: the screens'
// answers, and the hand-over to the exploration mode recorded (see shell/test_globals.h).
#include "games/rpg/support/shell/bramblet_suite.h"
#include "games/rpg/support/shell/test_globals.h"

#include "rpg/screens/screen_globals.h"

namespace bramblet_test {

namespace {

class Screen_Test_Globals : public bramblet::Screen_Globals {
public:
	void start_exploration(zin::util::JSON::Node *) override { requests().explorations++; }
};

} // namespace

bramblet::Globals *make_test_globals()
{
	requests() = Requests();
	return new Screen_Test_Globals();
}

} // namespace bramblet_test
