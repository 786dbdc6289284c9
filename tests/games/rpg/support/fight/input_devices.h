// Stand-ins for the machine's input devices in the battle's tests: the suite's virtual controller
// unplugged (without the pause that asks for it back) and the keyboard taken away or given back.
// Everything is put back as it was when the stand-in goes, a controller plugged in again included.
#pragma once

#include "core/plinth_state.h"
#include "gui/input.h"
#include "support/controller.h"

#include <SDL2/SDL.h>

#include <functional>
#include <optional>

namespace battle_test {

class Input_Devices {
public:
	// `pad_id`: the suite's controller, updated when it is plugged in again.
	explicit Input_Devices(SDL_JoystickID &pad_id) : pad_id(pad_id) {}
	~Input_Devices()
	{
		zin::plinth::force_tablet = tablet;
		zin::input::internal::override_machine(std::nullopt, std::nullopt);
		if (!zin::input::is_joystick_connected()) {
			const int index = test_support::attach_virtual_controller();
			pad_id = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
		}
	}
	Input_Devices(const Input_Devices &) = delete;
	Input_Devices &operator=(const Input_Devices &) = delete;

	// Detaches the suite's controller; `seen` runs the main loop until the engine has let it go
	// and answers whether it has.
	bool unplug_controller(const std::function<bool()> &seen)
	{
		const auto lost = zin::plinth::joystick_disconnect_callback;
		zin::plinth::joystick_disconnect_callback = nullptr;
		for (int i = 0; i < SDL_NumJoysticks(); i++) {
			if (SDL_JoystickGetDeviceInstanceID(i) == pad_id) {
				SDL_JoystickDetachVirtual(i);
			}
		}
		const bool gone = seen();
		zin::plinth::joystick_disconnect_callback = lost;
		return gone;
	}
	// Whether the machine has a keyboard from now on: without one it stands as a tablet.
	static void set_keyboard(bool present)
	{
		zin::plinth::force_tablet = !present;
		zin::input::internal::override_machine(std::nullopt, !present);
	}

private:
	SDL_JoystickID &pad_id;
	bool tablet = zin::plinth::force_tablet;
};

} // namespace battle_test
