// Shared fixtures of the widget tests: a sound that counts its plays, and a test base that puts a
// widget tree on a screen of the stack and configures the widget set with a hand-driven clock,
// counting sounds, a fixed-width font (every glyph 6 pixels wide, lines 8 pixels high) and a
// message box that records what it was asked to show. Events go through the screen, so the
// layout library moves the focus as it does in a game.
#pragma once

#include "support/font.h"

#include "audio/sound.h"
#include "plinth/plinth.h"
#include "gui/gui.h"
#include "gui/screen_stack.h"
#include "lattice/lattice.h"
#include "widgets/widget_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widget_test {

class Counting_Sound : public zin::audio::Sound {
public:
	void play(float, bool loop) override { count(loop); }
	void play(bool loop) override { count(loop); }
	bool is_done() override { return true; }
	void stop() override {}

	// Plays since the last look.
	int take()
	{
		const int n = plays;
		plays = 0;
		return n;
	}

	int plays = 0;
	bool looped = false;

private:
	void count(bool loop)
	{
		plays++;
		looped = looped || loop;
	}
};

inline Lattice_Event key(Lattice_Event_Type type, int code, bool repeat = false)
{
	Lattice_Event e;
	e.type = type;
	e.keyboard.code = code;
	e.keyboard.is_repeat = repeat;
	return e;
}

inline Lattice_Event joy(Lattice_Event_Type type, int button, bool repeat = false)
{
	Lattice_Event e;
	e.type = type;
	e.joystick.button = button;
	e.joystick.is_repeat = repeat;
	return e;
}

inline Lattice_Event mouse(Lattice_Event_Type type, float x, float y, int button = 1, bool repeat = false)
{
	Lattice_Event e;
	e.type = type;
	e.mouse.x = x;
	e.mouse.y = y;
	e.mouse.button = button;
	e.mouse.is_repeat = repeat;
	return e;
}

inline Lattice_Event focus(Lattice_Focus_Direction direction)
{
	Lattice_Event e;
	e.type = EVENT_FOCUS;
	e.focus.direction = direction;
	return e;
}

inline Lattice_Event wheel(float amount)
{
	Lattice_Event e;
	e.type = EVENT_MOUSE_WHEEL;
	e.mouse.y = amount;
	return e;
}

inline Lattice_Event tick()
{
	Lattice_Event e;
	e.type = EVENT_TICK;
	return e;
}

class Widget_Test : public testing::Test {
protected:
	void SetUp() override
	{
		widgets::Config config;
		config.ticks = [this] { return now; };
		config.button_sound = &button_sound;
		config.widget_sound = &widget_sound;
		config.font = &font;
		config.show_message = [this](const std::string &text) { messages.push_back(text); };
		widgets::set_config(config);
	}
	void TearDown() override
	{
		zin::gui::delete_screens();
		widgets::set_config({});
	}

	// Puts the tree on a new top screen of `w` x `h` and lays it out; the first widget that takes
	// the focus has it.
	Lattice *show(Lattice_Widget *root, int w = 240, int h = 135)
	{
		auto *screen = new zin::gui::GUI;
		screen->gui = new Lattice(root, w, h);
		zin::plinth::guis.push_back(screen);
		return screen->gui;
	}
	void send(Lattice_Event e) { zin::plinth::guis.back()->handle_event(&e); }

	uint32_t now = 1000;
	font_test::Fake_Font font{1, 8};
	Counting_Sound button_sound;
	Counting_Sound widget_sound;
	std::vector<std::string> messages;
};

} // namespace widget_test
