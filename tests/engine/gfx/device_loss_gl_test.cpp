// The device-resource cycle told to recording screens, listeners and callbacks: a second release
// is a no-op, a resize keeps textures but rebuilds the size-bound resources, a restart rebuilds
// everything, listeners hear a loss in their order and the rebuild in the opposite one; and the
// screen shake puts back exactly the matrices it found.
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "gfx/video_internal.h"
#include "gfx/video_listener.h"
#include "gui/gui.h"

#include "support/clock.h"
#include "support/image.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

using namespace zin;
using image_test::Picture;

namespace {

// One log shared by the callbacks, screens and listeners, so that their order relative to each
// other can be compared. SetUp empties it for each test.
std::vector<std::string> calls;

class Recording_Screen : public gui::GUI {
public:
	// Notes whether the plasma still exists at the moment of the call, which shows on which side
	// of its release the screens are told.
	void lost_device() override { calls.push_back(gfx::internal::gfx_context.plasma ? "screen lost (plasma)" : "screen lost"); }
	void found_device() override { calls.push_back("screen found"); }
};

void lost_callback()
{
	// The game is told while the plasma still exists, so this is expected to log the "(plasma)"
	// form.
	calls.push_back(gfx::internal::gfx_context.plasma ? "game lost (plasma)" : "game lost");
}

void found_callback()
{
	calls.push_back("game found");
}

// Sets up one of each thing a device loss touches: an image loaded from a file, a tile sheet, a
// screen and the game's pair of callbacks. The tests then compare the shared log and the pixels
// read back from the texture.
class Device_Loss : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		calls.clear();
		// Both files must be written before the sheets and the image are loaded from them below.
		files.write("gfx/images/" + name, picture);
		files.write_shared("gfx/images/tiles/tiles0.tga", Picture(4, 2, image_test::gradient));
		plinth::tile_size = 2;
		gfx::Tilemap::reload_sheets(false);
		image = std::make_unique<gfx::Image>(name);
		plinth::guis.push_back(new Recording_Screen);
		gfx::register_lost_device_callbacks(lost_callback, found_callback);
	}
	void TearDown() override
	{
		gfx::register_lost_device_callbacks(nullptr, nullptr);
		// The list holds plain pointers, so the screens are deleted before clear() drops them.
		for (gui::GUI *g : plinth::guis) {
			delete g;
		}
		plinth::guis.clear();
		image.reset();
		gfx::Tilemap::release_sheets();
	}

	Picture texture()
	{
		// The pixel array returned by read_texture belongs to the caller; the unique_ptr frees it
		// once the Picture has been built.
		std::unique_ptr<unsigned char[]> pixels(gfx::Image::read_texture(image.get()));
		return Picture(pixels.get(), image->size);
	}

	// The log of exactly one loss and one rebuild. The game hears the loss first, while the plasma
	// exists, and the rebuild last; the screens sit between, told after the plasma has gone.
	const std::vector<std::string> told_once = {"game lost (plasma)", "screen lost", "screen found", "game found"};
	const std::string name = image_test::test_folder() + "/a.tga";
	Picture picture{3, 2, image_test::gradient};
	image_test::Data_Files files;
	std::unique_ptr<gfx::Image> image;
};

TEST_F(Device_Loss, ASecondReleaseDoesNothingAndTheRebuildTellsEveryoneOnce)
{
	gfx::internal::handle_lost_device(true, true);
	// If this repeated the release, the lost entries would appear twice in the log compared below.
	gfx::internal::handle_lost_device(true, true);
	EXPECT_TRUE(gfx::internal::is_device_lost());
	EXPECT_EQ(image->get_opengl_texture(), 0u);
	EXPECT_EQ(gfx::internal::gfx_context.work_image, nullptr);
	EXPECT_EQ(gfx::internal::gfx_context.plasma, nullptr);
	EXPECT_EQ(gfx::Tilemap::get_sheet(0), nullptr);

	gfx::internal::handle_found_device(true, true);
	EXPECT_FALSE(gfx::internal::is_device_lost());
	EXPECT_EQ(calls, told_once);
	// Comparing pixels shows that the texture got its contents back, not merely a new name.
	EXPECT_EQ(texture().rgba, picture.rgba);
	ASSERT_NE(gfx::internal::gfx_context.work_image, nullptr);
	EXPECT_EQ(gfx::internal::gfx_context.work_image->size, plinth::real_screen_size);
	// The work image needs its depth buffer again too, not just its colour texture.
	EXPECT_NE(gfx::internal::gfx_context.work_image->internal->opengl_depth_buffer, 0u);
	EXPECT_NE(gfx::internal::gfx_context.plasma, nullptr);
	EXPECT_NE(gfx::Tilemap::get_sheet(0), nullptr);
}

TEST_F(Device_Loss, AResizeKeepsTexturesButRebuildsWhatDependsOnTheWindow)
{
	const unsigned texture_before = image->get_opengl_texture();
	// Copied now because the resize changes real_screen_size, and the old size is needed to
	// restore the window at the end.
	const util::Size<int> window = plinth::real_screen_size;
	gfx::resize_window(800, 600);
	EXPECT_EQ(calls, told_once);
	EXPECT_EQ(image->get_opengl_texture(), texture_before);
	EXPECT_EQ(texture().rgba, picture.rgba);
	EXPECT_EQ(gfx::internal::gfx_context.work_image->size, util::Size<int>(800, 600));
	EXPECT_NE(gfx::internal::gfx_context.plasma, nullptr);
	ASSERT_NE(gfx::Tilemap::get_sheet(0), nullptr);
	// The 4x2 file with two-pixel tiles makes an 8x4 sheet, so the expected size is not the file's
	// own.
	EXPECT_EQ(gfx::Tilemap::get_sheet(0)->size, util::Size<int>(8, 4));
	gfx::resize_window(window.w, window.h);
}

TEST_F(Device_Loss, ARestartRebuildsEverythingInTheNewContext)
{
	// The arguments are the logical size, whole-number scaling and the window size. The rest of
	// the test means nothing if the restart fails, hence the assertion.
	ASSERT_TRUE(gfx::restart(240, 135, false, 960, 540));
	EXPECT_EQ(calls, told_once);
	EXPECT_EQ(texture().rgba, picture.rgba);

	// Shaders and targets work in the new context.
	image_test::Canvas canvas(4, 4);
	canvas.begin();
	image->draw({0, 0}, 0);
	Picture drawn = canvas.read();
	// This is the bottom-right pixel of the 3x2 picture, so a shifted or flipped image would not
	// match.
	EXPECT_EQ(drawn.get(2, 1), picture.get(2, 1));
}

TEST_F(Device_Loss, ScreenShakePutsBackTheMatricesItFound)
{
	test_support::Test_Clock clock(1000);
	// A reference to the clock's own value, so assigning to it below moves time for the engine.
	uint32_t &now = test_support::Test_Clock::now;
	// The matrix both moves and scales, so putting back an identity or a plain scale would be
	// noticed.
	glm::mat4 mv = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(7.0f, 3.0f, 0.0f)), glm::vec3(4.0f, 4.0f, 1.0f));
	glm::mat4 p = glm::ortho(0.0f, 960.0f, 540.0f, 0.0f);
	gfx::set_matrices(mv, p);
	gfx::screen_shake(3.0f, 500);
	// The shake starts at 1000 and lasts 500, so these are its first, a middle and its last
	// millisecond; at 1500 it is over.
	for (uint32_t t : {1000u, 1200u, 1499u}) {
		now = t;
		gfx::apply_screen_shake();
		EXPECT_TRUE(plinth::using_screen_shake);
		const util::Point<float> d = plinth::screen_shake_save;
		EXPECT_LE(std::abs(d.x), 3.0f);
		EXPECT_LE(std::abs(d.y), 3.0f);
		glm::mat4 current_mv, current_p;
		gfx::get_matrices(current_mv, current_p);
		// The offset is applied inside the matrix, before its scale of 4, so a shift of 3 units
		// moves the picture 12 pixels. It is measured from the original matrix each time, so
		// successive shakes do not add up.
		EXPECT_EQ(current_mv, glm::translate(mv, glm::vec3(d.x, d.y, 0.0f)));
		EXPECT_EQ(current_p, p);
	}
	now = 1500;
	gfx::apply_screen_shake();
	EXPECT_FALSE(plinth::using_screen_shake);
	glm::mat4 after_mv, after_p;
	gfx::get_matrices(after_mv, after_p);
	EXPECT_EQ(after_mv, mv);
	EXPECT_EQ(after_p, p);
	gfx::set_screen_size(plinth::real_screen_size);
}

std::string with_work_image(const std::string &call)
{
	// The suffix shows that the listeners run while the work image exists: before its release on a
	// loss and after its creation on a rebuild.
	return call + (gfx::get_work_image() ? " (work image)" : "");
}

// Two listeners added after the engine's own (screens, fonts, tile sheets, frame rate).
const gfx::Video_Listener first{
	.lost_device = [] { calls.push_back(with_work_image("first lost")); },
	.found_device = [] { calls.push_back(with_work_image("first found")); },
	.screen_resized =
		[](util::Size<int> size) {
			calls.push_back("first " + std::to_string(size.w) + "x" + std::to_string(size.h));
		},
	.draw_frame_rate = [](int) { calls.push_back("first fps"); },
};
// The resize and frame rate handlers are left unset, and the engine has to skip them for this
// listener.
const gfx::Video_Listener second{
	.lost_device = [] { calls.push_back(with_work_image("second lost")); },
	.found_device = [] { calls.push_back(with_work_image("second found")); },
};

TEST_F(Device_Loss, ListenersHearALossInTheirOrderAndTheRebuildInTheOpposite)
{
	gfx::add_video_listener(first);
	gfx::add_video_listener(second);
	// Adding the same listener again has no effect: the log below holds its entries once.
	gfx::add_video_listener(first);
	gfx::internal::handle_lost_device(true, true);
	gfx::internal::handle_found_device(true, true);
	EXPECT_EQ(calls, (std::vector<std::string>{"game lost (plasma)", "screen lost", "first lost (work image)",
						 "second lost (work image)", "second found (work image)", "first found (work image)",
						 "screen found", "game found"}));

	// A new logical size is told once (a squarer window widens the logical screen downwards); the
	// frame rate only while it is shown.
	calls.clear();
	const util::Size<int> window = plinth::real_screen_size;
	// 960x720 at 4 window pixels a logical one gives 240x180. The second identical call must add
	// nothing to the log.
	gfx::set_screen_size({960, 720});
	gfx::set_screen_size({960, 720});
	EXPECT_EQ(calls, std::vector<std::string>{"first 240x180"});
	// With show_fps still off, this flip must not call the frame rate handler.
	gfx::flip();
	gfx::show_fps = true;
	gfx::flip();
	gfx::show_fps = false;
	EXPECT_EQ(calls, (std::vector<std::string>{"first 240x180", "first fps"}));

	calls.clear();
	gfx::remove_video_listener(first);
	gfx::remove_video_listener(second);
	// The window size goes back only after the listeners are removed, otherwise this change would
	// add a "first" entry to the cleared log.
	gfx::set_screen_size(window);
	gfx::internal::handle_lost_device(false, false);
	gfx::internal::handle_found_device(false, false);
	EXPECT_EQ(calls, told_once);
}

} // namespace
