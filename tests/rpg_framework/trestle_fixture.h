// The framework's test harness: the engine started through `trestle::start` in a real window over
// the test folder's data (the framework's data and the engine's common data, laid out by the
// build), a global object that records what the framework asks of the game, game modes that
// record their calls, and an injected clock.
#pragma once

#include "support/gl.h"

#include "core/clock.h"
#include "gfx/gfx_context.h"
#include "plinth/events.h"
#include "plinth/plinth.h"
#include "gui/gui.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"

#include "step_harness.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trestle_test {

using Log = std::vector<std::string>;

// A plain screen; records that it was drawn and closes when asked.
class Test_Screen : public zin::gui::GUI {
public:
	Test_Screen(std::string name, Log *log) : name(std::move(name)), log(log) {}
	void draw() override
	{
		if (log) {
			log->push_back(name + " draw");
		}
	}
	void handle_event(Lattice_Event *event) override
	{
		if (log && event->type == EVENT_KEY_DOWN) {
			log->push_back(name + " key " + std::to_string(event->keyboard.code));
		}
	}
	std::string name;
	Log *log;
};

// A running game with a milestone table of `count` entries, read from a save's "milestones" as a
// game's record does.
class Test_Instance : public trestle::Globals::Instance {
public:
	explicit Test_Instance(zin::util::JSON::Node *saved = nullptr, int count = 0) :
		Instance(saved),
		count(count),
		table(new bool[size_t(count)]())
	{
		milestones = table.get();
		zin::util::JSON::Node *saved_milestones = saved ? saved->find("milestones") : nullptr;
		for (size_t i = 0; saved_milestones && i < saved_milestones->children.size() && i < size_t(count); i++) {
			milestones[i] = saved_milestones->children[i]->as_bool();
		}
	}
	int num_milestones() override { return count; }

private:
	int count;
	std::unique_ptr<bool[]> table;
};

// A dialogue the framework asked the game to show, with the steps told when it closes: its
// monitor and the steps that waited for the next dialogue when it opened.
struct Dialogue {
	std::string tag;
	std::string text;
	trestle::Dialogue_Type type;
	trestle::Dialogue_Position position;
	trestle::Step *monitor;
	std::vector<trestle::Step *> told = {};
};

// What the framework asks of the game, recorded.
class Test_Globals : public trestle::Globals {
public:
	bool add_title_gui() override
	{
		title_requests++;
		if (push_title) {
			zin::plinth::guis.push_back(new Test_Screen("title", log));
		}
		return push_title;
	}
	void do_dialogue(std::string tag, std::string text, trestle::Dialogue_Type type, trestle::Dialogue_Position position,
		trestle::Step *monitor) override
	{
		Dialogue shown{tag, text, type, position, monitor};
		if (monitor) {
			shown.told.push_back(monitor);
		}
		shown.told.insert(shown.told.end(), next_dialogue_monitors.begin(), next_dialogue_monitors.end());
		next_dialogue_monitors.clear();
		dialogues.push_back(shown);
	}
	bool dialogue_active(trestle::Game *, bool, bool) override { return dialogue_open; }
	void add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected, void (*cb)(void *), void *data) override
	{
		questions.push_back(text);
		question_escape_cancels = escape_cancels;
		question_first_selected = first_selected;
		callback = cb;
		callback_data = data;
	}
	void add_notification_gui(std::string text, void (*cb)(void *), void *data) override
	{
		notices.push_back(text);
		callback = cb;
		callback_data = data;
	}
	zin::util::Point<int> get_onscreen_button_position(trestle::Onscreen_Button button) override
	{
		auto found = button_positions.find(button);
		return found == button_positions.end() ? zin::util::Point<int>(0, 0) : found->second;
	}
	void draw_custom_status(trestle::Map_Entity *entity, int status, zin::util::Point<float> position) override
	{
		custom_statuses.push_back(entity->get_name() + " " + std::to_string(status) + " at " +
			std::to_string(int(position.x)) + "," + std::to_string(int(position.y)));
	}
	bool can_walk() override { return true; }
	bool title_gui_is_top() override { return title_top; }
	// The stick's direction is what the test set, or with `real_stick` the axis under the engine's
	// thresholds.
	void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) override
	{
		*x = joy_x;
		*y = joy_y;
		if (real_stick) {
			*x = event->joystick.axis == 0 ? trestle::JOYF_TO_I(event->joystick.value, previous_x) : int(previous_x);
			*y = event->joystick.axis == 1 ? trestle::JOYF_TO_I(event->joystick.value, previous_y) : int(previous_y);
		}
	}
	bool should_show_back_arrow() override { return back_arrow; }
	void run() override { runs++; }

	// Answers a question or notice the way the game's dialogs do: first byte the first button,
	// second byte cancelled.
	void answer(bool first_button, bool cancelled)
	{
		struct {
			bool choice;
			bool cancelled;
			void *data;
		} record{first_button, cancelled, callback_data};
		auto cb = callback;
		callback = nullptr;
		cb(&record);
	}

	// Closes the dialogue shown `index`-th as the game's dialogue window does: the steps waiting for
	// it are told that it is done.
	void close_dialogue(size_t index)
	{
		trestle::Step window(nullptr);
		for (trestle::Step *waiting : dialogues.at(index).told) {
			window.add_monitor(waiting);
		}
		window.send_done_signal();
	}
	std::vector<std::string> texts() const
	{
		std::vector<std::string> out;
		for (const Dialogue &d : dialogues) {
			out.push_back(d.text);
		}
		return out;
	}

	Log *log = nullptr;
	std::vector<Dialogue> dialogues;
	// What `dialogue_active` answers.
	bool dialogue_open = false;
	int title_requests = 0;
	bool push_title = true;
	bool title_top = false;
	bool back_arrow = false;
	int joy_x = 0, joy_y = 0;
	bool real_stick = false;
	int runs = 0;
	std::vector<std::string> questions;
	std::vector<std::string> notices;
	bool question_escape_cancels = false;
	bool question_first_selected = true;
	void (*callback)(void *) = nullptr;
	void *callback_data = nullptr;
	std::map<trestle::Onscreen_Button, zin::util::Point<int>> button_positions;
	// "<entity> <status> at <x>,<y>" for each status mark the framework left to the game.
	std::vector<std::string> custom_statuses;
};

// A game mode that records its calls as "<name> <call>".
template <typename Base = trestle::Game>
class Rec_Mode : public Base {
public:
	Rec_Mode(std::string name, Log &log) : name(std::move(name)), log(log) {}
	~Rec_Mode() override { log.push_back(name + " deleted"); }
	bool run() override
	{
		log.push_back(name + " run");
		return keep_running;
	}
	// Key presses as "<name> key <code>", other events but ticks as "<name> event <type>".
	void handle_event(Lattice_Event *event) override
	{
		if (event->type == EVENT_KEY_DOWN) {
			log.push_back(name + " key " + std::to_string(event->keyboard.code));
		}
		else if (event->type != EVENT_TICK && event->type != EVENT_KEY_UP) {
			log.push_back(name + " event " + std::to_string(int(event->type)));
		}
	}
	void draw_back() override { log.push_back(name + " draw_back"); }
	void draw() override { log.push_back(name + " draw"); }
	void draw_fore() override { log.push_back(name + " draw_fore"); }
	void resize(zin::util::Size<int> size) override
	{
		log.push_back(name + " resize " + std::to_string(size.w) + "x" + std::to_string(size.h));
	}

	std::string name;
	Log &log;
	bool keep_running = true;
};

// An exploration mode whose pause state the test sets.
class Rec_Area : public Rec_Mode<trestle::Area_Game> {
public:
	using Rec_Mode::Rec_Mode;
	void draw_appear_in() override { log.push_back(name + " appear"); }
	void set_pause(bool pausing, bool paused, bool ended)
	{
		this->pausing = pausing;
		this->paused = paused;
		pause_ended = ended;
	}
};

// An overlay that records its drawing passes around the real overlay's.
class Rec_Overlay : public trestle::Omnipresent_Game {
public:
	explicit Rec_Overlay(Log &log) : log(log) {}
	void draw_back() override { log.push_back("overlay draw_back"); }
	void draw() override { log.push_back("overlay draw"); }
	void draw_fore() override
	{
		log.push_back("overlay draw_fore");
		Omnipresent_Game::draw_fore();
	}
	bool run() override
	{
		log.push_back("overlay run");
		return Omnipresent_Game::run();
	}
	void handle_event(Lattice_Event *event) override
	{
		log.push_back("overlay event " + std::to_string(int(event->type)));
	}
	bool triangle() const { return triangle_pressed; }
	bool x() const { return x_pressed; }
	Log &log;
};

// A test program's engine: started once through the framework's start in a 960 x 540 window, for
// a 240 x 135 logical screen.
class Framework_Suite : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		gl_test::use_single_threaded_driver();
		data_home = new test_support::Temp_Dir();
		setenv("XDG_DATA_HOME", data_home->str().c_str(), 1);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
		// Controller events reach the program whether or not its window has the focus.
		setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
		ASSERT_TRUE(zin::plinth::static_start_all(0));
		ASSERT_TRUE(trestle::start(zin::util::Size<int>(240, 135), zin::util::Size<int>(960, 540)));
	}
	static void TearDownTestSuite()
	{
		trestle::end();
		gl_test::pin_loaded_libraries();
		zin::plinth::static_end_all();
		delete data_home;
		data_home = nullptr;
	}

	// A fresh global object for each test, with the translations loaded.
	void SetUp() override
	{
		globals = new Test_Globals();
		trestle::globals = globals;
		globals->log = &log;
		globals->load_translation();
	}
	// Everything the test left: modes, screens, queued events and the global object.
	void TearDown() override
	{
		if (trestle::globals == nullptr) {
			return;
		}
		trestle::quit_all();
		delete_modes();
		for (zin::gui::GUI *screen : zin::plinth::guis) {
			delete screen;
		}
		zin::plinth::guis.clear();
		zin::plinth::pushed_events.clear();
		delete trestle::globals;
		trestle::globals = nullptr;
		trestle::mini_paused = false;
		trestle::mini_pause_total = 0;
		trestle::next_mini_pause_can_start = 0;
	}
	static void delete_modes()
	{
		trestle::Globals *g = trestle::globals;
		delete g->battle_game;
		delete g->menu_game;
		delete g->shop_game;
		delete g->area_game;
		delete g->omnipresent_game;
		g->battle_game = g->menu_game = g->shop_game = nullptr;
		g->area_game = nullptr;
		g->omnipresent_game = nullptr;
	}
	Log take()
	{
		Log out;
		out.swap(log);
		return out;
	}

	static inline test_support::Temp_Dir *data_home = nullptr;
	Log log;
	Test_Globals *globals = nullptr;
};

// Window-system events as SDL delivers them to the main loop.
inline void push_key(SDL_Keycode key)
{
	SDL_Event event{};
	event.type = SDL_KEYDOWN;
	event.key.keysym.sym = key;
	event.key.windowID = zin::gfx::internal::gfx_context.window_id;
	SDL_PushEvent(&event);
}

inline void push_quit()
{
	SDL_Event event{};
	event.type = SDL_QUIT;
	SDL_PushEvent(&event);
}

inline void push_mouse_button(int button)
{
	SDL_Event event{};
	event.type = SDL_MOUSEBUTTONDOWN;
	event.button.button = Uint8(button);
	event.button.windowID = zin::gfx::internal::gfx_context.window_id;
	event.button.x = 400;
	event.button.y = 200;
	SDL_PushEvent(&event);
}

// A finger at a point of the logical screen.
inline void push_finger(uint32_t type, SDL_FingerID id, float x, float y)
{
	SDL_Event event{};
	event.type = type;
	event.tfinger.fingerId = id;
	event.tfinger.x = (x * zin::plinth::scale + float(zin::plinth::screen_offset.x)) / float(zin::plinth::real_screen_size.w);
	event.tfinger.y = (y * zin::plinth::scale + float(zin::plinth::screen_offset.y)) / float(zin::plinth::real_screen_size.h);
	SDL_PushEvent(&event);
}

// The events queued for later passes, as "down <code>" / "up <code>" (a trailing " r" for a
// repeat), taken off the queue.
inline Log take_pushed_keys()
{
	Log out;
	for (const Lattice_Event &e : zin::plinth::pushed_events) {
		if (e.type == EVENT_KEY_DOWN || e.type == EVENT_KEY_UP) {
			EXPECT_TRUE(e.keyboard.simulated);
			out.push_back(std::string(e.type == EVENT_KEY_DOWN ? "down " : "up ") + std::to_string(e.keyboard.code) +
				(e.keyboard.is_repeat ? " r" : ""));
		}
	}
	zin::plinth::pushed_events.clear();
	return out;
}

} // namespace trestle_test
