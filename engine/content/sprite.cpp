// Sprite playback, the folder groups and the per-tick advance. End callbacks may free their own
// sprite or the last sprite of a group, so the advance walks by index and looks the group up
// again after every callback.
#include "content/sprite.h"

#include "content/sprite_frames.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/image.h"

#include <algorithm>

namespace zin::gfx {

// Plays named animations by keeping an elapsed time per sprite and choosing a frame from it on
// request. Each sprite owns its instance, while a group per image directory lists raw pointers to
// the instances so that one pass can advance them. The destructor removes the pointer and erases
// an emptied group, which is why the update code never keeps a group pointer across a callback.
// End callbacks are one-shot: they fire when the animation's length is reached or when another
// animation is set first.
std::map<std::string, std::unique_ptr<Sprite::Loaded_Sprite>> Sprite::loaded_sprites;

namespace {

// Clears a pending callback before calling it, so that it may install another or free its sprite.
void fire(Sprite::Instance *instance)
{
	// The callback must not be null; both callers test it first. Everything needed is copied out,
	// because the instance may be gone once the callback returns.
	Sprite::Callback callback = instance->end_callback;
	void *data = instance->end_callback_data;
	instance->end_callback = nullptr;
	instance->end_callback_data = nullptr;
	callback(data);
}

Sprite::Animation *find_animation(Sprite::Instance *instance, const std::string &name)
{
	auto found = instance->animations.find(name);
	return found == instance->animations.end() ? nullptr : found->second.get();
}

} // namespace

Sprite::Animation::Animation() = default;
Sprite::Animation::~Animation() = default;

Sprite::Sprite(const std::string &name) : Sprite(name + "/sprite.json", name, false)
{
}

Sprite::Sprite(const std::string &json, const std::string &directory, bool complete_paths)
	: instance(new Instance())
{
	load(json, directory, complete_paths);
	instance->started = true;
}

Sprite::~Sprite()
{
	instance->animations.clear();
	// The group is looked up by name and may already be gone after static_start, in which case
	// there is nothing to unregister.
	auto found = loaded_sprites.find(image_directory);
	if (found != loaded_sprites.end()) {
		std::vector<Instance *> &members = found->second->instances;
		// The group holds raw pointers, so this one must go before the instance is freed.
		members.erase(std::remove(members.begin(), members.end(), instance.get()), members.end());
		if (members.empty()) {
			loaded_sprites.erase(found);
		}
	}
}

Sprite::Animation *Sprite::current()
{
	return find_animation(instance.get(), instance->current_animation);
}

bool Sprite::set_animation(const std::string &name, Callback callback, void *data)
{
	// An interrupted animation still reports its end. This happens before the new callback is
	// stored, so a callback installed from inside the old one is replaced below.
	if (instance->end_callback) {
		fire(instance.get());
	}
	instance->end_callback = callback;
	instance->end_callback_data = callback ? data : nullptr;
	Animation *animation = find_animation(instance.get(), name);
	// An unknown name keeps the current animation and its elapsed time, but the new callback is
	// already in place and will fire at that animation's end.
	if (animation == nullptr) {
		return false;
	}
	// Setting the same animation again restarts it without overwriting the previous name.
	if (name != instance->current_animation) {
		previous_animation = instance->current_animation;
		instance->current_animation = name;
	}
	instance->elapsed = 0;
	instance->started = true;
	// The length test guards the modulo. With a length of 400, a random 1234 starts the animation
	// at 34 ms.
	if (animation->rand_start && animation->length != 0) {
		instance->elapsed = util::looks_rand() % animation->length;
	}
	return true;
}

std::string Sprite::get_animation()
{
	return instance->current_animation;
}

std::string Sprite::get_previous_animation()
{
	return previous_animation;
}

Sprite::Animation *Sprite::get_animation(const std::string &name)
{
	return find_animation(instance.get(), name);
}

void Sprite::start()
{
	instance->started = true;
}

void Sprite::stop()
{
	instance->started = false;
}

void Sprite::reset()
{
	// Only the time is rewound; a stopped sprite stays stopped and a pending callback stays
	// pending.
	instance->elapsed = 0;
}

bool Sprite::is_started()
{
	return instance->started;
}

uint32_t Sprite::get_elapsed()
{
	return instance->elapsed;
}

uint32_t Sprite::get_length()
{
	Animation *animation = current();
	return animation ? animation->length : 0;
}

void Sprite::set_reverse(bool r)
{
	reverse = r;
}

bool Sprite::is_reversed()
{
	return reverse;
}

int Sprite::get_current_frame()
{
	Animation *animation = current();
	if (animation == nullptr) {
		return 0;
	}
	return choose_frame(animation->frame_times, animation->length, instance->elapsed, reverse);
}

Image *Sprite::get_current_image()
{
	Animation *animation = current();
	// The empty check also protects the call to back() below.
	if (animation == nullptr || animation->frames.empty()) {
		return nullptr;
	}
	// A finished animation that does not loop holds its last stored frame, in reverse playback
	// too.
	if (!animation->looping && instance->elapsed >= animation->length) {
		return animation->frames.back().get();
	}
	return get_image(get_current_frame());
}

Image *Sprite::get_image(int index)
{
	Animation *animation = current();
	if (animation == nullptr || index < 0 || size_t(index) >= animation->frames.size()) {
		return nullptr;
	}
	return animation->frames[size_t(index)].get();
}

int Sprite::get_num_frames()
{
	Animation *animation = current();
	return animation ? int(animation->frames.size()) : 0;
}

std::vector<uint32_t> Sprite::get_frame_times()
{
	Animation *animation = current();
	return animation ? animation->frame_times : std::vector<uint32_t>();
}

Image *Sprite::get_parent_image()
{
	Animation *animation = current();
	return animation ? animation->sheet.get() : nullptr;
}

namespace {

void bounds_of(const Sprite::Animation *animation, util::Point<int> &top_left, util::Point<int> &bottom_right)
{
	// Without an animation both corners are (-1, -1).
	top_left = animation ? animation->bounds_top_left : util::Point<int>(-1, -1);
	bottom_right = animation ? animation->bounds_bottom_right : util::Point<int>(-1, -1);
}

} // namespace

void Sprite::get_bounds(util::Point<int> &top_left, util::Point<int> &bottom_right)
{
	bounds_of(current(), top_left, bottom_right);
}

void Sprite::get_bounds(const std::string &name, util::Point<int> &top_left, util::Point<int> &bottom_right)
{
	bounds_of(find_animation(instance.get(), name), top_left, bottom_right);
}

bool Sprite::is_finished()
{
	// Without an end callback the elapsed time keeps growing, so a looping animation also counts
	// as finished after its first pass. With no current animation the length is 0 and this is true
	// at once.
	return get_length() <= instance->elapsed;
}

void Sprite::set_rand_start(bool rand_start)
{
	Animation *animation = current();
	if (animation) {
		// Affects the current animation alone, from the next time it is set.
		animation->rand_start = rand_start;
	}
}

void Sprite::sync_with(Sprite *other, bool with_animation)
{
	if (with_animation) {
		// Just the name is copied. If this sprite has no animation of that name, its lookups find
		// nothing and its images are null. Callbacks and the previous name are left alone.
		instance->current_animation = other->instance->current_animation;
	}
	instance->started = other->instance->started;
	instance->elapsed = other->instance->elapsed;
}

void Sprite::get_filenames(std::string &json, std::string &directory)
{
	json = json_filename;
	directory = image_directory;
}

void Sprite::update()
{
	// Advances the whole group, so calling this on two sprites of one directory moves both twice.
	Loaded_Sprite *group = get_loaded_sprite(image_directory);
	if (group) {
		update_loaded_sprite(image_directory, group);
	}
}

void Sprite::static_start()
{
	// Sprites find their group by name, so dropping the lists leaves no sprite pointing at them.
	loaded_sprites.clear();
}

void Sprite::update_all()
{
	// Names are copied first because a callback may erase groups or add them, and an erased entry
	// would invalidate a map iterator. Each name is then looked up again, and vanished groups are
	// skipped.
	std::vector<std::string> names;
	for (const auto &entry : loaded_sprites) {
		names.push_back(entry.first);
	}
	for (const std::string &name : names) {
		Loaded_Sprite *group = get_loaded_sprite(name);
		if (group) {
			update_loaded_sprite(name, group);
		}
	}
}

void Sprite::update_loaded_sprite(const std::string &name, Loaded_Sprite *group)
{
	// Whole milliseconds: a logic rate of 60 gives steps of 16. A rate of zero or below leaves
	// time standing still.
	const uint32_t step = plinth::logic_rate > 0 ? uint32_t(1000 / plinth::logic_rate) : 0;
	size_t i = 0;
	while (i < group->instances.size()) {
		Instance *instance = group->instances[i];
		if (!instance->started) {
			i++;
			continue;
		}
		instance->elapsed += step;
		Animation *animation = find_animation(instance, instance->current_animation);
		const uint32_t length = animation ? animation->length : 0;
		// Elapsed time is left to run past the length when no callback is waiting.
		if (instance->end_callback == nullptr || instance->elapsed < length) {
			i++;
			continue;
		}
		// The overshoot carries into the next pass: at length 100, 96 plus 16 leaves 12. This must
		// precede the callback, which may free the instance or set its own elapsed time.
		instance->elapsed = length ? instance->elapsed % length : 0;
		fire(instance);
		// The callback may have freed the group's last sprite and the group with it, so the old
		// pointer cannot be used.
		group = get_loaded_sprite(name);
		if (group == nullptr) {
			return;
		}
		const std::vector<Instance *> &members = group->instances;
		// The instance pointer is only compared, never followed. If it is no longer listed, the
		// next member has moved into its index, so i stays.
		if (std::find(members.begin(), members.end(), instance) != members.end()) {
			i++;
		}
	}
}

Sprite::Loaded_Sprite *Sprite::get_loaded_sprite(const std::string &directory)
{
	// Uses find because indexing the map would insert an empty group.
	auto found = loaded_sprites.find(directory);
	return found == loaded_sprites.end() ? nullptr : found->second.get();
}

} // namespace zin::gfx
