// The framed screens' shared frame in the running engine: the glow built from the corner images
// (read back from its render target), its rebuilding after a lost device with several framed
// screens open, framed screens made and deleted while the device is lost, which screens keep
// the frame still during a slide, and the menu binding.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/gems.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/title.h"
#include "rpg/shell/instance.h"

#include "gfx/image.h"
#include "gfx/present.h"

#include <memory>

using namespace screens_test;
using bramblet::Gems_GUI;

namespace {

// A framed screen that tells whether its frame stands still.
class Framed : public Gems_GUI {
public:
	bool steady() const { return frame_is_steady(); }
	void set_transitioning(bool in, bool out)
	{
		transitioning_in = in;
		transitioning_out = out;
	}
};

// Lit pixels (alpha above 8) of the glow in a rectangle of window pixels, top row first.
int glow_pixels(int x0, int y0, int x1, int y1)
{
	zin::gfx::Image *glow = Gems_GUI::glow();
	if (glow == nullptr) {
		return -1;
	}
	std::unique_ptr<unsigned char[]> pixels(zin::gfx::Image::read_texture(glow));
	const int w = glow->size.w, h = glow->size.h;
	int n = 0;
	for (int y = y0; y < y1; y++) {
		for (int x = x0; x < x1; x++) {
			// Textures keep their bottom row first.
			n += pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4 + 3] > 8;
		}
	}
	return n;
}

class Frame : public Screens_Suite {
public:
	void TearDown() override
	{
		Screens_Suite::TearDown();
		EXPECT_EQ(Gems_GUI::live_count(), 0);
		EXPECT_EQ(Gems_GUI::corner_image(true), nullptr) << "the last framed screen frees the shared images";
		EXPECT_EQ(Gems_GUI::glow(), nullptr);
	}
};

} // namespace

TEST_F(Frame, TheGlowLiesAroundTheCornerGemsOnly)
{
	auto *framed = new Framed();
	zin::plinth::guis.push_back(framed);
	ASSERT_NE(Gems_GUI::glow(), nullptr);
	const zin::util::Size<int> real = zin::plinth::real_screen_size;
	EXPECT_EQ(Gems_GUI::glow()->size, real);
	const int corner = real.w / 8;
	const int bottom_left = glow_pixels(0, real.h * 3 / 4, corner, real.h);
	EXPECT_GT(bottom_left, 1000);
	EXPECT_GT(glow_pixels(real.w - corner, real.h * 3 / 4, real.w, real.h), 1000);
	EXPECT_EQ(glow_pixels(corner * 2, 0, real.w - corner * 2, real.h), 0) << "nothing in the middle";
	EXPECT_EQ(glow_pixels(0, 0, real.w, real.h / 4), 0) << "nothing at the top";
}

TEST_F(Frame, ALostDeviceWithTwoFramedScreensGetsTheGlowBackOnce)
{
	zin::plinth::guis.push_back(new Framed());
	zin::plinth::guis.push_back(new Framed());
	EXPECT_EQ(Gems_GUI::live_count(), 2);
	zin::gfx::Image *left = Gems_GUI::corner_image(true);
	zin::gfx::internal::handle_lost_device(false, false);
	EXPECT_EQ(Gems_GUI::glow(), nullptr);
	EXPECT_EQ(Gems_GUI::corner_image(true), left) << "the corner images stay";
	zin::gfx::internal::handle_found_device(false, false);
	ASSERT_NE(Gems_GUI::glow(), nullptr);
	EXPECT_GT(glow_pixels(0, 400, 120, 540), 1000);
	EXPECT_EQ(Gems_GUI::live_count(), 2);
	run_for(100);
}

TEST_F(Frame, FramedScreensMadeOrDeletedWhileTheDeviceIsLostKeepTheSharedImagesRight)
{
	auto *first = new Framed();
	zin::plinth::guis.push_back(first);
	zin::gfx::internal::handle_lost_device(false, false);

	// Made while lost: it shares the images and builds no glow now.
	auto *second = new Framed();
	zin::plinth::guis.push_back(second);
	EXPECT_EQ(Gems_GUI::live_count(), 2);
	EXPECT_EQ(Gems_GUI::glow(), nullptr);
	// Deleted while lost: the other one still draws the images.
	zin::plinth::guis.erase(zin::plinth::guis.begin());
	delete first;
	EXPECT_EQ(Gems_GUI::live_count(), 1);
	ASSERT_NE(Gems_GUI::corner_image(true), nullptr);
	EXPECT_GT(Gems_GUI::corner_image(false)->size.h, 0);

	zin::gfx::internal::handle_found_device(false, false);
	EXPECT_NE(Gems_GUI::glow(), nullptr);
	run_for(100);
	zin::plinth::guis.clear();
	delete second;
	EXPECT_EQ(Gems_GUI::corner_image(true), nullptr);

	// The last one deleted while lost frees everything; the device coming back builds nothing.
	auto *only = new Framed();
	zin::gfx::internal::handle_lost_device(false, false);
	delete only;
	zin::gfx::internal::handle_found_device(false, false);
	EXPECT_EQ(Gems_GUI::glow(), nullptr);
	EXPECT_EQ(Gems_GUI::live_count(), 0);
}

TEST_F(Frame, TheFrameStaysStillOnlyBetweenFramedScreens)
{
	auto *below = new Framed();
	auto *above = new Framed();
	auto &guis = zin::plinth::guis;
	guis = {below, above};
	above->set_transitioning(true, false);
	EXPECT_TRUE(above->steady()) << "a framed screen sliding in over another";
	below->set_transitioning(false, true);
	EXPECT_TRUE(below->steady());

	auto *title = new bramblet::Title_GUI();
	guis = {title, above};
	EXPECT_FALSE(above->steady()) << "a framed screen sliding in over the title moves its frame with it";

	auto *question = new bramblet::Yes_No_GUI("Erase?", true, nullptr, nullptr, true);
	guis = {below, question, above};
	EXPECT_TRUE(above->steady()) << "over a question over a framed screen";
	guis = {title, question, above};
	EXPECT_FALSE(above->steady());
	auto *notice = new bramblet::Notification_GUI("Saved.", nullptr, nullptr, true);
	guis = {notice, above};
	EXPECT_TRUE(above->steady());

	above->set_transitioning(false, false);
	guis = {title, above};
	EXPECT_TRUE(above->steady()) << "not sliding at all";
	guis = {title, below, above, question, notice};
}

TEST_F(Frame, TheMenuBindingClosesAFramedScreenOnlyDuringAGame)
{
	auto *framed = new Framed();
	zin::plinth::guis.push_back(framed);
	settle();
	key(globals->key_menu);
	EXPECT_FALSE(framed->is_transitioning_out()) << "no game runs";
	globals->instance = new bramblet::Globals::Instance(nullptr);
	globals->area_game = new trestle_test::Rec_Area("area", log);
	key(globals->key_menu);
	EXPECT_EQ(count_of<Framed>(), 0);
}

TEST_F(Frame, TheGlowLightsTheNightAroundTheGems)
{
	zin::plinth::guis.push_back(new Framed());
	settle();
	draw_frame();
	// The left corner image is as tall as the logical screen, so it is drawn unscaled from x 0.
	zin::gfx::Image *left = Gems_GUI::corner_image(true);
	ASSERT_EQ(left->size.h, zin::plinth::screen_size.h);
	std::unique_ptr<unsigned char[]> corner(zin::gfx::Image::read_texture(left));
	auto clear_in_corner = [&](int x, int y) {
		if (x >= left->size.w) {
			return true;
		}
		return corner[(size_t(left->size.h - 1 - y) * size_t(left->size.w) + size_t(x)) * 4 + 3] == 0;
	};
	const SDL_Color night = zin::plinth::palette[18];
	int lit = 0;
	for (int y = 90; y < 135; y++) {
		for (int x = 0; x < 40; x++) {
			if (clear_in_corner(x, y) && !shows(pixel(x, y), night, 1)) {
				lit++;
			}
		}
	}
	EXPECT_GT(lit, 20) << "a halo beside the gems";
	for (int x = 100; x < 140; x += 3) {
		EXPECT_TRUE(shows(pixel(x, 120), night, 0)) << x;
	}
}
