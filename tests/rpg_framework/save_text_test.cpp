// The save fragment pieces: their exact forms, quoting that survives the engine's reader and
// writer, the readers with missing members, and sprite and image names that would leave the data.
#include "rpg_framework/save_text.h"

#include "core/error.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

using namespace trestle;
using zin::util::Point;
using zin::util::Size;

namespace {

TEST(Save_Text, PiecesHaveTheirFixedForms)
{
	EXPECT_EQ(integer_point_to_string({3, -4}), "{ \"x\": 3, \"y\": -4 }");
	// Floats are written with six decimals, and these values are exact in binary, so no rounding
	// enters the expected text.
	EXPECT_EQ(float_point_to_string({0.5f, -0.25f}), "{ \"x\": 0.500000, \"y\": -0.250000 }");
	EXPECT_EQ(integer_size_to_string({240, 135}), "{ \"w\": 240, \"h\": 135 }");
	EXPECT_EQ(float_size_to_string({1.0f, 2.5f}), "{ \"w\": 1.000000, \"h\": 2.500000 }");
	EXPECT_EQ(bool_to_string(true), "true");
	EXPECT_EQ(bool_to_string(false), "false");
	EXPECT_EQ(sprite_to_string(nullptr), "null");
}

TEST(Save_Text, ReadersTakeTheirMembersAndReadMissingOnesAsZero)
{
	// The point f gives y as a whole number, s lacks h and t lacks w: the absent halves read as 0.
	auto json = test_support::json_from_text(
		"{\"p\": { \"x\": 7, \"y\": -2 }, \"f\": { \"x\": 0.75, \"y\": 3 }, \"s\": { \"w\": 16 }, \"t\": { \"h\": 0.5 }}");
	auto *r = json->get_root();
	EXPECT_EQ(json_to_integer_point(r->find("p")), Point<int>(7, -2));
	EXPECT_EQ(json_to_float_point(r->find("f")), Point<float>(0.75f, 3.0f));
	EXPECT_EQ(json_to_integer_size(r->find("s")), Size<int>(16, 0));
	EXPECT_EQ(json_to_float_size(r->find("t")), Size<float>(0.0f, 0.5f));
	EXPECT_EQ(json_to_integer_point(r->find("missing")), Point<int>(0, 0));

	// Both values fit exactly into six decimals, so equality holds after the trip through text:
	// -0.125 is written -0.125000 and reads back the same.
	for (Point<float> p : {Point<float>(1.5f, -0.125f), Point<float>(0.0f, 99.0f)}) {
		auto back = test_support::json_from_text(float_point_to_string(p));
		EXPECT_EQ(json_to_float_point(back->get_root()), p);
	}
}

TEST(Save_Text, QuotedNamesSurviveTheReaderAndTheWriter)
{
	// The awkward names aim at ways quoting can break: a final backslash would swallow the closing
	// quote if left unescaped, and the 3001-character name tests length with a quote at the very
	// end.
	for (const std::string &name : std::vector<std::string>{"plain", "say \"hi\"", "back\\slash", "\\\"", "ends with \\", std::string(3000, 'n') + "\"",
			 "line\nbreak"}) {
		// The name serves as key and as value, since escapes must survive in both places.
		std::string doc = "{" + json_quote(name) + ": " + json_quote(name) + "}";
		auto json = test_support::json_from_text(doc);
		ASSERT_EQ(json->get_root()->children.size(), 1u) << name;
		auto *node = json->get_root()->children[0];
		EXPECT_EQ(node->key, name);
		EXPECT_EQ(node->as_string(), name);
		// The engine's writer prints what reads back the same.
		auto again = test_support::json_from_text(json->get_root()->to_json(0));
		EXPECT_EQ(again->get_root()->children[0]->key, name);
		EXPECT_EQ(again->get_root()->children[0]->as_string(), name);
	}
	auto empty = test_support::json_from_text("{\"name\": " + json_quote("") + "}");
	EXPECT_EQ(empty->get_root()->find("name")->as_string(), "");
}

TEST(Save_Text, SpriteAndImageNamesMustBeDataNames)
{
	for (const char *name : {"/etc/passwd", "../../home/x", "gfx/../../x", "a\\..\\..\\b", ""}) {
		auto image = test_support::json_from_text(std::string("{\"filename\": ") + json_quote(name) + "}");
		EXPECT_THROW(json_to_image(image->get_root()), zin::util::LoadError) << name;
		// The json_filename here is acceptable, so the exception has to come from the
		// image_directory.
		auto sprite = test_support::json_from_text(std::string("{\"json_filename\": \"gfx/sprites/a/sprite.json\", "
															   "\"image_directory\": ") +
			json_quote(name) + "}");
		EXPECT_THROW(json_to_sprite(sprite->get_root()), zin::util::LoadError) << name;
	}
	// Caught by hand because the message text is checked too; FAIL ends the test if nothing is
	// thrown.
	try {
		check_saved_data_name("/etc/passwd", "image");
		FAIL();
	}
	catch (zin::util::LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: Bad image name in save: \"/etc/passwd\"");
	}
	EXPECT_NO_THROW(check_saved_data_name("gfx/images/misc/shadow.tga", "image"));
	// Two dots inside a longer folder name are allowed; they are refused where they form a whole
	// path part, as in gfx/../../x.
	EXPECT_NO_THROW(check_saved_data_name("gfx/sprites/a..b", "sprite"));

	// A missing filename or a null sprite means there is none and gives nullptr, unlike a bad
	// name, which throws.
	auto none = test_support::json_from_text("{\"other\": 1}");
	EXPECT_EQ(json_to_image(none->get_root()), nullptr);
	auto null_sprite = test_support::json_from_text("{\"sprite\": null}");
	EXPECT_EQ(json_to_sprite(null_sprite->get_root()->find("sprite")), nullptr);
}

} // namespace
