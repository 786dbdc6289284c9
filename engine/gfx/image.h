// Images backed by textures: file images shared by path through a counted registry, in-memory
// images (blank render targets, pixel data, SDL surfaces) and sub-images cut from a root image.
// Pixel buffers follow the engine convention: R, G, B, A bytes, the bottom row first. Positions
// inside an image (regions, bounds, transparency tests) count y from the top.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {

class Image {
public:
	// The texture record; shared between the images of one file, owned otherwise.
	struct Internal {
		Internal();
		// A file record: reads the file and uploads it at once; throws the reader's errors.
		Internal(const std::string &filename, bool keep_data, bool is_target, bool from_filesystem);
		// An in-memory record over `pixels` (engine convention), uploaded at once.
		Internal(const unsigned char *pixels, util::Size<int> size, bool is_target);
		~Internal();
		Internal(const Internal &) = delete;
		Internal &operator=(const Internal &) = delete;

		// Creates the texture (and for a target its framebuffer and depth buffer) when missing.
		// Throws `zin::util::GLError`.
		void upload(const unsigned char *pixels);
		// Deletes the texture objects of a root record.
		void release();
		// Reads the file again and uploads it; the pixels come back when `keep_data` is set.
		std::unique_ptr<unsigned char[]> reload(bool keep_data, bool from_filesystem);
		// Takes the record's texture off every shader unit it is bound to.
		void unbind();
		void destroy_data();
		// Whether kept pixel data shows alpha 0 at the position (y from the top); false without
		// kept data or outside the image.
		bool is_transparent(util::Point<int> position);

		std::unique_ptr<unsigned char[]> loaded_data;
		std::string filename;
		util::Size<int> size;
		int refcount = 0;
		bool is_target = false;
		unsigned opengl_texture = 0;
		unsigned opengl_framebuffer = 0;
		unsigned opengl_depth_buffer = 0;
		Image *parent = nullptr;         // the root image of a sub-image; null for a root
		util::Point<int> offset;         // a sub-image's top-left within its root
		util::Point<int> bounds_top_left{-1, -1};
		util::Point<int> bounds_bottom_right{-1, -1};
		bool create_depth_buffer;
		bool create_stencil_buffer;
		bool has_translucency = false;
		// Where a file record was first read from; a rebuild reads it from the same place.
		bool from_filesystem = false;
	};

	// An empty image without a texture (for code that fills the record itself).
	Image() = default;
	// A file image: "gfx/images/" + `filename` from the data, or with `path_unchanged` the name as
	// given; with `from_filesystem` the file is read from the file system instead of the data.
	explicit Image(const std::string &filename, bool path_unchanged = false, bool from_filesystem = false);
	// A transparent black render target.
	explicit Image(util::Size<int> size);
	// A render target holding a copy of `pixels` (the caller keeps them).
	Image(util::Size<int> size, const unsigned char *pixels);
	// An image of `pixels`; with `own` the image deletes them (array delete) when destroyed.
	Image(unsigned char *pixels, util::Size<int> size, bool own = false);
	// An image of an SDL surface (the caller keeps it); colours are premultiplied, rows uploaded
	// top row first, so it shows upside down unless drawn with FLIP_V.
	explicit Image(SDL_Surface *surface);
	// The rectangle (`offset`, `size`) of `parent`, drawn from its root's texture. A rectangle that
	// does not lie inside the parent throws `zin::util::Error`. Destroy it before its parent.
	Image(Image *parent, util::Point<int> offset, util::Size<int> size);
	virtual ~Image();
	Image(const Image &) = delete;
	Image &operator=(const Image &) = delete;

	// The image that owns the texture this one is drawn from.
	Image *get_root();
	void get_bounds(util::Point<int> &top_left, util::Point<int> &bottom_right);
	void set_bounds(util::Point<int> top_left, util::Point<int> bottom_right);
	unsigned char *get_loaded_data();
	void destroy_data();
	unsigned get_opengl_texture();

	// Every draw of the root or its sub-images joins one vertex-cache batch until `end_batch`.
	void start_batch(bool repeat = false);
	void end_batch();

	// Redirects drawing into this image (a render target) with a one-pixel-per-unit projection,
	// or back to the window with the window's fitting.
	void set_target();
	void release_target();

	// Binds a file image to its registry record, reading the file when no image holds it.
	void reload(bool from_filesystem);
	// Drops this image's hold on its texture.
	void release();
	// Writes the kept pixels as a TGA file under the class-wide save settings.
	void save(const std::string &path);

	// The draw family: every form puts one quad (or a row of tiles) on the current target through
	// the vertex cache. Colours are top-left, top-right, bottom-right, bottom-left; flags are FLIP_H
	// and FLIP_V; source regions are in this image's pixels from its top-left.
	void draw_region_lit_z_range(SDL_Color colours[4], util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, float top_z, float bottom_z, int flags);
	void draw_region_lit_z(SDL_Color colours[4], util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, float z, int flags);
	void draw_region_tinted_z_range(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, float top_z, float bottom_z, int flags);
	void draw_region_tinted_z(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, float z, int flags);
	void draw_region_tinted(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, int flags);
	void draw_region_z_range(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
		float top_z, float bottom_z, int flags);
	void draw_region_z(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
		float z, int flags);
	void draw_region(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
		int flags);
	void draw_z(util::Point<float> dest, float z, int flags);
	void draw_tinted(SDL_Color tint, util::Point<float> dest, int flags);
	void draw(util::Point<float> dest, int flags);
	void stretch_region_tinted(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, util::Size<int> dest_size, int flags);
	void stretch_region(util::Point<float> source_position, util::Size<int> source_size, util::Point<float> dest,
		util::Size<int> dest_size, int flags);
	// The region repeated unscaled over the destination; the last column and row are cut.
	void stretch_region_tinted_repeat(SDL_Color tint, util::Point<float> source_position, util::Size<int> source_size,
		util::Point<float> dest, util::Size<int> dest_size, int flags);
	// The whole image scaled and turned (radians, clockwise) about `centre`, which lands at `dest`.
	void draw_tinted_rotated_scaledxy_z(SDL_Color tint, util::Point<float> centre, util::Point<float> dest,
		float angle, float scale_x, float scale_y, float z, int flags);
	void draw_tinted_rotated_scaled_z(SDL_Color tint, util::Point<float> centre, util::Point<float> dest, float angle,
		float scale, float z, int flags);
	void draw_rotated_scaled_z(util::Point<float> centre, util::Point<float> dest, float angle, float scale, float z,
		int flags);
	void draw_tinted_rotated_scaledxy(SDL_Color tint, util::Point<float> centre, util::Point<float> dest, float angle,
		float scale_x, float scale_y, int flags);
	void draw_tinted_rotated_scaled(SDL_Color tint, util::Point<float> centre, util::Point<float> dest, float angle,
		float scale, int flags);
	void draw_rotated_scaled(util::Point<float> centre, util::Point<float> dest, float angle, float scale, int flags);
	void draw_tinted_rotated(SDL_Color tint, util::Point<float> centre, util::Point<float> dest, float angle,
		int flags);
	void draw_rotated(util::Point<float> centre, util::Point<float> dest, float angle, int flags);

	// Resets the render-target binding and the settings to their defaults.
	static void static_start();
	// Logs the path of every file image still loaded and answers their number.
	static int get_unfreed_count();
	// Nothing to report on OpenGL.
	static void audit();
	// A new buffer (array delete) with the texture of a root image, bottom row first.
	static unsigned char *read_texture(Image *image);
	// The registry's textures around a device loss.
	static void release_all(bool full);
	static void reload_all(bool full);
	// The registry, oldest first.
	static const std::vector<Internal *> &get_loaded_images();

	// Class-wide settings (configuration keys "plinth>gfx>image>..."); change them for a while
	// with `Scoped_Image_Setting`.
	static bool dumping_colours;
	static bool keep_data;
	static bool save_rle;
	static bool ignore_palette;
	static bool create_depth_buffer;
	static bool create_stencil_buffer;
	static bool premultiply_alpha;
	static bool save_rgba;
	static bool save_palettes;

	std::string filename = "--NOT LOADED--";
	util::Size<int> size;
	bool batching = false;
	Internal *internal = nullptr;
	// Texture rows are stored bottom row first.
	bool bottom_up = false;
	unsigned char *owned_data = nullptr;

private:
	// The file records, each owned by its entry.
	static std::vector<Internal *> loaded_images;
	void upload_owned_record(const unsigned char *pixels, bool is_target);
};

// Sets one of the class-wide image settings for the length of a scope, also on exceptions.
class Scoped_Image_Setting {
public:
	Scoped_Image_Setting(bool &setting, bool value) : setting(setting), saved(setting) { setting = value; }
	~Scoped_Image_Setting() { setting = saved; }
	Scoped_Image_Setting(const Scoped_Image_Setting &) = delete;
	Scoped_Image_Setting &operator=(const Scoped_Image_Setting &) = delete;

private:
	bool &setting;
	bool saved;
};

// Whether any pixel of an RGBA buffer has an alpha other than 255.
bool any_alpha_below_opaque(const unsigned char *pixels, util::Size<int> size);

namespace internal {

// Drawing goes to the window as far as the image module knows.
void reset_target_binding();

} // namespace internal

} // namespace zin::gfx
