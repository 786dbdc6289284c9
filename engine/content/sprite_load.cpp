// Reading a sprite folder: the description, each animation's frame list (JSON, else CSV) and its
// sheet, with the frames cut from the sheet while its pixels are kept for the opaque boxes.
#include "content/sprite.h"

#include "content/sprite_frames.h"
#include "core/data.h"
#include "core/error.h"
#include "core/json.h"
#include "core/text.h"
#include "gfx/image.h"

namespace zin::gfx {

namespace {

const std::string prefix = "gfx/sprites/";

// Frame rectangles come from data: one that is empty or leaves its sheet is refused here rather
// than read past the sheet's pixels.
void cut_frames(Sprite::Animation &animation, const std::vector<Sprite_Frame> &frames, const std::string &sheet_name)
{
	const util::Size<int> sheet = animation.sheet->size;
	for (const Sprite_Frame &frame : frames) {
		const util::Rectangle<int> &r = frame.rect;
		if (!frame_fits(r, sheet)) {
			throw util::LoadError(util::string_printf("%s: frame (%d, %d, %d, %d) lies outside the %dx%d sheet",
				sheet_name.c_str(), r.x, r.y, r.w, r.h, sheet.w, sheet.h));
		}
		animation.frames.emplace_back(new Image(animation.sheet.get(), {r.x, r.y}, {r.w, r.h}));
		animation.frame_times.push_back(frame.duration);
	}
}

// One animation's sheet and frames: the JSON list, else (on any error of the data or image
// layers) the CSV list, whose own errors pass on.
std::unique_ptr<Sprite::Animation> read_animation(const std::string &base)
{
	const std::string sheet_name = base + ".tga";
	std::unique_ptr<Sprite::Animation> animation(new Sprite::Animation());
	try {
		util::JSON json(base + ".json");
		std::vector<Sprite_Frame> frames = parse_json_frames(json.get_root());
		animation->sheet.reset(new Image(sheet_name, true));
		cut_frames(*animation, frames, sheet_name);
	}
	catch (util::Error &) {
		animation.reset(new Sprite::Animation());
		std::vector<Sprite_Frame> frames = parse_csv_frames(util::load_text(base + ".csv"));
		animation->sheet.reset(new Image(sheet_name, true));
		cut_frames(*animation, frames, sheet_name);
	}
	animation->length = sum_frame_times(animation->frame_times);
	return animation;
}

// Folds each frame's opaque box into the animation's bounds. A frame without an opaque pixel
// (all -1) has no box and adds nothing.
void fold_bounds(Sprite::Animation &animation)
{
	util::Point<int> &top_left = animation.bounds_top_left;
	util::Point<int> &bottom_right = animation.bounds_bottom_right;
	for (const std::unique_ptr<Image> &frame : animation.frames) {
		util::Point<int> tl, br;
		frame->get_bounds(tl, br);
		if (tl.x < 0 || tl.y < 0) {
			continue;
		}
		if (top_left.x == -1 || top_left.x > tl.x) {
			top_left.x = tl.x;
		}
		if (top_left.y == -1 || top_left.y > tl.y) {
			top_left.y = tl.y;
		}
		if (bottom_right.x == -1 || bottom_right.x < br.x) {
			bottom_right.x = br.x;
		}
		if (bottom_right.y == -1 || bottom_right.y < br.y) {
			bottom_right.y = br.y;
		}
	}
}

} // namespace

void Sprite::load(const std::string &json, const std::string &directory, bool complete_paths)
{
	json_filename = complete_paths ? json : prefix + json;
	image_directory = complete_paths ? directory : prefix + directory;

	util::JSON description(image_directory + "/sprite.json");
	bool first = true;
	for (util::JSON::Node *child : description.get_root()->children) {
		const std::string name = child->value;
		std::unique_ptr<Animation> animation;
		{
			Scoped_Image_Setting keep(Image::keep_data, true);
			animation = read_animation(image_directory + "/" + name);
			if (instance->animations.count(name)) {
				throw util::Error("Duplicate animation!");
			}
			fold_bounds(*animation);
		}
		instance->animations[name] = std::move(animation);
		if (first) {
			instance->current_animation = name;
			first = false;
		}
	}
	std::unique_ptr<Loaded_Sprite> &group = loaded_sprites[image_directory];
	if (!group) {
		group.reset(new Loaded_Sprite());
	}
	group->instances.push_back(instance.get());
}

} // namespace zin::gfx
