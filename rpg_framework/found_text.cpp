// The found messages (see found_text.h).
#include "rpg_framework/found_text.h"

#include "rpg_framework/globals.h"

namespace trestle {

// Fills in translated texts by id, choosing the wording for found things by quantity and the
// argument order by language.
std::string found_gold_text(int gold)
{
	return globals->format_translation(text_found_gold, {gold});
}

std::string found_object_text(const std::string &name, int quantity)
{
	// Zero and negative quantities also take the single-object text.
	if (quantity < 2) {
		return globals->format_translation(text_found_one, {name});
	}
	if (globals->language == "Spanish") {
		return globals->format_translation(text_found_many, {name, quantity});
	}
	return globals->format_translation(text_found_many, {quantity, name});
}

} // namespace trestle
