// The factory of the map scripts (see area_hooks_factory.h).
#include "rpg/areas/area_hooks_factory.h"

#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/end_area.h"
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/areas/later_areas.h"
#include "rpg/shell/milestones.h"

#include "core/log.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <utility>

namespace bramblet {

namespace {

// The exits the first world's table gives the area, on hooks built with the base constructor.
Area_Hooks *with_exits(Area_Hooks *hooks, const char *name)
{
	// Without a running game Tom counts as not joined, and the table's exits are added on that
	// footing.
	trestle::Globals::Instance *game = trestle::globals ? trestle::globals->instance : nullptr;
	first_world::add_exits(*hooks, name, game && game->is_milestone_complete(milestone_tom_joined));
	return hooks;
}

Area_Hooks *build_start(trestle::Area *area)
{
	auto *hooks = with_exits(new Area_Hooks_Start(area), "start");
	// Once Tom has joined, entering areas no longer autosaves until the first cave's wake-up
	// scene is over.
	trestle::Globals::Instance *game = trestle::globals ? trestle::globals->instance : nullptr;
	// This runs whenever the hooks of "start" are built, so merely asking `get_area_hooks` for
	// them changes the running game's milestones.
	if (game && game->is_milestone_complete(milestone_tom_joined)) {
		game->set_milestone_complete(milestone_no_entry_autosave, true);
	}
	return hooks;
}

// Hooks built with the base constructor, their exits from the table.
#define BUILD_WITH_EXITS(Hooks, name) \
	[](trestle::Area *area) -> Area_Hooks * { return with_exits(new Hooks(area), name); }

// For classes that get no exits from the table here. Each instance is a plain function, so it fits
// `Builder` just as the macro's captureless lambda does.
template <typename Hooks>
Area_Hooks *build(trestle::Area *area)
{
	return new Hooks(area);
}

using Builder = Area_Hooks *(*)(trestle::Area *);

const std::vector<std::pair<std::string, Builder>> &builders()
{
	// Built on the first call and kept until the program ends. The order of the rows is the order
	// `area_names` reports. In a row with `BUILD_WITH_EXITS` the name stands twice: the first is
	// what `get_area_hooks` matches, the second picks the exits, so the two must agree. Moving a
	// class between `build` and the macro takes the table's exits away or adds them.
	static const std::vector<std::pair<std::string, Builder>> table = {{"start", build_start},
		{"village", build<Area_Hooks_Village>}, {"toms", BUILD_WITH_EXITS(Area_Hooks_Toms, "toms")}, {"pleasants", build<Area_Hooks_Pleasants>},
		{"pleasants_u", BUILD_WITH_EXITS(Area_Hooks_Pleasants_U, "pleasants_u")}, {"vances", BUILD_WITH_EXITS(Area_Hooks_Vances, "vances")}, {"cave1_start", BUILD_WITH_EXITS(Area_Hooks_Cave1_Start, "cave1_start")},
		{"cave1_battletut", BUILD_WITH_EXITS(Area_Hooks_Cave1_BattleTut, "cave1_battletut")}, {"cave1_3", BUILD_WITH_EXITS(Area_Hooks_Cave1_3, "cave1_3")}, {"cave1_4", BUILD_WITH_EXITS(Area_Hooks_Cave1_4, "cave1_4")},
		{"cave1_5", BUILD_WITH_EXITS(Area_Hooks_Cave1_5, "cave1_5")}, {"cave1_6", build<Area_Hooks_Cave1_6>}, {"cave1_7", build<Area_Hooks_Cave1_7>},
		{"cave1_8", build<Area_Hooks_Cave1_8>}, {"cave1_drop", BUILD_WITH_EXITS(Area_Hooks_Cave1_Drop, "cave1_drop")},
		{"cave1_boss", build<Area_Hooks_Cave1_Boss>}, {"cave2_1", build<Area_Hooks_Cave2_1>},
		{"cave2_2", build<Area_Hooks_Cave2_2>}, {"cave2_3", build<Area_Hooks_Cave2_3>},
		{"cave2_4", build<Area_Hooks_Cave2_4>}, {"cave2_5", build<Area_Hooks_Cave2_5>},
		{"cave2_6", build<Area_Hooks_Cave2_6>}, {"cave2_7", build<Area_Hooks_Cave2_7>},
		{"cave2_8", build<Area_Hooks_Cave2_8>}, {"cave2_boss", build<Area_Hooks_Cave2_Boss>},
		{"cave3_1", build<Area_Hooks_Cave3_1>}, {"cave3_2", build<Area_Hooks_Cave3_2>},
		{"cave3_3", build<Area_Hooks_Cave3_3>}, {"cave3_4", build<Area_Hooks_Cave3_4>},
		{"cave3_falls", build<Area_Hooks_Cave3_Falls>}, {"cave3_5", build<Area_Hooks_Cave3_5>},
		{"cave3_6", build<Area_Hooks_Cave3_6>}, {"cave3_7", build<Area_Hooks_Cave3_7>},
		{"cave3_8", build<Area_Hooks_Cave3_8>}, {"cave3_boss", build<Area_Hooks_Cave3_Boss>},
		{"end", build<Area_Hooks_End>}};
	return table;
}

} // namespace

// Each call makes a new object, which the caller receives as a bare pointer. The name must match
// exactly, case included; an unknown one is logged and gives null, so callers have to allow for an
// area without hooks.
Area_Hooks *get_area_hooks(const std::string &name, trestle::Area *area)
{
	for (const auto &[area_name, builder] : builders()) {
		if (area_name == name) {
			return builder(area);
		}
	}
	zin::util::debugmsg("No area hooks for '%s'\n", name.c_str());
	return nullptr;
}

const std::vector<std::string> &area_names()
{
	// Copied from the table once, on the first call, so a new row there shows up here without
	// further work. Only the names are read and no builder runs, so listing the areas creates no
	// hooks and leaves the milestones alone.
	static const std::vector<std::string> names = [] {
		std::vector<std::string> out;
		for (const auto &entry : builders()) {
			out.push_back(entry.first);
		}
		return out;
	}();
	return names;
}

} // namespace bramblet
