// Walking in a real window under the main loop, as a player would: a game restored from its saved
// text into the tests' meadow, walked with key presses, a (virtual) controller's d-pad and its
// stick, out through the meadow's east gap (a scroll) into the orchard and back, then through its
// door (a fade) into the cellar and back; the meadow comes back identical to how it was left. The
// window is read back through the X server after each stage: which floor fills the screen, and
// the walker's figure where the camera puts it.
#include "walking_fixture.h"

#include "content/tilemap.h"
#include "plinth/plinth.h"
#include "gfx/primitives.h"
#include "gfx/window_services.h"
#include "gui/input.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/save_text.h"

#include "support/controller.h"
#include "support/png.h"

// X last: its macros (None, Bool) would break what comes before.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace trestle_test;
using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;
using trestle::Map_Entity;
using zin::util::Point;

namespace {

constexpr int scale = 4; // 240 x 135 in 960 x 540

struct Rgb {
	int r, g, b;
	bool near(Rgb o, int tolerance = 12) const
	{
		return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
	}
	bool operator==(const Rgb &) const = default;
};

const Rgb grass{0x40, 0xa0, 0x40}, sand{0xe0, 0xc0, 0x80}, red_floor{0xc0, 0x30, 0x20}, walker{0xf0, 0xe0, 0x20};

// The window's picture in logical pixels (the middle of each 4 x 4 block).
struct Shot {
	std::vector<Rgb> pixels;
	Rgb at(int x, int y) const { return pixels[size_t(y * 240 + x)]; }
	double share(Rgb colour) const
	{
		int n = 0;
		for (const Rgb &p : pixels) {
			n += p.near(colour);
		}
		return double(n) / double(pixels.size());
	}
	// The middle of the pixels of `colour`; (-1, -1) without any.
	zin::util::Point<float> centre_of(Rgb colour) const
	{
		double sx = 0, sy = 0;
		int n = 0;
		for (int y = 0; y < 135; y++) {
			for (int x = 0; x < 240; x++) {
				if (at(x, y).near(colour)) {
					sx += x;
					sy += y;
					n++;
				}
			}
		}
		return n ? zin::util::Point<float>(float(sx / n), float(sy / n)) : zin::util::Point<float>(-1, -1);
	}
	bool operator==(const Shot &) const = default;
};

// The exploration mode of a small game: it draws the area around the lead, both areas side by side
// during a scroll with the party over them, and darkens the screen through a fade.
class Window_Game : public Walk_Exploration {
public:
	using Walk_Exploration::Walk_Exploration;
	void draw() override
	{
		Map_Entity *lead = get_player(0);
		if (area && lead && scrolling && next_area) {
			const float t = float(zin::plinth::tile_size);
			zin::util::Point<float> old_at = area->get_centred_offset(lead);
			old_at.x -= scroll_offset.x * t;
			old_at.y -= scroll_offset.y * t;
			// The new area lies beyond the edge crossed.
			const zin::util::Size<int> old_map = area->get_tilemap()->get_size();
			const zin::util::Size<int> new_map = next_area->get_tilemap()->get_size();
			const Point<int> d = trestle::add_direction({0, 0}, next_area_directions[0], 1);
			const Point<int> lead_there = next_area_positions[0];
			const Point<int> lead_here = lead->get_position();
			zin::util::Point<float> new_at(old_at.x + float(lead_here.x + d.x - lead_there.x) * t,
				old_at.y + float(lead_here.y + d.y - lead_there.y) * t);
			(void)old_map;
			(void)new_map;
			area->draw(old_at, trestle::Area::LAYERS_LOWER);
			next_area->draw(new_at, trestle::Area::LAYERS_LOWER);
			for (Map_Entity *member : players) {
				// Drawn walking one tile on with the scroll.
				zin::util::Point<float> at(old_at.x + scroll_offset.x * t, old_at.y + scroll_offset.y * t);
				member->draw(at);
			}
			area->draw(old_at, trestle::Area::LAYERS_UPPER);
			next_area->draw(new_at, trestle::Area::LAYERS_UPPER);
		}
		else if (area) {
			area->draw(trestle::Area::LAYERS_ALL);
		}
		if (fading) {
			const uint32_t t = trestle::Globals::get_ticks() - fade_start_time;
			const float half = float(area_fade_time) / 2.0f;
			const float dark = std::clamp(t < uint32_t(half) ? float(t) / half : 2.0f - float(t) / half, 0.0f, 1.0f);
			zin::gfx::draw_filled_rectangle(SDL_Color{0, 0, 0, Uint8(255 * dark)}, {0.0f, 0.0f},
				zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
		}
		Game::draw();
	}
};

class Walk_Window : public Walk_Suite {
protected:
	void SetUp() override
	{
		Walk_Suite::SetUp();
		delete walk;
		game = new Window_Game(log);
		walk = game;
		exploration = game;
		globals->area_game = game;
		globals->real_stick = true;
		globals->omnipresent_game = new trestle::Omnipresent_Game();
		game->scripts["meadow"] = [](Walk_Hooks &h) {
			h.scroll_zones.push_back({{19, 5, 1, 2}, "orchard", {0, 5}, DIR_E});
			h.fade_zones.push_back({{10, 1, 1, 1}, "cellar", {{4, 3}}, {DIR_S}});
		};
		game->scripts["orchard"] = [](Walk_Hooks &h) { h.scroll_zones.push_back({{0, 5, 1, 2}, "meadow", {19, 5}, DIR_W}); };
		game->scripts["cellar"] = [](Walk_Hooks &h) { h.fade_zones.push_back({{4, 4, 1, 1}, "meadow", {{10, 2}}, {DIR_S}}); };
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		zin::plinth::pushed_events.clear();
		trestle::last_screen_size = zin::plinth::screen_size;
		display = XOpenDisplay(nullptr);
	}
	void TearDown() override
	{
		if (display) {
			XCloseDisplay(display);
		}
		Walk_Suite::TearDown();
	}

	// The game as a save brings it back: the meadow's text with Ann and a guard, built as the game
	// builds its current area from a loaded save.
	void load_meadow()
	{
		Map_Entity ann("Ann"), guard("Guard");
		ann.set_position({5, 6});
		ann.set_sprite(new zin::gfx::Sprite("walker"));
		ann.set_direction(DIR_E, true, false);
		guard.set_position({12, 8});
		guard.set_sprite(new zin::gfx::Sprite("walker_c"));
		guard.set_direction(DIR_S, true, false);
		guard.set_movement_type(Map_Entity::MOVEMENT_NONE);
		const std::string text = "{\"meadow\": {\"entities\": {\"Ann\": {" + ann.save() + "},\"Guard\": {" + guard.save() +
			"}},\"hook\": \"\"}}";
		std::unique_ptr<zin::util::JSON> document = read_json(text);
		trestle::Area *meadow = game->create_area(document->get_root()->find("meadow"));
		ASSERT_TRUE(meadow->start());
		meadow->set_hooks(game->get_area_hooks("meadow", meadow));
		ASSERT_TRUE(game->start_area(meadow));
	}

	// One pass of the main loop, 17 ms after the last.
	void pass()
	{
		Fake_Clock::now += 17;
		ASSERT_TRUE(trestle::internal::loop_pass(state));
	}
	// Passes until `done` holds; false when it never did.
	bool passes_until(const std::function<bool()> &done, int limit = 600)
	{
		for (int i = 0; i < limit; i++) {
			pass();
			if (done()) {
				return true;
			}
		}
		return false;
	}
	void sdl_key(SDL_Keycode key, bool down)
	{
		SDL_Event event{};
		event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.sym = key;
		event.key.windowID = zin::gfx::internal::gfx_context.window_id;
		SDL_PushEvent(&event);
	}
	// Holds `key` until the lead starts onto a tile that `there` accepts, then lets go, and waits
	// until it stands.
	void walk_with_key(SDL_Keycode key, const std::function<bool(Point<int>)> &there)
	{
		sdl_key(key, true);
		EXPECT_TRUE(passes_until([&] { return there(lead()->get_position()); }));
		sdl_key(key, false);
		EXPECT_TRUE(standing());
	}
	bool standing()
	{
		return passes_until([&] { return !movement()->is_moving() && !game->changing_areas(); });
	}
	bool in_area(const std::string &name)
	{
		return passes_until([&] { return game->get_current_area()->get_name() == name && !game->changing_areas(); });
	}

	// The window's picture, read from the X server once the frame is shown.
	Shot screenshot()
	{
		pass();
		Shot shot;
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		if (!display || !SDL_GetWindowWMInfo(zin::gfx::internal::gfx_context.window, &info) ||
			info.subsystem != SDL_SYSWM_X11) {
			return shot;
		}
		XSync(display, False);
		XImage *image = XGetImage(display, info.info.x11.window, 0, 0, 240 * scale, 135 * scale, AllPlanes, ZPixmap);
		if (!image) {
			return shot;
		}
		for (int y = 0; y < 135; y++) {
			for (int x = 0; x < 240; x++) {
				const unsigned long p = XGetPixel(image, x * scale + 2, y * scale + 2);
				shot.pixels.push_back({int((p & image->red_mask) >> 16), int((p & image->green_mask) >> 8), int(p & image->blue_mask)});
			}
		}
		XDestroyImage(image);
		return shot;
	}
	// Where the walker's figure must show: the middle of its 12 x 24 body, from the camera.
	zin::util::Point<float> figure_of(Map_Entity *entity)
	{
		const zin::util::Point<float> camera = game->get_current_area()->get_centred_offset(lead());
		const Point<int> at = entity->get_position();
		return {camera.x + float(at.x * 16) + 7.5f, camera.y + float(at.y * 16) - 8.0f + 11.5f};
	}
	// `floor` covers at least `share` of the screen. With ZIN_SCREENSHOT_DIR set the picture is
	// also written there, to be looked at.
	void expect_scene(const Shot &shot, Rgb floor, const char *what, double share = 0.4)
	{
		ASSERT_FALSE(shot.pixels.empty()) << "the window can't be read";
		if (const char *dir = std::getenv("ZIN_SCREENSHOT_DIR")) {
			std::vector<uint8_t> rgba;
			for (const Rgb &p : shot.pixels) {
				rgba.insert(rgba.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), 255});
			}
			test_support::write_png(std::filesystem::path(dir) / (std::string(what) + ".png"), 240, 135, rgba);
		}
		EXPECT_GT(shot.share(floor), share) << what << ": its floor fills the screen";
		const zin::util::Point<float> seen = shot.centre_of(walker), expected = figure_of(lead());
		EXPECT_NEAR(seen.x, expected.x, 1.0f) << what << ": the walker where the camera puts it";
		EXPECT_NEAR(seen.y, expected.y, 1.0f) << what;
	}

	Window_Game *game = nullptr;
	trestle::internal::Loop_State state;
	Display *display = nullptr;
};

TEST_F(Walk_Window, KeysAPadAndAStickWalkAScrollAndAFadeOutAndBackToTheSameMeadow)
{
	if (display == nullptr) {
		GTEST_SKIP() << "no X display";
	}
	load_meadow();
	Shot shot = screenshot();
	expect_scene(shot, grass, "the meadow as loaded");
	EXPECT_EQ(lead()->get_position(), Point<int>(5, 6));

	// Keys: three tiles east, the camera following once the lead passes the screen's middle.
	walk_with_key(SDLK_RIGHT, [](Point<int> p) { return p.x == 8; });
	EXPECT_EQ(lead()->get_position(), Point<int>(8, 6));
	expect_scene(screenshot(), grass, "after the keys");

	// The controller's d-pad: two tiles down.
	const int index = test_support::attach_virtual_controller();
	ASSERT_GE(index, 0) << SDL_GetError();
	const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
	pass(); // the engine opens it
	SDL_Joystick *pad = zin::input::get_sdl_joystick(id);
	ASSERT_NE(pad, nullptr);
	auto set_button = [&](int button, bool down) {
		SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
		SDL_JoystickUpdate();
	};
	set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
	EXPECT_TRUE(passes_until([&] { return lead()->get_position().y == 7; }));
	set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
	EXPECT_TRUE(standing());
	EXPECT_EQ(lead()->get_position(), Point<int>(8, 7));
	Shot after_pad = screenshot();
	expect_scene(after_pad, grass, "after the d-pad");

	// The stick: pushed right it walks east; pushed up as well while walking across, the diagonal
	// turns the walk north at the next tile; let go, the walk stops.
	auto set_axis = [&](int axis, int16_t value) {
		SDL_JoystickSetVirtualAxis(pad, axis, value);
		SDL_JoystickUpdate();
	};
	set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
	EXPECT_TRUE(passes_until([&] { return lead()->get_position().x == 9; })) << "the stick's push to the right";
	set_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
	EXPECT_TRUE(passes_until([&] { return lead()->get_position() == Point<int>(9, 6); })) << "turned north";
	set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
	set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
	EXPECT_TRUE(standing());
	EXPECT_EQ(lead()->get_position(), Point<int>(9, 6));

	// Pushed right again, it walks to the east gap and out: the scroll takes the lead into the
	// orchard, where it walks in.
	set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
	const std::string meadow_left_as_text = game->get_current_area()->save(false);
	EXPECT_TRUE(passes_until([&] { return game->is_scrolling(); })) << "out through the east gap";
	EXPECT_TRUE(in_area("orchard"));
	set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
	EXPECT_TRUE(standing());
	EXPECT_EQ(lead()->get_position().y, 6) << "along the edge";
	EXPECT_GE(lead()->get_position().x, 1) << "walked in";
	EXPECT_EQ(globals->instance->saved_areas["meadow"], "\"meadow\": " + meadow_left_as_text);
	expect_scene(screenshot(), sand, "the orchard");

	// Back west with the keys: the scroll returns it to the meadow's edge, which walks it in.
	walk_with_key(SDLK_LEFT, [&](Point<int> p) { return game->get_current_area()->get_name() == "meadow" && p.x == 17; });
	ASSERT_EQ(game->get_current_area()->get_name(), "meadow");
	trestle::Area *meadow = game->get_current_area();
	EXPECT_TRUE(meadow->was_loaded()) << "built again from its saved text";
	EXPECT_EQ(meadow->save(false), meadow_left_as_text) << "as it was left";
	expect_scene(screenshot(), grass, "the meadow again");

	// To the door: west along row 6 to column 10, north to row 2, and a reference picture there.
	walk_with_key(SDLK_LEFT, [](Point<int> p) { return p.x == 10; });
	walk_with_key(SDLK_UP, [](Point<int> p) { return p.y == 2; });
	const Shot before_door = screenshot();
	expect_scene(before_door, grass, "below the door");
	const std::string meadow_before_door = game->get_current_area()->save(false);

	sdl_key(SDLK_UP, true);
	EXPECT_TRUE(passes_until([&] { return game->is_fading(); })) << "the door fades";
	sdl_key(SDLK_UP, false);
	EXPECT_TRUE(in_area("cellar"));
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 3));
	expect_scene(screenshot(), red_floor, "the cellar", 0.2); // a small room in the middle

	sdl_key(SDLK_DOWN, true);
	EXPECT_TRUE(passes_until([&] { return game->is_fading(); }));
	sdl_key(SDLK_DOWN, false);
	EXPECT_TRUE(in_area("meadow"));
	EXPECT_EQ(lead()->get_position(), Point<int>(10, 2));
	EXPECT_EQ(lead()->get_direction(), DIR_S);
	EXPECT_EQ(game->get_current_area()->save(false), meadow_before_door);
	const Shot back = screenshot();
	EXPECT_TRUE(back == before_door) << "the same meadow, the same picture";
	Map_Entity *guard = game->get_current_area()->find_entity("Guard");
	ASSERT_NE(guard, nullptr);
	EXPECT_EQ(guard->get_position(), Point<int>(12, 8));

	for (int i = 0; i < SDL_NumJoysticks(); i++) {
		if (SDL_JoystickGetDeviceInstanceID(i) == id) {
			SDL_JoystickDetachVirtual(i);
		}
	}
	pass();
	globals->notices.clear();
}

} // namespace
