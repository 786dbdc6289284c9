// The DirectX ".X" text subset: frames with transforms and child frames, one mesh per frame
// (n-gon faces fanned around their first corner, normals, texture coordinates, vertex colours,
// materials with texture files under "gfx/textures/", skin weights), animation sets in both key
// forms, and the ticks per second. Template declarations and unknown sections are skipped.
//
// The mesh has no closing brace of its own here: its sub-sections are read at frame level and
// the brace that closes the mesh ends the frame, so each ancestor of a frame with a mesh closes
// one brace early and the root's own brace is dropped at the top level. Exported files put the
// mesh last in its frame, which keeps their trees intact; files rely on this, so it stays.
//
// Every count is checked against the bytes left and every index against its list before
// anything is stored, so damaged files fail with LoadError and the line, never overrun a list.
#include "content/model_readers.h"

#include "core/error.h"
#include "core/log.h"
#include "core/text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zin::gfx {

namespace {

// Deeper frame trees than this are taken as damage rather than recursed into.
constexpr int max_frame_depth = 200;

bool is_space(int c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

class X_Parser {
public:
	X_Parser(const unsigned char *bytes, size_t size) : p(bytes), end(bytes + size) {}

	void read_text_model();

	std::vector<std::unique_ptr<Model::Node>> roots;
	std::map<std::string, std::unique_ptr<Model::Animation>> animations;
	int ticks_per_second = 60;

private:
	using Node = Model::Node;

	// What a frame collects until its closing brace builds the mesh.
	struct Frame_State {
		Model::Mesh_Source mesh;
		bool has_mesh = false;
		int mesh_vertices = 0;
	};

	// Errors at a brace or the end of the input name the current line; errors about a word name
	// the line the word started on (reading it may have consumed the line feed after it).
	[[noreturn]] void fail(const char *fmt) const { throw util::LoadError(util::string_printf(fmt, line)); }
	[[noreturn]] void fail_word(const char *fmt) const { throw util::LoadError(util::string_printf(fmt, word_line)); }
	[[noreturn]] void fail_count(int n) const
	{
		throw util::LoadError(util::string_printf("Count is %d on line %d", n, word_line));
	}

	int read_byte();
	void unget(int c) { unget_stack.push_back(c); }
	void skip_line();
	void skip_whitespace();
	std::string read_word();
	// A word after white space and comments; empty only at the end of the input.
	std::string next_word();
	std::string required_word();
	void skip_section();
	void expect(int brace);
	size_t bytes_left() const { return size_t(end - p) + unget_stack.size(); }

	int read_int();
	float read_float();
	// A count of items still to come: at least 0 and no more than the bytes left could hold.
	int read_count();
	int read_index(int limit);
	void read_matrix(glm::mat4 &m);
	int read_faces(int count, int limit, std::vector<int> &out, std::vector<int> *per_face);

	std::unique_ptr<Node> read_text_frame(Node *parent, int depth);
	void read_frame_item(Node &node, Frame_State &state, const std::string &word, int depth);
	void read_mesh(Node &node, Frame_State &state);
	int open_list(bool &present, std::vector<float> &list, size_t floats_per_entry);
	void read_normals(Frame_State &state);
	void read_texcoords(Frame_State &state);
	void read_colours(Frame_State &state);
	void read_material_list(Node &node, Frame_State &state);
	void read_skin_weights(Node &node, Frame_State &state);
	void finish_mesh(Node &node, const Frame_State &state);
	std::unique_ptr<Model::Animation> read_animationset();
	std::unique_ptr<Model::Bone> read_animation();
	void read_srt_keys(Model::Bone &bone);
	void read_matrix_keys(Model::Bone &bone);
	void unexpected(const std::string &word);

	const unsigned char *p;
	const unsigned char *end;
	int line = 1;
	int word_line = 1;
	std::vector<int> unget_stack;
};

int X_Parser::read_byte()
{
	if (!unget_stack.empty()) {
		int c = unget_stack.back();
		unget_stack.pop_back();
		return c;
	}
	if (p == end) {
		return -1;
	}
	int c = *p++;
	if (c == '\n') {
		line++;
	}
	return c;
}

void X_Parser::skip_line()
{
	int c;
	do {
		c = read_byte();
	} while (c != '\n' && c != -1);
}

void X_Parser::skip_whitespace()
{
	for (;;) {
		int c = read_byte();
		if (c == -1) {
			return;
		}
		if (c == '/') {
			int next = read_byte();
			if (next != '/') {
				if (next != -1) {
					unget(next);
				}
				unget('/');
				return;
			}
			skip_line();
		}
		else if (c == '#') {
			skip_line();
		}
		else if (!is_space(c)) {
			unget(c);
			return;
		}
	}
}

std::string X_Parser::read_word()
{
	std::string word;
	for (;;) {
		int c = read_byte();
		if (c == -1 || is_space(c) || c == ',' || c == ';') {
			break;
		}
		if (c == '#') {
			// A comment inside a word: the word goes on with the next non-blank character.
			do {
				skip_line();
				skip_whitespace();
				c = read_byte();
			} while (c == '#');
			if (c == -1) {
				break;
			}
		}
		if (c != 0) {
			word += char(c);
		}
	}
	for (;;) {
		int c = read_byte();
		if (c != ';' && c != ',' && c != '\r' && c != '\n') {
			if (c != -1) {
				unget(c);
			}
			break;
		}
	}
	return word;
}

std::string X_Parser::next_word()
{
	// A separator standing alone reads as an empty word; only the end of the input may end a
	// section or the file, so such words are passed over.
	for (;;) {
		skip_whitespace();
		word_line = line;
		std::string word = read_word();
		if (!word.empty() || (unget_stack.empty() && p == end)) {
			return word;
		}
	}
}

std::string X_Parser::required_word()
{
	std::string word = next_word();
	if (word.empty()) {
		fail("Unexpected EOF on line %d");
	}
	return word;
}

void X_Parser::skip_section()
{
	int c;
	do {
		c = read_byte();
		if (c == -1) {
			fail("Unexpected EOF on line %d");
		}
	} while (c != '{');
	for (int depth = 1; depth > 0;) {
		c = read_byte();
		if (c == -1) {
			fail("Unexpected EOF on line %d");
		}
		depth += c == '{' ? 1 : c == '}' ? -1 : 0;
	}
}

void X_Parser::expect(int brace)
{
	skip_whitespace();
	if (read_byte() != brace) {
		fail(brace == '{' ? "Expected { on line %d" : "Expected } on line %d");
	}
}

int X_Parser::read_int()
{
	long v = strtol(required_word().c_str(), nullptr, 10);
	return int(std::clamp(v, long(INT_MIN), long(INT_MAX)));
}

float X_Parser::read_float()
{
	return strtof(required_word().c_str(), nullptr);
}

int X_Parser::read_count()
{
	int n = read_int();
	if (n < 0 || size_t(n) > bytes_left()) {
		fail_count(n);
	}
	return n;
}

int X_Parser::read_index(int limit)
{
	int i = read_int();
	if (i < 0 || i >= limit) {
		fail_word("Index out of range on line %d");
	}
	return i;
}

void X_Parser::read_matrix(glm::mat4 &m)
{
	float *values = &m[0][0];
	for (int i = 0; i < 16; i++) {
		values[i] = read_float();
	}
}

// Reads `count` faces of indices below `limit`, each fanned around its first corner, appending
// three indices per triangle to `out`; answers the number of triangles.
int X_Parser::read_faces(int count, int limit, std::vector<int> &out, std::vector<int> *per_face)
{
	int triangles = 0;
	for (int f = 0; f < count; f++) {
		int n = read_count();
		if (n < 3) {
			throw util::LoadError(util::string_printf("Face with %d corners on line %d", n, word_line));
		}
		int first = read_index(limit);
		int previous = read_index(limit);
		for (int k = 2; k < n; k++) {
			int index = read_index(limit);
			out.insert(out.end(), {first, previous, index});
			previous = index;
		}
		triangles += n - 2;
		if (per_face) {
			per_face->push_back(n - 2);
		}
		skip_whitespace();
	}
	return triangles;
}

void X_Parser::read_text_model()
{
	for (;;) {
		std::string word = next_word();
		if (word.empty()) {
			return;
		}
		if (word == "template") {
			skip_section();
		}
		else if (word == "Frame") {
			roots.push_back(read_text_frame(nullptr, 0));
		}
		else if (word == "AnimationSet") {
			auto set = read_animationset();
			std::string name = set->name;
			animations[name] = std::move(set);
		}
		else if (word == "AnimTicksPerSecond") {
			expect('{');
			int ticks = read_int();
			// Key durations are 1000 / ticks whole milliseconds, which must not be 0.
			if (ticks < 1 || ticks > 1000) {
				throw util::LoadError(util::string_printf("Ticks per second %d out of range on line %d", ticks, word_line));
			}
			ticks_per_second = ticks;
			expect('}');
		}
	}
}

std::unique_ptr<Model::Node> X_Parser::read_text_frame(Node *parent, int depth)
{
	if (depth >= max_frame_depth) {
		fail_word("Frames nested too deeply on line %d");
	}
	auto node = std::make_unique<Node>();
	node->parent = parent;
	std::string name = next_word();
	if (name.empty()) {
		fail("Expected frame name on line %d");
	}
	if (name != "{") {
		node->name = name;
		expect('{');
	}
	Frame_State state;
	for (;;) {
		std::string word = required_word();
		if (word == "}") {
			break;
		}
		read_frame_item(*node, state, word, depth);
	}
	finish_mesh(*node, state);
	return node;
}

void X_Parser::read_frame_item(Node &node, Frame_State &state, const std::string &word, int depth)
{
	if (word == "Frame") {
		node.children.push_back(read_text_frame(&node, depth + 1));
	}
	else if (word == "FrameTransformMatrix") {
		expect('{');
		read_matrix(node.transform);
		expect('}');
	}
	else if (word == "Mesh") {
		read_mesh(node, state);
	}
	else if (word == "MeshNormals") {
		read_normals(state);
	}
	else if (word == "MeshTextureCoords") {
		read_texcoords(state);
	}
	else if (word == "MeshVertexColors") {
		read_colours(state);
	}
	else if (word == "MeshMaterialList") {
		read_material_list(node, state);
	}
	else if (word == "SkinWeights") {
		read_skin_weights(node, state);
	}
	else if (word == "XSkinMeshHeader") {
		expect('{');
		for (int i = 0; i < 3; i++) {
			required_word();
		}
		expect('}');
	}
	else {
		unexpected(word);
	}
}

void X_Parser::unexpected(const std::string &word)
{
	util::errormsg("Unexpected token %s on line %d.\n", word.c_str(), line);
	skip_section();
}

void X_Parser::read_mesh(Node &node, Frame_State &state)
{
	if (state.has_mesh) {
		fail_word("More than one Mesh on line %d");
	}
	state.has_mesh = true;
	std::string word = required_word();
	if (word != "{") {
		if (node.name.empty()) {
			node.name = word;
		}
		expect('{');
	}
	auto &mesh = state.mesh;
	state.mesh_vertices = read_count();
	mesh.positions.resize(size_t(state.mesh_vertices) * 3);
	for (size_t i = 0; i < mesh.positions.size(); i++) {
		float v = read_float();
		mesh.positions[i] = v;
		node.bounds_min[i % 3] = std::min(node.bounds_min[i % 3], v);
		node.bounds_max[i % 3] = std::max(node.bounds_max[i % 3], v);
	}
	int faces = read_count();
	mesh.triangles = read_faces(faces, state.mesh_vertices, mesh.faces, &mesh.face_triangles);
}

// Opens a per-entry list section: its brace and entry count; `list` is sized for the entries.
int X_Parser::open_list(bool &present, std::vector<float> &list, size_t floats_per_entry)
{
	expect('{');
	int count = read_count();
	present = true;
	list.resize(size_t(count) * floats_per_entry);
	return count;
}

void X_Parser::read_normals(Frame_State &state)
{
	auto &mesh = state.mesh;
	int count = open_list(mesh.has_normals, mesh.normals, 3);
	for (float &v : mesh.normals) {
		v = read_float();
	}
	mesh.normal_faces.clear();
	read_faces(read_count(), count, mesh.normal_faces, nullptr);
	expect('}');
}

void X_Parser::read_texcoords(Frame_State &state)
{
	auto &mesh = state.mesh;
	open_list(mesh.has_texcoords, mesh.texcoords, 2);
	for (size_t i = 0; i < mesh.texcoords.size(); i += 2) {
		mesh.texcoords[i] = read_float();
		mesh.texcoords[i + 1] = 1.0f - read_float();
	}
	expect('}');
}

void X_Parser::read_colours(Frame_State &state)
{
	auto &mesh = state.mesh;
	open_list(mesh.has_colours, mesh.colours, 4);
	for (size_t i = 0; i < mesh.colours.size(); i += 4) {
		required_word(); // the vertex index; colours are taken in file order
		float rgba[4];
		for (float &c : rgba) {
			c = read_float();
		}
		for (int c = 0; c < 4; c++) {
			mesh.colours[i + size_t(c)] = rgba[c] * rgba[3];
		}
	}
	expect('}');
}

void X_Parser::read_material_list(Node &node, Frame_State &state)
{
	expect('{');
	int materials = read_count();
	int indices = read_count();
	auto &list = state.mesh.materials;
	list.resize(size_t(indices));
	for (int &m : list) {
		m = read_int();
	}
	for (int i = 0; i < materials; i++) {
		if (next_word() != "Material") {
			fail_word("Expected Material on line %d");
		}
		std::string word = next_word();
		if (word.empty()) {
			fail("Unexpteced EOF on line %d");
		}
		if (word != "{") {
			expect('{');
		}
		// Face colour, power, specular and emissive colours: not used.
		for (int k = 0; k < 11; k++) {
			next_word();
		}
		word = next_word();
		if (word == "}") {
			continue;
		}
		if (word != "TextureFilename") {
			fail_word("Expected } on line %d");
		}
		int quotes = 0;
		std::string file;
		for (;;) {
			int c = read_byte();
			if (c == -1) {
				fail("Unexpected EOF on line %d");
			}
			if (c == '}') {
				break;
			}
			if (c == '"') {
				quotes++;
			}
			else if (quotes == 1 && c != 0) {
				// As in every other name: the binary form cannot hold a zero byte in one.
				file += char(c);
			}
		}
		node.add_texture("gfx/textures/" + file);
		skip_whitespace();
		read_byte(); // the material's own closing brace
	}
	expect('}');
}

void X_Parser::read_skin_weights(Node &node, Frame_State &state)
{
	expect('{');
	if (!state.has_mesh) {
		fail_word("SkinWeights before Mesh on line %d");
	}
	auto set = std::make_unique<Model::Weights>();
	std::string quoted = required_word();
	if (quoted.size() >= 2) {
		set->name = quoted.substr(1, quoted.size() - 2);
	}
	int count = read_count();
	std::vector<int> indices(static_cast<size_t>(count));
	for (int &i : indices) {
		i = read_index(state.mesh_vertices);
	}
	set->weights.assign(size_t(state.mesh_vertices), 0.0f);
	for (int i : indices) {
		set->weights[size_t(i)] = read_float();
	}
	read_matrix(set->offset);
	expect('}');
	node.weights.push_back(std::move(set));
}

// Checks the lists that the mesh's faces index, at the frame's closing brace, and builds the mesh.
void X_Parser::finish_mesh(Node &node, const Frame_State &state)
{
	const auto &mesh = state.mesh;
	size_t vertices = size_t(state.mesh_vertices);
	bool short_normals = mesh.has_normals && mesh.normal_faces.size() < mesh.faces.size();
	bool short_texcoords = mesh.has_texcoords && mesh.texcoords.size() / 2 < vertices;
	bool short_colours = mesh.has_colours && mesh.colours.size() / 4 < vertices;
	if (short_normals || short_texcoords || short_colours) {
		fail_word("Index out of range on line %d");
	}
	node.create_arrays(mesh);
}

std::unique_ptr<Model::Animation> X_Parser::read_animationset()
{
	auto set = std::make_unique<Model::Animation>();
	set->name = next_word();
	if (set->name.empty()) {
		fail("Expected AnimationSet name on line %d");
	}
	if (set->name != "{") {
		expect('{');
	}
	for (;;) {
		std::string word = required_word();
		if (word == "}") {
			return set;
		}
		if (word == "Animation") {
			auto bone = read_animation();
			std::string name = bone->name;
			set->bones[name] = std::move(bone);
		}
		else {
			unexpected(word);
		}
	}
}

std::unique_ptr<Model::Bone> X_Parser::read_animation()
{
	auto bone = std::make_unique<Model::Bone>();
	expect('{');
	std::string word = next_word();
	if (word.size() >= 2 && word.front() == '{' && word.back() == '}') {
		bone->name = word.substr(1, word.size() - 2);
		read_srt_keys(*bone);
	}
	else if (word == "AnimationKey") {
		read_matrix_keys(*bone);
	}
	else {
		fail_word("Expected AnimationKey on line %d");
	}
	return bone;
}

// Rotation, scale and position key blocks up to the animation's "}", combined per key.
void X_Parser::read_srt_keys(Model::Bone &bone)
{
	std::vector<glm::quat> rotations;
	std::vector<glm::vec3> scales, positions;
	for (;;) {
		std::string word = required_word();
		if (word == "}") {
			break;
		}
		if (word != "AnimationKey") {
			unexpected(word);
			continue;
		}
		expect('{');
		std::string type = next_word();
		if (type != "0" && type != "1" && type != "2") {
			throw util::LoadError(util::string_printf("Unknown AnimationKey type %s on line %d", type.c_str(), word_line));
		}
		int count = read_int();
		if (count < 1 || size_t(count) > bytes_left()) {
			fail_count(count);
		}
		for (int k = 0; k < count; k++) {
			required_word(); // key times are not used: key i is frame i
			int values = read_int();
			if (type == "0") {
				if (values != 4) {
					fail_word("Element count is not 4 on line %d");
				}
				float w = read_float(), x = read_float(), y = read_float(), z = read_float();
				// Files store the rotation the other way round from the matrices built here.
				float norm = w * w + x * x + y * y + z * z;
				rotations.push_back(glm::quat(w / norm, -x / norm, -y / norm, -z / norm));
			}
			else {
				if (values != 3) {
					fail_word("Element count is not 3 on line %d");
				}
				float x = read_float(), y = read_float(), z = read_float();
				(type == "1" ? scales : positions).push_back(glm::vec3(x, y, z));
			}
		}
		expect('}');
	}
	if (rotations.size() != scales.size() || rotations.size() != positions.size()) {
		throw util::LoadError("Unbalanced number of transformations!");
	}
	for (size_t i = 0; i < rotations.size(); i++) {
		glm::mat4 m = glm::translate(glm::mat4(1.0f), positions[i]) * glm::mat4_cast(rotations[i]);
		bone.keys.push_back(glm::scale(m, scales[i]));
	}
}

// One block of matrix keys, then the reference to the driven frame and the animation's "}".
void X_Parser::read_matrix_keys(Model::Bone &bone)
{
	expect('{');
	required_word(); // the key type: always matrices here
	int count = read_count();
	for (int k = 0; k < count; k++) {
		required_word(); // the key time
		int values = read_count();
		glm::mat4 m(1.0f);
		float *elements = &m[0][0];
		for (int i = 0; i < values; i++) {
			float v = read_float();
			if (i < 16) {
				elements[i] = v;
			}
		}
		bone.keys.push_back(m);
	}
	expect('}');
	std::string reference = required_word();
	if (reference.size() >= 2) {
		bone.name = reference.substr(1, reference.size() - 2);
	}
	expect('}');
}

} // namespace

void read_x_model(Model &model, const unsigned char *bytes, size_t size)
{
	X_Parser parser(bytes, size);
	parser.read_text_model();
	for (auto &root : parser.roots) {
		model.add_node(std::move(root));
	}
	model.instance->animations = std::move(parser.animations);
	model.instance->ticks_per_second = parser.ticks_per_second;
}

} // namespace zin::gfx
