// Image records, the file registry, construction of every kind of image, release and saving.
// Texture work is in image_texture.cpp, the draw family in image_draw.cpp.
#include "gfx/image.h"

#include "core/error.h"
#include "core/json.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/shader.h"
#include "gfx/tga.h"

#include <algorithm>
#include <cstring>

namespace zin::gfx {

namespace {

// Gives images their texture records and settles when each record dies. File images look their
// name up in loaded_images and share a counted record; in-memory images and sub-images own theirs,
// and a sub-image's record merely points at the root whose texture it uses. The filename tells the
// cases apart: reload and release treat an image that still carries this marker as unregistered,
// so the text has to equal the default of Image::filename.
const char *const not_loaded = "--NOT LOADED--";

// Built afresh for each read, so a setting changed for a scope affects the files loaded within it.
TGA_Read_Options read_options()
{
	return {Image::premultiply_alpha, Image::ignore_palette};
}

// Widening before the multiplication keeps large images from overflowing int; a 2 x 3 image gives
// 24.
size_t byte_count(util::Size<int> size)
{
	return size_t(size.w) * size_t(size.h) * 4;
}

// Only TGA files are read; the extension test ignores case and a name too short to have one is
// taken for a TGA file.
bool has_tga_extension(const std::string &filename)
{
	if (filename.size() < 3) {
		return true;
	}
	return util::uppercase(filename.substr(filename.size() - 3)) == "TGA";
}

} // namespace

// Raw pointers, but owning: the reference count in each record decides when release erases and
// deletes it.
std::vector<Image::Internal *> Image::loaded_images;

// These starting values hold until static_start runs, and its table repeats them, so a changed
// default must be changed in both places.
bool Image::dumping_colours = false;
bool Image::keep_data = false;
bool Image::save_rle = false;
bool Image::ignore_palette = false;
bool Image::create_depth_buffer = false;
bool Image::create_stencil_buffer = false;
bool Image::premultiply_alpha = true;
bool Image::save_rgba = false;
bool Image::save_palettes = true;

bool any_alpha_below_opaque(const unsigned char *pixels, util::Size<int> size)
{
	const size_t n = byte_count(size);
	// Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4.
	for (size_t i = 3; i < n; i += 4) {
		if (pixels[i] != 255) {
			return true;
		}
	}
	return false;
}

// --- The record -----------------------------------------------------------------------------

Image::Internal::Internal()
	: create_depth_buffer(Image::create_depth_buffer), create_stencil_buffer(Image::create_stencil_buffer)
{
}

// Because this delegates to Internal(), the object counts as constructed before the body runs, so
// an exception from reload still calls the destructor and its release. The count starts at 1 for
// the image that caused the load.
Image::Internal::Internal(const std::string &name, bool keep, bool target, bool filesystem) : Internal()
{
	filename = name;
	refcount = 1;
	is_target = target;
	from_filesystem = filesystem;
	loaded_data = reload(keep, filesystem);
}

Image::Internal::Internal(const unsigned char *pixels, util::Size<int> image_size, bool target) : Internal()
{
	filename = not_loaded;
	size = image_size;
	is_target = target;
	upload(pixels);
}

Image::Internal::~Internal()
{
	// A sub-image's record has no texture of its own; the texture belongs to the root's record.
	if (parent == nullptr) {
		release();
	}
}

// Hands the pixels back instead of storing them: the caller must assign the result to loaded_data
// to keep them. Size, bounds and translucency change only after a successful read, and the size
// must be set before upload, which receives nothing but the pixel pointer.
std::unique_ptr<unsigned char[]> Image::Internal::reload(bool keep, bool filesystem)
{
	std::unique_ptr<unsigned char[]> pixels;
	if (has_tga_extension(filename)) {
		util::Point<int> top_left(-1, -1), bottom_right(-1, -1);
		bool translucent = false;
		util::Size<int> read_size;
		pixels = read_tga(filename, read_size, nullptr, &top_left, &bottom_right, &translucent, filesystem,
			read_options());
		if (pixels) {
			size = read_size;
			bounds_top_left = top_left;
			bounds_bottom_right = bottom_right;
			has_translucency = translucent;
		}
	}
	// A name with another extension also ends here, since no reader was tried for it.
	if (!pixels) {
		throw util::LoadError("Could not read " + filename);
	}
	upload(pixels.get());
	if (!keep) {
		pixels.reset();
	}
	return pixels;
}

void Image::Internal::unbind()
{
	auto &bound = Shader::get_bound_images();
	for (size_t unit = 0; unit < bound.size(); unit++) {
		Image *image = bound[unit].second;
		// Compares records rather than images, because several images of one file share a record.
		if (image && image->internal == this) {
			if (plinth::current_shader) {
				plinth::current_shader->set_texture(bound[unit].first, nullptr, int(unit));
			}
			bound[unit].second = nullptr;
			return;
		}
	}
}

void Image::Internal::destroy_data()
{
	loaded_data.reset();
}

bool Image::Internal::is_transparent(util::Point<int> position)
{
	if (!loaded_data || position.x < 0 || position.y < 0 || position.x >= size.w || position.y >= size.h) {
		return false;
	}
	// Positions count from the top but rows are stored from the bottom. In a 4 x 3 image, (1, 0)
	// is in row 2, pixel 9, so its alpha is byte 39.
	const size_t row = size_t(size.h - 1 - position.y);
	return loaded_data[(row * size_t(size.w) + size_t(position.x)) * 4 + 3] == 0;
}

// --- Construction -----------------------------------------------------------------------------

Image::Image(const std::string &path, bool path_unchanged, bool from_filesystem)
{
	// The full name, prefix included, is the registry key: "a.tga" and an unchanged
	// "gfx/images/a.tga" share one record.
	filename = (path_unchanged || from_filesystem) ? path : "gfx/images/" + path;
	bottom_up = true;
	reload(from_filesystem);
}

// Creates the record for an image that is not in the registry. The image's size must already be
// set, as it is copied to the record before the upload.
void Image::upload_owned_record(const unsigned char *pixels, bool is_target)
{
	internal = new Internal();
	internal->filename = not_loaded;
	internal->size = size;
	internal->is_target = is_target;
	try {
		internal->upload(pixels);
	}
	catch (...) {
		// This runs inside Image constructors, and a constructor that throws gets no destructor
		// call, so the record must be deleted here.
		delete internal;
		internal = nullptr;
		throw;
	}
}

Image::Image(util::Size<int> image_size)
{
	size = image_size;
	std::vector<unsigned char> zeros(byte_count(size), 0);
	upload_owned_record(zeros.data(), true);
	internal->has_translucency = true;
}

Image::Image(util::Size<int> image_size, const unsigned char *pixels)
{
	size = image_size;
	upload_owned_record(pixels, true);
	internal->has_translucency = true;
}

Image::Image(unsigned char *pixels, util::Size<int> image_size, bool own)
{
	size = image_size;
	bottom_up = true;
	try {
		upload_owned_record(pixels, false);
	}
	catch (...) {
		// With `own` the buffer passes to the image even when construction fails, so the caller
		// must not delete it after an exception. owned_data is not set yet and ~Image will not
		// run.
		if (own) {
			delete[] pixels;
		}
		throw;
	}
	if (own) {
		owned_data = pixels;
	}
	internal->has_translucency = any_alpha_below_opaque(pixels, size);
}

Image::Image(SDL_Surface *surface)
{
	SDL_Surface *converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
	if (converted == nullptr) {
		throw util::Error("SDL_ConvertSurface returned 0");
	}
	size = util::Size<int>(converted->w, converted->h);
	bottom_up = true;
	// Rows go up in the surface's order (top row first); the premultiplication is always done.
	std::vector<unsigned char> packed(byte_count(size));
	SDL_LockSurface(converted);
	for (int y = 0; y < size.h; y++) {
		// Copied row by row because the surface's pitch may be larger than width * 4, while the
		// upload buffer is tightly packed.
		std::memcpy(&packed[size_t(y) * size_t(size.w) * 4],
			static_cast<unsigned char *>(converted->pixels) + size_t(y) * size_t(converted->pitch), size_t(size.w) * 4);
	}
	SDL_UnlockSurface(converted);
	SDL_FreeSurface(converted);
	for (size_t i = 0; i < packed.size(); i += 4) {
		const unsigned a = packed[i + 3];
		for (int c = 0; c < 3; c++) {
			// Integer division truncates: colour 200 at alpha 128 gives 25600 / 255 = 100. Alpha
			// 255 leaves the colour unchanged.
			packed[i + c] = static_cast<unsigned char>(packed[i + c] * a / 255);
		}
	}
	upload_owned_record(packed.data(), false);
	internal->has_translucency = any_alpha_below_opaque(packed.data(), size);
}

Image::Image(Image *parent, util::Point<int> offset, util::Size<int> sub_size)
{
	// A rectangle that touches the parent's right or bottom edge is accepted, and so is an empty
	// one.
	if (parent == nullptr || sub_size.w < 0 || sub_size.h < 0 || offset.x < 0 || offset.y < 0 ||
		offset.x + sub_size.w > parent->size.w || offset.y + sub_size.h > parent->size.h) {
		throw util::Error(util::string_printf("Sub-image (%d, %d, %d, %d) lies outside its parent", offset.x,
			offset.y, sub_size.w, sub_size.h));
	}
	// A sub-image of a sub-image is cut from the same root.
	Image *root = parent->get_root();
	// The parent's offset is already relative to the root, so one addition is enough: (3, 2)
	// within a sub-image at (10, 5) becomes (13, 7).
	if (root != parent) {
		offset.x += parent->internal->offset.x;
		offset.y += parent->internal->offset.y;
	}
	bottom_up = true;
	size = sub_size;
	internal = new Internal();
	internal->filename = "";
	internal->parent = root;
	internal->offset = offset;
	internal->size = sub_size;
	internal->has_translucency = root->internal ? root->internal->has_translucency : false;
	// An empty sub-image keeps the bounds (-1, -1).
	if (size.w < 1 || size.h < 1) {
		return;
	}
	const unsigned char *kept = root->internal ? root->internal->loaded_data.get() : nullptr;
	// Without kept pixels the alpha can't be examined, so the whole rectangle counts as the
	// bounds.
	if (kept == nullptr) {
		set_bounds({0, 0}, {size.w - 1, size.h - 1});
		return;
	}
	const util::Size<int> parent_size = root->internal->size;
	util::Point<int> top_left(-1, -1), bottom_right(-1, -1);
	for (int j = 0; j < size.h; j++) {
		// Flips to the root's bottom-up rows: with a root 32 high and offset.y 4, the sub-image's
		// top row is stored row 27.
		const size_t row = size_t(parent_size.h - 1 - (offset.y + j));
		for (int i = 0; i < size.w; i++) {
			if (kept[(row * size_t(parent_size.w) + size_t(offset.x + i)) * 4 + 3] == 0) {
				continue;
			}
			// A negative x means no visible pixel has been met yet; the first one seeds both
			// corners. If every pixel is transparent, the bounds stay (-1, -1).
			if (top_left.x < 0) {
				top_left = {i, j};
				bottom_right = {i, j};
			}
			top_left.x = std::min(top_left.x, i);
			top_left.y = std::min(top_left.y, j);
			bottom_right.x = std::max(bottom_right.x, i);
			bottom_right.y = std::max(bottom_right.y, j);
		}
	}
	set_bounds(top_left, bottom_right);
}

Image::~Image()
{
	release();
	// A file record may outlive this image (another image of the file holds it); the shader
	// module must not keep pointing at this one.
	for (auto &unit : Shader::get_bound_images()) {
		if (unit.second == this) {
			unit.second = nullptr;
		}
	}
	delete[] owned_data;
}

// --- Records and registry ---------------------------------------------------------------------

Image *Image::get_root()
{
	Image *image = this;
	while (image->internal && image->internal->parent) {
		image = image->internal->parent;
	}
	return image;
}

// The record must exist; unlike get_loaded_data, the bounds accessors do not check for null.
void Image::get_bounds(util::Point<int> &top_left, util::Point<int> &bottom_right)
{
	top_left = internal->bounds_top_left;
	bottom_right = internal->bounds_bottom_right;
}

void Image::set_bounds(util::Point<int> top_left, util::Point<int> bottom_right)
{
	internal->bounds_top_left = top_left;
	internal->bounds_bottom_right = bottom_right;
}

// Null for a sub-image too: its pixels are kept, if at all, in the root's record.
unsigned char *Image::get_loaded_data()
{
	return internal ? internal->loaded_data.get() : nullptr;
}

void Image::destroy_data()
{
	if (internal) {
		// For a file image this drops the pixels for every image sharing the record.
		internal->destroy_data();
	}
}

unsigned Image::get_opengl_texture()
{
	Image *root = get_root();
	return root->internal ? root->internal->opengl_texture : 0;
}

void Image::reload(bool from_filesystem)
{
	if (filename == not_loaded) {
		return;
	}
	for (Internal *record : loaded_images) {
		if (record->filename == filename) {
			// Each image that joins adds one to the count, which its release takes off again. Call
			// reload only while holding no record, since the pointer is overwritten without giving
			// up the earlier hold.
			record->refcount++;
			internal = record;
			size = record->size;
			return;
		}
	}
	// A reading error leaves nothing in the registry.
	internal = new Internal(filename, keep_data, false, from_filesystem);
	size = internal->size;
	loaded_images.push_back(internal);
}

// Safe to repeat, as the pointer is null afterwards. The filename must not change while a record
// is held: it selects the branch and finds the registry entry.
void Image::release()
{
	if (internal == nullptr) {
		return;
	}
	if (filename == not_loaded) {
		internal->unbind();
		delete internal;
		internal = nullptr;
		return;
	}
	auto found = std::find_if(loaded_images.begin(), loaded_images.end(),
		[this](Internal *record) { return record->filename == filename; });
	internal = nullptr;
	if (found == loaded_images.end()) {
		return;
	}
	Internal *record = *found;
	// Other images of the file still use the texture, so only the last holder goes on to delete
	// it.
	if (--record->refcount > 0) {
		return;
	}
	record->unbind();
	loaded_images.erase(found);
	delete record;
}

void Image::save(const std::string &path)
{
	if (internal == nullptr || !internal->loaded_data) {
		throw util::Error("No pixel data to save");
	}
	save_tga(path, internal->loaded_data.get(), internal->size, internal->has_translucency,
		{save_rle, save_rgba, save_palettes});
}

void Image::static_start()
{
	gfx::internal::reset_target_binding();
	// A new setting needs a row here; its key is appended to the common prefix, as in
	// "plinth>gfx>image>keep_data".
	const struct {
		const char *key;
		bool *variable;
		bool default_value;
	} settings[] = {
		{"dumping_colours", &dumping_colours, false},
		{"keep_data", &keep_data, false},
		{"save_rle", &save_rle, false},
		{"ignore_palette", &ignore_palette, false},
		{"create_depth_buffer", &create_depth_buffer, false},
		{"create_stencil_buffer", &create_stencil_buffer, false},
		{"premultiply_alpha", &premultiply_alpha, true},
		{"save_rgba", &save_rgba, false},
		{"save_palettes", &save_palettes, true},
	};
	// Each setting stays bound to its configuration key; without a configuration the defaults stand.
	for (const auto &s : settings) {
		*s.variable = s.default_value;
		if (plinth::plinth_json) {
			*s.variable = plinth::plinth_json->get_root()->get_nested_bool(std::string("plinth>gfx>image>") + s.key,
				s.variable, s.default_value, true, false);
		}
	}
}

// Counts records, not images: three images of one file count once, and in-memory images and
// sub-images do not appear.
int Image::get_unfreed_count()
{
	for (Internal *record : loaded_images) {
		util::infomsg("Unfreed: %s.\n", record->filename.c_str());
	}
	return int(loaded_images.size());
}

void Image::audit()
{
}

const std::vector<Image::Internal *> &Image::get_loaded_images()
{
	return loaded_images;
}

} // namespace zin::gfx
