// An area's drawing. With recording hooks and entities: the full, lower and upper passes, shadows
// before entities, the hooks' layers, and the depth order (stable for equal rows, the lead last
// of party members on one spot). Read back from a frame: the yard drawn in depth order with
// shadows, a roof over a figure, a figure cut off at the water line, status marks and the overlay
// colour.
#include "area_fixture.h"

#include "gfx/draw_state.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"

#include "support/gl.h"

#include <cstdlib>

using namespace trestle_test;
using trestle::Area;
using trestle::Map_Entity;

namespace {

class Area_Draw : public Area_Suite {
protected:
	// An area of `map` without a party, current, with recording hooks.
	Area *open(const std::string &map)
	{
		exploration->set_players({});
		auto *area = new Area(map);
		exploration->take_area(area);
		EXPECT_TRUE(area->start());
		hooks = new Rec_Hooks(area, log);
		area->set_hooks(hooks);
		take();
		return area;
	}
	// The names of the area's entities in list order.
	static std::vector<std::string> order(Area *area)
	{
		std::vector<std::string> names;
		for (Map_Entity *entity : area->get_entities()) {
			names.push_back(entity->get_name());
		}
		return names;
	}

	Rec_Hooks *hooks = nullptr;
};

// Five layers, everyone on the middle layer, the hooks drawing after layer 3.
TEST_F(Area_Draw, TheFullLowerAndUpperPasses)
{
	Area *area = open("terraces");
	hooks->post_layers = {3};
	place(area, "a", {1, 1}, &log);
	place(area, "b", {2, 2}, &log);
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(take(), (Log{"shadow a", "shadow b", "draw a", "draw b", "post 3"}));
	area->draw({0.0f, 0.0f}, Area::LAYERS_LOWER);
	EXPECT_EQ(take(), (Log{"shadow a", "shadow b", "draw a", "draw b"}));
	area->draw({0.0f, 0.0f}, Area::LAYERS_UPPER);
	EXPECT_EQ(take(), (Log{"post 3"}));
}

TEST_F(Area_Draw, HookLayersAndShadowLayers)
{
	Area *area = open("terraces");
	hooks->pre_layers = {1, 4};
	Rec_Entity *low = place(area, "low", {1, 2}, &log);
	low->set_layer(0);
	Rec_Entity *cast_down = place(area, "cast_down", {1, 1}, &log);
	cast_down->set_shadow_layer(0);
	Rec_Entity *lost = place(area, "lost", {2, 1}, &log);
	lost->set_shadow_layer(3); // no entity stands on layer 3: this shadow is never drawn
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(take(), (Log{"shadow cast_down", "shadow low", "draw low", "pre 1", "draw cast_down", "draw lost", "pre 4"}));
	area->draw({0.0f, 0.0f}, Area::LAYERS_UPPER);
	EXPECT_EQ(take(), (Log{"pre 4"}));
}

TEST_F(Area_Draw, DepthOrderIsStableForEqualRows)
{
	Area *area = open("yard");
	place(area, "front", {3, 4}, &log);
	place(area, "left", {1, 2}, &log);
	place(area, "right", {2, 2}, &log);
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(order(area), (std::vector<std::string>{"left", "right", "front"}));
	EXPECT_EQ(take(), (Log{"shadow left", "shadow right", "shadow front", "draw left", "draw right", "draw front"}));

	// The two on one row keep the order of the last frame whoever moves within it.
	area->find_entity("left")->set_position({5, 2});
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(order(area), (std::vector<std::string>{"left", "right", "front"}));

	// Walking up: a row lower but half a tile up (6.5) still comes after a row of 6.
	Map_Entity *upper = area->find_entity("front");
	upper->set_position({3, 6});
	Map_Entity *climber = area->find_entity("left");
	climber->set_position({3, 7});
	climber->set_offset({0.0f, -0.5f});
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(order(area), (std::vector<std::string>{"right", "front", "left"}));
}

TEST_F(Area_Draw, TheLeadIsDrawnOverPartyMembersOnItsSpot)
{
	Area *area = open("yard");
	Rec_Entity *ann = place(area, "Ann", {4, 4}, &log);
	Rec_Entity *bo = place(area, "Bo", {4, 4}, &log);
	Rec_Entity *cy = place(area, "Cy", {4, 4}, &log);
	exploration->set_players({ann, bo, cy});
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(order(area), (std::vector<std::string>{"Cy", "Bo", "Ann"}));
	// Once one of them steps off the spot, rows decide again.
	cy->set_offset({0.0f, 0.25f});
	area->draw({0.0f, 0.0f}, Area::LAYERS_ALL);
	EXPECT_EQ(order(area), (std::vector<std::string>{"Bo", "Ann", "Cy"}));
	exploration->set_players({});
}

// Without an offset the area is drawn centred on the middle of the lead's footprint, kept to the
// map: the start map is larger than the screen.
TEST_F(Area_Draw, TheCameraFollowsTheLead)
{
	Area *area = open("start");
	hooks->post_layers = {2};
	Rec_Entity *lead = place(area, "Ann", {10, 5});
	exploration->set_players({lead});
	area->draw(Area::LAYERS_ALL);
	EXPECT_EQ(hooks->last_offset, zin::util::Point<float>(120.0f - 168.0f, 67.5f - 88.0f));
	lead->set_size({2, 2});
	lead->set_offset({0.5f, 0.0f});
	area->draw(Area::LAYERS_ALL);
	// Footprint (10.5 .. 12.5, 4 .. 6): its middle is (11.5, 5).
	EXPECT_EQ(hooks->last_offset, zin::util::Point<float>(120.0f - 184.0f, 67.5f - 80.0f));
	exploration->set_players({});

	Area *yard = open("yard");
	auto *yard_hooks = hooks;
	yard_hooks->post_layers = {0};
	yard->draw(Area::LAYERS_ALL);
	EXPECT_EQ(yard_hooks->last_offset, zin::util::Point<float>(40.0f, 19.5f)) << "no lead: a small map centred";
}

// The tests' yard, read back from a frame. It is smaller than the screen, so its tiles keep to the
// screen's middle; it is drawn with its top-left corner at (40, 20), and the pixels below are
// given from that corner. Logical pixel (x, y) is window pixel (4x, 4y).
class Yard_Picture : public Area_Draw {
protected:
	void SetUp() override
	{
		Area_Draw::SetUp();
		yard = open("yard");
	}
	void TearDown() override
	{
		exploration->set_players({});
		Area_Draw::TearDown();
	}
	Map_Entity *figure(const std::string &name, const std::string &sprite, zin::util::Point<int> tile)
	{
		Map_Entity *entity = place(yard, name, tile);
		entity->set_sprite(new zin::gfx::Sprite(sprite));
		return entity;
	}
	void draw(Area::Layer_Spec spec = Area::LAYERS_ALL, bool clear = true)
	{
		target.bind_as_window();
		if (clear) {
			zin::gfx::clear(zin::plinth::black);
		}
		yard->draw(zin::util::Point<float>(40.0f, 20.0f), spec);
		target.unbind();
	}
	gl_test::Pixel at(int x, int y) { return target.pixel((x + 40) * 4 + 2, (y + 20) * 4 + 2); }
	static bool near(gl_test::Pixel p, gl_test::Pixel q, int tolerance = 4)
	{
		return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
	}

	const gl_test::Pixel grass{64, 160, 64, 255}, roof{192, 48, 32, 255}, water{32, 80, 192, 255};
	const gl_test::Pixel yellow{240, 224, 32, 255}, magenta{224, 64, 224, 255}, cyan{32, 224, 224, 255};
	Area *yard = nullptr;
	gl_test::Target target{960, 540};
};

TEST_F(Yard_Picture, FiguresLowerOnTheScreenCoverThoseAbove)
{
	// Listed lower one first: the depth sort puts it last.
	figure("below", "walker_b", {2, 4});
	figure("above", "walker", {2, 3});
	draw();
	// The figures are 24 pixels tall: "above" spans rows 40 to 63, "below" rows 56 to 79.
	EXPECT_TRUE(near(at(38, 50), yellow)) << at(38, 50);
	EXPECT_TRUE(near(at(38, 60), magenta)) << at(38, 60);
	EXPECT_TRUE(near(at(38, 75), magenta)) << at(38, 75);
	EXPECT_TRUE(near(at(20, 50), grass)) << at(20, 50);
}

TEST_F(Yard_Picture, AShadowDarkensTheGroundBelowTheFeet)
{
	Map_Entity *shaded = figure("shaded", "walker_c", {5, 4});
	shaded->set_shadow(true, {12, 6});
	figure("plain", "walker_c", {8, 4});
	draw();
	// The shadow is centred on the bottom of the figure's image (row 80): rows 77 to 82, the
	// lower ones below the feet. The ground there is a third darker.
	const gl_test::Pixel shadowed = at(88, 81);
	EXPECT_TRUE(near(shadowed, gl_test::Pixel{43, 107, 43, 255}, 5)) << shadowed;
	EXPECT_TRUE(near(at(88, 76), cyan)) << "the figure stands over its shadow";
	EXPECT_TRUE(near(at(136, 81), grass)) << "no shadow unless asked: " << at(136, 81);
	EXPECT_TRUE(near(at(100, 81), grass)) << "beside the shadow: " << at(100, 81);
}

TEST_F(Yard_Picture, TheLayersAboveTheFiguresCoverThem)
{
	figure("under_roof", "walker", {5, 2});
	draw();
	// The figure spans rows 24 to 47; the roof lies on the top layer over row 1 (pixels 16 to 31).
	EXPECT_TRUE(near(at(88, 28), roof)) << at(88, 28);
	EXPECT_TRUE(near(at(88, 40), yellow)) << at(88, 40);

	// The lower pass alone leaves the figure uncovered; the upper pass then lays the roof over it.
	draw(Area::LAYERS_LOWER);
	EXPECT_TRUE(near(at(88, 28), yellow)) << at(88, 28);
	draw(Area::LAYERS_UPPER, false);
	EXPECT_TRUE(near(at(88, 28), roof)) << at(88, 28);
}

TEST_F(Yard_Picture, AFigureInTheWaterIsCutOffAtTheWaterLineWithoutAShadow)
{
	yard->set_water({zin::util::Rectangle<int>(7, 2, 3, 2)});
	yard->set_water_height(6.0f);
	Map_Entity *wader = figure("wader", "walker", {8, 3});
	wader->set_shadow(true, {12, 6});
	draw();
	// The figure spans rows 40 to 63 in the pond (rows 32 to 63); the water line lies the water's
	// height above the figure's top plus one tile: 40 + 16 - 6 = 50.
	EXPECT_TRUE(near(at(135, 45), yellow)) << at(135, 45);
	EXPECT_TRUE(near(at(135, 49), yellow)) << at(135, 49);
	EXPECT_TRUE(near(at(135, 51), water)) << at(135, 51);
	EXPECT_TRUE(near(at(135, 62), water)) << "no shadow in the water: " << at(135, 62);
	// The clip ends with the figure: a figure drawn after it is whole.
	figure("after", "walker_b", {3, 5});
	draw();
	EXPECT_TRUE(near(at(55, 94), magenta)) << at(55, 94);
}

TEST_F(Yard_Picture, PartyMembersShowTheirStatus)
{
	Map_Entity *ann = figure("Ann", "walker", {2, 4});
	Map_Entity *bo = figure("Bo", "walker_b", {6, 4});
	exploration->set_players({ann, bo});
	globals->instance->players[0].base.status = 1;
	globals->instance->players[1].base.status = 3;
	draw();
	// The poison mark (9 x 10) is centred on the figure's opaque box (x 2 to 13, y 0 to 23): its
	// first frame's middle pixels at (left + 7, top + 13).
	EXPECT_TRUE(near(at(32 + 7, 56 + 13), gl_test::Pixel{156, 72, 196, 255})) << at(39, 69);
	EXPECT_TRUE(near(at(32 + 7, 56 + 2), yellow)) << "the mark is small";
	EXPECT_EQ(globals->custom_statuses, std::vector<std::string>{"Bo 3 at 136,76"});
}

TEST_F(Yard_Picture, TheOverlayColourCoversTheWholeScreen)
{
	figure("someone", "walker", {2, 3});
	yard->set_overlay_colour(SDL_Color{10, 20, 30, 0});
	draw();
	EXPECT_TRUE(near(at(20, 20), grass)) << "alpha 0 draws nothing";
	yard->set_overlay_colour(SDL_Color{10, 20, 30, 255});
	draw();
	for (auto [x, y] : {std::pair{20, 20}, std::pair{38, 50}, std::pair{-40, -20}, std::pair{190, 110}}) {
		EXPECT_TRUE(near(at(x, y), gl_test::Pixel{10, 20, 30, 255})) << x << "," << y << ": " << at(x, y);
	}
}

} // namespace
