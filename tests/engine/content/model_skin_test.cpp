// Model geometry: bind pose placement, skinning a two-bone fixture, precalculated frames and the
// batches a draw hands to the vertex cache.
#include "content/model.h"
#include "core/plinth_state.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

using namespace zin;
using gfx::Model;
using model_test::load_x;

namespace {

// Positions of the expanded vertices in `array`, 3 floats each.
std::vector<float> positions(const float *array, int vertices)
{
	std::vector<float> out;
	for (int k = 0; k < vertices; k++) {
		out.insert(out.end(), array + 12 * k, array + 12 * k + 3);
	}
	return out;
}

// The quad's corners in expanded order (triangles 0 1 2 and 0 2 3) from per-file-vertex points.
std::vector<float> corners(std::vector<std::vector<float>> file_vertices)
{
	std::vector<float> out;
	for (int i : {0, 1, 2, 0, 2, 3}) {
		out.insert(out.end(), file_vertices[size_t(i)].begin(), file_vertices[size_t(i)].end());
	}
	return out;
}

const std::vector<float> bind_pose = corners({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});

class ModelSkin : public model_test::Quiet_Log_Test {};

} // namespace

TEST_F(ModelSkin, TwoBonesMoveTheirVerticesAndBlendTheShared)
{
	auto model = load_x(model_test::two_bone_model);
	Model::Node *node = model->find("Model");
	ASSERT_NE(node, nullptr);
	ASSERT_EQ(node->num_vertices, 6);
	EXPECT_EQ(model->model_node(), node);

	// Bind pose, placed by the root frame's transform.
	EXPECT_EQ(positions(model->calc_frame("", 0), 6), bind_pose);

	// Before any animation is bound the vertices have no bones and keep their bind pose.
	EXPECT_EQ(positions(model->calc_frame("Walk", 1), 6), bind_pose);

	model->set_animation("Walk");
	EXPECT_EQ(positions(model->calc_frame("Walk", 0), 6), corners({{0, 0, 5}, {1, 0, 5}, {1, 2, 5}, {0, 3, 5}}));
	float *frame = model->calc_frame("Walk", 1);
	EXPECT_EQ(frame, node->animated_vertices.data());
	EXPECT_EQ(positions(frame, 6), corners({{1, 0, 5}, {2, 0, 5}, {2, 2, 5}, {1, 3, 5}}));
	// Frames past the last key hold the last key.
	EXPECT_EQ(positions(model->calc_frame("Walk", 7), 6), positions(frame, 6));

	// Only positions move: normals, texture coordinates and colours keep their bind values.
	for (int k = 0; k < 6; k++) {
		for (int f = 3; f < 12; f++) {
			EXPECT_EQ(frame[12 * k + f], node->vertices[size_t(12 * k + f)]);
		}
	}
	EXPECT_EQ(model->calc_frame("Run", 0), nullptr);
}

TEST_F(ModelSkin, PrecalculatedFramesReplaceTheComputedOnes)
{
	auto computed = load_x(model_test::two_bone_model, "a.x");
	computed->set_animation("Walk");
	std::vector<std::vector<float>> keys;
	for (int f = 0; f < 2; f++) {
		keys.push_back(positions(computed->calc_frame("Walk", f), 6));
	}

	// At the file's own rate each key is one table entry.
	auto same_rate = load_x(model_test::two_bone_model, "b.x");
	same_rate->precalculate_animations(60);
	EXPECT_EQ(same_rate->get_current_animation(), "Walk");
	EXPECT_TRUE(same_rate->get_animation("Walk")->precalculated);
	float *entry1 = same_rate->calc_frame("Walk", 1);
	EXPECT_EQ(positions(entry1, 6), keys[1]);
	EXPECT_NE(entry1, same_rate->find("Model")->animated_vertices.data());
	EXPECT_EQ(positions(same_rate->calc_frame("Walk", 0), 6), keys[0]);

	// At twice the rate there are four entries, two per key; key f is entry 2 f.
	auto doubled = load_x(model_test::two_bone_model, "c.x");
	doubled->set_animation("Walk");
	doubled->precalculate_animation("Walk", 120);
	EXPECT_EQ(positions(doubled->calc_frame("Walk", 1), 6), keys[1]);
	EXPECT_EQ(positions(doubled->calc_frame("Walk", 0), 6), keys[0]);
	// Out of the table's range: the last entry.
	EXPECT_EQ(positions(doubled->calc_frame("Walk", 9), 6), keys[1]);
}

TEST_F(ModelSkin, DrawBatchesCarryTheCurrentFrame)
{
	auto model = load_x(model_test::two_bone_model);
	static std::vector<Model::Draw_List> drawn;
	drawn.clear();
	Model::draw_batches = [](const Model::Draw_List &list) { drawn.push_back(list); };

	// No current animation: the bind pose, untextured, all triangles in one batch.
	model->draw();
	ASSERT_EQ(drawn.size(), 1u);
	EXPECT_FALSE(drawn[0].textured);
	ASSERT_EQ(drawn[0].batches.size(), 1u);
	EXPECT_EQ(drawn[0].batches[0].texture_index, -1);
	EXPECT_EQ(drawn[0].batches[0].triangles, 2);
	EXPECT_EQ(positions(drawn[0].batches[0].vertices, 6), bind_pose);

	// Playing: the frame of the current key, textured with the tint.
	model->set_animation("Walk");
	model->start();
	plinth::logic_rate = 60;
	Model::update_all();
	SDL_Color tint{10, 20, 30, 40};
	model->draw_tinted_textured(tint);
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_TRUE(drawn[1].textured);
	EXPECT_EQ(drawn[1].tint.g, 20);
	ASSERT_EQ(drawn[1].batches.size(), 1u);
	EXPECT_EQ(drawn[1].batches[0].texture_index, 0);
	EXPECT_EQ(positions(drawn[1].batches[0].vertices, 6), corners({{1, 0, 5}, {2, 0, 5}, {2, 2, 5}, {1, 3, 5}}));

	// A model without frames draws nothing.
	Model empty;
	empty.draw();
	EXPECT_EQ(drawn.size(), 2u);
	Model::draw_batches = nullptr;
}

TEST_F(ModelSkin, TexturedBatchesSpanEachMaterialsTriangles)
{
	auto materials = [](const std::string &indices) {
		std::string texture = "{ 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"t.tga\"; } }\n";
		return load_x("Frame Body {\n Mesh {\n 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;\n 3; 3;0,1,2;, 3;0,2,3;, 3;1,4,2;;\n"
					  " MeshMaterialList { 2; 3; " +
			indices + ";;\n  Material A " + texture + "  Material B " + texture + " }\n }\n}\n");
	};
	struct Span {
		int texture, first, triangles;
	};
	auto spans = [](Model &model) {
		std::vector<Span> out;
		Model::Draw_List list = model.prepare_draw(plinth::white, true);
		const float *base = model.find("Body")->animated_vertices.data();
		for (auto &b : list.batches) {
			out.push_back({b.texture_index, int(b.vertices - base) / 36, b.triangles});
		}
		return out;
	};

	auto runs = materials("0, 0, 1");
	auto got = spans(*runs);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[0].texture, 0);
	EXPECT_EQ(got[0].first, 0);
	EXPECT_EQ(got[0].triangles, 2);
	EXPECT_EQ(got[1].texture, 1);
	EXPECT_EQ(got[1].first, 2);
	EXPECT_EQ(got[1].triangles, 1);

	// Interleaved materials: the middle triangle is drawn with both textures.
	auto interleaved = materials("0, 1, 0");
	got = spans(*interleaved);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[0].first, 0);
	EXPECT_EQ(got[0].triangles, 3);
	EXPECT_EQ(got[1].first, 1);
	EXPECT_EQ(got[1].triangles, 1);

	// Untextured draws ignore the materials.
	Model::Draw_List plain = interleaved->prepare_draw(plinth::white, false);
	ASSERT_EQ(plain.batches.size(), 1u);
	EXPECT_EQ(plain.batches[0].triangles, 3);
}

TEST_F(ModelSkin, FirstRootIsTheModelNodeWithoutAModelFrame)
{
	auto model = load_x("Frame Hull {\n FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n"
						" Mesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n }\n}\n"
						"Frame Other {\n Mesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n }\n}\n");
	EXPECT_EQ(model->model_node()->name, "Hull");
	EXPECT_EQ(positions(model->calc_frame("", 0), 3), (std::vector<float>{0, 0, 0, 2, 0, 0, 0, 2, 0}));
}
