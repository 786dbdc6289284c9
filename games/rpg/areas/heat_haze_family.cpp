// The lava cave's heat haze and darkness (see heat_haze_family.h).
#include "rpg/areas/heat_haze_family.h"

#include "rpg/fight/battle_transitions.h"
#include "rpg/shell/globals.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/scheduler.h"

#include <algorithm>

namespace bramblet {

namespace {

using zin::util::Point;

// How strongly post_draw lays the noise over a dark map, whether or not the haze ran in that
// frame.
constexpr float darkness_strength = 0.35f;
constexpr float wave_size = 2.5f;

// Builds one record from a sheet rectangle and two more top-left cells of the same size, so the
// rectangle itself is the first of the three pictures.
zin::gfx::Tilemap::Animation_Data lava(int x, int y, int w, int h, Point<int> frame1, Point<int> frame2)
{
	return {x, y, w, h, 1000, {frame1, frame2}};
}

// The casts match by type, so a step class derived from one of the four counts as well.
bool is_battle_transition(trestle::Step *step)
{
	return dynamic_cast<Battle_Transition_In_Step *>(step) || dynamic_cast<Battle_Transition_In2_Step *>(step) ||
		dynamic_cast<Battle_Transition_Out_Step *>(step) || dynamic_cast<Battle_Transition_Out2_Step *>(step);
}

// The window's own projection of the logical screen, with the screen shake.
void window_projection()
{
	// Shared by pre_draw and post_draw, so layers caught in the work image and layers drawn
	// straight to the window get the same offset, scale and shake. The shake comes after the
	// default projection it shifts and before the update that puts both into effect.
	zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
	zin::gfx::apply_screen_shake();
	zin::gfx::update_projection();
}

} // namespace

const std::vector<zin::gfx::Tilemap::Animation_Data> &lava_animations()
{
	// The patches lie side by side in the sheet: the first is 3 wide at column 16, so its next
	// pictures start at columns 19 and 22. The 4 by 1 patch at row 23 is the exception, with its
	// pictures below it at rows 24 and 25.
	static const std::vector<zin::gfx::Tilemap::Animation_Data> table = {
		lava(16, 17, 3, 3, {19, 17}, {22, 17}),
		lava(16, 20, 3, 3, {19, 20}, {22, 20}),
		lava(25, 20, 1, 2, {26, 20}, {27, 20}),
		lava(16, 23, 4, 1, {16, 24}, {16, 25}),
		lava(13, 18, 1, 14, {14, 18}, {15, 18}),
		lava(10, 26, 1, 1, {11, 26}, {12, 26}),
		lava(25, 22, 1, 2, {26, 22}, {27, 22}),
	};
	return table;
}

bool haze_wanted(const Haze_Gate &gate)
{
	return !(gate.changing_areas || gate.pausing || gate.pause_ended || gate.drawing_off_screen ||
		gate.battle_transition_running);
}

bool battle_transition_running(trestle::Game &mode)
{
	// Copies: a step's type is all that is read, but the lists are not ours to hold.
	const std::list<trestle::System *> systems = mode.get_systems();
	for (trestle::System *system : systems) {
		if (system == nullptr) {
			continue;
		}
		const std::list<trestle::Task *> tasks = system->get_tasks();
		for (trestle::Task *task : tasks) {
			if (task == nullptr) {
				continue;
			}
			const std::list<trestle::Step *> steps = task->get_steps();
			if (std::any_of(steps.begin(), steps.end(), [](trestle::Step *step) { return step && is_battle_transition(step); })) {
				return true;
			}
		}
	}
	return false;
}

std::vector<Shader_Float> heat_wave_uniforms(zin::util::Point<int> screen_offset, zin::util::Size<int> real_screen_size,
	float scale, zin::util::Size<int> screen_size, uint32_t ticks, zin::util::Size<int> work_image_size)
{
	// With ticks at 5000, "t" is 2.5. Both sides of the work image must be nonzero, because their
	// reciprocals are taken here.
	return {{"screen_offset_x", float(screen_offset.x)}, {"screen_offset_y", float(screen_offset.y)},
		{"real_screen_h", float(real_screen_size.h)}, {"scale", scale}, {"screen_x", 0.0f}, {"screen_y", 0.0f},
		{"screen_w", float(screen_size.w)}, {"screen_h", float(screen_size.h)}, {"heat_w", float(screen_size.w)},
		{"heat_h", float(screen_size.h)}, {"t", float(ticks) / 2000.0f}, {"inv_tex_w", 1.0f / float(work_image_size.w)},
		{"inv_tex_h", 1.0f / float(work_image_size.h)}, {"wave_size", wave_size}};
}

int haze_end_layer(int wanted, int num_layers)
{
	// Layers count from 0: wanted 5 on a map of 4 layers gives 3, while wanted 3 on a map of 6
	// stays 3.
	return num_layers <= 0 ? -1 : std::min(wanted, num_layers - 1);
}

Heat_Haze_Area_Hooks::Heat_Haze_Area_Hooks(trestle::Area *area, int post_draw_layer, bool dark)
	: Area_Hooks(area), post_draw_layer(post_draw_layer), dark(dark)
{
}

Heat_Haze_Area_Hooks::~Heat_Haze_Area_Hooks()
{
	release_darkness();
}

bool Heat_Haze_Area_Hooks::start(bool, bool, std::string)
{
	if (dark) {
		// Black noise shades the room without lightening it: the room keeps its colours and the
		// lava glows through.
		make_darkness(zin::plinth::black);
		// The offsets are set only here and not in found_device, so after a lost device the drift
		// goes on from where it was.
		darkness_offset1 = {0.0f, 0.0f};
		darkness_offset2 = {128.0f, 64.0f};
	}
	return true;
}

void Heat_Haze_Area_Hooks::set_animated_tiles()
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	if (map == nullptr) {
		return;
	}
	for (const zin::gfx::Tilemap::Animation_Data &record : lava_animations()) {
		map->add_animation_data(record);
	}
	// Layer 3 exists only on a map of at least 4 layers, hence the "less or equal". The message is
	// all that happens here; the drawing methods clamp the layer themselves.
	if (map->get_num_layers() <= post_draw_layer) {
		zin::util::errormsg("%s has %d layers; its heat haze ends after layer %d, not %d\n", area->get_name().c_str(),
			map->get_num_layers(), haze_end_layer(post_draw_layer, map->get_num_layers()), post_draw_layer);
	}
}

std::vector<int> Heat_Haze_Area_Hooks::get_pre_draw_layers()
{
	return {0};
}

std::vector<int> Heat_Haze_Area_Hooks::get_post_draw_layers()
{
	// post_draw works out the same layer in the same way; the two must agree, or the redirected
	// frame would not be brought back.
	const int layer = haze_end_layer(post_draw_layer, num_layers());
	return layer < 0 ? std::vector<int>() : std::vector<int>{layer};
}

void Heat_Haze_Area_Hooks::pre_draw(int layer, zin::util::Point<float>)
{
	if (layer != 0) {
		return;
	}
	// Cleared before any early return, so that a frame without haze can't inherit the last frame's
	// flag and have post_draw paint an old work image over the window.
	heat_redirected = false;
	trestle::Area_Game *mode = trestle::globals ? trestle::globals->area_game : nullptr;
	Globals *g = game_globals();
	zin::gfx::Image *work = trestle::globals ? trestle::globals->work_image : nullptr;
	// Without a layer to end after, the frame would never come back to the window.
	if (mode == nullptr || g == nullptr || g->heat_wave_shader == nullptr || work == nullptr ||
		haze_end_layer(post_draw_layer, num_layers()) < 0) {
		return;
	}
	Haze_Gate gate;
	gate.changing_areas = mode->changing_areas();
	gate.pausing = mode->is_pausing();
	gate.pause_ended = mode->has_pause_ended();
	// Only a frame drawn to the window can be drawn back to it.
	gate.drawing_off_screen = zin::gfx::get_target_image() != nullptr;
	// The search through all steps is skipped when the frame is already off screen, since that
	// alone rules the haze out.
	gate.battle_transition_running = !gate.drawing_off_screen && battle_transition_running(*mode);
	if (!haze_wanted(gate)) {
		return;
	}
	heat_redirected = true;
	// The target changes before the clear, which would otherwise wipe the window and leave the
	// last frame in the work image.
	zin::gfx::set_target_image(work);
	zin::gfx::clear(zin::plinth::black);
	window_projection();
}

void Heat_Haze_Area_Hooks::post_draw(int layer, zin::util::Point<float> offset)
{
	if (layer != haze_end_layer(post_draw_layer, num_layers())) {
		return;
	}
	Globals *g = game_globals();
	zin::gfx::Image *work = trestle::globals ? trestle::globals->work_image : nullptr;
	if (heat_redirected && g && g->heat_wave_shader && work) {
		const uint32_t now = trestle::Globals::get_ticks();
		// Kept so that the layers above the haze are drawn with the shader that was current
		// before; it may be null.
		zin::gfx::Shader *previous = zin::plinth::current_shader;
		zin::gfx::Shader *heat = g->heat_wave_shader;
		zin::plinth::current_shader = heat;
		heat->use();
		// The projection is updated again after each change of shader or target in this block, and
		// the heat shader is in use before its uniforms are set.
		zin::gfx::update_projection();
		for (const Shader_Float &uniform : heat_wave_uniforms(zin::plinth::screen_offset, zin::plinth::real_screen_size,
				 zin::plinth::scale, zin::plinth::screen_size, now, work->size)) {
			heat->set_float(uniform.name, uniform.value);
		}
		zin::gfx::set_target_backbuffer();
		// The work image already holds the offset, scale and shake from pre_draw, so it is drawn
		// at the origin with scale 1. Applying them twice would misplace it: at scale 4 and no
		// offset, logical x 10 already sits at pixel 40 and would land at 160.
		zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::util::Point<int>(0, 0), 1.0f);
		zin::gfx::update_projection();
		work->draw(zin::util::Point<float>(0.0f, 0.0f), 0);

		window_projection();
		zin::plinth::current_shader = previous;
		if (previous) {
			previous->use();
		}
		zin::gfx::update_projection();
	}
	// Comes after the window's projection and shader are back, so the noise itself does not waver.
	if (dark) {
		draw_darkness(offset, darkness_strength);
	}
}

void Heat_Haze_Area_Hooks::lost_device()
{
	Area_Hooks::lost_device();
	if (dark) {
		release_darkness();
	}
}

void Heat_Haze_Area_Hooks::found_device()
{
	Area_Hooks::found_device();
	if (dark) {
		make_darkness(zin::plinth::black);
	}
}

void Heat_Haze_Area_Hooks::run()
{
	Area_Hooks::run();
	if (dark) {
		drift_darkness();
	}
}

int Heat_Haze_Area_Hooks::num_layers() const
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	// A missing area or tile map counts as 0 layers, which haze_end_layer turns into -1, so
	// neither the redirect nor the post-draw layer is used.
	return map ? map->get_num_layers() : 0;
}

} // namespace bramblet
