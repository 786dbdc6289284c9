// The on-screen controller (see onscreen_controller.h): the pad's module state, its hit tests, the
// finger records and the keys they send.
#include "rpg_framework/onscreen_controller.h"

#include "content/sprite.h"
#include "core/collision.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/services.h"

#include <algorithm>
#include <string>
#include <vector>

namespace trestle {

namespace {

// A finger held on nothing is dropped after this long without moving.
constexpr uint32_t stale_finger_time = 300000;
// Held buttons repeat from 550 ms after the touch, once in each further 50 ms period: a period's
// first 25 ms send, its last 25 ms re-arm.
constexpr uint32_t repeat_delay = 500;
constexpr uint32_t repeat_period = 50;
constexpr uint32_t repeat_window = 24;
// Queries after a switch that still answer the previous state.
constexpr int switch_delay = 5;
// A finger that touched a button already held by another finger: it holds nothing until lifted.
constexpr int no_button = 0;

struct Finger {
	SDL_FingerID id = 0;
	int button = ONSCREEN_NONE;
	bool repeated = false; // a repeat was sent in the current period (or the touch just happened)
	uint32_t press_time = 0;
	uint32_t move_time = 0;
};

struct Pad_State {
	std::vector<Finger> fingers;
	bool use = false;
	bool old_use = false;
	int delay = switch_delay;
	bool b2_enabled = false;
	int b3_key = -1;
	int b4_key = -1;
	bool generate_repeats = false;
	bool generate_b1_b2 = false;
};

Pad_State pad;

bool is_dpad_button(int button)
{
	return button >= ONSCREEN_UP && button <= ONSCREEN_LEFT;
}

// The image of frame `frame` of an animation of the pad sprite, or null.
zin::gfx::Image *pad_image(const std::string &animation, int frame)
{
	if (globals == nullptr || globals->dpad_sprite == nullptr) {
		return nullptr;
	}
	zin::gfx::Sprite::Animation *record = globals->dpad_sprite->get_animation(animation);
	if (record == nullptr || frame < 0 || frame >= int(record->frames.size())) {
		return nullptr;
	}
	return record->frames[frame].get();
}

std::string button_animation(int button)
{
	return "button" + std::to_string(button - ONSCREEN_B1 + 1);
}

// The size of a button's box: a third of the pad for the arrows, the whole image for the others.
bool button_size(Onscreen_Button button, zin::util::Size<int> &size)
{
	zin::gfx::Image *image = is_dpad_button(button) ? pad_image("dpad", 0) : pad_image(button_animation(button), 0);
	if (image == nullptr) {
		return false;
	}
	size = is_dpad_button(button) ? zin::util::Size<int>(image->size.w / 3, image->size.h / 3) : image->size;
	return true;
}

// The key a button sends, or -1 for none.
int button_key(int button)
{
	switch (button) {
	case ONSCREEN_UP:
		return globals->key_u;
	case ONSCREEN_RIGHT:
		return globals->key_r;
	case ONSCREEN_DOWN:
		return globals->key_d;
	case ONSCREEN_LEFT:
		return globals->key_l;
	case ONSCREEN_B1:
		return pad.generate_b1_b2 ? globals->key_b1 : globals->key_action;
	case ONSCREEN_B2:
		if (!pad.b2_enabled) {
			return -1;
		}
		return pad.generate_b1_b2 ? globals->key_b2 : globals->key_back;
	case ONSCREEN_B3:
		return pad.b3_key;
	case ONSCREEN_B4:
		return pad.b4_key;
	default:
		return -1;
	}
}

void activate_button(int button, bool down, bool repeat)
{
	const int key = button_key(button);
	if (key >= 0) {
		push_simulated_key(key, down, repeat);
	}
}

Finger *find_finger(SDL_FingerID id)
{
	for (Finger &finger : pad.fingers) {
		if (finger.id == id) {
			return &finger;
		}
	}
	return nullptr;
}

// Whether a finger other than `self` holds `button`.
bool held_by_another(int button, const Finger *self)
{
	return std::any_of(pad.fingers.begin(), pad.fingers.end(),
		[&](const Finger &f) { return &f != self && f.button == button; });
}

void release_all_fingers()
{
	for (const Finger &finger : pad.fingers) {
		activate_button(finger.button, false, false);
	}
	pad.fingers.clear();
}

// With the pad drawn below the picture the picture sits in the upper half of the window.
int pad_drop()
{
	return zin::plinth::dpad_below ? zin::plinth::screen_size.h / 2 : 0;
}

void draw_pad_image(zin::gfx::Image *image, zin::util::Point<int> position, SDL_Color tint)
{
	if (image) {
		image->draw_tinted(tint, zin::util::Point<float>(float(position.x), float(position.y + pad_drop())), 0);
	}
}

} // namespace

void start_onscreen_controller(bool generate_repeats)
{
	pad = Pad_State();
	pad.generate_repeats = generate_repeats;
}

void enable_onscreen_controller(bool enable)
{
	pad.delay = switch_delay;
	pad.old_use = pad.use;
	pad.use = enable;
	if (enable && !pad.old_use) {
		zin::input::drop_repeats(true, true);
	}
	if (!enable) {
		release_all_fingers();
	}
	zin::plinth::dpad_enabled = enable;
}

bool is_onscreen_controller_enabled()
{
	if (pad.delay > 0) {
		pad.delay--;
		return pad.old_use;
	}
	return pad.use;
}

void set_onscreen_controller_b2_enabled(bool enabled)
{
	pad.b2_enabled = enabled;
}

void set_onscreen_controller_b3_enabled(bool enabled, int key)
{
	pad.b3_key = enabled ? key : -1;
}

void set_onscreen_controller_b4_enabled(bool enabled, int key)
{
	pad.b4_key = enabled ? key : -1;
}

bool get_onscreen_controller_b3_enabled()
{
	return pad.b3_key >= 0;
}

bool get_onscreen_controller_b4_enabled()
{
	return pad.b4_key >= 0;
}

void set_onscreen_controller_generates_b1_b2(bool b1_b2)
{
	pad.generate_b1_b2 = b1_b2;
}

bool handle_onscreen_controller(SDL_Event *event)
{
	if (event->type != SDL_FINGERDOWN && event->type != SDL_FINGERUP && event->type != SDL_FINGERMOTION) {
		return false;
	}
	SDL_TouchFingerEvent &touch = event->tfinger;
	const zin::util::Point<float> logical = finger_to_logical(touch.x, touch.y);
	touch.x = logical.x;
	touch.y = logical.y;
	if (zin::plinth::dpad_below) {
		const int h = zin::plinth::screen_size.h;
		if (touch.y >= float(h)) {
			touch.y -= float(h / 2);
		}
		else if (touch.y >= float(h / 2)) {
			// The lower half of the picture lies over the pad's band: its touches go nowhere.
			return true;
		}
	}
	if (globals == nullptr) {
		return true;
	}
	const uint32_t now = Globals::get_ticks();
	Finger *finger = find_finger(touch.fingerId);
	if (event->type == SDL_FINGERUP) {
		if (finger) {
			const int button = finger->button;
			pad.fingers.erase(pad.fingers.begin() + (finger - pad.fingers.data()));
			activate_button(button, false, false);
		}
		return true;
	}
	if (event->type == SDL_FINGERMOTION) {
		if (finger == nullptr) {
			return true;
		}
		const int b = internal::which_button(touch.x, touch.y);
		if (b == finger->button) {
			return true;
		}
		activate_button(finger->button, false, false);
		if (b != ONSCREEN_NONE && held_by_another(b, finger)) {
			finger->button = no_button;
		}
		else if (finger->button != no_button) {
			// Sliding from one arrow to the next turns.
			activate_button(b, true, false);
			finger->button = b;
		}
		finger->repeated = true;
		finger->press_time = now;
		finger->move_time = now;
		return true;
	}
	int b = internal::which_button(touch.x, touch.y);
	if (b != ONSCREEN_NONE && held_by_another(b, nullptr)) {
		b = no_button;
	}
	pad.fingers.push_back({touch.fingerId, b, true, now, now});
	activate_button(b, true, false);
	return true;
}

void update_onscreen_controller()
{
	if (globals == nullptr) {
		return;
	}
	const uint32_t now = Globals::get_ticks();
	for (Finger &finger : pad.fingers) {
		if (!pad.generate_repeats || finger.button <= ONSCREEN_NONE) {
			continue;
		}
		const uint32_t held = now - finger.press_time;
		if (held <= repeat_delay) {
			continue;
		}
		if ((held - repeat_delay) % repeat_period > repeat_window) {
			finger.repeated = false;
		}
		else if (!finger.repeated) {
			finger.repeated = true;
			activate_button(finger.button, true, true);
			activate_button(finger.button, false, true);
		}
	}
	std::erase_if(pad.fingers,
		[now](const Finger &f) { return f.button == no_button && now - f.move_time > stale_finger_time; });
}

void draw_onscreen_controller()
{
	if (globals == nullptr || globals->dpad_sprite == nullptr) {
		return;
	}
	int held_arrow = 0;
	bool pressed[4] = {false, false, false, false};
	for (const Finger &finger : pad.fingers) {
		if (is_dpad_button(finger.button)) {
			held_arrow = finger.button;
		}
		else if (finger.button >= ONSCREEN_B1 && finger.button <= ONSCREEN_B4) {
			pressed[finger.button - ONSCREEN_B1] = true;
		}
	}
	const int frame = held_arrow ? held_arrow - 1 : 0;

	SDL_Color tint = zin::plinth::white;
	if (zin::plinth::dpad_below) {
		zin::gfx::real_set_scissor(0, 0, zin::plinth::real_screen_size.w, zin::plinth::real_screen_size.h);
	}
	else {
		auto scale = [](Uint8 v) { return Uint8(double(v) * globals->onscreen_controls_alpha); };
		tint = {scale(tint.r), scale(tint.g), scale(tint.b), scale(tint.a)};
	}
	const zin::util::Point<int> pad_position(globals->get_onscreen_button_position(ONSCREEN_LEFT).x,
		globals->get_onscreen_button_position(ONSCREEN_UP).y);
	draw_pad_image(pad_image("dpad", frame), pad_position, tint);
	for (int button = ONSCREEN_B1; button <= ONSCREEN_B4; button++) {
		const bool shown = button == ONSCREEN_B1 || (button == ONSCREEN_B2 && pad.b2_enabled) ||
			(button == ONSCREEN_B3 && pad.b3_key >= 0) || (button == ONSCREEN_B4 && pad.b4_key >= 0);
		if (shown) {
			const auto which = Onscreen_Button(button);
			draw_pad_image(pad_image(button_animation(button), pressed[button - ONSCREEN_B1] ? 1 : 0),
				globals->get_onscreen_button_position(which), tint);
		}
	}
	if (zin::plinth::dpad_below) {
		zin::gfx::unset_scissor();
	}
}

namespace internal {

bool on_button(Onscreen_Button button, float x, float y)
{
	zin::util::Size<int> size;
	if (globals == nullptr || !button_size(button, size)) {
		return false;
	}
	const zin::util::Point<int> corner = globals->get_onscreen_button_position(button);
	const zin::util::Point<float> a1(float(corner.x), float(corner.y));
	const zin::util::Point<float> a2(float(corner.x + size.w - 1), float(corner.y + size.h - 1));
	const zin::util::Point<float> b1{float(int(x)), float(int(y))};
	const zin::util::Point<float> b2{float(int(x + 1)), float(int(y + 1))};
	return zin::cd::box_box(a1, a2, b1, b2);
}

Onscreen_Button which_button(float x, float y)
{
	for (int button = ONSCREEN_UP; button <= ONSCREEN_B4; button++) {
		if (on_button(Onscreen_Button(button), x, y)) {
			return Onscreen_Button(button);
		}
	}
	return ONSCREEN_NONE;
}

int onscreen_finger_count()
{
	return int(pad.fingers.size());
}

} // namespace internal

} // namespace trestle
