// The shadowed image, the darkness layers and the notice box.
#include "widgets/drawing.h"

#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/present.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

#include <cmath>

namespace {

using zin::util::Point;

// Records the shader as the engine's current one and puts it in use before the projection is
// updated. Null is recorded too, only without a `use` call.
void use_shader(zin::gfx::Shader *shader)
{
	zin::plinth::current_shader = shader;
	if (shader != nullptr) {
		shader->use();
	}
	zin::gfx::update_projection();
}

// A shadow copy's displacement from the image, in pixels.
struct Offset {
	float x, y;
};

constexpr Offset drop_offsets[] = {{1, 0}, {0, 1}, {1, 1}};
constexpr Offset outline_offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Draws one copy per offset in a single batch; `N` is deduced from the table, so a table can grow
// without another change.
template <size_t N>
void draw_copies(zin::gfx::Image *image, Point<float> position, const Offset (&offsets)[N], SDL_Color tint)
{
	image->start_batch();
	for (const Offset &o : offsets) {
		image->draw_tinted(tint, {position.x + o.x, position.y + o.y}, 0);
	}
	image->end_batch();
}

void draw_layer(zin::gfx::Image *layer, Point<float> offset, Point<float> map_offset, SDL_Color tint)
{
	if (layer == nullptr) {
		return;
	}
	// The size is a divisor below and in `darkness_shift`, so an empty layer has to stop here.
	const int w = layer->size.w, h = layer->size.h;
	if (w <= 0 || h <= 0) {
		return;
	}
	const int dx = widgets::darkness_shift(offset.x, map_offset.x, w);
	const int dy = widgets::darkness_shift(offset.y, map_offset.y, h);
	// One extra tile makes up for the division rounding down, the other for the part of the first
	// tile that is scrolled off. A screen 250 wide with tiles of 100 gets 4 columns; with `dx` =
	// 99 they reach from -99 to 301.
	const int rows = zin::plinth::screen_size.h / h + 2;
	const int columns = zin::plinth::screen_size.w / w + 2;
	if (rows <= 0 || columns <= 0) {
		return;
	}
	layer->start_batch();
	for (int i = 0; i < rows; i++) {
		for (int j = 0; j < columns; j++) {
			layer->draw_tinted(tint, {float(j * w - dx), float(i * h - dy)}, 0);
		}
	}
	layer->end_batch();
}

} // namespace

void draw_tinted_shadowed_image(SDL_Color tint, SDL_Color shadow, zin::gfx::Image *image,
	zin::util::Point<float> position, zin::gfx::Font::Shadow_Type type)
{
	using namespace zin::gfx;
	if (image == nullptr) {
		return;
	}
	enable_depth_test(true);
	enable_depth_write(true);
	clear_depth_buffer(1.0f);
	// With the buffer cleared to 1 and the test set to "not equal", the first copy to cover a
	// pixel writes its depth and later copies at that same depth are rejected. A translucent
	// shadow is therefore blended once per pixel, which relies on the copies being drawn at one
	// depth.
	set_depth_mode(COMPARE_NOTEQUAL);
	if (type != Font::NO_SHADOW) {
		Shader *solid = widgets::config().solid_colour_shader;
		SDL_Color copy_tint = shadow;
		// The shader supplies the colour itself, so the copies are then tinted white. Without a
		// configured shader the shadow colour is passed as the tint instead.
		if (solid != nullptr) {
			use_shader(solid);
			solid->set_colour("solid_colour", shadow);
			copy_tint = zin::plinth::white;
		}
		if (type == Font::DROP_SHADOW) {
			draw_copies(image, position, drop_offsets, copy_tint);
		}
		else {
			draw_copies(image, position, outline_offsets, copy_tint);
		}
		// This selects the default shader, not whichever one was current before the call.
		if (solid != nullptr) {
			use_shader(zin::plinth::default_shader);
		}
	}
	// The depth test must be off before the image is drawn, since the image would fail it wherever
	// a shadow copy has already written the same depth. These states are set outright, not
	// restored to what the caller had.
	enable_depth_test(false);
	enable_depth_write(false);
	set_depth_mode(COMPARE_LESSEQUAL);
	image->draw_tinted(tint, position, 0);
}

void real_draw_darkness(zin::gfx::Image *layer1, zin::gfx::Image *layer2, zin::util::Point<float> offset1,
	zin::util::Point<float> offset2, zin::util::Point<float> map_offset, float strength)
{
	const float scaled = strength * 255.0f;
	// Clamped before the conversion, because a float outside the byte's range must not be cast;
	// NaN fails the first comparison and gives 0. A strength of 0.5 gives 127.
	const uint8_t v = scaled > 0.0f ? (scaled < 255.0f ? uint8_t(scaled) : uint8_t(255)) : uint8_t(0);
	// The same value in all four channels fades a premultiplied image evenly.
	const SDL_Color tint = {v, v, v, v};
	draw_layer(layer1, offset1, map_offset, tint);
	draw_layer(layer2, offset2, map_offset, tint);
}

void show_notice(const std::string &text, bool flip)
{
	using namespace zin;
	const widgets::Config &config = widgets::config();
	gfx::Font *font = config.bold_font != nullptr ? config.bold_font : widgets::font();
	gfx::draw_filled_rectangle(make_translucent(plinth::black, 0.75f), {0.0f, 0.0f},
		{float(plinth::screen_size.w), float(plinth::screen_size.h)});
	if (font != nullptr) {
		const int line_height = font->get_height() + 1;
		bool full = false;
		int lines = 0, widest = 0;
		// This first pass only measures, filling `lines` and `widest` for the box. The drawing
		// pass below must keep the same wrap width and line height, or the text would no longer
		// fit the box.
		font->draw_wrapped(plinth::white, text, {0.0f, 0.0f}, 80, line_height, -1, -1, 0, true, full, lines, widest,
			true, false, 0, true);
		const util::Rectangle<int> box = widgets::notice_box(plinth::screen_size, widest, lines, line_height);
		if (config.window_image != nullptr) {
			gfx::draw_9patch(config.window_image, {box.x, box.y}, {box.w, box.h});
		}
		// The 10 pixels are half of the 20 that `notice_box` adds to each dimension, which leaves
		// an equal margin on both sides.
		font->draw_wrapped(plinth::white, text, {float(box.x + 10), float(box.y + 10)}, 80, line_height, -1, -1, 0,
			false, full, lines, widest, true, false, 0, true);
	}
	if (flip) {
		gfx::flip();
	}
}

namespace widgets {

void draw_image_with_shadow(zin::gfx::Image *image, zin::util::Point<float> position, SDL_Color shadow,
	zin::gfx::Font::Shadow_Type type)
{
	if (image == nullptr) {
		return;
	}
	if (shadow.a != 0) {
		draw_tinted_shadowed_image(zin::plinth::white, shadow, image, position, type);
	}
	else {
		image->draw(position, 0);
	}
}

// The remainders keep the sign of the dividend (C++'s %), so a negative scroll shifts the other way.
int darkness_shift(float offset, float map_offset, int size)
{
	// For offset 10, map offset -30 and size 64, `a` is -54, `b` is -84 and the result is 84 % 64
	// = 20, so the first tile starts at -20. The minus binds before the remainder.
	const int a = int(std::trunc(offset)) % size - size;
	const int b = int(std::trunc(map_offset + float(a)));
	return -b % size;
}

zin::util::Rectangle<int> notice_box(zin::util::Size<int> screen, int widest, int lines, int line_height)
{
	// On a 320 x 180 screen, 3 lines of 10 pixels with the widest at 80 give a 100 x 50 box at
	// (110, 65).
	const int w = widest + 20;
	const int h = line_height * lines + 20;
	return {(screen.w - widest - 20) / 2, (screen.h - h) / 2, w, h};
}

} // namespace widgets
