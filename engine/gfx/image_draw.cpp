// The draw family of images. Each form picks the arguments of one vertex-cache quad form; all of
// them share the batch frame below, so that inside `start_batch` / `end_batch` they only add
// quads and outside each one is a draw call of its own.
#include "gfx/image.h"

#include "core/plinth_state.h"
#include "gfx/vertex_cache.h"

#include <algorithm>

namespace zin::gfx {

namespace {

// Opens a batch on the root image only when none is open there. The flag is read once, before any
// quads are added, so the draw that opened a batch is the one that closes it, and a batch opened
// by `start_batch` outlives the draws inside it. Because the flag sits on the root, images sharing
// a root share the batch.
template <typename Add_Quads>
void in_batch(Image *image, Add_Quads add_quads)
{
	Image *root = image->get_root();
	const bool was_batching = root->batching;
	if (!was_batching) {
		Vertex_Cache::instance()->start(root, false);
		root->batching = true;
	}
	add_quads(Vertex_Cache::instance());
	if (!was_batching) {
		Vertex_Cache::instance()->end();
		root->batching = false;
	}
}

// Where a region of this image lies on its root's texture.
util::Point<float> on_root(Image *image, util::Point<float> source_position)
{
	// Without an internal record the position is used as it stands. With one, its offset is added:
	// (4, 2) in an image at offset (32, 16) becomes (36, 18).
	if (image->internal == nullptr) {
		return source_position;
	}
	return {source_position.x + image->internal->offset.x, source_position.y + image->internal->offset.y};
}

util::Size<float> as_float(util::Size<int> size)
{
	return {float(size.w), float(size.h)};
}

} // namespace

// Until the matching `end_batch`, draw only images with the same root. Another root's flag is
// still false, so `in_batch` would start and end the one shared vertex cache in the middle of this
// batch.
void Image::start_batch(bool repeat)
{
	Image *root = get_root();
	Vertex_Cache::instance()->start(root, repeat);
	root->batching = true;
}

// Call this on the image that started the batch or on one with the same root. Otherwise the first
// root stays marked as batching, and its later draws add quads without starting a batch.
void Image::end_batch()
{
	Vertex_Cache::instance()->end();
	get_root()->batching = false;
}

// The plain, lit and tinted unstretched forms all end up here, so a change to this call reaches
// every one of them.
void Image::draw_region_lit_z_range(SDL_Color colours[4], util::Point<float> source_position,
	util::Size<int> source_size, util::Point<float> dest, float top_z, float bottom_z, int flags)
{
	in_batch(this, [&](Vertex_Cache *cache) {
		// The source size is passed a second time as the drawn size, which keeps the region
		// unscaled.
		cache->cache_z_range(colours, on_root(this, source_position), as_float(source_size), dest, top_z, bottom_z,
			as_float(source_size), flags);
	});
}

void Image::draw_region_lit_z(SDL_Color colours[4], util::Point<float> source_position, util::Size<int> source_size,
	util::Point<float> dest, float z, int flags)
{
	draw_region_lit_z_range(colours, source_position, source_size, dest, z, z, flags);
}

// Copies the one tint into all four colours, turning a flat tint into the lit form.
void Image::draw_region_tinted_z_range(SDL_Color tint, util::Point<float> source_position,
	util::Size<int> source_size, util::Point<float> dest, float top_z, float bottom_z, int flags)
{
	SDL_Color colours[4] = {tint, tint, tint, tint};
	draw_region_lit_z_range(colours, source_position, source_size, dest, top_z, bottom_z, flags);
}

void Image::draw_region_tinted_z(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
	util::Point<float> dest, float z, int flags)
{
	draw_region_tinted_z_range(tint, source_position, source_size, dest, z, z, flags);
}

void Image::draw_region_tinted(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
	util::Point<float> dest, int flags)
{
	draw_region_tinted_z_range(tint, source_position, source_size, dest, 0.0f, 0.0f, flags);
}

void Image::draw_region_z_range(util::Point<float> source_position, util::Size<int> source_size,
	util::Point<float> dest, float top_z, float bottom_z, int flags)
{
	draw_region_tinted_z_range(plinth::white, source_position, source_size, dest, top_z, bottom_z, flags);
}

void Image::draw_region_z(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
	float z, int flags)
{
	draw_region_tinted_z_range(plinth::white, source_position, source_size, dest, z, z, flags);
}

void Image::draw_region(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
	int flags)
{
	draw_region_tinted_z_range(plinth::white, source_position, source_size, dest, 0.0f, 0.0f, flags);
}

// `size` is this image's own size and (0, 0) its own corner; `on_root` adds the offset later, so
// an image that is part of a larger texture draws just its part.
void Image::draw_z(util::Point<float> dest, float z, int flags)
{
	draw_region_tinted_z_range(plinth::white, {0.0f, 0.0f}, size, dest, z, z, flags);
}

void Image::draw_tinted(SDL_Color tint, util::Point<float> dest, int flags)
{
	draw_region_tinted_z_range(tint, {0.0f, 0.0f}, size, dest, 0.0f, 0.0f, flags);
}

void Image::draw(util::Point<float> dest, int flags)
{
	draw_region_tinted_z_range(plinth::white, {0.0f, 0.0f}, size, dest, 0.0f, 0.0f, flags);
}

// Source and drawn sizes are separate here, so a 16 x 16 region drawn at 48 x 32 comes out three
// times as wide and twice as high.
void Image::stretch_region_tinted(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
	util::Point<float> dest, util::Size<int> dest_size, int flags)
{
	SDL_Color colours[4] = {tint, tint, tint, tint};
	in_batch(this, [&](Vertex_Cache *cache) {
		cache->cache(colours, on_root(this, source_position), as_float(source_size), dest, as_float(dest_size), flags);
	});
}

void Image::stretch_region(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
	util::Size<int> dest_size, int flags)
{
	stretch_region_tinted(plinth::white, source_position, source_size, dest, dest_size, flags);
}

// Fills the destination with copies of the region, laid from the top left, all in one batch. The
// last column and row are cut to fit.
void Image::stretch_region_tinted_repeat(SDL_Color tint, util::Point<float> source_position,
	util::Size<int> source_size, util::Point<float> dest, util::Size<int> dest_size, int flags)
{
	// The divisions below need a source size above zero.
	if (source_size.w <= 0 || source_size.h <= 0) {
		return;
	}
	// Rounds up so that a partly filled tile still counts: a width of 70 with 32-wide tiles gives
	// (70 + 31) / 32 = 3 columns.
	const int columns = (dest_size.w + source_size.w - 1) / source_size.w;
	const int rows = (dest_size.h + source_size.h - 1) / source_size.h;
	// An empty or negative destination gives no columns or no rows, and then no batch is started.
	if (columns <= 0 || rows <= 0) {
		return;
	}
	SDL_Color colours[4] = {tint, tint, tint, tint};
	const util::Point<float> source = on_root(this, source_position);
	in_batch(this, [&](Vertex_Cache *cache) {
		for (int r = 0; r < rows; r++) {
			const int h = std::min(source_size.h, dest_size.h - r * source_size.h);
			for (int c = 0; c < columns; c++) {
				// Full tiles keep the source width; the last takes what is left, 70 - 2 * 32 = 6
				// in the example above. Using `tile` as both source and drawn size crops the edge
				// tiles instead of squeezing them.
				const util::Size<float> tile(float(std::min(source_size.w, dest_size.w - c * source_size.w)), float(h));
				cache->cache(colours, source, tile,
					{dest.x + float(c * source_size.w), dest.y + float(r * source_size.h)}, tile, flags);
			}
		}
	});
}

// All the rotated and scaled forms come here; the shorter ones fill in white, equal scales, a
// scale of 1 or a depth of 0.
void Image::draw_tinted_rotated_scaledxy_z(SDL_Color tint, util::Point<float> centre, util::Point<float> dest,
	float angle, float scale_x, float scale_y, float z, int flags)
{
	SDL_Color colours[4] = {tint, tint, tint, tint};
	// Only the image's origin is moved onto the root; `centre` is passed on unshifted. The cache
	// takes whole numbers for the origin, so any fraction is dropped.
	const util::Point<float> origin = on_root(this, {0.0f, 0.0f});
	in_batch(this, [&](Vertex_Cache *cache) {
		cache->cache_z(colours, centre, util::Point<int>(int(origin.x), int(origin.y)), size, dest, angle, scale_x,
			scale_y, z, flags);
	});
}

void Image::draw_tinted_rotated_scaled_z(SDL_Color tint, util::Point<float> centre, util::Point<float> dest,
	float angle, float scale, float z, int flags)
{
	draw_tinted_rotated_scaledxy_z(tint, centre, dest, angle, scale, scale, z, flags);
}

void Image::draw_rotated_scaled_z(util::Point<float> centre, util::Point<float> dest, float angle, float scale,
	float z, int flags)
{
	draw_tinted_rotated_scaledxy_z(plinth::white, centre, dest, angle, scale, scale, z, flags);
}

void Image::draw_tinted_rotated_scaledxy(SDL_Color tint, util::Point<float> centre, util::Point<float> dest,
	float angle, float scale_x, float scale_y, int flags)
{
	draw_tinted_rotated_scaledxy_z(tint, centre, dest, angle, scale_x, scale_y, 0.0f, flags);
}

void Image::draw_tinted_rotated_scaled(SDL_Color tint, util::Point<float> centre, util::Point<float> dest,
	float angle, float scale, int flags)
{
	draw_tinted_rotated_scaledxy_z(tint, centre, dest, angle, scale, scale, 0.0f, flags);
}

void Image::draw_rotated_scaled(util::Point<float> centre, util::Point<float> dest, float angle, float scale,
	int flags)
{
	draw_tinted_rotated_scaledxy_z(plinth::white, centre, dest, angle, scale, scale, 0.0f, flags);
}

void Image::draw_tinted_rotated(SDL_Color tint, util::Point<float> centre, util::Point<float> dest, float angle,
	int flags)
{
	draw_tinted_rotated_scaledxy_z(tint, centre, dest, angle, 1.0f, 1.0f, 0.0f, flags);
}

void Image::draw_rotated(util::Point<float> centre, util::Point<float> dest, float angle, int flags)
{
	draw_tinted_rotated_scaledxy_z(plinth::white, centre, dest, angle, 1.0f, 1.0f, 0.0f, flags);
}

} // namespace zin::gfx
