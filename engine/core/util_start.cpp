// The utility module's share of the engine start and stop.
#include "core/util_start.h"

#include "core/crashdump.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zin::util {

bool basic_start()
{
	start_crashdumps();
	internal::clear_appdata_override();
	internal::close_log_file();
	// The configuration may still change the names; until then a crash goes to the folder the
	// game's own names give, if it exists already.
	internal::set_crashdump_folder(internal::appdata_dir(false));
	internal::apply_error_level_switch();
	return true;
}

bool static_start()
{
	std::string folder = get_appdata_dir();
	internal::set_crashdump_folder(folder);
	if (plinth::logging) {
		internal::open_log_file(folder + "/log.txt");
	}
	return true;
}

bool start()
{
	const uint32_t seed = run_seed();
	srand(seed);
	looks_srand(internal::part_seed(seed, "looks", 0));
	return true;
}

void end()
{
}

void static_end()
{
	internal::close_log_file();
	end_crashdumps();
}

namespace internal {

void apply_error_level_switch()
{
	int i = check_args(plinth::argc, plinth::argv, "+error-level");
	if (i >= 0 && i + 1 < plinth::argc && plinth::argv[i + 1]) {
		long value = std::strtol(plinth::argv[i + 1], nullptr, 10);
		plinth::error_level = int(std::clamp<long>(value, INT_MIN, INT_MAX));
	}
}

} // namespace internal

} // namespace zin::util
