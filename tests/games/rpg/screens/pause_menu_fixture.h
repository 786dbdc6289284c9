// The pause menu's test harness, on the screens' harness: a new game of Bramblet standing in its
// first map ("start") in an exploration mode whose menu is the game's pause-menu mode, so that the
// menu key the player presses on the map opens the real menu through the framework; helpers to
// grow the party, fill the inventory, open the menu, draw a frame as the main loop draws the menu,
// read its pixels and keep a screenshot of it.
#pragma once

#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/menu_screens.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/settings.h"

#include "gfx/draw_state.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "support/png.h"
#include "support/screenshot.h"
#include "widgets/text_button.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pause_menu_test {

using namespace screens_test;

// The exploration mode of the tests: the framework's, with the game's pause menu.
class Pause_Exploration : public trestle::Area_Game {
public:
	trestle::Game *create_menu() override { return new bramblet::Menu_Game(); }
};

class Pause_Suite : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		bramblet::easy_combos = false;
		game = new bramblet::Globals::Instance(nullptr);
		globals->instance = game;
		globals->save_slot = 0;
		exploration = new Pause_Exploration();
		globals->area_game = exploration;
		ASSERT_TRUE(exploration->start_area(nullptr));
		ASSERT_EQ(exploration->get_current_area()->get_name(), "start");
		settle();
	}

	// Members join the leader: a copy of Pleasant's record under each name, with its own moves.
	void party_of(const std::vector<std::string> &names)
	{
		trestle::Player_Stats first = game->players.front();
		first.sprite = nullptr;
		game->players.resize(1);
		game->combos.resize(1);
		for (const std::string &name : names) {
			trestle::Player_Stats member = first;
			member.base.set_name(name);
			game->players.push_back(member);
			game->combos.push_back({});
		}
		game->party_following_player = true;
	}
	// Puts `quantity` of an object into the inventory.
	void give(trestle::Object_Type type, int id, int quantity = 1)
	{
		trestle::Object o = globals->object_interface->make_object(type, id, quantity);
		ASSERT_EQ(game->inventory.add(o), quantity);
	}

	// The menu key on the map, and the passes until the menu has appeared.
	bramblet::Main_Menu_GUI *open_menu()
	{
		key(globals->key_menu);
		return top<bramblet::Main_Menu_GUI>();
	}
	bool menu_open() const { return globals->menu_game != nullptr; }
	bool area_paused() const { return exploration->is_pausing() || exploration->is_paused(); }
	// Passes until the pause has faded out and the menu mode has gone.
	void let_menu_close() { run_for(1200); }

	// The focused widget of the top screen.
	static Lattice_Widget *focus()
	{
		zin::gui::GUI *screen = zin::plinth::guis.empty() ? nullptr : zin::plinth::guis.back();
		return screen != nullptr && screen->gui != nullptr ? screen->gui->get_focus() : nullptr;
	}

	// A frame as the main loop draws it while the menu is open: the menu mode's passes, the
	// screens, then the overlay's front pass; left in the back buffer.
	static void draw_menu_frame()
	{
		zin::gfx::clear_buffers();
		if (trestle::Game *menu = trestle::globals->menu_game) {
			menu->draw_back();
			menu->draw();
			menu->draw_fore();
		}
		zin::gfx::draw_guis();
		if (trestle::globals->omnipresent_game) {
			trestle::globals->omnipresent_game->draw_fore();
		}
	}
	// The window as drawn by `draw_menu_frame`, top row first, kept as screenshots/<name>.png.
	static test_support::Screenshot screenshot(const std::string &name)
	{
		draw_menu_frame();
		test_support::Screenshot shot;
		shot.w = zin::plinth::real_screen_size.w;
		shot.h = zin::plinth::real_screen_size.h;
		std::vector<uint8_t> rows(size_t(shot.w) * size_t(shot.h) * 4);
		glReadPixels_ptr(0, 0, shot.w, shot.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
		shot.rgba.resize(rows.size());
		const size_t stride = size_t(shot.w) * 4;
		for (int y = 0; y < shot.h; y++) {
			std::copy_n(rows.begin() + std::ptrdiff_t(size_t(shot.h - 1 - y) * stride), stride,
				shot.rgba.begin() + std::ptrdiff_t(size_t(y) * stride));
		}
		std::filesystem::create_directories("screenshots");
		test_support::write_png(std::filesystem::path("screenshots") / (name + ".png"), shot.w, shot.h, shot.rgba);
		return shot;
	}
	// The colour at the middle of logical pixel (x, y) of a screenshot, as 0xRRGGBB.
	static uint32_t at(const test_support::Screenshot &shot, int x, int y) { return gl_test::logical_at(shot, x, y); }
	static uint32_t rgb(SDL_Color c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
	// Window pixels of the logical rectangle [x0, x1) x [y0, y1) near `colour`.
	static int count_near(const test_support::Screenshot &shot, SDL_Color colour, int x0, int y0, int x1, int y1,
		int tolerance = 12)
	{
		const float s = zin::plinth::scale;
		const auto px = [s](int v, int offset) { return int(float(v) * s) + offset; };
		return shot.near(rgb(colour), px(x0, zin::plinth::screen_offset.x), px(y0, zin::plinth::screen_offset.y),
			px(x1, zin::plinth::screen_offset.x), px(y1, zin::plinth::screen_offset.y), tolerance);
	}

	bramblet::Globals::Instance *game = nullptr;
	Pause_Exploration *exploration = nullptr;
};

} // namespace pause_menu_test
