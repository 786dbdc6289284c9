// The vertex cache (see vertex_cache.h).
#include "gfx/vertex_cache.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zin::gfx {

// Gathers triangles as interleaved 12-float vertices (position, normal, texture coordinates,
// colour) so that many shapes go out in one draw call. A caller opens a batch with start, appends
// through the cache forms and lets end draw and empty it; starting with a different root image
// ends the earlier batch by itself. The appending forms take texture coordinates from the image of
// the open batch, so start has to come before them. The state lives in records keyed by id, and
// every method works on the one chosen by select_cache.
Vertex_Cache *Vertex_Cache::v = nullptr;

namespace {

// Keeps sampling inside the source rectangle at its edges.
constexpr float inset = 0.00001f;

// The two triangles of a quad, as corners TL, TR, BR, BL.
constexpr int quad_corner_order[6] = {0, 1, 2, 0, 2, 3};

float clamp01(float value)
{
	return std::clamp(value, 0.0f, 1.0f);
}

void write_colour(float *vertex, SDL_Color colour)
{
	vertex[8] = colour.r / 255.0f;
	vertex[9] = colour.g / 255.0f;
	vertex[10] = colour.b / 255.0f;
	vertex[11] = colour.a / 255.0f;
}

// The 2-D forms carry no normal; zeros keep the buffer free of stale values.
void write_position_2d(float *vertex, util::Point<float> p, float z)
{
	vertex[0] = p.x;
	vertex[1] = p.y;
	vertex[2] = z;
	vertex[3] = vertex[4] = vertex[5] = 0.0f;
}

// Source positions count rows from the top, so v has to be turned for textures whose first row is
// the bottom one. Under OpenGL that holds for every image, elsewhere only for those marked
// bottom_up.
bool rows_turned(Image *image)
{
	return plinth::opengl || image->bottom_up;
}

void make_current(Shader *shader)
{
	plinth::current_shader = shader;
	shader->use();
	// Takes no shader argument, so the global is set and the program bound before it runs.
	update_projection();
}

} // namespace

namespace internal {

Quad_UV quad_uv(util::Size<int> image_size, util::Point<float> source_position, util::Size<float> source_size,
	UV_Inset kind, bool clamp, bool bottom_up, int flags)
{
	const float W = static_cast<float>(image_size.w);
	const float H = static_cast<float>(image_size.h);
	const float sx = source_position.x, sy = source_position.y;
	const float sw = source_size.w, sh = source_size.h;
	Quad_UV uv;
	// The inset is added either after the division, as a fixed step in texture space, or before
	// it, as a fraction of a pixel. For source x 16 and width 32 in a 64-pixel image, the first
	// way gives u from 0.25001 to 0.74999; the second moves each edge by only 0.00001 / 64.
	if (kind == UV_Inset::texture_units) {
		uv = {sx / W + inset, (sx + sw) / W - inset, sy / H + inset, (sy + sh) / H - inset};
	}
	else {
		uv = {(sx + inset) / W, (sx + sw - inset) / W, (sy + inset) / H, (sy + sh - inset) / H};
	}
	if (clamp) {
		uv = {clamp01(uv.u_left), clamp01(uv.u_right), clamp01(uv.v_top), clamp01(uv.v_bottom)};
	}
	// Turns v measured from the top into v measured from the bottom: a top edge at 0.25 becomes
	// 0.75.
	if (bottom_up) {
		uv.v_top = 1.0f - uv.v_top;
		uv.v_bottom = 1.0f - uv.v_bottom;
	}
	if (flags & FLIP_H) {
		std::swap(uv.u_left, uv.u_right);
	}
	if (flags & FLIP_V) {
		std::swap(uv.v_top, uv.v_bottom);
	}
	return uv;
}

// The left and top come from the place in the image, but the right and bottom from the ratio of
// drawn size to source size: 32 drawn pixels over a source width of 64 end at 0.49999.
Quad_UV repeat_uv(util::Size<int> image_size, util::Point<float> source_position, util::Size<float> source_size,
	util::Size<float> size)
{
	return {clamp01(source_position.x / image_size.w + inset), clamp01(size.w / source_size.w - inset),
		clamp01(source_position.y / image_size.h + inset), clamp01(size.h / source_size.h - inset)};
}

} // namespace internal

// Forgets the pointer without deleting anything, so an existing instance has to go through destroy
// first.
void Vertex_Cache::static_start()
{
	v = nullptr;
}

Vertex_Cache *Vertex_Cache::instance()
{
	if (v == nullptr) {
		v = new Vertex_Cache();
	}
	return v;
}

// Vertices still waiting are freed undrawn, so end any open batch before this. A later call to
// instance builds a fresh, empty cache.
void Vertex_Cache::destroy()
{
	delete v;
	v = nullptr;
}

Vertex_Cache::Vertex_Cache()
{
	select_cache(0);
}

Vertex_Cache::~Vertex_Cache()
{
	for (auto &entry : caches) {
		std::free(entry.second.vertices);
	}
}

void Vertex_Cache::start(bool repeat)
{
	// Only a textured batch is ended here. An open batch without an image stays open and its
	// vertices are drawn together with the ones that follow.
	if (current->image) {
		end();
	}
	current->image = nullptr;
	current->repeat = repeat;
	current->started = true;
}

void Vertex_Cache::start(Image *image, bool repeat)
{
	// Comparing root images lets pictures that share one texture share a batch. With the same root
	// nothing is drawn yet and the waiting vertices stay.
	Image *root = image ? image->get_root() : nullptr;
	if (root != current->image) {
		end();
	}
	current->image = root;
	current->repeat = repeat;
	current->started = true;
}

bool Vertex_Cache::is_started()
{
	return current->started;
}

void Vertex_Cache::close()
{
	current->image = nullptr;
	current->repeat = false;
	current->started = false;
}

// Draws before closing, because draw still needs the batch's image. The count is reset even when
// draw finds no shader and returns early, so those vertices are dropped rather than kept for the
// next batch.
void Vertex_Cache::end()
{
	if (!current->started) {
		return;
	}
	if (current->vertex_count == 0) {
		close();
		return;
	}
	draw();
	close();
	current->vertex_count = 0;
}

void Vertex_Cache::draw()
{
	Image *image = current->image;
	Shader *textured = internal::gfx_context.textured_shader;
	// Only the default shader is swapped for the textured one; a shader of the caller's own stays
	// current and receives the image through its "tex" and "use_tex" uniforms.
	if (image && plinth::current_shader == plinth::default_shader && textured) {
		make_current(textured);
	}
	Shader *shader = plinth::current_shader;
	if (shader == nullptr) {
		return;
	}
	if (image) {
		shader->set_texture("tex", image, 0);
		shader->set_bool("use_tex", true);
	}
	else {
		shader->set_bool("use_tex", false);
	}
	float *base = current->vertices;
	// Offsets are in floats: normal at 3, texture coordinates at 6, colour at 8. They are set
	// again for each draw because growing the buffer can move it and another cache may have been
	// selected.
	shader->set_opengl_attributes(base, base + 3, base + 6, base + 8);
	glDrawArrays_ptr(GL_TRIANGLES, 0, current->vertex_count);
	if (image && plinth::current_shader == textured && plinth::default_shader) {
		make_current(plinth::default_shader);
	}
}

// Discards the waiting vertices without drawing them; the allocated buffer is kept for reuse.
void Vertex_Cache::reset()
{
	close();
	current->vertex_count = 0;
}

void Vertex_Cache::maybe_resize_cache(int n)
{
	if (current->vertex_capacity - current->vertex_count >= n) {
		return;
	}
	// The added room is always more than n, whatever space was left: an n equal to growth_step
	// adds two steps.
	int new_capacity = current->vertex_capacity + ((n / growth_step) + 1) * growth_step;
	size_t bytes = static_cast<size_t>(new_capacity) * floats_per_vertex * sizeof(float);
	// The result goes into a separate pointer because a failed realloc leaves the old block valid;
	// the record still owns it when the exception is thrown.
	void *grown = std::realloc(current->vertices, bytes);
	if (grown == nullptr) {
		throw util::MemoryError("out of memory in maybe_resize_cache");
	}
	current->vertices = static_cast<float *>(grown);
	current->vertex_capacity = new_capacity;
}

// Switching draws nothing: an open batch stays in its own record and continues when that id is
// selected again. An id used for the first time gets a new record.
void Vertex_Cache::select_cache(uint32_t id)
{
	current_cache = id;
	current = &caches[id];
}

uint32_t Vertex_Cache::get_current_cache()
{
	return current_cache;
}

// The returned vertices already count as part of the batch, so the caller must fill all n of them.
// The pointer holds only until the next call, which may move the buffer.
float *Vertex_Cache::next_vertices(int n)
{
	maybe_resize_cache(n);
	float *vertices = current->vertices + current->vertex_count * floats_per_vertex;
	current->vertex_count += n;
	return vertices;
}

// Expands four corners, given as TL, TR, BR, BL, into six vertices that share the TL to BR
// diagonal. A null uv means an untextured quad and writes zero coordinates.
void Vertex_Cache::write_quad(float *vertices, SDL_Color colours[4], const util::Point<float> corners[4],
	const float z[4], const float uv[8])
{
	for (int i = 0; i < 6; i++) {
		int corner = quad_corner_order[i];
		float *vertex = vertices + i * floats_per_vertex;
		write_position_2d(vertex, corners[corner], z[corner]);
		vertex[6] = uv ? uv[corner * 2] : 0.0f;
		vertex[7] = uv ? uv[corner * 2 + 1] : 0.0f;
		write_colour(vertex, colours[corner]);
	}
}

namespace {

// Per-corner texture coordinates TL, TR, BR, BL.
void corner_uv(const internal::Quad_UV &q, float out[8])
{
	const float values[8] = {q.u_left, q.v_top, q.u_right, q.v_top, q.u_right, q.v_bottom, q.u_left, q.v_bottom};
	std::memcpy(out, values, sizeof values);
}

} // namespace

void Vertex_Cache::cache(SDL_Color colours[3], util::Point<float> a, util::Point<float> b, util::Point<float> c)
{
	float *vertices = next_vertices(3);
	const util::Point<float> points[3] = {a, b, c};
	for (int i = 0; i < 3; i++) {
		float *vertex = vertices + i * floats_per_vertex;
		write_position_2d(vertex, points[i], plinth::z_add);
		vertex[6] = vertex[7] = 0.0f;
		write_colour(vertex, colours[i]);
	}
}

void Vertex_Cache::cache(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
	util::Point<float> a, util::Point<float> b, util::Point<float> c, util::Point<float> d, int flags)
{
	float *vertices = next_vertices(6);
	const util::Point<float> corners[4] = {a, b, c, d};
	const float z[4] = {plinth::z_add, plinth::z_add, plinth::z_add, plinth::z_add};
	Image *image = current->image;
	float uv[8];
	if (image) {
		corner_uv(internal::quad_uv(image->size, source_position, source_size, internal::UV_Inset::texture_units, true,
					  rows_turned(image), flags),
			uv);
	}
	write_quad(vertices, colours, corners, z, image ? uv : nullptr);
}

void Vertex_Cache::cache_z_range(SDL_Color colours[4], util::Point<float> source_position,
	util::Size<float> source_size, util::Point<float> position, float top_z, float bottom_z, util::Size<float> size,
	int flags)
{
	// The top corners take top_z and the bottom ones bottom_z, so a quad can lean in depth;
	// plinth::z_add shifts both.
	float *vertices = next_vertices(6);
	const float x = position.x, y = position.y;
	const util::Point<float> corners[4] = {{x, y}, {x + size.w, y}, {x + size.w, y + size.h}, {x, y + size.h}};
	const float top = top_z + plinth::z_add, bottom = bottom_z + plinth::z_add;
	const float z[4] = {top, top, bottom, bottom};
	Image *image = current->image;
	float uv[8];
	if (image) {
		// The repeating form uses neither the flip flags nor the row order; those affect only the
		// plain form.
		internal::Quad_UV q = current->repeat ?
			internal::repeat_uv(image->size, source_position, source_size, size) :
			internal::quad_uv(image->size, source_position, source_size, internal::UV_Inset::pixels, true,
				rows_turned(image), flags);
		corner_uv(q, uv);
	}
	write_quad(vertices, colours, corners, z, image ? uv : nullptr);
}

void Vertex_Cache::cache_z(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
	util::Point<float> position, float z, util::Size<float> size, int flags)
{
	cache_z_range(colours, source_position, source_size, position, z, z, size, flags);
}

void Vertex_Cache::cache(SDL_Color colours[4], util::Point<float> source_position, util::Size<float> source_size,
	util::Point<float> position, util::Size<float> size, int flags)
{
	cache_z_range(colours, source_position, source_size, position, 0.0f, 0.0f, size, flags);
}

void Vertex_Cache::cache_z(SDL_Color colours[4], util::Point<float> pivot, util::Point<int> source_position,
	util::Size<int> source_size, util::Point<float> position, float angle, float scale_x, float scale_y, float z,
	int flags)
{
	Image *image = current->image;
	// Checked before any vertices are reserved, so a call without an image leaves the batch
	// unchanged.
	if (image == nullptr) {
		return;
	}
	float *vertices = next_vertices(6);
	const float s = std::sin(angle);
	const float k = std::cos(angle);
	// Corners are measured from the pivot, which is in source pixels and lands exactly on
	// position. A 16-pixel width with pivot 8 and scale 2 spans -16 to 16.
	const float x0 = -pivot.x * scale_x, x1 = (source_size.w - pivot.x) * scale_x;
	const float y0 = -pivot.y * scale_y, y1 = (source_size.h - pivot.y) * scale_y;
	const util::Point<float> local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
	util::Point<float> corners[4];
	for (int i = 0; i < 4; i++) {
		// The angle is in radians. A quarter turn takes the local point (16, 0) to (0, 16), which
		// is clockwise with y growing downwards.
		corners[i] = {position.x + k * local[i].x - s * local[i].y, position.y + s * local[i].x + k * local[i].y};
	}
	const float depth = z + plinth::z_add;
	const float zs[4] = {depth, depth, depth, depth};
	float uv[8];
	// Coordinates are not clamped here, so a source rectangle reaching beyond the image gives
	// values outside 0 to 1.
	corner_uv(internal::quad_uv(image->size, util::Point<float>(source_position.x, source_position.y),
				  util::Size<float>(source_size.w, source_size.h), internal::UV_Inset::texture_units, false,
				  rows_turned(image), flags),
		uv);
	write_quad(vertices, colours, corners, zs, uv);
}

void Vertex_Cache::cache(SDL_Color colours[4], util::Point<float> pivot, util::Point<int> source_position,
	util::Size<int> source_size, util::Point<float> position, float angle, float scale, int flags)
{
	cache_z(colours, pivot, source_position, source_size, position, angle, scale, scale, 0.0f, flags);
}

void Vertex_Cache::cache_3d(SDL_Color tint, const float *positions, const int *faces, const float *normals,
	const float *texcoords, const float *colours, int triangles)
{
	float *vertices = next_vertices(triangles * 3);
	const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
	for (int i = 0; i < triangles * 3; i++) {
		// One index selects the position, normal, texture coordinates and colour alike, so the
		// arrays must run in parallel. Shared corners are copied out for each triangle, as the
		// draw call uses no index buffer.
		const int m = faces[i];
		float *vertex = vertices + i * floats_per_vertex;
		std::memcpy(vertex, positions + 3 * m, 3 * sizeof(float));
		if (normals) {
			std::memcpy(vertex + 3, normals + 3 * m, 3 * sizeof(float));
		}
		else {
			vertex[3] = vertex[4] = vertex[5] = 0.0f;
		}
		if (texcoords) {
			vertex[6] = texcoords[2 * m];
			vertex[7] = texcoords[2 * m + 1];
		}
		else {
			vertex[6] = vertex[7] = 0.0f;
		}
		const float *c = colours ? colours + 4 * m : nullptr;
		// Tint and vertex colour are multiplied per channel: a tint of 255 leaves the colour as it
		// is, and without a colour array the tint stands alone.
		vertex[8] = c ? tr * c[0] : tr;
		vertex[9] = c ? tg * c[1] : tg;
		vertex[10] = c ? tb * c[2] : tb;
		vertex[11] = c ? ta * c[3] : ta;
	}
}

// Lends the caller's array, already in the 12-float layout, to the batch for a single draw, then
// puts the own buffer back. Needs an open batch, since end does nothing otherwise, and leaves it
// closed. Vertices already waiting are forgotten, so draw them first.
void Vertex_Cache::cache_3d_immediate(float *vertices, int triangles)
{
	float *own = current->vertices;
	current->vertices = vertices;
	current->vertex_count = triangles * 3;
	end();
	current->vertices = own;
	current->vertex_count = 0;
}

int Vertex_Cache::get_vertex_count()
{
	return current->vertex_count;
}

int Vertex_Cache::get_vertex_capacity()
{
	return current->vertex_capacity;
}

const float *Vertex_Cache::get_vertices()
{
	return current->vertices;
}

Image *Vertex_Cache::get_image()
{
	return current->image;
}

} // namespace zin::gfx
