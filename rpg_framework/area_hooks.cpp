// The defaults of a map's script and its zone lookups (see area_hooks.h).
#include "rpg_framework/area_hooks.h"

#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"

namespace trestle {

bool zone_contains(zin::util::Rectangle<int> zone, zin::util::Point<int> tile)
{
	return tile.x >= zone.x && tile.x < zone.x + zone.w && tile.y >= zone.y && tile.y < zone.y + zone.h;
}

Area_Hooks::Area_Hooks(Area *area) : area(area)
{
}

Area_Hooks::~Area_Hooks() = default;

bool Area_Hooks::start(bool, bool, std::string)
{
	return true;
}

void Area_Hooks::started()
{
	done_started_and_moved = true;
}

bool Area_Hooks::started_and_moved()
{
	return false;
}

void Area_Hooks::end()
{
}

bool Area_Hooks::on_tile(Map_Entity *)
{
	return false;
}

bool Area_Hooks::try_tile(Map_Entity *, zin::util::Point<int>)
{
	return false;
}

bool Area_Hooks::activate(Map_Entity *, Map_Entity *)
{
	return false;
}

bool Area_Hooks::activate_with(Map_Entity *)
{
	return false;
}

void Area_Hooks::pre_draw(int, zin::util::Point<float>)
{
}

void Area_Hooks::post_draw(int, zin::util::Point<float>)
{
}

std::vector<int> Area_Hooks::get_pre_draw_layers()
{
	return {};
}

std::vector<int> Area_Hooks::get_post_draw_layers()
{
	return {};
}

void Area_Hooks::remove_entity(Map_Entity *)
{
}

void Area_Hooks::lost_device()
{
}

void Area_Hooks::found_device()
{
}

std::string Area_Hooks::save()
{
	return "";
}

bool Area_Hooks::has_battles()
{
	return false;
}

Battle_Game *Area_Hooks::get_random_battle()
{
	return nullptr;
}

bool Area_Hooks::can_save()
{
	return false;
}

void Area_Hooks::dialogue_done(Map_Entity *)
{
}

void Area_Hooks::set_animated_tiles()
{
}

void Area_Hooks::run()
{
}

void Area_Hooks::resize(zin::util::Size<int>)
{
}

void Area_Hooks::handle_event(Lattice_Event *)
{
}

void Area_Hooks::battle_ended(Battle_Game *)
{
}

std::vector<zin::util::Way_Point> Area_Hooks::get_way_points(zin::util::Point<int>)
{
	return {};
}

bool Area_Hooks::is_corner_portal(zin::util::Point<int>)
{
	return false;
}

void Area_Hooks::maybe_autosave()
{
}

void Area_Hooks::pause(bool)
{
}

std::vector<Area_Hooks::Scroll_Zone *> Area_Hooks::get_scroll_zones(zin::util::Point<int> tile)
{
	std::vector<Scroll_Zone *> found;
	for (Scroll_Zone &zone : scroll_zones) {
		if (zone_contains(zone.zone, tile)) {
			found.push_back(&zone);
		}
	}
	return found;
}

Area_Hooks::Fade_Zone *Area_Hooks::get_fade_zone(zin::util::Point<int> tile)
{
	for (Fade_Zone &zone : fade_zones) {
		if (zone_contains(zone.zone, tile)) {
			return &zone;
		}
	}
	return nullptr;
}

void Area_Hooks::set_player_start_zones()
{
	Map_Entity *lead = globals && globals->area_game ? globals->area_game->get_player(0) : nullptr;
	if (lead == nullptr) {
		start_scroll_zones.clear();
		start_fade_zone = nullptr;
		return;
	}
	start_scroll_zones = get_scroll_zones(lead->get_position());
	start_fade_zone = get_fade_zone(lead->get_position());
}

} // namespace trestle
