// How a move's presses are shown (see move_glyphs.h).
#include "rpg/screens/move_glyphs.h"

#include "rpg/screens/bramblet_gui.h"
#include "rpg/screens/practice_rules.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "rpg_framework/onscreen_controller.h"

namespace bramblet {

namespace {


} // namespace

// Turns a move's buttons into something to draw: a picture for a direction, a label for a face
// button. Labels are looked up on every call from the input device in use at that moment, so a
// newly connected controller shows up at the next call. `glyph_widths()` measures the names that
// `face_binding()` gives, which keeps a row's slots in step with its labels.
zin::gfx::Image *direction_glyph(int button)
{
	const Globals *g = game_globals();
	if (g == nullptr) {
		return nullptr;
	}
	// The global object keeps them as left, right, up, down.
	switch (button) {
		case COMBO_UP: return g->direction_arrows[2];
		case COMBO_RIGHT: return g->direction_arrows[1];
		case COMBO_DOWN: return g->direction_arrows[3];
		case COMBO_LEFT: return g->direction_arrows[0];
		default: return nullptr;
	}
}

void face_binding(int button, std::string &code, std::string &name)
{
	const trestle::Globals *g = trestle::globals;
	const int index = face_binding_index(button);
	// Clearing first means a caller's reused strings never keep an earlier button's label.
	code.clear();
	name.clear();
	if (index < 0 || g == nullptr) {
		return;
	}
	// The on-screen pad wins even with a controller connected. Its buttons are numbered by the
	// index itself, without going through the bindings.
	if (trestle::is_onscreen_controller_enabled()) {
		code = zin::input::get_joystick_button_colour_code(index);
		name = zin::input::get_joystick_button_name(index);
	}
	else if (zin::input::is_joystick_connected()) {
		const int joy[] = {g->joy_b1, g->joy_b2, g->joy_b3, g->joy_b4};
		code = zin::input::get_joystick_button_colour_code(joy[index]);
		name = zin::input::get_joystick_button_name(joy[index]);
	}
	else {
		const int keys[] = {g->key_b1, g->key_b2, g->key_b3, g->key_b4};
		name = get_key_name(keys[index]);
	}
}

std::string cancel_label()
{
	const trestle::Globals *g = trestle::globals;
	if (g != nullptr && zin::input::is_joystick_connected()) {
		return zin::input::get_joystick_button_colour_code(g->joy_cancel) + zin::input::get_joystick_button_name(g->joy_cancel);
	}
	if (g != nullptr && zin::input::system_has_keyboard()) {
		return get_key_name(g->key_cancel);
	}
	return translate(text_back);
}

std::vector<int> glyph_widths(const std::vector<int> &buttons, zin::gfx::Font *font)
{
	std::vector<int> widths;
	for (int button : buttons) {
		if (button >= COMBO_UP && button <= COMBO_LEFT) {
			widths.push_back(8);
			continue;
		}
		std::string code, name;
		face_binding(button, code, name);
		// A missing font or name still adds a 0, so the result has one entry per press and shares
		// its indices with `buttons`.
		widths.push_back(font != nullptr && !name.empty() ? font->get_text_width(name) : 0);
	}
	return widths;
}

void draw_direction_glyph(zin::gfx::Image *arrow, float slot_x, float y, SDL_Color colour, SDL_Color shadow)
{
	// The halving is in whole pixels: an arrow 7 wide gives 7 / 2 = 3 and starts at `slot_x` + 1.
	const float x = slot_x + 4.0f - float(arrow->size.w / 2);
	arrow->start_batch(false);
	arrow->draw_tinted(shadow, {x + 1.0f, y}, 0);
	arrow->draw_tinted(shadow, {x + 1.0f, y + 1.0f}, 0);
	arrow->draw_tinted(shadow, {x, y + 1.0f}, 0);
	arrow->draw_tinted(colour, {x, y}, 0);
	arrow->end_batch();
}

} // namespace bramblet
