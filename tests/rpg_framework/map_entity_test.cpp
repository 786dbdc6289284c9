// A map entity's saved entry, character by character, and its reading back: the defaults, every
// member the entity saves, the movement parameters of wanderers and looking-around figures, and
// the entries older or damaged saves hold. No running game: the current save format applies.
#include "rpg_framework/map_entity.h"

#include "core/error.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using trestle::Map_Entity;

namespace {

// Lets a `unique_ptr` own an SDL stream, which has to be released with `SDL_RWclose` and not with
// `delete`.
struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

// The document `{ "name": { fragment } }`, as an area writes an entity's entry.
std::unique_ptr<zin::util::JSON> entry(const std::string &name, const std::string &fragment)
{
	// Saved fragments end in a comma, so the text has one right before the closing brace and the
	// parser has to accept it.
	const std::string text = "{\"" + name + "\": {" + fragment + "}}";
	// The stream reads straight from `text` without copying it. `text` is declared first and
	// therefore outlives the stream, which closes on return, so the document must be fully parsed
	// by the end of its constructor.
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	return std::make_unique<zin::util::JSON>(stream.get());
}

// Builds an entity from the first child of the root, the way a load does. The document is
// destroyed on return, so the entity may not keep references into it. Errors thrown while reading
// pass through to the caller.
std::unique_ptr<Map_Entity> read_back(const std::string &name, const std::string &fragment)
{
	auto json = entry(name, fragment);
	return std::make_unique<Map_Entity>(json->get_root()->children.at(0));
}

TEST(Map_Entity_Save, AnEntityGivenOnlyAPositionSavesTheDefaults)
{
	Map_Entity entity("well");
	entity.set_position({3, 7});
	// The whole text is compared, so member order, spacing and number format are all fixed here:
	// floats carry six decimals, integers none. With no sprite and no movement set, neither is
	// written.
	EXPECT_EQ(entity.save(),
		"\"position\": { \"x\": 3, \"y\": 7 },"
		"\"speed\": 0.075000,"
		"\"direction\": 0,"
		"\"solid\": true,"
		"\"size\": { \"w\": 1, \"h\": 1 },"
		"\"layer\": -1,"
		"\"visible\": true,"
		"\"extra_offset\": { \"x\": 0, \"y\": 0 },"
		"\"angle\": 0.000000,"
		"\"pivot_offset\": { \"x\": 0.000000, \"y\": 0.000000 },"
		"\"do_tilt\": true,"
		"\"tilt_degrees\": 10,"
		"\"draw_shadow\": false,"
		"\"shadow_size\": { \"w\": 0, \"h\": 0 },"
		"\"shadow_offset\": { \"x\": 0.000000, \"y\": 0.000000 },"
		"\"auto_shadow_pos\": false,"
		"\"sub_offset_from_shadow_pos\": false,"
		"\"draw_flags\": 0,"
		"\"shadow_layer\": -1,");
}

TEST(Map_Entity_Save, AWandererSavesItsRangeFirst)
{
	Map_Entity entity("goat");
	entity.set_wanders(true, false, true, false, {4, 5}, 2);
	const std::string text = entity.save();
	// Cuts the text before the position member to leave only the movement part. The opening quote
	// in the search matters: without it the search would stop inside "home_position".
	EXPECT_EQ(text.substr(0, text.find("\"position\"")),
		"\"movement_type\": \"wander\",\"can_wander_l\": true,\"can_wander_r\": false,\"can_wander_u\": true,"
		"\"can_wander_d\": false,\"home_position\": { \"x\": 4, \"y\": 5 },\"max_dist_from_home\": 2,");
	auto again = read_back("goat", text);
	EXPECT_EQ(again->get_movement_type(), Map_Entity::MOVEMENT_WANDER);
	// Saving again and comparing the text checks the range, home and distance without a getter for
	// each.
	EXPECT_EQ(again->save(), text);
}

TEST(Map_Entity_Save, ALookingAroundFigureKeepsItsExcludedDirectionsInOrder)
{
	Map_Entity entity("guard");
	// The list names directions the figure does not look in, so each is written as false.
	entity.set_looks_around({trestle::DIR_E, trestle::DIR_S, trestle::DIR_NONE});
	const std::string text = entity.save();
	EXPECT_EQ(text.substr(0, text.find("\"position\"")),
		"\"movement_type\": \"look_around\",\"can_look_e\": false,\"can_look_s\": false,")
		<< "a direction that is no compass direction is skipped";
	auto again = read_back("guard", text);
	EXPECT_EQ(again->get_movement_type(), Map_Entity::MOVEMENT_LOOK_AROUND);
	EXPECT_EQ(again->get_no_look_directions(), (std::vector<trestle::Direction>{trestle::DIR_E, trestle::DIR_S}));

	// Only a false entry excludes a direction, so north stays allowed and the list holds west
	// alone.
	auto allowed = read_back("guard", "\"movement_type\": \"look_around\",\"can_look_n\": true,\"can_look_w\": false,");
	EXPECT_EQ(allowed->get_no_look_directions(), std::vector<trestle::Direction>{trestle::DIR_W})
		<< "a direction saved as true adds nothing";
}

// Sets values unlike the defaults so that a member lost in reading shows up: a skipped tilt, for
// example, would come back as 10 instead of 25.
TEST(Map_Entity_Save, EveryMemberReadsBackAsItWasSaved)
{
	Map_Entity entity("cart");
	entity.set_position({-2, 11});
	entity.set_speed(0.125f);
	// The second argument leaves the animation alone, as this entity has no sprite.
	entity.set_direction(trestle::DIR_W, false, false);
	entity.set_solid(false);
	entity.set_size({2, 3});
	entity.set_layer(4);
	entity.set_visible(false);
	entity.set_extra_offset({1, -6});
	entity.set_angle(0.5f);
	// Fractions such as 1.5 and -2.25 are exact in binary and fit in six decimals, so the text
	// comparison at the end is not upset by rounding.
	entity.set_pivot_offset({1.5f, -2.25f});
	entity.set_do_tilt(false);
	entity.set_tilt_degrees(25);
	entity.set_shadow(true, {14, 5});
	entity.set_shadow_offset({0.5f, 3.0f});
	entity.set_auto_shadow_pos(true);
	entity.set_sub_offset_from_shadow_pos(true);
	entity.set_draw_flags(1);
	entity.set_shadow_layer(1);
	const std::string text = entity.save();

	auto again = read_back("cart", text);
	EXPECT_EQ(again->get_name(), "cart");
	EXPECT_EQ(again->get_position(), zin::util::Point<int>(-2, 11));
	EXPECT_FLOAT_EQ(again->get_speed(), 0.125f);
	EXPECT_EQ(again->get_direction(), trestle::DIR_W);
	EXPECT_FALSE(again->is_solid());
	EXPECT_EQ(again->get_size(), zin::util::Size<int>(2, 3));
	EXPECT_EQ(again->get_layer(), 4);
	EXPECT_FALSE(again->is_visible());
	EXPECT_EQ(again->get_shadow_size(), zin::util::Size<int>(14, 5));
	EXPECT_EQ(again->get_shadow_layer(), 1);
	// Covers the members not checked one by one above, such as the angle, the pivot and the tilt.
	EXPECT_EQ(again->save(), text);

	// Reading "visible" remembers the value before it: visible, so `set_was_visible` shows it.
	again->set_was_visible();
	EXPECT_TRUE(again->is_visible());
}

// What older or damaged entries hold: the entity reads what it knows and keeps its defaults for
// the rest.
TEST(Map_Entity_Save, EntriesFromOtherSaves)
{
	auto unknown = read_back("chest", "\"type\": \"chest\",\"gold\": 25,\"position\": { \"x\": 1, \"y\": 2 },");
	EXPECT_EQ(unknown->get_position(), zin::util::Point<int>(1, 2)) << "a subclass's members are ignored";
	EXPECT_TRUE(unknown->is_solid());

	// A number outside the known directions becomes `DIR_NONE` instead of being kept as an invalid
	// enum value.
	auto bad_direction = read_back("x", "\"direction\": 9,");
	EXPECT_EQ(bad_direction->get_direction(), trestle::DIR_NONE) << "a facing that is no direction";

	auto half_point = read_back("x", "\"position\": { \"x\": 5 },");
	EXPECT_EQ(half_point->get_position(), zin::util::Point<int>(5, 0)) << "a missing coordinate reads as 0";

	// An unknown movement name does not make the load fail; the entity ends up with
	// `MOVEMENT_INPUT`.
	auto other_type = read_back("x", "\"movement_type\": \"teleport\",");
	EXPECT_EQ(other_type->get_movement_type(), Map_Entity::MOVEMENT_INPUT);
}

TEST(Map_Entity_Save, ASpriteOutsideTheDataIsRefused)
{
	// One absolute path and one that climbs out with "..", as the two forms have to be caught
	// differently.
	for (const char *path : {"/etc/passwd", "../../secret"}) {
		const std::string fragment = std::string("\"sprite\": { \"json_filename\": \"") + path +
			"\", \"image_directory\": \"gfx/sprites/walker\", \"animation\": \"stand_s\" },";
		// The exception has to come out of the entity's constructor, so the caller gets no entity
		// at all rather than one without its sprite.
		EXPECT_THROW(read_back("x", fragment), zin::util::LoadError) << path;
	}
}

} // namespace
