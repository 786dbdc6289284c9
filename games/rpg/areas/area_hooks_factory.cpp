// The factory of the map scripts (see area_hooks_factory.h).
#include "rpg/areas/area_hooks_factory.h"

#include "rpg/areas/first_areas.h"
#include "rpg/areas/later_areas.h"

#include "core/log.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <utility>

namespace bramblet {

namespace {

using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;
using Tile = zin::util::Point<int>;
using Zone = zin::util::Rectangle<int>;

constexpr int party_size = 3;

void scroll(Area_Hooks &hooks, Zone zone, const char *area, Tile topleft_dest, trestle::Direction direction)
{
	hooks.scroll_zones.push_back({zone, area, topleft_dest, direction});
}

// A door: the whole party arrives on one tile, facing one way.
void fade(Area_Hooks &hooks, Zone zone, const char *area, Tile arrival, trestle::Direction direction)
{
	hooks.fade_zones.push_back({zone, area, std::vector<Tile>(party_size, arrival),
		std::vector<trestle::Direction>(party_size, direction)});
}

Area_Hooks *build_start(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Start(area);
	scroll(*hooks, {15, 6, 1, 9}, "village", {0, 6}, DIR_E);
	// Once the yard's opening has been played, entering areas no longer autosaves until the
	// first cave's wake-up scene is over.
	trestle::Globals::Instance *game = trestle::globals ? trestle::globals->instance : nullptr;
	if (game && game->is_milestone_complete(1)) {
		game->set_milestone_complete(4, true);
	}
	return hooks;
}

Area_Hooks *build_toms(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Toms(area);
	fade(*hooks, {6, 9, 1, 1}, "village", {30, 7}, DIR_S);
	return hooks;
}

Area_Hooks *build_pleasants_u(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Pleasants_U(area);
	fade(*hooks, {2, 2, 1, 1}, "pleasants", {5, 2}, DIR_S);
	return hooks;
}

Area_Hooks *build_vances(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Vances(area);
	fade(*hooks, {8, 9, 1, 1}, "village", {8, 7}, DIR_S);
	return hooks;
}

Area_Hooks *build_cave1_start(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_Start(area);
	scroll(*hooks, {22, 12, 1, 1}, "cave1_battletut", {0, 8}, DIR_E);
	return hooks;
}

Area_Hooks *build_cave1_battletut(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_BattleTut(area);
	scroll(*hooks, {0, 8, 1, 1}, "cave1_start", {22, 12}, DIR_W);
	scroll(*hooks, {9, 17, 1, 1}, "cave1_3", {9, 0}, DIR_S);
	return hooks;
}

Area_Hooks *build_cave1_3(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_3(area);
	scroll(*hooks, {9, 0, 1, 1}, "cave1_battletut", {9, 17}, DIR_N);
	scroll(*hooks, {19, 8, 1, 1}, "cave1_4", {0, 15}, DIR_E);
	return hooks;
}

Area_Hooks *build_cave1_4(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_4(area);
	scroll(*hooks, {0, 15, 1, 1}, "cave1_3", {19, 8}, DIR_W);
	scroll(*hooks, {19, 22, 1, 1}, "cave1_5", {0, 9}, DIR_E);
	return hooks;
}

Area_Hooks *build_cave1_5(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_5(area);
	scroll(*hooks, {0, 9, 1, 1}, "cave1_4", {19, 22}, DIR_W);
	scroll(*hooks, {27, 9, 1, 1}, "cave1_6", {0, 6}, DIR_E);
	return hooks;
}

Area_Hooks *build_cave1_drop(trestle::Area *area)
{
	auto *hooks = new Area_Hooks_Cave1_Drop(area);
	scroll(*hooks, {17, 9, 1, 1}, "cave1_7", {0, 9}, DIR_E);
	return hooks;
}

template <typename Hooks>
Area_Hooks *build(trestle::Area *area)
{
	return new Hooks(area);
}

using Builder = Area_Hooks *(*)(trestle::Area *);

const std::vector<std::pair<std::string, Builder>> &builders()
{
	static const std::vector<std::pair<std::string, Builder>> table = {{"start", build_start},
		{"village", build<Area_Hooks_Village>}, {"toms", build_toms}, {"pleasants", build<Area_Hooks_Pleasants>},
		{"pleasants_u", build_pleasants_u}, {"vances", build_vances}, {"cave1_start", build_cave1_start},
		{"cave1_battletut", build_cave1_battletut}, {"cave1_3", build_cave1_3}, {"cave1_4", build_cave1_4},
		{"cave1_5", build_cave1_5}, {"cave1_6", build<Area_Hooks_Cave1_6>}, {"cave1_7", build<Area_Hooks_Cave1_7>},
		{"cave1_8", build<Area_Hooks_Cave1_8>}, {"cave1_drop", build_cave1_drop},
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
