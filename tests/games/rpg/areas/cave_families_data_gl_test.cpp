// The caves' built maps against what their families need: every map of the second cave has the
// layer its haze ends after and the lava its tile sheet animates; every map of the third cave but
// the dry last lair has the water its table animates; the heat-wave shader of the game's data declares and uses all
// fourteen uniforms the haze sets.
#include "games/rpg/support/shell/bramblet_suite.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/heat_haze_family.h"
#include "rpg/areas/water_family.h"
#include "rpg/shell/instance.h"

#include "content/tilemap.h"
#include "gfx/gl_entry_points.h"
#include "gfx/shader.h"
#include "rpg_framework/area.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;
using Tile = zin::util::Point<int>;

namespace {

class Cave_Data : public bramblet_test::Bramblet_Suite {
public:
	void SetUp() override
	{
		Bramblet_Suite::SetUp();
		if (globals) {
			globals->instance = new Globals::Instance(nullptr);
		}
	}
	// The map's hooks as the factory builds them, on an area of that name that is not started.
	template <typename Hooks>
	Hooks *hooks_of(const std::string &name)
	{
		areas.push_back(std::make_unique<trestle::Area>(name));
		built.emplace_back(get_area_hooks(name, areas.back().get()));
		return dynamic_cast<Hooks *>(built.back().get());
	}
	// Whether any cell of any layer shows a tile of one of `records`.
	static bool uses(const zin::gfx::Tilemap &map, const std::vector<zin::gfx::Tilemap::Animation_Data> &records)
	{
		const zin::util::Size<int> size = map.get_size();
		for (int layer = 0; layer < map.get_num_layers(); layer++) {
			for (int y = 0; y < size.h; y++) {
				for (int x = 0; x < size.w; x++) {
					Tile sheet;
					bool solid = false;
					if (!map.get_tile(layer, {x, y}, sheet, solid)) {
						continue;
					}
					for (const auto &r : records) {
						if (sheet.x >= r.x && sheet.x < r.x + r.w && sheet.y >= r.y && sheet.y < r.y + r.h) {
							return true;
						}
					}
				}
			}
		}
		return false;
	}

	std::vector<std::unique_ptr<trestle::Area_Hooks>> built;
	std::vector<std::unique_ptr<trestle::Area>> areas;
};

} // namespace

TEST_F(Cave_Data, EverySecondCaveMapHasTheLayerItsHazeEndsAfterAndLava)
{
	const struct {
		const char *name;
		int haze_layer;
		bool dark;
	} maps[] = {{"cave2_1", 3, true}, {"cave2_2", 3, false}, {"cave2_3", 5, false}, {"cave2_4", 3, false},
		{"cave2_5", 3, false}, {"cave2_6", 3, false}, {"cave2_7", 3, false}, {"cave2_8", 3, false},
		{"cave2_boss", 5, false}};
	for (const auto &m : maps) {
		SCOPED_TRACE(m.name);
		auto *hooks = hooks_of<Heat_Haze_Area_Hooks>(m.name);
		ASSERT_NE(hooks, nullptr);
		EXPECT_EQ(hooks->post_draw_layer, m.haze_layer);
		EXPECT_EQ(hooks->dark, m.dark);
		EXPECT_FALSE(hooks->heat_redirected);
		zin::gfx::Tilemap map(std::string(m.name) + ".tm3", false);
		EXPECT_GT(map.get_num_layers(), m.haze_layer) << "the haze would end after a lower layer";
		EXPECT_TRUE(uses(map, lava_animations())) << "lava to animate";
	}
}

TEST_F(Cave_Data, EveryThirdCaveMapHasTheWaterItsTableAnimates)
{
	const struct {
		const char *name;
		Water_Area_Hooks::Water_Tiles tiles;
	} maps[] = {{"cave3_1", Water_Area_Hooks::STILL_WATER}, {"cave3_2", Water_Area_Hooks::SHORT_TABLE},
		{"cave3_3", Water_Area_Hooks::FULL_TABLE}, {"cave3_4", Water_Area_Hooks::FULL_TABLE},
		{"cave3_5", Water_Area_Hooks::FULL_TABLE}, {"cave3_falls", Water_Area_Hooks::FULL_TABLE},
		{"cave3_6", Water_Area_Hooks::FULL_TABLE}, {"cave3_7", Water_Area_Hooks::FULL_TABLE},
		{"cave3_8", Water_Area_Hooks::FULL_TABLE}, {"cave3_boss", Water_Area_Hooks::FULL_TABLE}};
	for (const auto &m : maps) {
		SCOPED_TRACE(m.name);
		auto *hooks = hooks_of<Water_Area_Hooks>(m.name);
		ASSERT_NE(hooks, nullptr);
		EXPECT_EQ(hooks->tiles, m.tiles);
		EXPECT_FALSE(hooks->drops.ripple_active);
		zin::gfx::Tilemap map(std::string(m.name) + ".tm3", false);
		EXPECT_GE(map.get_num_layers(), 1);
		if (m.tiles != Water_Area_Hooks::STILL_WATER && std::string(m.name) != "cave3_boss") {
			EXPECT_TRUE(uses(map, water_animations(m.tiles == Water_Area_Hooks::SHORT_TABLE))) << "water to animate";
		}
	}
}

TEST_F(Cave_Data, TheHeatWaveShaderDeclaresAndUsesEveryUniformTheHazeSets)
{
	zin::gfx::Shader *heat = globals->heat_wave_shader;
	ASSERT_NE(heat, nullptr);
	for (const Shader_Float &u : heat_wave_uniforms({0, 0}, {960, 540}, 4.0f, {240, 135}, 0, {960, 540})) {
		EXPECT_GE(glGetUniformLocation_ptr(heat->get_opengl_shader(), u.name.c_str()), 0) << u.name;
	}
	EXPECT_GE(glGetUniformLocation_ptr(heat->get_opengl_shader(), "tex"), 0) << "the engine's sampler";
}
