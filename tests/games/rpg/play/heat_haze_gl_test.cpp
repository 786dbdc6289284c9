// The second cave's heat haze in the exploration mode, on the game's own maps in a real window: a
// plain frame of "cave2_1" goes through the work image and back through the heat-wave shader with
// its fourteen uniforms (read back from the program), the shader and the window's drawing restored
// after it; a change of area, either pause fade, any of the four battle transitions or drawing
// that already goes into an image (the work image or another) keeps the frame straight, while the
// darkness is still laid over it; the haze moves with the game clock and stands still without it; a family map with
// fewer layers than its haze asks for still ends the frame on the window; the darkness drifts
// each tick and comes back the same after a device loss; and the rock that three maps hang above
// the haze stays sharp while the lava beneath wavers.
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/areas/heat_haze_family.h"
#include "rpg/areas/later_areas.h"
#include "rpg/fight/battle_transitions.h"
#include "rpg/shell/globals.h"

#include "content/tilemap.h"
#include "gfx/primitives.h"
#include "gfx/shader.h"
#include "rpg_framework/scheduler.h"

#include <functional>
#include <memory>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Haze_Mode : public Open_Area_Game {
public:
	void set_pause_ended(bool ended) { pause_ended = ended; }
};

class Heat_Haze : public Exploration_Suite {
public:
	// A new game walked into `name` by a fade, standing on `tile`.
	Haze_Mode *game_in(const std::string &name, Tile tile)
	{
		globals->instance = new bramblet::Globals::Instance(nullptr);
		globals->save_slot = 0;
		auto *mode = new Haze_Mode();
		globals->area_game = mode;
		mode->start_area(nullptr);
		go(mode, name, tile);
		return mode;
	}
	// On by a fade from the current area.
	void go(Haze_Mode *mode, const std::string &name, Tile tile)
	{
		mode->get_current_area()->set_next_area(name, std::vector<Tile>{tile}, {trestle::DIR_E});
		EXPECT_TRUE(passes_until([&] { return area_name() == name && !mode->changing_areas(); }));
		// The lava's pictures stand still; only the haze moves.
		zin::gfx::Tilemap::elapsed = 0.0f;
	}
	static trestle::Area *area() { return trestle::globals->area_game->get_current_area(); }
	static bramblet::Heat_Haze_Area_Hooks *hooks()
	{
		return dynamic_cast<bramblet::Heat_Haze_Area_Hooks *>(area()->get_hooks());
	}
	// The area alone, as the exploration mode draws it, into the window.
	static void draw_area()
	{
		zin::gfx::set_target_backbuffer();
		zin::gfx::clear_buffers();
		area()->draw(trestle::Area::LAYERS_ALL);
	}
	static test_support::Screenshot shot(const std::string &name)
	{
		gl_test::shoot_window(name);
		return gl_test::read_window();
	}
	// Pixels of two pictures of the same size that differ.
	static int differing(const test_support::Screenshot &a, const test_support::Screenshot &b)
	{
		int n = 0;
		for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
			n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
		}
		return n;
	}
	// A scene of the mode holding one step made for its task.
	static trestle::System *scene_with(trestle::Game &mode, const std::function<trestle::Step *(trestle::Task *)> &make)
	{
		auto *system = new trestle::System(&mode);
		auto *task = new trestle::Task(system);
		task->get_steps().push_back(make(task));
		system->get_tasks().push_back(task);
		mode.get_systems().push_back(system);
		return system;
	}
	static void remove_scene(trestle::Game &mode, trestle::System *system)
	{
		mode.get_systems().remove(system);
		delete system;
	}
	// A uniform's value as the program holds it.
	static float uniform(zin::gfx::Shader *shader, const std::string &name)
	{
		using Get_Uniform = void (*)(GLuint, GLint, GLfloat *);
		static auto get = reinterpret_cast<Get_Uniform>(SDL_GL_GetProcAddress("glGetUniformfv"));
		const GLint location = glGetUniformLocation_ptr(shader->get_opengl_shader(), name.c_str());
		EXPECT_GE(location, 0) << name << " is declared and used by the shader";
		GLfloat value = -12345.0f;
		if (get && location >= 0) {
			get(shader->get_opengl_shader(), location, &value);
		}
		return value;
	}
};

} // namespace

TEST_F(Heat_Haze, APlainFrameGoesThroughTheHeatWaveShaderWithItsFourteenUniforms)
{
	game_in("cave2_1", {13, 11});
	ASSERT_NE(hooks(), nullptr);
	EXPECT_TRUE(hooks()->dark);
	EXPECT_EQ(hooks()->get_pre_draw_layers(), std::vector<int>{0});
	EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{3});
	zin::gfx::Shader *heat = bramblet::game_globals()->heat_wave_shader;
	ASSERT_NE(heat, nullptr);

	Fake_Clock::now += 3217;
	zin::gfx::Shader *before = zin::plinth::current_shader;
	draw_area();
	EXPECT_TRUE(hooks()->heat_redirected);
	EXPECT_EQ(zin::gfx::get_target_image(), nullptr) << "the frame goes on in the window";
	EXPECT_EQ(zin::plinth::current_shader, before) << "the shader is given back";

	const uint32_t now = trestle::Globals::get_ticks();
	for (const bramblet::Shader_Float &u : bramblet::heat_wave_uniforms(zin::plinth::screen_offset,
			 zin::plinth::real_screen_size, zin::plinth::scale, zin::plinth::screen_size, now, globals->work_image->size)) {
		EXPECT_FLOAT_EQ(uniform(heat, u.name), u.value) << u.name;
	}
	EXPECT_FLOAT_EQ(uniform(heat, "t"), float(now) / 2000.0f);
	EXPECT_FLOAT_EQ(uniform(heat, "inv_tex_w"), 1.0f / float(zin::plinth::real_screen_size.w)) << "the window-sized work image";
	EXPECT_FLOAT_EQ(uniform(heat, "real_screen_h"), float(zin::plinth::real_screen_size.h));
	EXPECT_FLOAT_EQ(uniform(heat, "scale"), zin::plinth::scale);

	// Drawing after the map lands in the window, at the window's logical projection.
	zin::gfx::draw_filled_rectangle(SDL_Color{255, 0, 255, 255}, {100.0f, 60.0f}, {10.0f, 10.0f});
	EXPECT_TRUE(shows(pixel(105, 65), SDL_Color{255, 0, 255, 255}));
}

TEST_F(Heat_Haze, ChangingAreasPauseFadesBattleTransitionsAndDrawingIntoAnImageKeepTheFrameStraight)
{
	Haze_Mode *mode = game_in("cave2_1", {13, 11});
	ASSERT_NE(hooks(), nullptr);
	draw_area();
	ASSERT_TRUE(hooks()->heat_redirected);
	const test_support::Screenshot hazed = gl_test::read_window();

	// The straight picture: the same frame with the haze's shader missing.
	bramblet::Globals *g = bramblet::game_globals();
	zin::gfx::Shader *heat = g->heat_wave_shader;
	g->heat_wave_shader = nullptr;
	draw_area();
	EXPECT_FALSE(hooks()->heat_redirected);
	const test_support::Screenshot straight = gl_test::read_window();
	g->heat_wave_shader = heat;
	ASSERT_GT(differing(hazed, straight), 1000) << "the haze moves the picture";
	// Without the darkness.
	zin::gfx::Image *heat_none_1 = nullptr, *heat_none_2 = nullptr;
	std::swap(hooks()->darkness_layer1, heat_none_1);
	std::swap(hooks()->darkness_layer2, heat_none_2);
	draw_area();
	std::swap(hooks()->darkness_layer1, heat_none_1);
	std::swap(hooks()->darkness_layer2, heat_none_2);
	const test_support::Screenshot lit = gl_test::read_window();

	struct Case {
		const char *what;
		std::function<void()> begin, end;
	};
	trestle::System *scene = nullptr;
	auto transition = [&](std::function<trestle::Step *(trestle::Task *)> make) {
		return [&, make] { scene = scene_with(*mode, make); };
	};
	auto end_scene = [&] { remove_scene(*mode, scene); };
	const Case cases[] = {
		{"a fade between areas", [&] { mode->begin_fade(Fake_Clock::now - 2000); }, [&] { mode->end_fade(); }},
		{"the fade into a pause", [&] { mode->begin_pause(Fake_Clock::now, true); }, [&] { mode->end_pause_effects(); }},
		{"the fade out of a pause", [&] { mode->set_pause_ended(true); }, [&] { mode->set_pause_ended(false); }},
		{"into a battle", transition([](trestle::Task *t) { return new bramblet::Battle_Transition_In_Step(nullptr, t); }), end_scene},
		{"into a battle, second half", transition([](trestle::Task *t) { return new bramblet::Battle_Transition_In2_Step(t); }), end_scene},
		{"out of a battle", transition([](trestle::Task *t) { return new bramblet::Battle_Transition_Out_Step(t); }), end_scene},
		{"out of a battle, second half",
			transition([](trestle::Task *t) { return new bramblet::Battle_Transition_Out2_Step(nullptr, t); }), end_scene},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		c.begin();
		draw_area();
		EXPECT_FALSE(hooks()->heat_redirected);
		EXPECT_EQ(zin::gfx::get_target_image(), nullptr);
		const test_support::Screenshot picture = gl_test::read_window();
		EXPECT_EQ(differing(picture, straight), 0) << "straight, with the darkness";
		EXPECT_GT(differing(picture, lit), 1000) << "the darkness is laid over it";
		c.end();
	}
	// Back to the haze once they are over.
	draw_area();
	EXPECT_TRUE(hooks()->heat_redirected);
	EXPECT_EQ(differing(gl_test::read_window(), hazed), 0);

	// Something already drawing into the work image keeps it: the map is drawn there straight.
	zin::gfx::set_target_image(globals->work_image);
	zin::gfx::clear(zin::plinth::magenta);
	area()->draw(trestle::Area::LAYERS_ALL);
	EXPECT_FALSE(hooks()->heat_redirected);
	EXPECT_EQ(zin::gfx::get_target_image(), globals->work_image) << "left as the other drawing made it";
	zin::gfx::set_target_backbuffer();

	// So is a frame drawn into any other image: it stays there, straight.
	zin::gfx::Image other(zin::plinth::real_screen_size);
	zin::gfx::set_target_image(&other);
	zin::gfx::clear(zin::plinth::black);
	zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
	zin::gfx::update_projection();
	area()->draw(trestle::Area::LAYERS_ALL);
	EXPECT_FALSE(hooks()->heat_redirected);
	EXPECT_EQ(zin::gfx::get_target_image(), &other);
	const test_support::Screenshot into_other = gl_test::read_window();
	zin::gfx::set_target_backbuffer();
	// (Blending into a cleared image leaves a few edge pixels a shade apart from the window's.)
	EXPECT_LT(differing(into_other, straight), differing(hazed, straight) / 4) << "straight, not wavering";
	EXPECT_GT(differing(into_other, hazed), differing(hazed, straight) / 2);
}

TEST_F(Heat_Haze, TheHazeMovesWithTheGameClockAndStandsStillWithoutIt)
{
	Haze_Mode *mode = game_in("cave2_1", {13, 11});
	draw_area();
	const test_support::Screenshot first = shot("cave2_1_haze_a");
	draw_area();
	EXPECT_EQ(differing(gl_test::read_window(), first), 0) << "the same clock, the same picture";
	Fake_Clock::now += 700;
	draw_area();
	const test_support::Screenshot later = shot("cave2_1_haze_b");
	EXPECT_GT(differing(later, first), 1000) << "the lava shimmers";

	// Without the haze the clock changes nothing.
	bramblet::Globals *g = bramblet::game_globals();
	zin::gfx::Shader *heat = g->heat_wave_shader;
	g->heat_wave_shader = nullptr;
	draw_area();
	const test_support::Screenshot still = gl_test::read_window();
	Fake_Clock::now += 700;
	draw_area();
	EXPECT_EQ(differing(gl_test::read_window(), still), 0);
	g->heat_wave_shader = heat;

	// A map with taller scenery ends its haze later.
	go(mode, "cave2_3", {1, 7});
	ASSERT_NE(hooks(), nullptr);
	EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{5});
	EXPECT_FALSE(hooks()->dark);
	draw_area();
	EXPECT_TRUE(hooks()->heat_redirected);
	EXPECT_EQ(zin::gfx::get_target_image(), nullptr);
	shot("cave2_3_haze");
}

TEST_F(Heat_Haze, AFamilyMapWithFewerLayersThanItsHazeAsksForStillEndsTheFrameOnTheWindow)
{
	game_in("cave2_1", {13, 11});
	ASSERT_EQ(area()->get_tilemap()->get_num_layers(), 5);
	// The plain member's picture, ending after the last layer, 4.
	delete area()->get_hooks();
	area()->set_hooks(new bramblet::Heat_Haze_Area_Hooks(area(), 4, false));
	draw_area();
	ASSERT_TRUE(hooks()->heat_redirected);
	const test_support::Screenshot proper = gl_test::read_window();

	// One asking for layer 5 on these five layers.
	delete area()->get_hooks();
	area()->set_hooks(new bramblet::Heat_Haze_Area_Hooks(area(), 5, false));
	EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{4});
	draw_area();
	EXPECT_TRUE(hooks()->heat_redirected);
	EXPECT_EQ(zin::gfx::get_target_image(), nullptr) << "the rest of the frame is not drawn off screen";
	EXPECT_EQ(differing(gl_test::read_window(), proper), 0);
	zin::gfx::draw_filled_rectangle(SDL_Color{0, 255, 0, 255}, {20.0f, 20.0f}, {8.0f, 8.0f});
	EXPECT_TRUE(shows(pixel(24, 24), SDL_Color{0, 255, 0, 255}));

	// The whole mode's frame, the screens over it, shows in the window too.
	draw_frame();
	EXPECT_EQ(zin::gfx::get_target_image(), nullptr);
}

TEST_F(Heat_Haze, TheDarknessDriftsEachTickAndComesBackTheSameAfterADeviceLoss)
{
	game_in("cave2_1", {13, 11});
	bramblet::Heat_Haze_Area_Hooks *dark = hooks();
	ASSERT_NE(dark->darkness_layer1, nullptr);
	const zin::util::Point<float> one = dark->darkness_offset1, two = dark->darkness_offset2;
	for (int i = 0; i < 50; i++) {
		dark->run();
	}
	EXPECT_NEAR(dark->darkness_offset1.x, one.x + 2.0f, 1e-3f);
	EXPECT_NEAR(dark->darkness_offset1.y, one.y + 1.0f, 1e-3f);
	EXPECT_NEAR(dark->darkness_offset2.x, two.x - 2.0f, 1e-3f);
	EXPECT_NEAR(dark->darkness_offset2.y, two.y - 1.0f, 1e-3f);
	draw_area();
	const test_support::Screenshot before = gl_test::read_window();

	const zin::util::Point<float> drifted = dark->darkness_offset1;
	dark->lost_device();
	EXPECT_EQ(dark->darkness_layer1, nullptr);
	EXPECT_EQ(dark->darkness_layer2, nullptr);
	dark->found_device();
	ASSERT_NE(dark->darkness_layer1, nullptr);
	EXPECT_EQ(dark->darkness_offset1, drifted) << "at the drifted offsets";
	draw_area();
	EXPECT_EQ(differing(gl_test::read_window(), before), 0) << "the same pattern";

	// The plain members have none and never draw any.
	bramblet::Area_Hooks_Cave2_2 plain(area());
	plain.start(true, false, "");
	EXPECT_EQ(plain.darkness_layer1, nullptr);
	plain.found_device();
	EXPECT_EQ(plain.darkness_layer1, nullptr);
}

TEST_F(Heat_Haze, TheRockHangingAboveTheHazeStaysSharpWhileTheLavaWavers)
{
	// Where the layers above the haze draw, two moments of the haze give the same pixels; the
	// lava beneath wavers between them (the lead stands where lava is in view).
	const struct {
		const char *area;
		Tile lead;
		int haze_ends_after;
	} maps[] = {{"cave2_1", {13, 6}, 3}, {"cave2_3", {12, 5}, 5}, {"cave2_boss", {9, 8}, 5}};
	Haze_Mode *mode = game_in("cave2_2", {1, 8});
	for (const auto &m : maps) {
		SCOPED_TRACE(m.area);
		go(mode, m.area, m.lead);
		ASSERT_NE(hooks(), nullptr);
		EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{m.haze_ends_after});
		zin::gfx::Tilemap *map = area()->get_tilemap();
		ASSERT_GT(map->get_num_layers(), m.haze_ends_after + 1) << "a layer above the haze";
		draw_area();
		const test_support::Screenshot first = shot(std::string(m.area) + "_hanging_rock_a");
		Fake_Clock::now += 700;
		draw_area();
		const test_support::Screenshot later = shot(std::string(m.area) + "_hanging_rock_b");
		EXPECT_GT(differing(later, first), 1000) << "the haze moves";

		// The layers above the haze taken away, at the later moment: what they drew.
		const zin::util::Size<int> size = map->get_size();
		struct Placed {
			int layer;
			Tile cell, sheet;
		};
		std::vector<Placed> above;
		for (int layer = m.haze_ends_after + 1; layer < map->get_num_layers(); layer++) {
			for (int y = 0; y < size.h; y++) {
				for (int x = 0; x < size.w; x++) {
					Tile sheet;
					bool solid = false;
					if (map->get_tile(layer, {x, y}, sheet, solid) && sheet.x >= 0) {
						map->set_tile(layer, {x, y}, {-1, -1}, solid);
						above.push_back({layer, {x, y}, sheet});
					}
				}
			}
		}
		ASSERT_FALSE(above.empty());
		draw_area();
		const test_support::Screenshot bare = gl_test::read_window();
		int drawn = 0, wavering = 0;
		for (size_t i = 0; i + 3 < later.rgba.size(); i += 4) {
			if (!std::equal(&later.rgba[i], &later.rgba[i] + 3, &bare.rgba[i])) {
				drawn++;
				wavering += !std::equal(&later.rgba[i], &later.rgba[i] + 3, &first.rgba[i]);
			}
		}
		EXPECT_GT(drawn, 2000) << "the hanging rock is in the picture";
		EXPECT_EQ(wavering, 0) << "of " << drawn << " pixels of hanging rock";
		for (const Placed &p : above) {
			map->set_tile(p.layer, p.cell, p.sheet, map->is_solid(p.layer, p.cell));
		}
	}
}
