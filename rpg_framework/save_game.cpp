// The save document of the running game (see save_game.h).
#include "rpg_framework/save_game.h"

#include "core/error.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_text.h"

namespace trestle {

// Builds the save document as JSON text, hands it to the container writer, and takes the areas of
// a loaded document back into the instance. The current area is saved from its live state and put
// first, the others from their stored texts.
std::string save()
{
	if (globals == nullptr || globals->instance == nullptr) {
		throw zin::util::Error("No game to save");
	}
	Area *current = globals->area_game ? globals->area_game->get_current_area() : nullptr;
	std::string out = "{" + globals->instance->save() + ",\"areas\": {";
	bool first = true;
	if (current) {
		current->set_entities_standing();
		out += json_quote(current->get_name()) + ": " + current->save(true);
		first = false;
	}
	for (const auto &[name, text] : globals->instance->saved_areas) {
		// A stored text of the current area would repeat the key just written from the live one.
		if (current && name == current->get_name()) {
			continue;
		}
		if (!first) {
			out += ',';
		}
		first = false;
		// Appended as it stands, so a stored text must carry its own quoted name and colon.
		out += text;
	}
	out += "}}";
	return out;
}

bool save(const std::string &filename)
{
	if (globals == nullptr || globals->instance == nullptr) {
		return false;
	}
	return save(save(), filename);
}

zin::util::JSON::Node *load_saved_areas(zin::util::JSON::Node *root, Globals::Instance &instance)
{
	zin::util::JSON::Node *areas = root->find("areas");
	if (areas == nullptr) {
		return nullptr;
	}
	// Names are checked in a pass of their own, so a bad one throws with saved_areas unchanged.
	for (zin::util::JSON::Node *area : areas->children) {
		if (!is_area_name(area->key)) {
			throw zin::util::LoadError("Bad area name \"" + area->key + "\" in save");
		}
	}
	for (zin::util::JSON::Node *area : areas->children) {
		instance.saved_areas[area->key] = area->to_json(0);
	}
	return areas->children.empty() ? nullptr : areas->children.front();
}

} // namespace trestle
