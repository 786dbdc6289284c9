// Images from files, sizes and pixel data: the shared registry and its counts, case-sensitive
// keys, reading errors, kept pixel data, sub-image bounds and their refusal outside the parent,
// saving, and the registry's textures released and read again from where they came from.
#include "core/error.h"
#include "core/plinth_state.h"
#include "gfx/shader.h"

#include "support/image.h"
#include "support/test_env.h"

#include <memory>

using namespace zin;
using image_test::Picture;
using gl_test::Pixel;

namespace {

// Loads images from data files, disk files and memory, and checks how they share textures through
// a registry keyed by path. Before a test a small picture is written as a.tga, and afterwards the
// registry must hold nothing, so an image that outlives its test shows up as a failure. Many tests
// compare the texture read back from OpenGL with the picture first written. Settings such as
// keep_data are shared by the whole class and take effect while an image is being made, so they
// are changed for a scope and then restored.
class Image_Files : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		picture = Picture(4, 3, image_test::gradient);
		files.write("gfx/images/" + folder + "/a.tga", picture);
	}
	// Runs after the test's local images are destroyed, so a count above 0 means that a reference
	// was not given back.
	void TearDown() override { EXPECT_EQ(gfx::Image::get_unfreed_count(), 0); }

	// The picture of an image as its texture holds it (bottom row first, like a file's).
	static Picture texture_of(gfx::Image &image)
	{
		std::unique_ptr<unsigned char[]> pixels(gfx::Image::read_texture(&image));
		// A sub-image reports its own smaller size, but the pixels are those of the whole texture,
		// so the size has to come from the root image.
		return Picture(pixels.get(), image.get_root()->internal->size);
	}

	const std::string folder = "image_gl_test/" + image_test::test_folder();
	Picture picture{4, 3};
	image_test::Data_Files files;
};

TEST_F(Image_Files, OnePathSharesOneTextureUntilTheLastImageGoes)
{
	auto first = std::make_unique<gfx::Image>(folder + "/a.tga");
	auto second = std::make_unique<gfx::Image>(folder + "/a.tga");
	EXPECT_EQ(first->filename, "gfx/images/" + folder + "/a.tga");
	// Both images point to the same internal data, and the count of 2 is what keeps the texture
	// alive when one of them goes.
	EXPECT_EQ(first->internal, second->internal);
	EXPECT_EQ(first->internal->refcount, 2);
	EXPECT_EQ(gfx::Image::get_loaded_images().size(), 1u);
	EXPECT_EQ(second->size, util::Size<int>(4, 3));

	first.reset();
	EXPECT_EQ(gfx::Image::get_loaded_images().size(), 1u);
	// Reading the pixels back proves that the texture itself survived, not just its entry in the
	// registry.
	EXPECT_EQ(texture_of(*second).rgba, picture.rgba);

	testing::internal::CaptureStdout();
	{
		// The level is raised just for the call that lists the images still loaded; the listing
		// goes to standard output, which is being captured.
		test_support::Scoped_Value level(plinth::error_level, 2);
		EXPECT_EQ(gfx::Image::get_unfreed_count(), 1);
	}
	EXPECT_NE(testing::internal::GetCapturedStdout().find("Unfreed: gfx/images/" + folder + "/a.tga."), std::string::npos);

	second.reset();
	EXPECT_TRUE(gfx::Image::get_loaded_images().empty());
}

TEST_F(Image_Files, AnImageDrawnAndDeletedWhileItsFileStaysLeavesNoBindingBehind)
{
	auto first = std::make_unique<gfx::Image>(folder + "/a.tga");
	auto second = std::make_unique<gfx::Image>(folder + "/a.tga");
	image_test::Canvas canvas(4, 4);
	canvas.begin();
	first->draw({0, 0}, 0);
	// Kept for comparing addresses only; it must not be followed once the image is deleted.
	const gfx::Image *gone = first.get();
	first.reset();
	// The shader remembers images by pointer. An entry left behind would dangle, and a later image
	// at the same address could be taken for one already bound.
	for (const auto &unit : gfx::Shader::get_bound_images()) {
		EXPECT_NE(unit.second, gone);
	}
	second->draw({0, 0}, 0);
	EXPECT_EQ(canvas.read().rgba.size(), 64u);
	second.reset();
}

TEST_F(Image_Files, KeysAreCaseSensitiveButTheExtensionTestIsNot)
{
	files.write("gfx/images/" + folder + "/A.tga", Picture(2, 2, image_test::gradient));
	files.write("gfx/images/" + folder + "/upper.TGA", Picture(1, 1, image_test::gradient));
	// A name of two characters is shorter than an extension, so the extension test must not look
	// back past its start. The second argument of the constructor below leaves out the gfx/images/
	// prefix.
	files.write("ab", Picture(3, 1, image_test::gradient));
	gfx::Image lower(folder + "/a.tga");
	gfx::Image upper(folder + "/A.tga");
	gfx::Image shouting(folder + "/upper.TGA");
	gfx::Image short_name("ab", true);
	EXPECT_NE(lower.internal, upper.internal);
	EXPECT_EQ(upper.size, util::Size<int>(2, 2));
	EXPECT_EQ(shouting.size, util::Size<int>(1, 1));
	EXPECT_EQ(short_name.size, util::Size<int>(3, 1));
	EXPECT_EQ(gfx::Image::get_loaded_images().size(), 4u);
}

TEST_F(Image_Files, ReadingErrorsLeaveNothingBehind)
{
	// Written by the same helper as a.tga, so the name is what makes this file unacceptable.
	files.write("gfx/images/" + folder + "/not_tga.png", picture);
	EXPECT_THROW(gfx::Image(folder + "/missing.tga"), util::FileNotFoundError);
	try {
		gfx::Image image(folder + "/not_tga.png");
		ADD_FAILURE() << "read a file that is not a TGA file";
	}
	catch (util::LoadError &e) {
		EXPECT_NE(e.error_message.find("Could not read gfx/images/" + folder + "/not_tga.png"), std::string::npos);
	}
	test_support::Temp_Dir dir;
	// The third argument reads straight from disk. A missing file there is a LoadError, while one
	// missing from the data files is a FileNotFoundError.
	EXPECT_THROW(gfx::Image((dir.path() / "none.tga").string(), false, true), util::LoadError);
	// The three failed constructors must not leave a registry entry, or a later load of the same
	// path would find a half-made image.
	EXPECT_TRUE(gfx::Image::get_loaded_images().empty());
}

TEST_F(Image_Files, KeptDataAndSubImageBounds)
{
	// Opaque at (2, 1) and (3, 1), clear elsewhere; the bounds below follow from these two pixels.
	Picture sheet(4, 4, [](int x, int y) { return (x >= 2 && y == 1) ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}; });
	files.write("gfx/images/" + folder + "/sheet.tga", sheet);
	std::unique_ptr<gfx::Image> kept;
	{
		// Pixel data is kept only if the setting is on while the image loads. The image is
		// declared outside the block so that it outlives the setting.
		gfx::Scoped_Image_Setting keep(gfx::Image::keep_data, true);
		kept = std::make_unique<gfx::Image>(folder + "/sheet.tga");
	}
	EXPECT_FALSE(gfx::Image::keep_data);
	ASSERT_NE(kept->get_loaded_data(), nullptr);
	EXPECT_TRUE(std::equal(sheet.rgba.begin(), sheet.rgba.end(), kept->get_loaded_data()));
	EXPECT_TRUE(kept->internal->is_transparent({0, 0}));
	EXPECT_FALSE(kept->internal->is_transparent({3, 1}));

	util::Point<int> tl, br;
	gfx::Image clear(kept.get(), {0, 2}, {4, 2});
	clear.get_bounds(tl, br);
	// Rows 2 and 3 hold no opaque pixel, and -1 in both corners says that there are no bounds.
	EXPECT_EQ(tl, util::Point<int>(-1, -1));
	EXPECT_EQ(br, util::Point<int>(-1, -1));
	gfx::Image partly(kept.get(), {1, 0}, {3, 3});
	partly.get_bounds(tl, br);
	// Bounds count from the sub-image's own corner and include the last pixel: sheet columns 2 and
	// 3 become 1 and 2 after the offset of 1.
	EXPECT_EQ(tl, util::Point<int>(1, 1));
	EXPECT_EQ(br, util::Point<int>(2, 1));

	gfx::Image plain(folder + "/a.tga");
	gfx::Image whole(&plain, {1, 1}, {2, 2});
	whole.get_bounds(tl, br);
	// Without kept data there are no pixels to examine, so the bounds are the full 2x2 area.
	EXPECT_EQ(tl, util::Point<int>(0, 0));
	EXPECT_EQ(br, util::Point<int>(1, 1));
}

TEST_F(Image_Files, SubImagesOutsideTheirParentAreRefused)
{
	gfx::Image parent(folder + "/a.tga");
	const struct {
		util::Point<int> offset;
		util::Size<int> size;
	} outside[] = {{{-1, 0}, {2, 2}}, {{0, -1}, {2, 2}}, {{3, 0}, {2, 1}}, {{0, 2}, {1, 2}}, {{0, 0}, {-1, 1}},
		{{4, 3}, {1, 1}}};
	// The parent is 4x3. Offset and size count together: 3 + 2 = 5 passes the right edge and 2 + 2
	// = 4 the bottom, though neither number is too large alone.
	for (const auto &r : outside) {
		EXPECT_THROW(gfx::Image(&parent, r.offset, r.size), util::Error)
			<< r.offset.x << "," << r.offset.y << " " << r.size.w << "x" << r.size.h;
	}
	EXPECT_NO_THROW(gfx::Image(&parent, {0, 0}, {4, 3}));
}

TEST_F(Image_Files, SavedImagesReadBackTheSame)
{
	test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "saved.tga").string();
	gfx::Image unkept(folder + "/a.tga");
	// Saving writes from the kept pixel data, and this image was loaded without it.
	EXPECT_THROW(unkept.save(path), util::Error);

	Picture translucent(3, 2, [](int x, int y) { return Pixel{x * 50, y * 50, 10, 60 + x * 60}; });
	files.write("gfx/images/" + folder + "/translucent.tga", translucent);
	gfx::Scoped_Image_Setting keep(gfx::Image::keep_data, true);
	// Premultiplying rounds: green 50 at alpha 60 becomes about 12 and cannot be turned back into
	// 50 exactly. It stays off for both loads so that the bytes can be compared.
	gfx::Scoped_Image_Setting straight(gfx::Image::premultiply_alpha, false);
	gfx::Image image(folder + "/translucent.tga");
	ASSERT_TRUE(image.internal->has_translucency);
	image.save(path);
	gfx::Image again(path, false, true);
	ASSERT_NE(again.get_loaded_data(), nullptr);
	EXPECT_TRUE(std::equal(translucent.rgba.begin(), translucent.rgba.end(), again.get_loaded_data()));
}

TEST_F(Image_Files, ReleasedTexturesComeBackFromWhereTheyWereRead)
{
	test_support::Temp_Dir dir;
	Picture outside(2, 2, [](int x, int y) { return Pixel{200, 100 * x, 100 * y, 255}; });
	// This file lies outside the data files, so a reload has to remember for each image which of
	// the two places it came from.
	image_test::write_tga(dir.path() / "outside.tga", outside);
	gfx::Image from_disk((dir.path() / "outside.tga").string(), false, true);
	gfx::Image from_data(folder + "/a.tga");
	gfx::Image sub(&from_data, {1, 1}, {2, 2});

	gfx::Image::release_all(true);
	EXPECT_EQ(from_disk.get_opengl_texture(), 0u);
	// The sub-image has no texture of its own and sees its parent's, both after the release and
	// after the reload.
	EXPECT_EQ(sub.get_opengl_texture(), 0u);
	gfx::Image::reload_all(true);
	EXPECT_EQ(texture_of(from_disk).rgba, outside.rgba);
	EXPECT_EQ(texture_of(from_data).rgba, picture.rgba);
	EXPECT_EQ(sub.get_opengl_texture(), from_data.get_opengl_texture());

	// A file gone meanwhile is logged; the rest of the rebuild goes on.
	gfx::Image::release_all(true);
	// Removed after the release, so the reload has no texture to fall back on.
	std::filesystem::remove(dir.path() / "outside.tga");
	EXPECT_NO_THROW(gfx::Image::reload_all(true));
	EXPECT_EQ(texture_of(from_data).rgba, picture.rgba);
}

TEST_F(Image_Files, InMemoryImagesStayOutOfTheRegistry)
{
	gfx::Image blank(util::Size<int>(3, 2));
	Picture data(2, 2, image_test::gradient);
	gfx::Image copy(util::Size<int>(2, 2), data.rgba.data());
	// Sixteen bytes are 2 x 2 pixels of four. The image takes the buffer over, so it must not be
	// deleted here. Its alpha values are 0, which counts as translucency.
	auto *owned = new unsigned char[16]();
	gfx::Image own(owned, util::Size<int>(2, 2), true);
	EXPECT_TRUE(gfx::Image::get_loaded_images().empty());
	EXPECT_EQ(blank.filename, "--NOT LOADED--");
	EXPECT_TRUE(blank.internal->is_target);
	// A render target and an image made from pixel data store their rows in opposite directions,
	// and this flag tells drawing which one it has.
	EXPECT_FALSE(blank.bottom_up);
	EXPECT_FALSE(own.internal->is_target);
	EXPECT_TRUE(own.bottom_up);
	EXPECT_TRUE(own.internal->has_translucency);
	EXPECT_EQ(texture_of(copy).rgba, data.rgba);
}

TEST_F(Image_Files, RenderTargetsGetADepthBufferWhenAsked)
{
	// Made before the setting changes, because the depth buffer is decided when the image is
	// constructed.
	gfx::Image without(util::Size<int>(8, 8));
	EXPECT_EQ(without.internal->opengl_depth_buffer, 0u);
	gfx::Scoped_Image_Setting depth(gfx::Image::create_depth_buffer, true);
	gfx::Image with(util::Size<int>(8, 8));
	EXPECT_NE(with.internal->opengl_framebuffer, 0u);
	EXPECT_NE(with.internal->opengl_depth_buffer, 0u);
}

} // namespace
