// Model geometry: expanding a read mesh to three vertices per triangle, bone matrices for a key,
// skinning a frame (or taking it from a precalculated table) and the batches of a draw.
#include "content/model.h"

#include "core/log.h"
#include "core/plinth_state.h"

#include <algorithm>
#include <cmath>

namespace zin::gfx {

// Turns the indexed mesh into a flat array of three vertices per triangle, each holding position
// at float 0, normal at 3, texture coordinates at 6 and colour at 8. Indices are used unchecked,
// so the caller must have checked the mesh's lists first, as finish_mesh does. The weight sets
// must still hold one weight per source vertex, because this replaces them with expanded lists.
void Model::Node::create_arrays(const Mesh_Source &mesh)
{
	num_triangles = mesh.triangles;
	num_vertices = 3 * mesh.triangles;
	vertices.assign(size_t(num_vertices) * floats_per_vertex, 0.0f);
	influences.assign(size_t(num_vertices), Influence());

	for (int k = 0; k < num_vertices; k++) {
		float *v = &vertices[size_t(k) * floats_per_vertex];
		// Texture coordinates and colours share the position's index, while normals have an index
		// list of their own.
		size_t t = size_t(mesh.faces[size_t(k)]);
		std::copy_n(&mesh.positions[3 * t], 3, v);
		if (mesh.has_normals) {
			std::copy_n(&mesh.normals[3 * size_t(mesh.normal_faces[size_t(k)])], 3, v + 3);
		}
		if (mesh.has_texcoords) {
			std::copy_n(&mesh.texcoords[2 * t], 2, v + 6);
		}
		if (mesh.has_colours) {
			std::copy_n(&mesh.colours[4 * t], 4, v + 8);
		}
		else {
			std::fill_n(v + 8, 4, 1.0f);
		}
	}
	animated_vertices = vertices;

	// A list of one entry per file face is spread over the triangles each face was fanned into;
	// any other list is taken per triangle, its last entry standing for triangles beyond it.
	triangle_materials.clear();
	if (!mesh.materials.empty()) {
		// With face_triangles {2, 1} and materials {5, 7} the result is 5, 5, 7.
		if (mesh.materials.size() == mesh.face_triangles.size()) {
			for (size_t f = 0; f < mesh.face_triangles.size(); f++) {
				triangle_materials.insert(triangle_materials.end(), size_t(mesh.face_triangles[f]), mesh.materials[f]);
			}
		}
		else {
			triangle_materials = mesh.materials;
		}
		// This also cuts off entries beyond the last triangle.
		triangle_materials.resize(size_t(num_triangles), mesh.materials.back());
	}

	// An influence lists just the sets with a non-zero weight at its vertex, in set order.
	// compute_frame pairs that list with influence.bones by position, so the two orders must
	// agree.
	for (auto &set : weights) {
		std::vector<float> expanded(static_cast<size_t>(num_vertices));
		for (int k = 0; k < num_vertices; k++) {
			expanded[size_t(k)] = set->weights[size_t(mesh.faces[size_t(k)])];
			if (expanded[size_t(k)] != 0.0f) {
				influences[size_t(k)].weights.push_back(set.get());
			}
		}
		set->weights = std::move(expanded);
	}
}

// Walks the tree parent first, since a bone's combined matrix is built on its parent's. A node
// without a bone in this animation hands its parent's matrix on unchanged, and its own transform
// plays no part.
void Model::Node::animate(Animation *animation, int frame, const glm::mat4 &parent_matrix)
{
	const glm::mat4 *passed = &parent_matrix;
	auto it = animation->bones.find(name);
	if (it != animation->bones.end()) {
		Bone *bone = it->second.get();
		// Bones may hold fewer keys than the first bone, which sets the animation's length.
		if (bone->keys.empty()) {
			bone->combined = parent_matrix;
		}
		else {
			size_t key = size_t(std::clamp(frame, 0, int(bone->keys.size()) - 1));
			bone->combined = parent_matrix * bone->keys[key];
		}
		passed = &bone->combined;
	}
	for (auto &child : children) {
		child->animate(animation, frame, *passed);
	}
}

// Writes three position floats per vertex and leaves the other floats in `out` alone, so the
// caller must pass a buffer already filled from the node's vertices. The bones' combined matrices
// are shared working state that each animated call may overwrite.
void Model::compute_frame(Node *node, Animation *animation, int frame, float *out)
{
	const glm::mat4 &place = node->root()->transform;
	if (animation) {
		if (Node *armature = find("Armature")) {
			armature->animate(animation, frame, glm::mat4(1.0f));
		}
	}
	for (int k = 0; k < node->num_vertices; k++) {
		const float *v = &node->vertices[size_t(k) * floats_per_vertex];
		glm::vec4 bind(v[0], v[1], v[2], 1.0f);
		glm::vec4 p = bind;
		if (animation) {
			const Influence &influence = node->influences[size_t(k)];
			glm::vec4 acc(0.0f);
			size_t bound = std::min(influence.weights.size(), influence.bones.size());
			for (size_t i = 0; i < bound; i++) {
				if (influence.bones[i]) {
					Weights *w = influence.weights[i];
					// The offset takes the bind position into the bone's space and combined takes
					// it to the posed position.
					acc += w->weights[size_t(k)] * (influence.bones[i]->combined * (w->offset * bind));
				}
			}
			// A vertex that no bound bone moves stays in its bind pose.
			if (acc.w != 0.0f) {
				// With affine matrices acc.w is the sum of the weights used, so the division
				// normalises them: weights 0.5 and 0.25 give 0.75.
				p = glm::vec4(glm::vec3(acc) / acc.w, 1.0f);
			}
		}
		glm::vec4 placed = place * p;
		float *o = out + size_t(k) * floats_per_vertex;
		o[0] = placed.x;
		o[1] = placed.y;
		o[2] = placed.z;
	}
}

// The result points into the model's own storage, and a later call may overwrite it. Null means
// there is nothing to draw.
float *Model::calc_frame(const std::string &name, int frame)
{
	Node *node = model_node();
	if (node == nullptr) {
		return nullptr;
	}
	Animation *animation = get_animation(name);
	if (animation && animation->precalculated) {
		auto &table = precalculated_frames[name];
		// A table is empty when the rate left no whole frame, as with one key at half the tick
		// rate.
		if (table.empty()) {
			return nullptr;
		}
		// At rate 30 and 60 ticks per second the ratio is 0.5, so frame 7 reads entry 3. Frames
		// past the end hold the last entry.
		float ratio = float(animation->precalculated_rate) / float(instance->ticks_per_second);
		float at = float(frame) * ratio;
		size_t index = at <= 0.0f ? 0 : std::min(size_t(at), table.size() - 1);
		return table[index].data();
	}
	if (!name.empty() && animation == nullptr) {
		util::errormsg("Animation %s not found in model!\n", name.c_str());
		return nullptr;
	}
	// Brings in the normals, texture coordinates and colours that compute_frame does not write.
	if (node->animated_vertices.size() != node->vertices.size()) {
		node->animated_vertices = node->vertices;
	}
	compute_frame(node, animation, frame, node->animated_vertices.data());
	return node->animated_vertices.data();
}

void Model::precalculate_animation(const std::string &name, int rate)
{
	Animation *animation = get_animation(name);
	Node *node = model_node();
	if (animation == nullptr || node == nullptr || rate <= 0) {
		return;
	}
	animation->precalculated_rate = rate;
	float per_tick = float(rate) / float(instance->ticks_per_second);
	// 90 keys at rate 30 and 60 ticks per second make 45 entries, and entry 10 samples key 20.
	int n = int(float(animation->key_count()) * per_tick);
	float ticks_per_frame = float(instance->ticks_per_second) / float(rate);
	auto &table = precalculated_frames[name];
	// Each entry starts as a full copy of the vertices, so it can be drawn without the node's own
	// array.
	table.assign(size_t(std::max(n, 0)), node->vertices);
	for (size_t i = 0; i < table.size(); i++) {
		compute_frame(node, animation, int(float(i) * ticks_per_frame), table[i].data());
	}
	// From here on calc_frame reads the table instead of skinning, so the flag is set once the
	// table is filled.
	animation->precalculated = true;
}

void Model::precalculate_animations(int rate)
{
	for (auto &entry : instance->animations) {
		set_animation(entry.first);
		precalculate_animation(entry.first, rate);
	}
}

// The batches point into the buffer calc_frame returned, so the list must be drawn before the
// model is posed again.
Model::Draw_List Model::prepare_draw(SDL_Color colour, bool textured)
{
	Draw_List list;
	list.tint = colour;
	Node *node = model_node();
	if (node == nullptr) {
		return list;
	}
	float *vertices = calc_frame(instance->current_animation, get_current_frame());
	if (vertices == nullptr || node->num_triangles == 0) {
		return list;
	}
	if (!textured || node->textures.empty()) {
		list.batches.push_back({nullptr, -1, vertices, node->num_triangles});
		return list;
	}
	list.textured = true;
	int listed = std::min(int(node->triangle_materials.size()), node->num_triangles);
	// Triangles are expected in runs per material: everything between a texture's first and last
	// triangle is drawn with it.
	for (int t = 0; t < int(node->textures.size()); t++) {
		int first = -1, last = -1;
		for (int i = 0; i < listed; i++) {
			if (node->triangle_materials[size_t(i)] == t) {
				if (first < 0) {
					first = i;
				}
				last = i;
			}
		}
		if (first >= 0) {
			float *start = vertices + size_t(first) * 3 * floats_per_vertex;
			// For materials 0, 0, 1, 1, 1 texture 1 has first 2 and last 4: its batch skips six
			// vertices and draws three triangles.
			list.batches.push_back({node->textures[size_t(t)], t, start, last - first + 1});
		}
	}
	return list;
}

void Model::draw(SDL_Color colour, bool textured)
{
	Draw_List list = prepare_draw(colour, textured);
	// draw_batches is a hook that connect_video sets; without it nothing is drawn.
	if (!list.batches.empty() && draw_batches) {
		draw_batches(list);
	}
}

void Model::draw()
{
	draw(plinth::white, false);
}

void Model::draw_tinted(SDL_Color colour)
{
	draw(colour, false);
}

void Model::draw_textured()
{
	draw(plinth::white, true);
}

void Model::draw_tinted_textured(SDL_Color colour)
{
	draw(colour, true);
}

} // namespace zin::gfx
