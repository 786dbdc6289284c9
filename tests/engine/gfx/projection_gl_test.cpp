// The fit applied to the engine: the matrices, their upload to the current shader, and the
// screens told about a new logical size.
#include "gfx/shader.h"
#include "gfx/video_internal.h"
#include "gui/gui.h"

#include "support/gl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

using namespace zin;

namespace {

// Checks how the engine fits its logical screen to the window: the two matrices, the moment they
// reach the shader, and the resize calls that follow a new logical size. Recording_Screen objects
// placed in plinth::guis append their id and the size to this list, so a test can compare both
// order and number of calls. Matrices, screen list and logical size are global, and TearDown
// brings them back to the 240 x 135 fit.
std::vector<std::pair<int, util::Size<int>>> resizes;

class Recording_Screen : public gui::GUI {
public:
	explicit Recording_Screen(int id, bool with_layout) : id(id)
	{
		if (with_layout) {
			gui = new Lattice(new Lattice_Widget(10, 10), 240, 135);
		}
	}
	void resize(util::Size<int> size) override
	{
		resizes.push_back({id, size});
		// Grows the screen list while the engine is going through it. The pointer is cleared so
		// that a later resize does not push the same screen again.
		if (push_on_resize) {
			plinth::guis.push_back(push_on_resize);
			push_on_resize = nullptr;
		}
	}
	int id;
	gui::GUI *push_on_resize = nullptr;
};

class Projection : public gl_test::Video_Suite {
protected:
	void TearDown() override
	{
		// The screens were locals of the test and no longer exist, so the list must be emptied
		// before set_screen_size below can call resize on them.
		plinth::guis.clear();
		resizes.clear();
		gfx::scaled_w = 240;
		gfx::scaled_h = 135;
		gfx::set_screen_size(plinth::real_screen_size);
	}
};

TEST_F(Projection, DefaultMatricesMapLogicalPixelsIntoTheWindow)
{
	// A 1000 x 500 window, an offset of (40, 20) and a scale of 4: logical (10, 5) becomes 10 * 4
	// + 40 = 80 and 5 * 4 + 20 = 40.
	gfx::set_default_projection({1000, 500}, {40, 20}, 4.0f);
	glm::vec4 p = gfx::proj * gfx::modelview * glm::vec4(10, 5, 0, 1);
	// Logical (10, 5) lands on window pixel (80, 40): clip x = 80 / 500 - 1, y = 1 - 40 / 250.
	EXPECT_FLOAT_EQ(p.x, -0.84f);
	EXPECT_FLOAT_EQ(p.y, 0.84f);
	// glm indexes by column, so the last of these four holds the translation. The negative y scale
	// turns the downward y of the screen into OpenGL's upward one.
	EXPECT_EQ(gfx::proj[0], glm::vec4(2.0f / 1000, 0, 0, 0));
	EXPECT_EQ(gfx::proj[1], glm::vec4(0, -2.0f / 500, 0, 0));
	EXPECT_EQ(gfx::proj[2], glm::vec4(0, 0, -1, 0));
	EXPECT_EQ(gfx::proj[3], glm::vec4(-1, 1, 0, 1));
	EXPECT_NE(gfx::default_proj, gfx::proj) << "only the window's own fit is the default";

	gfx::set_screen_size(plinth::real_screen_size);
	EXPECT_EQ(gfx::default_modelview, gfx::modelview);
	EXPECT_EQ(gfx::default_proj, gfx::proj);
}

TEST_F(Projection, ReplacedMatricesReachTheShaderOnlyWhenUploaded)
{
	glm::mat4 mv = glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 0));
	// A diagonal of twos, unlike the translation above, so mixing up the two matrices would be
	// noticed.
	glm::mat4 p(2.0f);
	gfx::set_matrices(mv, p);
	GLuint program = plinth::current_shader->get_opengl_shader();
	GLfloat uploaded[16] = {};
	glGetUniformfv(program, plinth::current_shader->get_uniform_location("modelview"), uploaded);
	// set_matrices changes the stored matrices alone; the program keeps its old values until
	// update_projection.
	EXPECT_NE(glm::make_mat4(uploaded), mv);
	gfx::update_projection();
	glGetUniformfv(program, plinth::current_shader->get_uniform_location("modelview"), uploaded);
	EXPECT_EQ(glm::make_mat4(uploaded), mv);
	glGetUniformfv(program, plinth::current_shader->get_uniform_location("proj"), uploaded);
	EXPECT_EQ(glm::make_mat4(uploaded), p);
	glm::mat4 got_mv, got_p;
	gfx::get_matrices(got_mv, got_p);
	EXPECT_EQ(got_mv, mv);
	EXPECT_EQ(got_p, p);
}

TEST_F(Projection, ScreensWithALayoutHearOfEachNewLogicalSize)
{
	Recording_Screen bottom(1, true), plain(2, false), top(3, true), pushed(4, true);
	top.push_on_resize = &pushed;
	plinth::guis = {&bottom, &plain, &top};
	// No real size equals this, so the next call must announce the size even if it has not
	// changed.
	gfx::last_gui_size = {-1, -1};

	gfx::set_screen_size(plinth::real_screen_size);
	const util::Size<int> logical(240, 135);
	EXPECT_EQ(resizes, (std::vector<std::pair<int, util::Size<int>>>{{1, logical}, {3, logical}, {4, logical}}))
		<< "bottom to top, with a screen pushed on the way";

	resizes.clear();
	gfx::set_screen_size(plinth::real_screen_size);
	EXPECT_TRUE(resizes.empty()) << "the same size is not announced twice";

	gfx::scaled_w = 320;
	gfx::scaled_h = 180;
	gfx::set_screen_size(plinth::real_screen_size);
	// Three again: the pushed screen is now an ordinary member of the list, and the one without a
	// layout is still passed over.
	EXPECT_EQ(resizes.size(), 3u);
	EXPECT_EQ(resizes[0].second, util::Size<int>(320, 180));
}

} // namespace
