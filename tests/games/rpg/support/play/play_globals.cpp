// The top library's tests' global object: the whole game's, as the entry function makes it.
#include "games/rpg/support/shell/bramblet_suite.h"

#include "rpg/play/play_globals.h"

namespace bramblet_test {

bramblet::Globals *make_test_globals()
{
	return new bramblet::Play_Globals();
}

} // namespace bramblet_test
