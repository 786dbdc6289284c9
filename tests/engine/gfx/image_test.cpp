// Images without video: no texture can be made, and nothing is left behind; the class-wide
// settings come back after a temporary change even when it ends in an error.
#include "gfx/image.h"

#include "core/error.h"
#include "core/json.h"
#include "core/plinth_state.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

using namespace zin;

TEST(Image_Without_Video, NoTextureIsMadeAndNothingStays)
{
	EXPECT_THROW(gfx::Image(util::Size<int>(2, 2)), util::GLError);
	auto *owned = new unsigned char[16]();
	// The buffer handed over is freed with the failed image (the leak checker watches).
	EXPECT_THROW(gfx::Image(owned, util::Size<int>(2, 2), true), util::GLError);
	EXPECT_EQ(gfx::Image::get_unfreed_count(), 0);
}

TEST(Image_Settings, TemporaryChangesEndWithTheirScope)
{
	gfx::Image::static_start();
	try {
		gfx::Scoped_Image_Setting keep(gfx::Image::keep_data, true);
		gfx::Scoped_Image_Setting straight(gfx::Image::premultiply_alpha, false);
		EXPECT_TRUE(gfx::Image::keep_data);
		throw util::Error("stop");
	}
	catch (util::Error &) {
	}
	EXPECT_FALSE(gfx::Image::keep_data);
	EXPECT_TRUE(gfx::Image::premultiply_alpha);
}

TEST(Image_Settings, TheNineKeysComeFromTheConfigurationAndStayBound)
{
	const char text[] = R"({"plinth":{"gfx":{"image":{"keep_data":true,"premultiply_alpha":false,"save_rgba":"true"}}}})";
	plinth::plinth_json = test_support::json_from_text(text).release();
	gfx::Image::static_start();
	EXPECT_TRUE(gfx::Image::keep_data);
	EXPECT_FALSE(gfx::Image::premultiply_alpha);
	EXPECT_FALSE(gfx::Image::save_rgba); // only the bare word true reads as true
	EXPECT_TRUE(gfx::Image::save_palettes);
	util::JSON::Node *root = plinth::plinth_json->get_root();
	EXPECT_NE(root->find("plinth>gfx>image>create_stencil_buffer"), nullptr);
	delete plinth::plinth_json;
	plinth::plinth_json = nullptr;
	gfx::Image::static_start();
	EXPECT_FALSE(gfx::Image::keep_data);
	EXPECT_TRUE(gfx::Image::premultiply_alpha);
}
