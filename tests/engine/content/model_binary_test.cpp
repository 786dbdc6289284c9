// The binary model format: exact bytes of small models, text → binary → read equality, and
// damaged files (short, huge counts, indices beyond their lists) rejected with LoadError.
#include "content/model.h"
#include "core/error.h"
#include "model_fixtures.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace zin;
using gfx::Model;

namespace {

// Builds the bytes of a model file field by field. Each call appends to data and returns the
// object, so a file can be written as one chain in the order of its fields.
class Bytes {
public:
	Bytes &u32(uint32_t v)
	{
		// Shifting puts the low byte first whatever the host's byte order: 60 becomes 3c 00 00 00.
		for (int i = 0; i < 4; i++) {
			data += char(v >> (8 * i));
		}
		return *this;
	}
	Bytes &f32(float f)
	{
		uint32_t v;
		// Copies the bit pattern, where a cast would convert the value: 1.0f has to become
		// 0x3f800000, not 1.
		memcpy(&v, &f, 4);
		return u32(v);
	}
	Bytes &str(const std::string &s)
	{
		// The length goes first and no terminator follows, so a string may itself contain zero
		// bytes.
		u32(uint32_t(s.size()));
		data += s;
		return *this;
	}
	Bytes &matrix(float translate_x = 0)
	{
		// Elements 0, 5, 10 and 15 form the diagonal. Element 12 is row 3, column 0, which holds
		// the x translation.
		for (int i = 0; i < 16; i++) {
			f32(i % 5 == 0 ? 1.0f : i == 12 ? translate_x : 0.0f);
		}
		return *this;
	}

	std::string data = "cpm ";
};

// The defaults give a file that loads; a test overrides one field to damage just that spot.
struct Tweaks {
	uint32_t triangles = 1;
	uint32_t weight_index = 0;
	uint32_t bone_index = 0;
	int32_t ticks = 30;
};

// One animation "A" with bone "B" of 2 keys; one root "R" with one triangle, texture "t.tga"
// for material 3, a weight set "B" and every vertex influenced by it and bound to bone 0.
Bytes small_model(const Tweaks &t = {})
{
	Bytes b;
	b.u32(1).str("A").u32(1).str("B").u32(2).matrix(1).matrix(2);
	b.u32(1).str("R").u32(0).matrix(7);
	b.u32(3);
	for (int k = 0; k < 3; k++) {
		for (int f = 0; f < 12; f++) {
			// Float f of vertex k is 10k + f, so a value read back tells its place: 15 can only be
			// float 5 of vertex 1.
			b.f32(float(10 * k + f));
		}
	}
	b.u32(1).str("t.tga").u32(t.triangles).u32(3);
	// One weight for each of the three vertices, then the set's offset matrix.
	b.u32(1).str("B").f32(1).f32(0.5f).f32(0).matrix();
	for (int k = 0; k < 3; k++) {
		// Two lists of one index each for every vertex: first into the weight sets, then into the
		// bones.
		b.u32(1).u32(t.weight_index).u32(1).u32(t.bone_index);
	}
	b.u32(uint32_t(t.ticks));
	return b;
}

// Turns the outcome of a load into a string, so that success and each kind of failure can be
// compared in the same way.
std::string load_error(const std::string &bytes)
{
	try {
		model_test::load(bytes);
	}
	catch (util::Error &e) {
		return e.error_message;
	}
	return "(loaded)";
}

// Compares two nodes and, by recursion, their subtrees. Weight sets and bones belong to their own
// model, so they are matched by name and content instead of by address. mb must be the model that
// owns b, with its influences bound to the bones of "Walk".
void expect_same_frame(const Model::Node &a, const Model::Node &b, const Model &mb)
{
	// The traces nest with the recursion, so a failure prints the names from the root down to the
	// node.
	SCOPED_TRACE(a.name);
	EXPECT_EQ(a.name, b.name);
	EXPECT_EQ(a.transform, b.transform);
	EXPECT_EQ(a.vertices, b.vertices);
	EXPECT_EQ(a.animated_vertices, b.animated_vertices);
	EXPECT_EQ(a.texture_paths, b.texture_paths);
	EXPECT_EQ(a.triangle_materials, b.triangle_materials);
	EXPECT_EQ(a.num_triangles, b.num_triangles);
	EXPECT_EQ(a.num_vertices, b.num_vertices);
	// Copied into vectors so that the three values are compared and not the addresses of the
	// arrays.
	EXPECT_EQ(std::vector<float>(a.bounds_min, a.bounds_min + 3), std::vector<float>(b.bounds_min, b.bounds_min + 3));
	EXPECT_EQ(std::vector<float>(a.bounds_max, a.bounds_max + 3), std::vector<float>(b.bounds_max, b.bounds_max + 3));
	// A failed ASSERT leaves this call, which keeps the loop below from indexing past the shorter
	// list.
	ASSERT_EQ(a.weights.size(), b.weights.size());
	for (size_t i = 0; i < a.weights.size(); i++) {
		EXPECT_EQ(a.weights[i]->name, b.weights[i]->name);
		EXPECT_EQ(a.weights[i]->weights, b.weights[i]->weights);
		EXPECT_EQ(a.weights[i]->offset, b.weights[i]->offset);
	}
	ASSERT_EQ(a.influences.size(), b.influences.size());
	for (size_t k = 0; k < a.influences.size(); k++) {
		const auto &ia = a.influences[k], &ib = b.influences[k];
		ASSERT_EQ(ia.weights.size(), ib.weights.size());
		for (size_t i = 0; i < ia.weights.size(); i++) {
			EXPECT_EQ(ia.weights[i]->name, ib.weights[i]->name);
		}
		ASSERT_EQ(ia.bones.size(), ib.bones.size());
		for (size_t i = 0; i < ia.bones.size(); i++) {
			ASSERT_NE(ia.bones[i], nullptr);
			ASSERT_NE(ib.bones[i], nullptr);
			EXPECT_EQ(ia.bones[i]->name, ib.bones[i]->name);
			EXPECT_EQ(ia.bones[i]->keys, ib.bones[i]->keys);
			// Bound to the read model's own bones.
			EXPECT_EQ(ib.bones[i], mb.get_animation("Walk")->bones.at(ib.bones[i]->name).get());
		}
	}
	ASSERT_EQ(a.children.size(), b.children.size());
	for (size_t i = 0; i < a.children.size(); i++) {
		// Children must point back to the node in their own tree.
		EXPECT_EQ(b.children[i]->parent, &b);
		expect_same_frame(*a.children[i], *b.children[i], mb);
	}
}

} // namespace

TEST(ModelBinary, EmptyModelIsSixteenBytes)
{
	test_support::Temp_Dir dir;
	auto path = dir.path() / "empty.cpm";
	Model empty;
	ASSERT_TRUE(empty.save_binary_model(path.string()));
	// Four bytes of tag, two zero counts for animations and root nodes, and 60 ticks (0x3c) make
	// 16. The explicit length 4 is needed because the literal would otherwise end at its first
	// zero byte.
	EXPECT_EQ(test_support::read_file(path), std::string("cpm ") + std::string(8, '\0') + std::string("\x3c\0\0\0", 4));
	EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

	Model back(path.string(), true);
	EXPECT_TRUE(back.get_nodes().empty());
	EXPECT_EQ(back.get_instance().ticks_per_second, 60);

	// A directory that does not exist gives false, not an exception.
	EXPECT_FALSE(empty.save_binary_model((dir.path() / "missing" / "x.cpm").string()));
}

TEST(ModelBinary, TextToBinaryToReadGivesTheSameModel)
{
	auto text = model_test::load_x(model_test::two_bone_model, "text.x");
	// Selecting "Walk" binds the influences to its bones, and those bindings are saved. The
	// selection itself is not: the model read back has no current animation.
	text->set_animation("Walk");
	test_support::Temp_Dir dir;
	auto path = dir.path() / "two_bones.cpm";
	ASSERT_TRUE(text->save_binary_model(path.string()));

	Model binary(path.string(), true);
	EXPECT_EQ(binary.get_instance().ticks_per_second, 60);
	EXPECT_EQ(binary.get_current_animation(), "");
	EXPECT_FALSE(binary.get_instance().started);
	auto &ta = text->get_instance().animations, &ba = binary.get_instance().animations;
	ASSERT_EQ(ta.size(), ba.size());
	for (auto &[name, animation] : ta) {
		Model::Animation *other = binary.get_animation(name);
		ASSERT_NE(other, nullptr);
		EXPECT_EQ(other->name, animation->name);
		EXPECT_FALSE(other->precalculated);
		ASSERT_EQ(other->bones.size(), animation->bones.size());
		for (auto &[bone_name, bone] : animation->bones) {
			EXPECT_EQ(other->bones.at(bone_name)->name, bone->name);
			EXPECT_EQ(other->bones.at(bone_name)->keys, bone->keys);
		}
	}
	auto tr = text->get_nodes(), br = binary.get_nodes();
	ASSERT_EQ(tr.size(), br.size());
	for (size_t i = 0; i < tr.size(); i++) {
		expect_same_frame(*tr[i], *br[i], binary);
	}

	// The stored bindings skin the same frame without a new selection...
	std::vector<float> expected(text->calc_frame("Walk", 1), text->calc_frame("Walk", 1) + 72);
	// Both ends of the range come from separate calls, so a repeated call with the same arguments
	// has to return the same buffer.
	std::vector<float> got(binary.calc_frame("Walk", 1), binary.calc_frame("Walk", 1) + 72);
	EXPECT_EQ(got, expected);
	// ...and saving again writes the same bytes.
	auto again = dir.path() / "again.cpm";
	ASSERT_TRUE(binary.save_binary_model(again.string()));
	EXPECT_EQ(test_support::read_file(again), test_support::read_file(path));
}

TEST(ModelBinary, ReadsEveryField)
{
	auto model = model_test::load(small_model().data);
	EXPECT_EQ(model->get_instance().ticks_per_second, 30);
	Model::Node *root = model->find("R");
	ASSERT_NE(root, nullptr);
	// The root was written with matrix(7), whose element 12 lands at [3][0].
	EXPECT_EQ(root->transform[3][0], 7.0f);
	EXPECT_EQ(root->num_triangles, 1);
	EXPECT_EQ(root->vertices[12 + 5], 15.0f);
	// The y value is float 1 of a vertex; it is largest in vertex 2, at 10 * 2 + 1 = 21.
	EXPECT_EQ(root->bounds_max[1], 21.0f);
	EXPECT_EQ(root->texture_paths, (std::vector<std::string>{"t.tga"}));
	EXPECT_EQ(root->triangle_materials, (std::vector<int>{3}));
	ASSERT_EQ(root->weights.size(), 1u);
	EXPECT_EQ(root->weights[0]->weights, (std::vector<float>{1, 0.5f, 0}));
	Model::Bone *bone = model->get_animation("A")->bones.at("B").get();
	EXPECT_EQ(bone->keys[1][3][0], 2.0f);
	for (auto &influence : root->influences) {
		// Influences must point at the node's own weight sets and the animation's own bones, not
		// at copies.
		EXPECT_EQ(influence.weights, (std::vector<Model::Weights *>{root->weights[0].get()}));
		EXPECT_EQ(influence.bones, (std::vector<Model::Bone *>{bone}));
	}
	// A bone index of all ones stands for a weight set bound to no bone.
	auto unbound = model_test::load(small_model({.bone_index = 0xffffffffu}).data);
	// The unbound entry stays in the list as null, so bones and weights keep the same length.
	EXPECT_EQ(unbound->find("R")->influences[0].bones, (std::vector<Model::Bone *>{nullptr}));
}

TEST(ModelBinary, DamagedFilesAreRejected)
{
	struct Case {
		const char *what;
		std::string bytes;
		std::string error;
	};
	std::string good = small_model().data;
	std::vector<Case> cases = {
		{"weight set index", small_model({.weight_index = 1}).data, "Load error: Model index 1 out of range"},
		{"bone index", small_model({.bone_index = 1}).data, "Load error: Model index 1 out of range"},
		{"triangles", small_model({.triangles = 2}).data, "Load error: Model triangle count 2 does not match its vertices"},
		{"ticks", small_model({.ticks = 0}).data, "Load error: Model ticks per second 0 out of range"},
		{"huge animation count", Bytes().u32(0x40000000).data, "Load error: Model count 1073741824 exceeds the file"},
		{"huge string", Bytes().u32(1).u32(0xffffffff).u32(0).u32(0).data, "Load error: Model count 4294967295 exceeds the file"},
	};
	// Without textures the triangle count is checked against the vertices.
	Bytes no_texture;
	// After the matrix come 0 vertices, 0 textures, 5 triangles, 0 weight sets and 60 ticks. Five
	// triangles would need 15 vertices.
	no_texture.u32(0).u32(1).str("R").u32(0).matrix().u32(0).u32(0).u32(5).u32(0).u32(60);
	cases.push_back({"vertices", no_texture.data, "Load error: Model triangle count 5 does not match its vertices"});
	for (auto &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(load_error(c.bytes), c.error);
	}
	// Every cut of a good file is short somewhere.
	for (size_t n = 4; n < good.size(); n++) {
		// Cuts start at 4, so the tag stays whole. A cut either ends inside a field or leaves a
		// count larger than the bytes after it, hence the two accepted messages.
		SCOPED_TRACE(n);
		std::string error = load_error(good.substr(0, n));
		EXPECT_TRUE(error == "Load error: Truncated model" || error.find("exceeds the file") != std::string::npos) << error;
	}
	// The uncut file loads, so the errors above come from the cuts alone.
	EXPECT_EQ(load_error(good), "(loaded)");
	EXPECT_EQ(Model::loaded_models.count("test.x"), 0u);
}

TEST(ModelBinary, ZeroBytesInNamesAreDropped)
{
	Bytes b;
	// The length 5 is passed because the literal would otherwise stop at "Ro". The file stores
	// five bytes, and the name read back has four.
	b.u32(0).u32(1).str(std::string("Ro\0ot", 5)).u32(0).matrix().u32(0).u32(0).u32(0).u32(0).u32(60);
	auto model = model_test::load(b.data);
	EXPECT_EQ(model->get_nodes()[0]->name, "Root");
}
