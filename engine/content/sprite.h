// Sprites: named frame animations read from one sprite folder ("gfx/sprites/<name>/"), each
// sprite with its own playback state and its own frame images (which share their texture with
// every image of the same sheet through the image registry). The sprites of one folder form a
// group; the engine front end advances every group once per logic tick (`update_animations`).
// Sprites never draw themselves: callers draw the image of the frame they want.
//
// The folder holds "sprite.json" (its root's children name the animations, as bare words) and
// per animation A: "A.tga" (the sheet) and "A.json" (a "frames" list of {frame: {x, y, w, h},
// duration}) or, when that cannot be used, "A.csv" (a header, then duration,x,y,w,h lines).
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {

class Image;

class Sprite {
public:
	using Callback = void (*)(void *data);

	struct Animation {
		Animation();
		~Animation();
		Animation(const Animation &) = delete;
		Animation &operator=(const Animation &) = delete;

		// Declared before the frames, which are cut from it and must go first.
		std::unique_ptr<Image> sheet;
		std::vector<std::unique_ptr<Image>> frames;
		std::vector<uint32_t> frame_times; // milliseconds, parallel to `frames`
		uint32_t length = 0;               // the sum of `frame_times`
		bool rand_start = false;
		// While false, an animation that has run its length holds its last frame.
		bool looping = true;
		// The union of the frames' opaque boxes; all -1 when no frame has an opaque pixel.
		util::Point<int> bounds_top_left{-1, -1};
		util::Point<int> bounds_bottom_right{-1, -1};
	};

	struct Instance {
		bool started = false;
		uint32_t elapsed = 0;
		std::string current_animation;
		Callback end_callback = nullptr;
		void *end_callback_data = nullptr;
		std::map<std::string, std::unique_ptr<Animation>> animations;
	};

	// The live instances of one folder, in creation order; the sprites own them.
	struct Loaded_Sprite {
		std::vector<Instance *> instances;
	};

	// Reads "gfx/sprites/" + name. Throws the errors of the data files and images; a failed load
	// leaves no trace in either registry.
	explicit Sprite(const std::string &name);
	// With `complete_paths` both names are used as given (as `get_filenames` hands them out), else
	// each gets the prefix "gfx/sprites/".
	Sprite(const std::string &json_filename, const std::string &image_directory, bool complete_paths);
	~Sprite();
	Sprite(const Sprite &) = delete;
	Sprite &operator=(const Sprite &) = delete;

	// Calls a pending end callback first, then installs `callback` (also when `name` is missing,
	// where it waits on the current animation). False when there is no such animation.
	bool set_animation(const std::string &name, Callback callback = nullptr, void *data = nullptr);
	std::string get_animation();
	std::string get_previous_animation();
	// The record of that name, or null.
	Animation *get_animation(const std::string &name);

	void start();
	void stop();
	void reset();
	bool is_started();
	uint32_t get_elapsed();
	uint32_t get_length();
	void set_reverse(bool reverse);
	bool is_reversed();

	int get_current_frame();
	// Null when the animation has no frame.
	Image *get_current_image();
	// Null outside 0 .. get_num_frames() - 1.
	Image *get_image(int index);
	int get_num_frames();
	std::vector<uint32_t> get_frame_times();
	Image *get_parent_image();
	// The union of the current animation's opaque boxes; all -1 without one.
	void get_bounds(util::Point<int> &top_left, util::Point<int> &bottom_right);
	// The same for the animation `name`, read from its record: the playing animation, its time and
	// any pending end callback stay as they are. All -1 when there is no such animation.
	void get_bounds(const std::string &name, util::Point<int> &top_left, util::Point<int> &bottom_right);
	bool is_finished();
	// Takes effect the next time `set_animation` selects the current animation.
	void set_rand_start(bool rand_start);
	void sync_with(Sprite *other, bool with_animation);
	void get_filenames(std::string &json_filename, std::string &image_directory);
	// Advances this sprite's whole group by one tick.
	void update();

	static void static_start();
	static void update_all();
	static void update_loaded_sprite(const std::string &name, Loaded_Sprite *group);
	// The group of a folder (as `get_filenames` names it), or null.
	static Loaded_Sprite *get_loaded_sprite(const std::string &image_directory);

private:
	void load(const std::string &json_filename, const std::string &image_directory, bool complete_paths);
	// The current animation's record, or null when the table lacks it.
	Animation *current();

	std::unique_ptr<Instance> instance;
	std::string previous_animation;
	bool reverse = false;
	std::string json_filename;
	std::string image_directory;

	static std::map<std::string, std::unique_ptr<Loaded_Sprite>> loaded_sprites;
};

} // namespace zin::gfx
