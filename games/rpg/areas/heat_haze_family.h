// The second cave's family of map scripts, `Heat_Haze_Area_Hooks`: the lava cave's seven animated
// lava patches, and the heat haze that makes the lower layers of each frame (with the entities on
// them) waver while the upper layers stay sharp. The lower layers are drawn into the framework's
// work image instead of the window, then drawn back through the game's heat-wave shader. The dark
// member also lays two drifting layers of black noise over the map after the haze, which shade it
// without lightening any of it. Each map of the cave
// derives its script from this class with its own layer and darkness. The rules the drawing stands
// on (the gate, the uniforms, the layer the haze ends after) are plain functions beside it.
// Main thread only.
#pragma once

#include "rpg/shell/area_hooks.h"

#include "content/tilemap.h"
#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trestle {
class Game;
}

namespace bramblet {

// The lava patches of the cave's tile sheet, in the order they are registered: three pictures of
// 1000 ms each.
const std::vector<zin::gfx::Tilemap::Animation_Data> &lava_animations();

// What decides whether a frame gets the haze.
struct Haze_Gate {
	bool changing_areas = false;            // a fade or scroll between areas is under way
	bool pausing = false;                   // the fade into a pause
	bool pause_ended = false;               // the fade out of one
	bool drawing_off_screen = false;        // the frame already goes into an image (the work image or another)
	bool battle_transition_running = false; // a transition into or out of a battle runs
};
// The haze only when none of the gate's facts holds.
bool haze_wanted(const Haze_Gate &gate);

// Whether any step of any task of any system of `mode` is one of the four battle transitions.
bool battle_transition_running(trestle::Game &mode);

// One float uniform of a shader, by name.
struct Shader_Float {
	std::string name;
	float value;
	bool operator==(const Shader_Float &) const = default;
};
// The heat-wave shader's fourteen uniforms in the order they are set: the letterbox offset, the
// window height and the scale that turn window pixels into logical ones, the logical screen (at
// (0, 0), and again as the haze's size), "t" (the game clock `ticks` / 2000), the reciprocal of
// the work image's size and the wave's size, 2.5.
std::vector<Shader_Float> heat_wave_uniforms(zin::util::Point<int> screen_offset, zin::util::Size<int> real_screen_size,
	float scale, zin::util::Size<int> screen_size, uint32_t ticks, zin::util::Size<int> work_image_size);

// The layer after which the haze ends on a map of `num_layers` layers: `wanted`, or the map's top
// layer when it has no layer `wanted` (so the frame always comes back to the window); -1 for a map
// without layers, which gets no haze.
int haze_end_layer(int wanted, int num_layers);

class Heat_Haze_Area_Hooks : public Area_Hooks {
public:
	// The haze ends after `post_draw_layer` (3 in most of the cave's maps, 5 in the two with the
	// tall scenery); with `dark` the map also lies in darkness.
	Heat_Haze_Area_Hooks(trestle::Area *area, int post_draw_layer, bool dark);
	// Deletes the darkness images.
	~Heat_Haze_Area_Hooks() override;

	// A dark map makes its two darkness images and starts them at (0, 0) and (128, 64). True.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// Registers the lava patches on the area's tile map. Logs a map with fewer layers than the haze
	// asks for (the haze then ends after its top layer).
	void set_animated_tiles() override;
	// {0}.
	std::vector<int> get_pre_draw_layers() override;
	// The layer the haze ends after (`haze_end_layer`); none for a map without layers.
	std::vector<int> get_post_draw_layers() override;
	// Before layer 0: unless the gate says no (or the game's shader or work image is missing), the
	// frame's drawing goes into the cleared work image with the window's projection and shake, and
	// `heat_redirected` is set; otherwise it is cleared. A frame already drawn into an image (the
	// work image or any other) is left to go there straight. Other layers: nothing.
	void pre_draw(int layer, zin::util::Point<float> offset) override;
	// After the haze's last layer: when redirected, the work image is drawn back to the window
	// through the heat-wave shader and the window's projection and shader are restored; a dark
	// map then draws its darkness at `offset` (whether or not the haze ran). Other layers: nothing.
	void post_draw(int layer, zin::util::Point<float> offset) override;
	// A dark map deletes its darkness images, and makes the same ones again (at the drifted
	// offsets) after the device is back.
	void lost_device() override;
	void found_device() override;
	// A dark map's darkness drifts each tick: layer 1 by (0.04, 0.02), layer 2 the other way.
	void run() override;

	// The current frame's lower layers go into the work image; decided by each frame's `pre_draw`.
	bool heat_redirected = false;
	const int post_draw_layer;
	const bool dark;

private:
	int num_layers() const;
};

} // namespace bramblet
