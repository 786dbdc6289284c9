// The mini pause and the game clock (see globals.h): while the quit question or a notice is open,
// the game clock stands still, sound effects pause and the game modes get no input.
#include "rpg_framework/globals.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "core/clock.h"
#include "plinth/plinth.h"
#include "rpg_framework/services.h"

namespace trestle {

bool mini_paused = false;
uint32_t mini_pause_start = 0;
uint32_t mini_pause_total = 0;
uint32_t next_mini_pause_can_start = 0;
bool old_convert_directions_to_focus_events = false;

namespace {

// Text ids of the mini pause's dialogs.
constexpr int text_quit_question = 10;
constexpr int text_controller_lost = 192;
constexpr int text_notice = 392;
// After a mini pause ends, the next one may open this much later.
constexpr uint32_t mini_pause_gap = 100;

} // namespace

void Globals::mini_pause(bool controller_lost, bool notice)
{
	const uint32_t now = zin::util::get_ticks();
	if (instance == nullptr || mini_paused || now < next_mini_pause_can_start) {
		return;
	}
	if (button_sfx) {
		button_sfx->play(false);
	}
	mini_paused = true;
	mini_pause_start = now;
	old_convert_directions_to_focus_events = zin::plinth::convert_directions_to_focus_events;
	zin::plinth::convert_directions_to_focus_events = true;
	zin::audio::pause_sfx(true);

	if (controller_lost) {
		add_notification_gui(translate(text_controller_lost), quit_callback, nullptr);
	}
	else if (notice) {
		add_notification_gui(translate(text_notice), quit_callback, nullptr);
	}
	else {
		add_yes_no_gui(translate(text_quit_question), true, false, quit_callback, nullptr);
	}
}

bool Globals::is_mini_paused()
{
	return globals != nullptr && globals->instance != nullptr && mini_paused;
}

void Globals::quit(bool quit_game)
{
	if (quit_game) {
		quit_all();
	}
	const uint32_t now = zin::util::get_ticks();
	// Only a mini pause that is open has time to add: a quit from elsewhere (the overlay's quit
	// request) must not count the time since some old mini pause began.
	if (mini_paused) {
		mini_pause_total += now - mini_pause_start;
	}
	mini_paused = false;
	next_mini_pause_can_start = now + mini_pause_gap;
	zin::plinth::convert_directions_to_focus_events = quit_game ? true : old_convert_directions_to_focus_events;
	zin::audio::pause_sfx(false);
}

uint32_t Globals::get_ticks()
{
	const uint32_t now = zin::util::get_ticks();
	if (globals == nullptr || globals->instance == nullptr) {
		return now;
	}
	if (mini_paused) {
		return mini_pause_start - mini_pause_total;
	}
	return now - mini_pause_total;
}

void quit_callback(void *data)
{
	const auto *record = static_cast<const unsigned char *>(data);
	const bool first_button = record != nullptr && record[0] != 0;
	const bool cancelled = record != nullptr && record[1] != 0;
	if (globals) {
		globals->quit(first_button && !cancelled);
	}
}

} // namespace trestle
