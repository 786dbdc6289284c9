// How the lava cave's first room reads, on Bramblet's own map, shader and darkness in a real
// window: the darkness laid over it darkens the room without lightening or tinting any pixel,
// and the lava still glows through it; the heat haze shimmers over the lava and just above it
// while the rest of the room (its walls, floor and the figures on it) stays nearly still. The
// pictures are kept with ZIN_TEST_SHOTS.
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/areas/heat_haze_family.h"
#include "rpg/shell/globals.h"

#include "content/tilemap.h"
#include "support/gl.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

struct Rgb {
	int r, g, b;
	int brightness() const { return r + g + b; }
};

class Lava_Room : public Exploration_Suite {
public:
	void SetUp() override
	{
		Exploration_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		Open_Area_Game *mode = new_open_game(globals);
		mode->get_current_area()->set_next_area("cave2_1", std::vector<Tile>{{13, 11}}, {trestle::DIR_E});
		ASSERT_TRUE(passes_until([&] { return area_name() == "cave2_1" && !mode->changing_areas(); }));
		// The lava's pictures stand still; only the haze moves.
		zin::gfx::Tilemap::elapsed = 0.0f;
		hooks = dynamic_cast<bramblet::Heat_Haze_Area_Hooks *>(area()->get_hooks());
		ASSERT_NE(hooks, nullptr);
		ASSERT_NE(hooks->darkness_layer1, nullptr);
	}
	static trestle::Area *area() { return trestle::globals->area_game->get_current_area(); }

	// The room drawn into the window, with or without the haze and the darkness.
	test_support::Screenshot picture(bool haze, bool darkness, const std::string &name)
	{
		bramblet::Globals *g = bramblet::game_globals();
		zin::gfx::Shader *heat = g->heat_wave_shader;
		if (!haze) {
			g->heat_wave_shader = nullptr;
		}
		zin::gfx::Image *layers[2] = {nullptr, nullptr};
		if (!darkness) {
			std::swap(hooks->darkness_layer1, layers[0]);
			std::swap(hooks->darkness_layer2, layers[1]);
		}
		zin::gfx::set_target_backbuffer();
		zin::gfx::clear_buffers();
		area()->draw(trestle::Area::LAYERS_ALL);
		g->heat_wave_shader = heat;
		if (!darkness) {
			std::swap(hooks->darkness_layer1, layers[0]);
			std::swap(hooks->darkness_layer2, layers[1]);
		}
		gl_test::shoot_window(name);
		return gl_test::read_window();
	}
	static Rgb at(const test_support::Screenshot &s, int x, int y)
	{
		const uint8_t *p = &s.rgba[(size_t(y) * size_t(s.w) + size_t(x)) * 4];
		return {p[0], p[1], p[2]};
	}
	// Lava in the room's own colours: bright, red far above blue.
	static bool is_lava(Rgb c) { return c.r >= 190 && c.r - c.b >= 110; }

	bramblet::Heat_Haze_Area_Hooks *hooks = nullptr;
};

} // namespace

TEST_F(Lava_Room, TheDarknessDarkensTheRoomKeepsItsColoursAndTheLavaGlowsThroughIt)
{
	const test_support::Screenshot lit = picture(false, false, "cave2_1_lit");
	const test_support::Screenshot dark = picture(false, true, "cave2_1_dark");
	ASSERT_EQ(lit.w, dark.w);
	long lit_sum = 0, dark_sum = 0, lava_lit = 0, lava_dark = 0, rest_lit = 0, rest_dark = 0;
	int lighter = 0, tinted = 0, lava = 0;
	for (int y = 0; y < lit.h; y++) {
		for (int x = 0; x < lit.w; x++) {
			const Rgb l = at(lit, x, y), d = at(dark, x, y);
			lit_sum += l.brightness();
			dark_sum += d.brightness();
			// Shade, never light: no channel grows (beyond rounding).
			lighter += d.r > l.r + 2 || d.g > l.g + 2 || d.b > l.b + 2;
			// The same colour, darker: each channel keeps its share of the pixel.
			if (l.brightness() >= 120) {
				const double k = double(d.brightness()) / double(l.brightness());
				const int off = std::max({std::abs(d.r - int(l.r * k)), std::abs(d.g - int(l.g * k)), std::abs(d.b - int(l.b * k))});
				tinted += off > 12;
			}
			if (is_lava(l)) {
				lava++;
				lava_lit += l.brightness();
				lava_dark += d.brightness();
			}
			else {
				rest_lit += l.brightness();
				rest_dark += d.brightness();
			}
		}
	}
	const int pixels = lit.w * lit.h;
	EXPECT_EQ(lighter, 0) << "pixels the darkness made lighter, of " << pixels;
	EXPECT_LT(tinted, pixels / 100) << "pixels the darkness turned to another colour";
	EXPECT_LT(double(dark_sum), 0.85 * double(lit_sum)) << "the room is darker";
	ASSERT_GT(lava, 5000) << "lava in the view";
	EXPECT_GT(double(lava_dark), 0.6 * double(lava_lit)) << "the lava keeps most of its light";
	// Against the rest of the room it stands out as much as in the lit room.
	EXPECT_GT(double(lava_dark) / double(rest_dark), 0.9 * double(lava_lit) / double(rest_lit))
		<< "the lava glows out of the dark room";
}

TEST_F(Lava_Room, TheHazeShimmersOverAndAboveTheLavaAndBarelyElsewhere)
{
	const test_support::Screenshot lit = picture(false, false, "cave2_1_lit");
	const test_support::Screenshot first = picture(true, false, "cave2_1_shimmer_a");
	Fake_Clock::now += 700;
	const test_support::Screenshot later = picture(true, false, "cave2_1_shimmer_b");
	const int w = lit.w, h = lit.h;
	const int px = int(zin::plinth::scale); // window pixels of a logical pixel
	std::vector<char> lava(size_t(w) * size_t(h));
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			lava[size_t(y) * size_t(w) + size_t(x)] = is_lava(at(lit, x, y));
		}
	}
	// Whether lava lies within `down` logical pixels under (x, y) (or `-down` over it), or
	// `beside` to either side.
	auto lava_within = [&](int x, int y, int down, int beside) {
		const int y0 = down >= 0 ? y : std::max(0, y + down * px), y1 = down >= 0 ? std::min(h - 1, y + down * px) : y;
		for (int yy = y0; yy <= y1; yy++) {
			for (int xx = std::max(0, x - beside * px); xx <= std::min(w - 1, x + beside * px); xx += px) {
				if (lava[size_t(yy) * size_t(w) + size_t(xx)]) {
					return true;
				}
			}
		}
		return false;
	};
	struct Share {
		int pixels = 0, moved = 0;
		double of() const { return pixels ? double(moved) / pixels : 0.0; }
	};
	Share over, above, below, away;
	for (int y = 0; y < h; y += 2) {
		for (int x = 0; x < w; x += 2) {
			const Rgb a = at(first, x, y), b = at(later, x, y);
			const bool moved = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 32;
			Share *in = nullptr;
			if (lava[size_t(y) * size_t(w) + size_t(x)]) {
				in = &over;
			}
			else if (lava_within(x, y, 8, 0)) {
				in = &above;
			}
			else if (lava_within(x, y, -8, 0)) {
				in = &below;
			}
			else if (!lava_within(x, y, 40, 24) && !lava_within(x, y, -24, 24)) {
				in = &away;
			}
			if (in) {
				in->pixels++;
				in->moved += moved;
			}
		}
	}
	// The figures standing on the floor, Tik in orange among them, keep still: each one's tile and
	// the one above it.
	const zin::util::Point<float> view = area()->get_centred_offset(lead());
	for (const char *name : {"Tik", "bag", "tok"}) {
		trestle::Map_Entity *figure = area()->find_entity(name);
		ASSERT_NE(figure, nullptr) << name;
		const Tile t = figure->get_position();
		const int x0 = int((float(t.x * 16) + view.x) * float(px)), y0 = int((float((t.y - 1) * 16) + view.y) * float(px));
		int moved = 0;
		for (int y = std::max(0, y0); y < std::min(h, y0 + 32 * px); y++) {
			for (int x = std::max(0, x0); x < std::min(w, x0 + 16 * px); x++) {
				const Rgb a = at(first, x, y), b = at(later, x, y);
				moved += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 32;
			}
		}
		EXPECT_EQ(moved, 0) << name << " wavers";
	}
	ASSERT_GT(over.pixels, 2000);
	ASSERT_GT(above.pixels, 500);
	ASSERT_GT(below.pixels, 500);
	ASSERT_GT(away.pixels, 2000);
	EXPECT_GT(over.of(), 0.05) << "the lava shimmers";
	EXPECT_GT(above.of(), 0.05) << "so does the air just above it";
	EXPECT_GT(above.of(), 2 * below.of()) << "heat rises: less below the lava (" << below.of() << ")";
	EXPECT_LT(away.of(), 0.01) << "the room away from the lava stays nearly still";
	EXPECT_GT(over.of(), 8 * away.of());
}
