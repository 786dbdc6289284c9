// Models drawn through the video core: a textured square read back in its texture's colour times
// the tint, untextured in its vertex colour, the shader in use put back, and texture names that
// leave the texture folder refused.
#include "engine/gfx/image_test_support.h"

#include "content/model.h"
#include "core/error.h"
#include "core/plinth.h"
#include "model_fixtures.h"

using namespace zin;
using gl_test::Pixel;
using image_test::Picture;

namespace {

// A square from (10, 10) to (50, 50) at depth 0, textured with `texture` when given.
std::string square(const std::string &texture)
{
	std::string material = texture.empty() ? "" :
		"MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
		"MeshMaterialList { 1; 1; 0;;\n"
		" Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }\n"
		"}\n";
	return model_test::x_file("Frame Model {\n Mesh {\n  4;\n  10;10;0;, 50;10;0;, 50;50;0;, 10;50;0;;\n  1;\n"
		"  4;0,1,2,3;;\n" + material + " }\n}\n");
}

class Model_Draw : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		texture = image_test::test_folder() + ".tga";
		files.write("gfx/textures/" + texture, Picture(4, 4, [](int, int) { return Pixel{255, 0, 0, 255}; }));
	}

	// Draws the model into a fresh canvas and reads it back.
	Picture draw(gfx::Model &model, void (*how)(gfx::Model &))
	{
		image_test::Canvas canvas(64, 64);
		canvas.begin();
		how(model);
		return canvas.read();
	}

	std::string texture;
	image_test::Data_Files files;
};

TEST_F(Model_Draw, TexturedModelsShowTheirTextureTimesTheTint)
{
	std::unique_ptr<gfx::Model> model = model_test::load(square(texture));
	ASSERT_NE(model->model_node()->textures.at(0), nullptr);
	gfx::Shader *before = plinth::current_shader;

	Picture plain = draw(*model, [](gfx::Model &m) { m.draw_textured(); });
	EXPECT_EQ(plain.get(30, 30), Pixel({255, 0, 0, 255}));
	EXPECT_EQ(plain.get(5, 30).a, 0);
	EXPECT_EQ(plinth::current_shader, before);

	Picture tinted = draw(*model, [](gfx::Model &m) { m.draw_tinted_textured({128, 255, 255, 255}); });
	Pixel p = tinted.get(30, 30);
	EXPECT_NEAR(p.r, 128, 1);
	EXPECT_EQ(p.g, 0);

	// Untextured, the vertex colour (white without colours in the file) shows.
	Picture untextured = draw(*model, [](gfx::Model &m) { m.draw(); });
	EXPECT_EQ(untextured.get(30, 30), Pixel({255, 255, 255, 255}));
}

TEST_F(Model_Draw, TextureNamesStayInTheTextureFolder)
{
	EXPECT_THROW(model_test::load(square("../images/" + texture)), util::LoadError);
	EXPECT_THROW(model_test::load(square("missing_" + texture)), util::FileNotFoundError);
	const size_t images = gfx::Image::get_loaded_images().size();
	{
		std::unique_ptr<gfx::Model> a = model_test::load(square(texture), "a.x");
		std::unique_ptr<gfx::Model> b = model_test::load(square(texture), "b.x");
		EXPECT_EQ(a->model_node()->textures[0]->internal, b->model_node()->textures[0]->internal);
	}
	EXPECT_EQ(gfx::Image::get_loaded_images().size(), images);
}

} // namespace
