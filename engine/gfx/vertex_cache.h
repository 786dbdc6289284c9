// The one place where geometry becomes draw calls. Image draws, primitives, tile layers and
// models append triangles to the open batch, which belongs to one root image (or none) and is
// drawn with one call when it ends. Vertices are 12 floats (48 bytes): position, normal,
// texture coordinate and colour; quads are stored TL, TR, BR, TL, BR, BL, clockwise on a y-down
// screen.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

namespace zin::gfx {

class Image;

enum Flip_Flags {
	FLIP_H = 1,
	FLIP_V = 2,
};

class Vertex_Cache {
public:
	static constexpr int floats_per_vertex = 12;
	static constexpr int growth_step = 1024;

	static void static_start();
	static Vertex_Cache *instance();
	static void destroy();

	// Opens an untextured batch; an open image batch is drawn first, pending untextured vertices
	// stay and are drawn with the new ones.
	void start(bool repeat = false);
	// Opens a batch for the image's root; a batch for another root is drawn first.
	void start(Image *image, bool repeat = false);
	bool is_started();
	void end();
	// Closes the batch without drawing.
	void reset();
	// Makes room for `n` more vertices; throws `zin::util::MemoryError` when that fails.
	void maybe_resize_cache(int n);
	void select_cache(uint32_t id);
	uint32_t get_current_cache();

	void cache(SDL_Color colours[3], util::Point<float> a, util::Point<float> b, util::Point<float> c);
	void cache(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
		util::Point<float> a, util::Point<float> b, util::Point<float> c, util::Point<float> d, int flags);
	void cache_z_range(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
		util::Point<float> position, float top_z, float bottom_z, util::Size<float> size, int flags);
	void cache_z(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
		util::Point<float> position, float z, util::Size<float> size, int flags);
	void cache(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
		util::Point<float> position, util::Size<float> size, int flags);
	void cache_z(SDL_Color colours[4], util::Point<float> pivot, util::Point<int> source_position,
		util::Size<int> source_size, util::Point<float> position, float angle, float scale_x, float scale_y, float z,
		int flags);
	void cache(SDL_Color colours[4], util::Point<float> pivot, util::Point<int> source_position,
		util::Size<int> source_size, util::Point<float> position, float angle, float scale, int flags);
	void cache_3d(SDL_Color tint, const float *positions, const int *faces, const float *normals,
		const float *texcoords, const float *colours, int triangles);
	// Draws a caller-built array of `triangles` x 3 vertices at once; a batch must be open.
	void cache_3d_immediate(float *vertices, int triangles);

	// What the open batch holds, for callers that size their work and for tests.
	int get_vertex_count();
	int get_vertex_capacity();
	const float *get_vertices();
	Image *get_image();

private:
	struct Cache {
		float *vertices = nullptr;
		int vertex_count = 0;
		int vertex_capacity = 0;
		bool started = false;
		bool repeat = false;
		Image *image = nullptr;
	};

	Vertex_Cache();
	~Vertex_Cache();
	Vertex_Cache(const Vertex_Cache &) = delete;
	Vertex_Cache &operator=(const Vertex_Cache &) = delete;

	float *next_vertices(int n);
	void close();
	void draw();
	void write_quad(float *v, SDL_Color colours[4], const util::Point<float> corners[4], const float z[4],
		const float uv[8]);

	std::map<uint32_t, Cache> caches;
	uint32_t current_cache = 0;
	Cache *current = nullptr;

	static Vertex_Cache *v;
};

namespace internal {

// Texture coordinates of a quad: u of the left and right edges, v of the top and bottom edges.
struct Quad_UV {
	float u_left, u_right, v_top, v_bottom;
};
enum class UV_Inset {
	texture_units, // the free-corner and rotated forms
	pixels,        // the rectangle form
};
// For a source rectangle of an image of `image_size`: inset, optionally clamped to 0..1, turned
// for textures stored bottom row first (which OpenGL's are), then flipped by the flags.
Quad_UV quad_uv(util::Size<int> image_size, util::Point<float> source_position, util::Size<float> source_size,
	UV_Inset inset, bool clamp, bool bottom_up, int flags);
// The tiling form of the rectangle: the source repeats over the drawn size.
Quad_UV repeat_uv(util::Size<int> image_size, util::Point<float> source_position, util::Size<float> source_size,
	util::Size<float> size);

} // namespace internal

} // namespace zin::gfx
