// Models: reading (format chosen by the first bytes), the class-wide registry of playing
// instances, the frame tree and key-frame playback at the engine's tick rate.
#include "content/model.h"

#include "content/model_readers.h"
#include "core/data.h"
#include "core/error.h"
#include "core/plinth_state.h"

#include <cstring>
#include <filesystem>

namespace zin::gfx {

// Loads a model by the first four bytes of its data, registers its playback state by name, and
// plays animations by adding the same time step to each started instance on every tick. The key to
// show is not stored but worked out from the elapsed milliseconds. The registry holds plain
// pointers to state the models own, so a model's destructor takes its entry out. An animation must
// be selected before playback can start, and selecting one also binds its bones to the model
// node's weight sets.
std::map<std::string, Model::Instance *> Model::loaded_models;
void (*Model::draw_batches)(const Draw_List &) = nullptr;
Image *(*Model::load_texture)(const std::string &) = nullptr;
void (*Model::free_texture)(Image *) = nullptr;

namespace {

// Milliseconds each key shows. Readers keep `ticks_per_second` within 1..1000, so this is never 0.
int key_duration(const Model::Instance &instance)
{
	// Whole milliseconds: 60 ticks per second give 16, so 30 keys last 480 ms.
	return 1000 / instance.ticks_per_second;
}

void advance(Model::Instance &instance, int step)
{
	// Wraps rather than overflowing after weeks of play without an end callback.
	instance.elapsed = int32_t(uint32_t(instance.elapsed) + uint32_t(step));
	auto it = instance.animations.find(instance.current_animation);
	if (it == instance.animations.end()) {
		return;
	}
	int32_t length = it->second->key_count() * key_duration(instance);
	// Without a callback elapsed simply runs on, and get_current_frame does the looping.
	if (instance.end_callback && length > 0 && instance.elapsed >= length) {
		// Cleared first: the callback may install the next one.
		Model::End_Callback callback = instance.end_callback;
		instance.end_callback = nullptr;
		// Keeps the overshoot: 490 ms into a 480 ms animation becomes 10.
		instance.elapsed %= length;
		// Must stay the last use of the instance, as the callback may destroy the model.
		callback(instance.end_callback_data);
	}
}

} // namespace

int Model::Animation::key_count() const
{
	return bones.empty() ? 0 : int(bones.begin()->second->keys.size());
}

void Model::static_start()
{
	loaded_models.clear();
}

void Model::update_all()
{
	if (plinth::logic_rate <= 0) {
		return;
	}
	// Rounded down, so a logic rate of 60 steps 16 ms, and a rate above 1000 gives 0 and stands
	// still.
	int step = 1000 / plinth::logic_rate;
	// A callback may create or destroy models, so walk a copy of the names.
	std::vector<std::string> names;
	for (auto &entry : loaded_models) {
		names.push_back(entry.first);
	}
	for (auto &name : names) {
		auto it = loaded_models.find(name);
		if (it != loaded_models.end() && it->second->started) {
			advance(*it->second, step);
		}
	}
}

Model::Model() : instance(std::make_unique<Instance>())
{
}

// Delegating to Model() completes the object first, so the destructor still runs and frees what
// was read when reading throws.
Model::Model(const std::string &name, bool from_filesystem) : Model()
{
	read(name, from_filesystem);
}

Model::Model(const unsigned char *bytes, size_t size, const std::string &name) : Model()
{
	read_bytes(bytes, size, name);
}

Model::~Model()
{
	// Searches by pointer, not name: if a later model of the same name took over the entry,
	// nothing matches and that entry stays.
	for (auto it = loaded_models.begin(); it != loaded_models.end(); ++it) {
		if (it->second == instance.get()) {
			loaded_models.erase(it);
			break;
		}
	}
}

void Model::read(const std::string &name, bool from_filesystem)
{
	std::string path = from_filesystem ? name : "gfx/models/" + name;
	int size = 0;
	unsigned char *raw;
	try {
		raw = from_filesystem ? util::slurp_file_from_filesystem(path, &size) : util::slurp_file(path, &size);
	}
	catch (util::FileNotFoundError &) {
		throw util::FileNotFoundError("Model " + path + " not found!");
	}
	// Takes over the array so that it is freed even when a reader throws.
	std::unique_ptr<unsigned char[]> bytes(raw);
	read_bytes(bytes.get(), size_t(size), path);
}

void Model::read_bytes(const unsigned char *bytes, size_t size, const std::string &name)
{
	if (size < 4) {
		throw util::LoadError("Error reading model header!");
	}
	if (memcmp(bytes, "xof ", 4) == 0) {
		// Version (4 bytes), format (4) and float size (4); only the format matters.
		if (size < 16) {
			throw util::LoadError("Error reading model header!");
		}
		if (memcmp(bytes + 8, "txt ", 4) != 0) {
			throw util::LoadError("Binary .X not supported!");
		}
		read_x_model(*this, bytes + 16, size - 16);
	}
	else if (memcmp(bytes, "cpm ", 4) == 0) {
		read_binary_model(*this, bytes + 4, size - 4);
	}
	else {
		throw util::LoadError("This model type cannot be loaded by this program");
	}
	// Comes last, so a failed read registers nothing. A model already registered under this name
	// loses its entry and is no longer advanced by update_all.
	loaded_models[name] = instance.get();
}

std::vector<Model::Node *> Model::get_nodes() const
{
	std::vector<Node *> nodes;
	for (auto &root : roots) {
		nodes.push_back(root.get());
	}
	return nodes;
}

Model::Node *Model::find(const std::string &name) const
{
	for (auto &root : roots) {
		if (Node *found = root->find(name)) {
			return found;
		}
	}
	return nullptr;
}

void Model::add_node(std::unique_ptr<Node> node)
{
	node->parent = nullptr;
	roots.push_back(std::move(node));
}

Model::Node *Model::model_node() const
{
	if (Node *node = find("Model")) {
		return node;
	}
	return roots.empty() ? nullptr : roots.front().get();
}

Model::Animation *Model::get_animation(const std::string &name) const
{
	auto it = instance->animations.find(name);
	return it == instance->animations.end() ? nullptr : it->second.get();
}

// An unknown name changes nothing, not even the callback. Selecting the current animation again
// only replaces the callback and its data. Elapsed time and the started flag are kept, so call
// reset to begin at the first key.
void Model::set_animation(const std::string &name, End_Callback callback, void *data)
{
	if (name != instance->current_animation) {
		if (!name.empty()) {
			Animation *animation = get_animation(name);
			if (animation == nullptr) {
				return;
			}
			if (Node *node = model_node()) {
				for (auto &influence : node->influences) {
					influence.bones.clear();
					for (Weights *w : influence.weights) {
						auto bone = animation->bones.find(w->name);
						// A missing bone still gets a null entry, which keeps bones and weights
						// matched by index.
						influence.bones.push_back(bone == animation->bones.end() ? nullptr : bone->second.get());
					}
				}
			}
		}
		instance->current_animation = name;
	}
	instance->end_callback = callback;
	instance->end_callback_data = data;
}

void Model::start()
{
	// Does nothing unless the current animation is in the table. Since stop keeps the elapsed
	// time, starting again resumes where playback stood.
	if (get_animation(instance->current_animation)) {
		instance->started = true;
	}
}

void Model::stop()
{
	instance->started = false;
}

void Model::reset()
{
	instance->elapsed = 0;
}

int Model::get_current_frame() const
{
	if (instance->current_animation.empty()) {
		return 0;
	}
	Animation *animation = get_animation(instance->current_animation);
	if (animation == nullptr) {
		// Tells a selected animation that is not in the table apart from none selected, which
		// gives 0.
		return -1;
	}
	int keys = animation->key_count();
	if (keys == 0) {
		return 0;
	}
	// The unsigned cast keeps the key in range after elapsed has wrapped below zero. At 500 ms
	// with 16 ms keys and 30 of them, 31 % 30 shows key 1.
	return int((uint32_t(instance->elapsed) / uint32_t(key_duration(*instance))) % uint32_t(keys));
}

Model::Node::Node() = default;

Model::Node::~Node()
{
	for (Image *image : textures) {
		if (image && free_texture) {
			free_texture(image);
		}
	}
}

Model::Node *Model::Node::find(const std::string &wanted)
{
	if (name == wanted) {
		return this;
	}
	for (auto &child : children) {
		if (Node *found = child->find(wanted)) {
			return found;
		}
	}
	return nullptr;
}

Model::Node *Model::Node::root()
{
	Node *node = this;
	while (node->parent) {
		node = node->parent;
	}
	return node;
}

void Model::Node::add_texture(const std::string &path)
{
	// Paths are data names; the data layer would follow ".." or a leading "/" out of the data.
	const std::filesystem::path name(path);
	bool plain = !path.empty() && !name.has_root_path();
	// Compares whole path parts, so "a..b.png" passes while "a/../b.png" is refused.
	for (const auto &part : name) {
		plain = plain && part != "..";
	}
	if (!plain) {
		throw util::LoadError("Model texture is not a data name: " + path);
	}
	texture_paths.push_back(path);
	// A null is stored when no loader is set, so an index means the same texture in both lists.
	textures.push_back(load_texture ? load_texture(path) : nullptr);
}

} // namespace zin::gfx
