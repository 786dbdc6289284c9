// Area display names (see area_names.h).
#include "rpg/shell/area_names.h"

#include "rpg_framework/globals.h"

#include <utility>

namespace bramblet {

int friendly_name_id(const std::string &area)
{
	// Built once, on the first call, and searched from the front. The comparison is of whole names
	// and is case-sensitive: "cave1_drop" gives 240, while "cave1" matches nothing and gives 0.
	static const std::pair<const char *, int> names[] = {{"start", 53}, {"village", 54}, {"vances", 55},
		{"pleasants", 56}, {"pleasants_u", 57}, {"toms", 58}, {"cave1_start", 74}, {"cave1_battletut", 168},
		{"cave1_3", 231}, {"cave1_4", 234}, {"cave1_5", 235}, {"cave1_6", 236}, {"cave1_7", 237}, {"cave1_8", 238},
		{"cave1_drop", 240}, {"cave1_boss", 254}, {"cave2_1", 281}, {"cave2_2", 320}, {"cave2_3", 321},
		{"cave2_4", 323}, {"cave2_5", 324}, {"cave2_6", 335}, {"cave2_7", 336}, {"cave2_8", 337},
		{"cave2_boss", 338}, {"cave3_1", 431}, {"cave3_2", 477}, {"cave3_3", 492}, {"cave3_4", 493},
		{"cave3_falls", 503}, {"cave3_5", 494}, {"cave3_6", 504}, {"cave3_7", 507}, {"cave3_8", 532},
		{"cave3_boss", 533}, {"end", 548}};
	for (auto [name, id] : names) {
		if (area == name) {
			return id;
		}
	}
	return 0;
}

std::string get_friendly_name(const std::string &area)
{
	// Before the globals exist there is nothing to translate with, so the internal area name
	// itself is returned. With them, an unknown area yields whatever text has id 0.
	return trestle::globals ? trestle::globals->translate(friendly_name_id(area)) : area;
}

} // namespace bramblet
