// The engine's binary model file: a model after loading, meshes already expanded, so reading it
// needs no parsing, triangulation or quaternion work.
//
// Layout, little-endian 32-bit words (floats as their bit patterns; strings as a byte count and
// the bytes; matrices as 16 floats column by column): "cpm ", the animation count and per
// animation in name order its name, bone count and per bone in name order its name, key count
// and keys; the root count and per root a frame record; the ticks per second. A frame record
// holds its name, child count and the children's records, its transform, the vertex count V
// and V × 12 floats, the texture count T and paths, the triangle count N and (when T is not 0)
// N material indices, the weight set count and per set its name, V weights and offset, and
// (when V is not 0) per vertex its influence: k weight-set indices into the frame's sets and
// m bone indices into the list of every bone of the model in file order. A bone index of
// 0xffffffff stands for a weight set bound to no bone.
//
// The reader checks every count against the bytes left and every index against its list, so
// a damaged file fails with LoadError before anything large is made.
#include "content/model_readers.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/safe_write.h"

#include <algorithm>
#include <unordered_map>

namespace zin::gfx {

namespace {

constexpr uint32_t no_bone = 0xffffffffu;
constexpr int max_frame_depth = 200;
// Smallest records, for checking counts against the bytes left.
constexpr uint64_t min_animation_bytes = 8;
constexpr uint64_t min_bone_bytes = 8;
constexpr uint64_t matrix_bytes = 64;
constexpr uint64_t min_frame_bytes = 4 + 4 + matrix_bytes + 4 + 4 + 4 + 4;

// Every bone of the model in file order: animations in name order, bones in name order.
std::vector<Model::Bone *> bone_list(const std::map<std::string, std::unique_ptr<Model::Animation>> &animations)
{
	std::vector<Model::Bone *> bones;
	for (auto &animation : animations) {
		for (auto &bone : animation.second->bones) {
			bones.push_back(bone.second.get());
		}
	}
	return bones;
}

class Model_Writer : public util::Byte_Writer {
public:
	void string(const std::string &s)
	{
		u32(uint32_t(s.size()));
		append(s.data(), s.size());
	}
	void matrix(const glm::mat4 &m)
	{
		const float *values = &m[0][0];
		for (int i = 0; i < 16; i++) {
			f32(values[i]);
		}
	}

	void animation(const Model::Animation &animation)
	{
		string(animation.name);
		u32(uint32_t(animation.bones.size()));
		for (auto &entry : animation.bones) {
			string(entry.first);
			u32(uint32_t(entry.second->keys.size()));
			for (auto &key : entry.second->keys) {
				matrix(key);
			}
		}
	}

	void frame(const Model::Node &node, const std::unordered_map<const Model::Bone *, uint32_t> &bone_index);
};

// Values a hand-built frame may lack are written as 0, so the file stays readable.
template <typename T> T entry(const std::vector<T> &list, size_t i)
{
	return i < list.size() ? list[i] : T();
}

void Model_Writer::frame(const Model::Node &node, const std::unordered_map<const Model::Bone *, uint32_t> &bone_index)
{
	string(node.name);
	u32(uint32_t(node.children.size()));
	for (auto &child : node.children) {
		frame(*child, bone_index);
	}
	matrix(node.transform);
	size_t vertices = size_t(node.num_vertices);
	u32(uint32_t(vertices));
	for (size_t i = 0; i < vertices * Model::floats_per_vertex; i++) {
		f32(entry(node.vertices, i));
	}
	u32(uint32_t(node.texture_paths.size()));
	for (auto &path : node.texture_paths) {
		string(path);
	}
	u32(uint32_t(node.num_triangles));
	if (!node.texture_paths.empty()) {
		for (int i = 0; i < node.num_triangles; i++) {
			u32(uint32_t(entry(node.triangle_materials, size_t(i))));
		}
	}
	u32(uint32_t(node.weights.size()));
	for (auto &set : node.weights) {
		string(set->name);
		for (size_t k = 0; k < vertices; k++) {
			f32(entry(set->weights, k));
		}
		matrix(set->offset);
	}
	for (size_t k = 0; k < vertices; k++) {
		Model::Influence influence = entry(node.influences, k);
		u32(uint32_t(influence.weights.size()));
		for (Model::Weights *w : influence.weights) {
			uint32_t index = 0;
			for (size_t i = 0; i < node.weights.size(); i++) {
				if (node.weights[i].get() == w) {
					index = uint32_t(i);
				}
			}
			u32(index);
		}
		u32(uint32_t(influence.bones.size()));
		for (Model::Bone *bone : influence.bones) {
			auto it = bone_index.find(bone);
			u32(bone == nullptr ? no_bone : it == bone_index.end() ? 0 : it->second);
		}
	}
}

class Model_Reader : public util::Byte_Reader {
public:
	Model_Reader(const unsigned char *bytes, size_t size) : Byte_Reader(bytes, size, "Truncated model") {}

	// A count of records at least `min_bytes` long each, which the bytes left must be able to hold.
	uint32_t count(uint64_t min_bytes)
	{
		uint32_t n = u32();
		if (min_bytes != 0 && n > remaining() / min_bytes) {
			throw util::LoadError("Model count " + std::to_string(n) + " exceeds the file");
		}
		return n;
	}
	uint32_t index(uint32_t limit)
	{
		uint32_t i = u32();
		if (i >= limit) {
			throw util::LoadError("Model index " + std::to_string(i) + " out of range");
		}
		return i;
	}
	std::string string()
	{
		uint32_t n = count(1);
		const unsigned char *p = here();
		std::string s;
		for (uint32_t i = 0; i < n; i++) {
			// A zero byte cannot be part of a name.
			if (p[i] != 0) {
				s += char(p[i]);
			}
		}
		skip(n);
		return s;
	}
	void matrix(glm::mat4 &m)
	{
		float *values = &m[0][0];
		for (int i = 0; i < 16; i++) {
			values[i] = f32();
		}
	}

	std::unique_ptr<Model::Animation> animation();
	std::unique_ptr<Model::Node> frame(Model::Node *parent, const std::vector<Model::Bone *> &bones, int depth);
};

std::unique_ptr<Model::Animation> Model_Reader::animation()
{
	auto animation = std::make_unique<Model::Animation>();
	animation->name = string();
	uint32_t bones = count(min_bone_bytes);
	for (uint32_t b = 0; b < bones; b++) {
		auto bone = std::make_unique<Model::Bone>();
		bone->name = string();
		uint32_t keys = count(matrix_bytes);
		bone->keys.resize(keys);
		for (auto &key : bone->keys) {
			matrix(key);
		}
		std::string name = bone->name;
		animation->bones[name] = std::move(bone);
	}
	return animation;
}

std::unique_ptr<Model::Node> Model_Reader::frame(Model::Node *parent, const std::vector<Model::Bone *> &bones, int depth)
{
	if (depth >= max_frame_depth) {
		throw util::LoadError("Model frames nested too deeply");
	}
	auto node = std::make_unique<Model::Node>();
	node->parent = parent;
	node->name = string();
	uint32_t children = count(min_frame_bytes);
	for (uint32_t c = 0; c < children; c++) {
		node->children.push_back(frame(node.get(), bones, depth + 1));
	}
	matrix(node->transform);

	uint32_t vertices = count(4 * Model::floats_per_vertex);
	node->vertices.resize(size_t(vertices) * Model::floats_per_vertex);
	for (size_t i = 0; i < node->vertices.size(); i++) {
		float v = f32();
		node->vertices[i] = v;
		if (i % Model::floats_per_vertex < 3) {
			size_t axis = i % Model::floats_per_vertex;
			node->bounds_min[axis] = std::min(node->bounds_min[axis], v);
			node->bounds_max[axis] = std::max(node->bounds_max[axis], v);
		}
	}
	node->animated_vertices = node->vertices;

	uint32_t textures = count(4);
	for (uint32_t t = 0; t < textures; t++) {
		node->add_texture(string());
	}
	uint32_t triangles = textures ? count(4) : u32();
	// Drawing reads three vertices per triangle from the vertex array.
	if (uint64_t(triangles) * 3 != vertices) {
		throw util::LoadError("Model triangle count " + std::to_string(triangles) + " does not match its vertices");
	}
	node->num_vertices = int(vertices);
	node->num_triangles = int(triangles);
	if (textures) {
		node->triangle_materials.resize(triangles);
		for (int &m : node->triangle_materials) {
			m = int(u32());
		}
	}

	uint32_t sets = count(4 + 4 * uint64_t(vertices) + matrix_bytes);
	for (uint32_t s = 0; s < sets; s++) {
		auto set = std::make_unique<Model::Weights>();
		set->name = string();
		set->weights.resize(vertices);
		for (float &w : set->weights) {
			w = f32();
		}
		matrix(set->offset);
		node->weights.push_back(std::move(set));
	}

	node->influences.resize(vertices);
	for (auto &influence : node->influences) {
		uint32_t k = count(4);
		for (uint32_t i = 0; i < k; i++) {
			influence.weights.push_back(node->weights[index(sets)].get());
		}
		uint32_t m = count(4);
		for (uint32_t i = 0; i < m; i++) {
			uint32_t b = u32();
			if (b != no_bone && b >= bones.size()) {
				throw util::LoadError("Model index " + std::to_string(b) + " out of range");
			}
			influence.bones.push_back(b == no_bone ? nullptr : bones[b]);
		}
	}
	return node;
}

} // namespace

bool Model::save_binary_model(const std::string &path) const
{
	Model_Writer out;
	for (char c : {'c', 'p', 'm', ' '}) {
		out.bytes.push_back(static_cast<unsigned char>(c));
	}
	out.u32(uint32_t(instance->animations.size()));
	for (auto &entry : instance->animations) {
		out.animation(*entry.second);
	}
	std::unordered_map<const Bone *, uint32_t> bone_index;
	for (Bone *bone : bone_list(instance->animations)) {
		bone_index.emplace(bone, uint32_t(bone_index.size()));
	}
	out.u32(uint32_t(roots.size()));
	for (auto &root : roots) {
		out.frame(*root, bone_index);
	}
	out.u32(uint32_t(instance->ticks_per_second));
	try {
		util::safe_write(path, out.bytes);
	}
	catch (util::Error &) {
		return false;
	}
	return true;
}

void read_binary_model(Model &model, const unsigned char *bytes, size_t size)
{
	Model_Reader in(bytes, size);
	auto &animations = model.instance->animations;
	uint32_t count = in.count(min_animation_bytes);
	for (uint32_t a = 0; a < count; a++) {
		auto animation = in.animation();
		std::string name = animation->name;
		animations[name] = std::move(animation);
	}
	std::vector<Model::Bone *> bones = bone_list(animations);
	uint32_t roots = in.count(min_frame_bytes);
	for (uint32_t r = 0; r < roots; r++) {
		model.add_node(in.frame(nullptr, bones, 0));
	}
	int32_t ticks = int32_t(in.u32());
	if (ticks < 1 || ticks > 1000) {
		throw util::LoadError("Model ticks per second " + std::to_string(ticks) + " out of range");
	}
	model.instance->ticks_per_second = ticks;
}

} // namespace zin::gfx
