// The widget set's configuration record and the readings the widgets take through it.
#include "widgets/widget_config.h"

#include "audio/mml.h"
#include "audio/sound.h"
#include "content/font.h"
#include "core/clock.h"
#include "plinth/plinth.h"
#include "lattice/lattice_event.h"

#include <utility>

namespace widgets {

namespace {

// Replaced whole by `set_config`, so a field left unset in the new record returns to its default
// instead of keeping its earlier value.
Config current;

} // namespace

const Config &config()
{
	return current;
}

void set_config(Config config)
{
	current = std::move(config);
}

uint32_t ticks()
{
	// Calling an empty `std::function` throws, hence the test first.
	return current.ticks ? current.ticks() : zin::util::get_ticks();
}

zin::gfx::Font *font()
{
	return current.font != nullptr ? current.font : zin::plinth::font;
}

int text_width(const std::string &text)
{
	zin::gfx::Font *f = font();
	const int w = f != nullptr ? f->get_text_width(text, true, true) : 0;
	return w > 0 ? w : 0;
}

int font_height()
{
	zin::gfx::Font *f = font();
	return f != nullptr ? f->get_height() : 0;
}

void play_button_sound()
{
	if (current.button_sound != nullptr) {
		current.button_sound->play(false);
	}
}

void play_widget_sound()
{
	zin::audio::Sound *sound = current.widget_sound;
	if (sound == nullptr) {
		sound = zin::plinth::widget_sfx;
	}
	// The engine's sound may be null too, so the fallback is tested again.
	if (sound != nullptr) {
		sound->play(false);
	}
}

bool is_action_down(const Lattice_Event *e)
{
	// The type is tested first, so keyboard fields are read only for key events and joystick
	// fields only for controller events.
	return (e->type == EVENT_KEY_DOWN && !e->keyboard.is_repeat && e->keyboard.code == current.key_action) ||
		(e->type == EVENT_JOY_DOWN && !e->joystick.is_repeat && e->joystick.button == current.joy_action);
}

bool is_action_up(const Lattice_Event *e)
{
	// Compared with the binding at release time: if `key_action` changes from Return to Space
	// while Return is held, letting go of Return no longer matches.
	return (e->type == EVENT_KEY_UP && !e->keyboard.is_repeat && e->keyboard.code == current.key_action) ||
		(e->type == EVENT_JOY_UP && !e->joystick.is_repeat && e->joystick.button == current.joy_action);
}

} // namespace widgets
