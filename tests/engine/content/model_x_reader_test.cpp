// The ".X" text reader: fanned faces, the stored vertex fields, comments, the frame tree that
// closes one brace early after a mesh, both animation key forms, materials and textures, and a
// table of damaged files that must fail with their message and line.
#include "content/model.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "model_fixtures.h"
#include "support/test_env.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

using namespace zin;
using gfx::Model;
using model_test::load;
using model_test::load_x;
using model_test::quad_frame;

namespace {

// Takes the first three floats of each stored vertex. Vertices are expanded, three to a triangle,
// so a file vertex shared by several triangles appears once for each corner that uses it.
std::vector<float> positions(const Model::Node &node)
{
	std::vector<float> out;
	for (int k = 0; k < node.num_vertices; k++) {
		const float *v = &node.vertices[size_t(k) * Model::floats_per_vertex];
		out.insert(out.end(), v, v + 3);
	}
	return out;
}

// The text of the load's error, or "(loaded)", which matches no error message, so a damaged file
// that loads by mistake fails the comparison and shows why. Exceptions outside util::Error pass
// through and fail the calling test.
std::string load_error(const std::string &bytes)
{
	try {
		load(bytes);
	}
	catch (util::Error &e) {
		return e.error_message;
	}
	return "(loaded)";
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share one suite name.
class ModelXReaderLogged : public model_test::Quiet_Log_Test {};

} // namespace

// A face of n corners becomes n - 2 triangles, each made of corner 0 and two neighbouring later
// corners: 4,3,2,1,0 gives 4 3 2, 4 2 1 and 4 1 0.
TEST(ModelXReader, FacesFanAroundTheirFirstCorner)
{
	struct Case {
		const char *faces;
		int triangles;
		std::vector<int> corners;
	};
	// File vertex i sits at (i, 10 i, 0), so each stored position names its file vertex.
	std::vector<Case> cases = {
		{"1; 3;0,1,2;;", 1, {0, 1, 2}},
		{"1; 4;0,1,2,3;;", 2, {0, 1, 2, 0, 2, 3}},
		{"1; 5;0,1,2,3,4;;", 3, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
		{"2; 5;4,3,2,1,0;, 3;1,2,3;;", 4, {4, 3, 2, 4, 2, 1, 4, 1, 0, 1, 2, 3}},
		{"1; 12;0,1,2,3,4,0,1,2,3,4,0,1;;", 10, {}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.faces);
		auto model = load_x(std::string("Frame F {\n Mesh {\n 5; 0;0;0;, 1;10;0;, 2;20;0;, 3;30;0;, 4;40;0;;\n") + c.faces + "\n}\n}\n");
		Model::Node *node = model->find("F");
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(node->num_triangles, c.triangles);
		EXPECT_EQ(node->num_vertices, 3 * c.triangles);
		// A triangle takes 3 vertices of 12 floats, 36 in all. The twelve-corner face lists no
		// expected corners and is checked by its sizes alone: 10 triangles, 30 vertices, 360
		// floats.
		EXPECT_EQ(node->vertices.size(), size_t(36 * c.triangles));
		if (!c.corners.empty()) {
			std::vector<float> expected;
			for (int i : c.corners) {
				expected.insert(expected.end(), {float(i), 10.0f * float(i), 0.0f});
			}
			EXPECT_EQ(positions(*node), expected);
		}
	}
}

TEST(ModelXReader, StoresNormalsFlippedTexcoordsAndPremultipliedColours)
{
	auto model = load_x(quad_frame(R"(
  MeshNormals { 2; 0;0;1;, 0;1;0;; 1; 4;1,0,1,0;; }
  MeshTextureCoords { 4; 0.25;0.75;, 1;0;, 1;1;, 0;1;; }
  MeshVertexColors { 4; 0;1;0.5;0;0.5;;, 1;1;1;1;1;;, 2;1;1;1;1;;, 3;0;0;0;0;;; })"));
	Model::Node *node = model->find("Model");
	ASSERT_NE(node, nullptr);
	ASSERT_EQ(node->num_vertices, 6);
	// Corner 0 of the first triangle is file vertex 0 with normal 1.
	std::vector<float> first(node->vertices.begin(), node->vertices.begin() + 12);
	// The twelve floats are position, normal, texture coordinates and colour. The file's v of 0.75
	// is stored as 1 - 0.75 = 0.25. The colour 1, 0.5, 0, 0.5 is multiplied by its alpha in all
	// four channels, giving 0.5, 0.25, 0, 0.25. These values are exact in binary, so comparing
	// with == works.
	EXPECT_EQ(first, (std::vector<float>{0, 0, 0, 0, 1, 0, 0.25f, 0.25f, 0.5f, 0.25f, 0, 0.25f}));
	// Corner 1 is file vertex 1 with normal 0.
	std::vector<float> second(node->vertices.begin() + 12, node->vertices.begin() + 24);
	EXPECT_EQ(second, (std::vector<float>{1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
	// With no frame computed yet, the animated array already equals the stored one.
	EXPECT_EQ(node->animated_vertices, node->vertices);
	EXPECT_EQ(node->bounds_min[0], 0.0f);
	EXPECT_EQ(node->bounds_max[1], 1.0f);
	EXPECT_EQ(node->bounds_max[2], 0.0f);

	// Without colours every vertex is opaque white.
	auto plain = load_x(quad_frame(""));
	const auto &v = plain->find("Model")->vertices;
	EXPECT_EQ(std::vector<float>(v.begin() + 8, v.begin() + 12), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(ModelXReaderLogged, CommentsTemplatesAndUnknownSectionsAreSkipped)
{
	// A skipped section runs to its matching brace: if { nested } ended VertexDuplicationIndices
	// early, the matrix after it would not be read as part of the frame. The template named Mesh
	// must not count as a mesh either.
	auto model = load_x(R"(# a comment line
// another
template Mesh { <3D82AB44> DWORD nVertices; array Vector vertices[nVertices]; }
Header { 1; 0; 1; }
 ; , ;
Frame Fr#comment inside the name
 ame {
 VertexDuplicationIndices { 4; 4; 0, { nested } 1, 2, 3; }
 FrameTransformMatrix { 1,0,0,0, // end of row
  0,1,0,0, # hash comment
  0,0,1,0, 7,8,9,1;; }
}
)");
	// A separator standing alone does not end the file.
	auto roots = model->get_nodes();
	ASSERT_EQ(roots.size(), 1u);
	// The comment cuts the name in two and runs to the end of its line; Fr and ame join up,
	// without the line feed and space between them.
	EXPECT_EQ(roots[0]->name, "Frame");
	// The file's fourth row, 7,8,9,1, becomes glm's column 3, the translation.
	EXPECT_EQ(roots[0]->transform[3][0], 7.0f);
	EXPECT_EQ(roots[0]->transform[3][2], 9.0f);
	EXPECT_EQ(roots[0]->num_vertices, 0);
	// Without a mesh the bounds keep their starting value and describe no box, so check
	// num_vertices before using them.
	EXPECT_EQ(roots[0]->bounds_min[0], FLT_MAX);
}

TEST(ModelXReader, FrameTreeClosesOneBraceEarlyAfterAMesh)
{
	// Children without meshes, the mesh frame last: the tree is kept.
	auto kept = load_x("Frame Root {\n Frame Armature {\n  Frame Bone {\n  }\n }\n" + quad_frame("", " Frame Body {") + "}\n");
	auto roots = kept->get_nodes();
	ASSERT_EQ(roots.size(), 1u);
	// Body comes last, so ending Root at Body's brace loses no child; the brace left over at the
	// end of the text does not fail the load.
	ASSERT_EQ(roots[0]->children.size(), 2u);
	EXPECT_EQ(roots[0]->children[0]->name, "Armature");
	EXPECT_EQ(roots[0]->children[0]->children[0]->name, "Bone");
	// The children list owns its nodes through smart pointers; parent is a plain pointer back up
	// the tree.
	EXPECT_EQ(roots[0]->children[0]->children[0]->parent, roots[0]->children[0].get());
	EXPECT_EQ(roots[0]->children[1]->name, "Body");
	EXPECT_EQ(roots[0]->children[1]->num_triangles, 2);

	// The mesh frame first: the root ends at Body's own brace and Armature becomes a second root.
	auto moved = load_x("Frame Root {\n" + quad_frame("", " Frame Body {") + " Frame Armature {\n  Frame Bone {\n  }\n }\n}\n");
	// Order in the file therefore matters: frames that are to stay under the root have to stand
	// before the frame with the mesh.
	roots = moved->get_nodes();
	ASSERT_EQ(roots.size(), 2u);
	EXPECT_EQ(roots[0]->name, "Root");
	ASSERT_EQ(roots[0]->children.size(), 1u);
	EXPECT_EQ(roots[0]->children[0]->name, "Body");
	EXPECT_EQ(roots[1]->name, "Armature");
	EXPECT_EQ(roots[1]->parent, nullptr);
	EXPECT_EQ(roots[1]->children[0]->name, "Bone");
}

TEST(ModelXReader, NamesOfFramesAndMeshes)
{
	// An unnamed frame takes its mesh's name; a named one keeps its own.
	auto unnamed = load_x("Frame {\n Mesh Hull {\n 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n }\n}\n");
	EXPECT_EQ(unnamed->get_nodes()[0]->name, "Hull");
	auto named = load_x("Frame Ship {\n Mesh Hull {\n 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n }\n}\n");
	EXPECT_EQ(named->get_nodes()[0]->name, "Ship");
}

TEST(ModelXReader, MaterialsNameTexturesAndSpreadOverFannedFaces)
{
	auto model = load_x(R"(Frame Model {
 Mesh {
  6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
  3; 4;0,1,2,3;, 3;1,4,5;, 4;1,4,5,2;;
  MeshMaterialList { 3; 3; 2, 0, 1;;
   Material A { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "wood.tga"; } }
   Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
   Material C { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "sub/stone.tga"; } }
  }
 }
}
)");
	Model::Node *node = model->find("Model");
	ASSERT_NE(node, nullptr);
	// A material without a texture adds none: the third material's texture is texture 1.
	EXPECT_EQ(node->texture_paths, (std::vector<std::string>{"gfx/textures/wood.tga", "gfx/textures/sub/stone.tga"}));
	// Three materials but two texture slots, as many as there are paths.
	EXPECT_EQ(node->textures.size(), 2u);
	// One material number for each triangle after fanning: the first quad's 2 is repeated for its
	// two triangles, the triangle keeps its 0, and the last quad's 1 is repeated again. The list
	// in the file has one entry for each face, three here, while this one has five.
	EXPECT_EQ(node->triangle_materials, (std::vector<int>{2, 2, 0, 1, 1}));
}

TEST(ModelXReader, TextureNamesStayInTheData)
{
	// Each name ends outside gfx/textures/. The second goes down one folder and up two, so looking
	// for a leading ".." would not be enough to catch it.
	for (const char *name : {"../images/wood.tga", "sub/../../wood.tga", "../../../../etc/passwd"}) {
		const std::string text = std::string(R"(Frame Model {
 Mesh {
  3; 0;0;0;, 1;0;0;, 1;1;0;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;;
   Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { ")") + name + R"("; } }
  }
 }
}
)";
		EXPECT_THROW(load_x(text), util::LoadError) << name;
	}
}

TEST(ModelXReader, TextureNamesDropZeroBytesAsTheBinaryFormDoes)
{
	// The zero bytes are added as a counted std::string, since a plain literal would end at the
	// first one; load passes the size along, so they reach the reader. "red", three zero bytes and
	// ".tga" come out as "red.tga".
	const std::string text = std::string(R"(Frame Model {
 Mesh {
  3; 0;0;0;, 1;0;0;, 1;1;0;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;;
   Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "red)") + std::string(3, '\0') + R"(.tga"; } }
  }
 }
}
)";
	auto model = load_x(text);
	EXPECT_EQ(model->find("Model")->texture_paths, std::vector<std::string>{"gfx/textures/red.tga"});
}

TEST(ModelXReader, KeyFormsGiveOneMatrixPerKey)
{
	auto model = load_x(R"(AnimTicksPerSecond { 25; }
AnimationSet Turn {
 Animation {
  {Spin}
  AnimationKey { 0; 3; 0;4;1,0,0,0;;, 10;4;0.70710678,0,0,0.70710678;;, 20;4;1,0,0,0;;; }
  AnimationKey { 1; 3; 0;3;1,1,1;;, 10;3;2,2,2;;, 20;3;1,1,1;;; }
  AnimationKey { 2; 3; 0;3;0,0,0;;, 10;3;0,0,0;;, 20;3;4,5,6;;; }
 }
 Animation {
  AnimationKey { 4; 1; 0;17;1,0,0,0, 0,1,0,0, 0,0,1,0, 7,8,9,1, 99;;; }
  {Slide}
 }
 Animation {
  AnimationKey { 4; 1; 0;13;2,0,0,0, 0,2,0,0, 0,0,2,0, 3;;; }
  {Short}
 }
}
)");
	EXPECT_EQ(model->get_instance().ticks_per_second, 25);
	Model::Animation *turn = model->get_animation("Turn");
	ASSERT_NE(turn, nullptr);
	ASSERT_EQ(turn->bones.size(), 3u);
	const auto &spin = turn->bones.at("Spin")->keys;
	// Rotation, scale and position keys are combined by index: three lists of three keys give
	// three matrices, not nine.
	ASSERT_EQ(spin.size(), 3u);
	EXPECT_EQ(spin[0], glm::mat4(1.0f));
	// The file's rotation is applied inverted: +90 degrees about z takes x to -y.
	glm::vec4 x_axis = spin[1] * glm::vec4(1, 0, 0, 1);
	// The quaternion is written w first: w and z of 0.7071 mean 90 degrees about z. The point (1,
	// 0, 0) is scaled by 2 to (2, 0, 0), then turned to (0, -2, 0). The tolerance covers the
	// rounded 0.70710678.
	EXPECT_NEAR(x_axis.x, 0.0f, 1e-5f);
	EXPECT_NEAR(x_axis.y, -2.0f, 1e-5f); // scaled by 2 first
	// Position applies last.
	glm::vec4 p = spin[2] * glm::vec4(1, 0, 0, 1);
	// This key has no rotation and a scale of 1, so the result is (1, 0, 0) plus the position (4,
	// 5, 6).
	EXPECT_NEAR(p.x, 5.0f, 1e-5f);
	EXPECT_NEAR(p.y, 5.0f, 1e-5f);
	EXPECT_NEAR(p.z, 6.0f, 1e-5f);

	const auto &slide = turn->bones.at("Slide")->keys;
	// The key announces 17 values: the first 16 fill the matrix and the extra 99 is dropped. The
	// bone's name follows its keys here and still takes them.
	ASSERT_EQ(slide.size(), 1u);
	EXPECT_EQ(slide[0], glm::translate(glm::mat4(1.0f), glm::vec3(7, 8, 9)));
	// Fewer than 16 values leave the rest of the identity.
	const auto &short_key = turn->bones.at("Short")->keys;
	// Of the 13 values, twelve fill the first three columns and the last puts 3 at the start of
	// the fourth; its 0, 0, 1 come from the identity.
	EXPECT_EQ(short_key[0][3], glm::vec4(3, 0, 0, 1));
	// The count comes from the first bone in name order, not from the longest one: Short has 1 key
	// while Spin has 3.
	EXPECT_EQ(turn->key_count(), 1); // "Short" comes first by name
}

TEST(ModelXReader, HeaderAndFileErrors)
{
	// The first two texts start with the right tag but end before the header is complete. The tag
	// is judged before the length: "OBJ model" is shorter than a header too, yet is reported as an
	// unknown type.
	EXPECT_EQ(load_error("xof"), "Load error: Error reading model header!");
	EXPECT_EQ(load_error("xof 0303txt"), "Load error: Error reading model header!");
	EXPECT_EQ(load_error("xof 0303bin 0032"), "Load error: Binary .X not supported!");
	EXPECT_EQ(load_error("OBJ model"), "Load error: This model type cannot be loaded by this program");
	EXPECT_EQ(load_error(model_test::x_file("")), "(loaded)");

	test_support::Temp_Dir dir;
	std::string missing = (dir.path() / "none.x").string();
	try {
		// With true the path is used as given; with false it is taken relative to gfx/models/, as
		// the next test shows.
		Model model(missing, true);
		FAIL() << "loaded a missing file";
	}
	catch (util::FileNotFoundError &e) {
		EXPECT_EQ(e.error_message, "File not found: Model " + missing + " not found!");
	}
	// A constructor that throws gets no destructor call, so an entry made before the failure would
	// stay behind.
	EXPECT_EQ(Model::loaded_models.count(missing), 0u);

	test_support::write_file(dir.path() / "quad.x", model_test::x_file(quad_frame("")));
	Model model((dir.path() / "quad.x").string(), true);
	EXPECT_EQ(model.find("Model")->num_triangles, 2);
	// The registry points into the model itself, so the entry is only good while that model lives.
	EXPECT_EQ(Model::loaded_models.at((dir.path() / "quad.x").string()), &model.get_instance());
}

TEST(ModelXReader, DataFormReadsFromGfxModels)
{
	char *base = SDL_GetBasePath();
	ASSERT_NE(base, nullptr);
	// The data form looks in data/gfx/models next to the executable, so the test file has to be
	// put there. SDL's string is copied into the path before it is freed.
	std::filesystem::path models = std::filesystem::path(base) / "data" / "gfx" / "models";
	SDL_free(base);
	std::filesystem::create_directories(models);
	test_support::write_file(models / "content_test.x", model_test::x_file(quad_frame("")));
	{
		Model model("content_test.x", false);
		EXPECT_EQ(model.find("Model")->num_triangles, 2);
		// The key is the path with gfx/models/ in front, not the short name passed in.
		EXPECT_EQ(Model::loaded_models.at("gfx/models/content_test.x"), &model.get_instance());
	}
	// Leaving the scope destroyed the model, which also took its entry out.
	EXPECT_EQ(Model::loaded_models.count("gfx/models/content_test.x"), 0u);
	// Removing the file cleans up the data folder and sets up the second half, where the same name
	// has to be missing.
	std::filesystem::remove(models / "content_test.x");
	try {
		Model model("content_test.x", false);
		FAIL() << "loaded a missing file";
	}
	catch (util::FileNotFoundError &e) {
		EXPECT_EQ(e.error_message, "File not found: Model gfx/models/content_test.x not found!");
	}
}

TEST_F(ModelXReaderLogged, DamagedFilesFailWithTheirLine)
{
	std::string mesh = "Frame F {\n Mesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n";
	std::string tri = mesh + " 1; 3;0,1,2;;\n";
	std::string walk = "AnimationSet Walk {\n Animation {\n  {B}\n";
	struct Case {
		std::string body;
		std::string error;
	};
	std::vector<Case> cases = {
		{"Frame {{", "Expected { on line 1"},
		{"Frame A{\n}", "Expected { on line 2"},
		{"Frame", "Expected frame name on line 1"},
		{"Frame A {\n FrameTransformMatrix {\n", "Unexpected EOF on line 3"},
		{"Frame A {\n", "Unexpected EOF on line 2"},
		{mesh + " 1; 3;0,1,3;;\n}\n}\n", "Index out of range on line 4"},
		{mesh + " 1; 3;0,-1,2;;\n}\n}\n", "Index out of range on line 4"},
		{mesh + " 1; 2;0,1;;\n}\n}\n", "Face with 2 corners on line 4"},
		{mesh + " 1; 6;0,1,2,0,1,9;;\n}\n}\n", "Index out of range on line 4"},
		{"Frame F {\n Mesh {\n -3;\n", "Count is -3 on line 3"},
		{"Frame F {\n Mesh {\n 2000000000; 1;2;3;;\n", "Count is 2000000000 on line 3"},
		{"Frame F {\n Mesh Body{\n", "Expected { on line 3"},
		{tri + " MeshNormals { 1; 0;0;1;; 1;\n 3;0,0,1;; }\n}\n}\n", "Index out of range on line 6"},
		{tri + " MeshNormals { 1; 0;0;1;; 0; }\n}\n}\n", "Index out of range on line 6"},
		{tri + " MeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n}\n", "Index out of range on line 6"},
		{tri + " MeshVertexColors { 1; 0;1;1;1;1;;; }\n}\n}\n", "Index out of range on line 6"},
		{tri + " SkinWeights {\n \"B\"; 1;\n 3;\n 1;\n", "Index out of range on line 7"},
		{tri + " Mesh {\n", "More than one Mesh on line 5"},
		{"Frame F {\n SkinWeights { \"B\"; 0; }\n}\n", "SkinWeights before Mesh on line 2"},
		{tri + " MeshMaterialList { 1; 1; 0;;\n Materia { } }\n", "Expected Material on line 6"},
		{tri + " MeshMaterialList { 1; 1; 0;;\n Material", "Unexpteced EOF on line 6"},
		{tri + " MeshMaterialList { 1; 1; 0;;\n Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; Texture { } } }\n",
		 "Expected } on line 6"},
		{tri + " MeshMaterialList { 1; 1; 0;;\n Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a",
		 "Unexpected EOF on line 6"},
		{"AnimationSet", "Expected AnimationSet name on line 1"},
		{"AnimationSet Walk {\n Animation Bone {\n", "Expected { on line 2"},
		{"AnimationSet Walk {\n Animation {\n  Bone\n", "Expected AnimationKey on line 3"},
		{walk + "  AnimationKey { 3; 1; 0;3;0,0,0;;; }\n", "Unknown AnimationKey type 3 on line 4"},
		{walk + "  AnimationKey { 0; 0; }\n", "Count is 0 on line 4"},
		{walk + "  AnimationKey { 0; 1; 0;3;1,0,0;;; }\n", "Element count is not 4 on line 4"},
		{walk + "  AnimationKey { 2; 1; 0;4;1,0,0,0;;; }\n", "Element count is not 3 on line 4"},
		{walk + "  AnimationKey { 2; 1; 0;3;1,0,0;;; }\n }\n}\n", "Unbalanced number of transformations!"},
		{walk + "  AnimationKey { 2; 1; 0;3;1,0,0;;; }\n", "Unexpected EOF on line 5"},
		{"AnimationSet Walk {\n Animation {\n  AnimationKey { 4; 1; 0;1;5;;; }\n {B}\n x\n",
		 "Expected } on line 5"},
		{"AnimTicksPerSecond { 0; }", "Ticks per second 0 out of range on line 1"},
		{"AnimTicksPerSecond { 60; ", "Expected } on line 1"},
		{"template X {\n {\n }\n", "Unexpected EOF on line 4"},
	};
	std::string deep = "Frame A {\n";
	for (int i = 0; i < 300; i++) {
		deep += "Frame {\n";
	}
	cases.push_back({deep, "Frames nested too deeply on line 201"});
	for (auto &c : cases) {
		SCOPED_TRACE(c.body);
		std::string bytes = model_test::x_file(c.body);
		// The header's line feed puts the body on line 2: shift the expected lines by one.
		std::string error = c.error;
		size_t at = error.rfind("line ");
		// "Unbalanced number of transformations!" carries no line and is compared as it stands.
		if (at != std::string::npos) {
			error = error.substr(0, at + 5) + std::to_string(std::stoi(error.substr(at + 5)) + 1);
		}
		EXPECT_EQ(load_error(bytes), "Load error: " + error);
	}
}
