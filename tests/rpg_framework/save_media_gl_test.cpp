// Sprites and images written into a save fragment and loaded back from it: the same data names,
// the same animation and pixels, and a party member whose sprite comes back with it.
#include "support/image.h"

#include "content/sprite.h"
#include "core/error.h"
#include "rpg_framework/object.h"
#include "rpg_framework/save_text.h"
#include "support/json_text.h"

#include <filesystem>
#include <fstream>
#include <memory>

using namespace trestle;
using image_test::Picture;

namespace {

// Writes a real sprite folder and image file into the data directory before each test, since
// sprites and images are opened by data name, and removes both afterwards.
class Save_Media : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		name = "save_media_" + image_test::test_folder();
		folder = image_test::data_dir() / "gfx" / "sprites" / name;
		std::filesystem::create_directories(folder);
		// The 8 by 4 sheet holds two 4 by 4 frames side by side, and its one coloured pixel, at x
		// 5, falls in the second.
		Picture sheet(8, 4);
		sheet.set(5, 1, gl_test::Pixel{10, 200, 30, 255});
		image_test::write_tga(folder / "walk.tga", sheet);
		image_test::write_tga(folder / "stand_s.tga", sheet);
		for (const char *animation : {"walk", "stand_s"}) {
			std::ofstream(folder / (std::string(animation) + ".json"))
				<< "{ \"frames\": [ { \"frame\": { \"x\": 0, \"y\": 0, \"w\": 4, \"h\": 4 }, \"duration\": 100 },"
				   " { \"frame\": { \"x\": 4, \"y\": 0, \"w\": 4, \"h\": 4 }, \"duration\": 100 } ] }\n";
		}
		// The names stand without quotes, so this relies on the engine's reader taking bare words.
		std::ofstream(folder / "sprite.json") << "[walk, stand_s]\n";
		image = "gfx/images/" + name + ".tga";
		image_test::write_tga(image_test::data_dir() / image, sheet);
	}
	void TearDown() override
	{
		std::filesystem::remove_all(folder);
		std::filesystem::remove(image_test::data_dir() / image);
	}

	std::string name;
	std::filesystem::path folder;
	std::string image;
};

TEST_F(Save_Media, SpritesComeBackWithTheirNamesAndAnimation)
{
	zin::gfx::Sprite sprite(name);
	// Selects the second animation listed in sprite.json, so the saved text has to carry the
	// current choice and not just the first name.
	ASSERT_TRUE(sprite.set_animation("stand_s"));
	std::string text = sprite_to_string(&sprite);
	EXPECT_EQ(text, "{ \"json_filename\": \"gfx/sprites/" + name + "/sprite.json\", \"image_directory\": \"gfx/sprites/" + name +
						"\", \"animation\": \"stand_s\" }");
	auto json = test_support::json_from_text(text);
	std::unique_ptr<zin::gfx::Sprite> loaded(json_to_sprite(json->get_root()));
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(sprite_to_string(loaded.get()), text);
	EXPECT_EQ(loaded->get_num_frames(), 2);

	Player_Stats member;
	// The stats only point at a sprite: here it lives on the stack, and the one loaded into `back`
	// is freed by the test through `owned`.
	member.sprite = &sprite;
	Object_Interface catalogue;
	auto member_json = test_support::json_from_text(member.save());
	Player_Stats back(member_json->get_root(), catalogue);
	std::unique_ptr<zin::gfx::Sprite> owned(back.sprite);
	ASSERT_NE(owned, nullptr);
	EXPECT_EQ(back.save(), member.save());
}

TEST_F(Save_Media, ImagesComeBackByTheirDataName)
{
	// The constructor takes a name relative to gfx/images, while the saved text holds the name
	// from the data root.
	zin::gfx::Image original(name + ".tga");
	std::string text = image_to_string(&original);
	EXPECT_EQ(text, "{ \"filename\": \"" + image + "\" }");
	auto json = test_support::json_from_text(text);
	std::unique_ptr<zin::gfx::Image> loaded(json_to_image(json->get_root()));
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->filename, image);
	EXPECT_EQ(loaded->internal, original.internal) << "the same file shares one texture record";

	// A well-formed name with no file behind it throws instead of giving nullptr.
	auto missing = test_support::json_from_text("{\"filename\": \"gfx/images/none_such.tga\"}");
	EXPECT_THROW(json_to_image(missing->get_root()), zin::util::Error);
}

} // namespace
