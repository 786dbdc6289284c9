// Models drawn for real: material textures read as images, the textured path through the model
// shader with its tint, and the untextured path in the vertex colours.
#include "model_fixtures.h"

#include "core/error.h"
#include "gfx/projection.h"

#include "support/image.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace zin;
using image_test::Picture;
using gl_test::Pixel;

namespace {

class Model_Draw : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		texture = "model_draw_" + image_test::test_folder() + ".tga";
		files.write("gfx/textures/" + texture, Picture(2, 2, [](int, int) { return Pixel{0, 200, 0, 255}; }));
	}

	// The unit quad with texture coordinates and one textured material.
	std::string textured_quad()
	{
		return model_test::x_file(model_test::quad_frame(
			"  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
			"  MeshMaterialList { 1; 1; 0;;\n"
			"   Material M { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }\n"
			"  }"));
	}

	// Draws the quad 8 pixels large at (4, 4) of a 16 x 16 canvas.
	Picture draw(gfx::Model &model, SDL_Color tint, bool textured)
	{
		image_test::Canvas canvas(16, 16);
		canvas.begin();
		glm::mat4 mv, p;
		gfx::get_matrices(mv, p);
		mv = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4.0f, 4.0f, 0.0f)), glm::vec3(8.0f, 8.0f, 1.0f));
		gfx::set_matrices(mv, p);
		gfx::update_projection();
		model.draw(tint, textured);
		return canvas.read();
	}

	std::string texture;
	image_test::Data_Files files;
};

TEST_F(Model_Draw, TexturedModelsDrawTheirTextureTinted)
{
	auto model = model_test::load(textured_quad());
	ASSERT_EQ(model->model_node()->textures.size(), 1u);
	ASSERT_NE(model->model_node()->textures[0], nullptr);

	Picture textured = draw(*model, plinth::white, true);
	EXPECT_EQ(textured.get(8, 8), Pixel({0, 200, 0, 255}));
	EXPECT_EQ(textured.get(2, 2), Pixel({0, 0, 0, 0}));
	EXPECT_EQ(plinth::current_shader, plinth::default_shader);

	Picture tinted = draw(*model, SDL_Color{255, 255, 255, 0}, true);
	EXPECT_EQ(tinted.get(8, 8).a, 0);

	Picture plain = draw(*model, plinth::white, false);
	EXPECT_EQ(plain.get(8, 8), Pixel({255, 255, 255, 255}));
}

TEST_F(Model_Draw, AMissingTextureFailsTheModel)
{
	std::string text = textured_quad();
	text.replace(text.find(texture), texture.size(), "missing.tga");
	EXPECT_THROW(model_test::load(text), util::FileNotFoundError);
}

} // namespace
