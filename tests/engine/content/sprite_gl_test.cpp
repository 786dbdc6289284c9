// Sprites read from folders written into the data folder: frame lists in both forms, shared
// sheets, end callbacks in the per-tick advance (also ones that free sprites), switching, and
// failed loads that leave both registries as they were.
#include "content/sprite.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/present.h"
#include "plinth/frame.h"

#include "support/image.h"

#include <filesystem>
#include <fstream>

using namespace zin;
using gfx::Sprite;
using image_test::Picture;
using gl_test::Pixel;

namespace {

// A sprite folder of the running test under "gfx/sprites/", removed with it.
class Folder {
public:
	// Clears whatever a run that ended before its destructor left under the same name, so that a
	// test sees just the files it writes.
	Folder() : name(image_test::test_folder()), path(image_test::data_dir() / "gfx" / "sprites" / name)
	{
		std::filesystem::remove_all(path);
		std::filesystem::create_directories(path);
	}
	~Folder() { std::filesystem::remove_all(path); }

	// The temporary stream is closed at the end of the statement, so the content is on disk before
	// a sprite is loaded. Calling this again for the same file replaces it, which the tests use to
	// swap a good list for a damaged one.
	void text(const std::string &file, const std::string &content)
	{
		std::ofstream(path / file, std::ios::binary) << content;
	}
	// A sheet of `frames` cells of 4 x 4 side by side; cell i is opaque only at (i, i).
	void sheet(const std::string &animation, int frames)
	{
		Picture picture(4 * frames, 4);
		for (int i = 0; i < frames; i++) {
			// Frame 1 sets sheet pixel (5, 1), which is (1, 1) inside its own cell. The remainder
			// keeps the pixel inside the cell's four rows and columns from the fifth frame on.
			picture.set(4 * i + i % 4, i % 4, Pixel{200, 100, 50, 255});
		}
		image_test::write_tga(path / (animation + ".tga"), picture);
	}
	// A JSON frame list of 4 x 4 cells with these durations, and its sheet.
	void json_animation(const std::string &animation, const std::vector<int> &durations)
	{
		std::string list = "{ \"frames\": [\n";
		for (size_t i = 0; i < durations.size(); i++) {
			// No comma separates the frame objects, and description() leaves one before the
			// closing bracket, so these tests rely on util::JSON reading both forms.
			list += "{ \"frame\": { \"x\": " + std::to_string(4 * i) + ", \"y\": 0, \"w\": 4, \"h\": 4 }, \"duration\": " +
				std::to_string(durations[i]) + " }\n";
		}
		text(animation + ".json", list + "] }\n");
		sheet(animation, int(durations.size()));
	}
	void description(const std::vector<std::string> &animations)
	{
		std::string list = "[";
		for (const std::string &a : animations) {
			list += a + ", ";
		}
		text("sprite.json", list + "]\n");
	}
	std::string directory() const { return "gfx/sprites/" + name; }

	// Must stay declared before path: members are initialised in declaration order, and path is
	// built from the name.
	std::string name;
	std::filesystem::path path;
};

class Sprites : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		// Fixes the tick at 1000 / 60 = 16 whole milliseconds, on which the elapsed times below
		// rest. Both animations last 100 ms, so six ticks give 96 and the seventh, at 112, passes
		// the end.
		plinth::logic_rate = 60;
		folder.json_animation("walk", {60, 40});
		folder.json_animation("idle", {100});
		folder.description({"walk", "idle"});
	}
	// The fixture is built anew for each test and outlives the sprites local to the test body, so
	// the folder is removed after they are gone.
	Folder folder;
};

TEST_F(Sprites, LoadsTheDescriptionInOrderWithSharedSheets)
{
	Sprite a(folder.name), b(folder.name);
	EXPECT_EQ(a.get_animation(), "walk");
	EXPECT_TRUE(a.is_started());
	EXPECT_EQ(a.get_num_frames(), 2);
	EXPECT_EQ(a.get_frame_times(), (std::vector<uint32_t>{60, 40}));
	EXPECT_EQ(a.get_length(), 100u);
	ASSERT_NE(a.get_animation("idle"), nullptr);
	EXPECT_EQ(a.get_animation("run"), nullptr);
	// Two sprites of one folder hold the same underlying sheet, not a copy each.
	EXPECT_EQ(a.get_parent_image()->internal, b.get_parent_image()->internal);
	EXPECT_EQ(a.get_image(1)->get_root(), a.get_parent_image());
	EXPECT_EQ(a.get_image(2), nullptr);
	EXPECT_EQ(a.get_image(-1), nullptr);
	util::Point<int> top_left, bottom_right;
	// The bounds join the opaque pixels of both frames in cell coordinates, (0, 0) from the first
	// and (1, 1) from the second; the bottom right corner is inclusive.
	a.get_bounds(top_left, bottom_right);
	EXPECT_EQ(top_left, util::Point<int>(0, 0));
	EXPECT_EQ(bottom_right, util::Point<int>(1, 1));

	std::string json, directory;
	a.get_filenames(json, directory);
	EXPECT_EQ(directory, folder.directory());
	EXPECT_EQ(json, folder.directory() + "/sprite.json");
	// The file names a sprite reports are enough to load it again, and the new one joins the group
	// registered under that directory as its third instance.
	Sprite again(json, directory, true);
	EXPECT_EQ(Sprite::get_loaded_sprite(directory)->instances.size(), 3u);
}

TEST_F(Sprites, FramesAreTheSubImagesOfTheSheet)
{
	Sprite sprite(folder.name);
	image_test::Canvas canvas(8, 4);
	canvas.begin();
	sprite.get_image(1)->draw({0, 0}, 0);
	Picture drawn = canvas.read();
	// Frame 1 starts at sheet x = 4, so its opaque pixel (5, 1) lands on (1, 1). Drawing from the
	// sheet's origin instead would light (0, 0).
	EXPECT_EQ(drawn.get(1, 1), Pixel({200, 100, 50, 255}));
	EXPECT_EQ(drawn.get(0, 0).a, 0);
}

void count(void *data)
{
	(*static_cast<int *>(data))++;
}

TEST_F(Sprites, CallbackFiresInTheTickThatReachesTheLengthKeepingTheRemainder)
{
	Sprite sprite(folder.name);
	int calls = 0;
	ASSERT_TRUE(sprite.set_animation("idle", count, &calls));
	for (int i = 0; i < 6; i++) {
		sprite.update();
	}
	EXPECT_EQ(sprite.get_elapsed(), 96u);
	EXPECT_EQ(calls, 0);
	// The seventh tick reaches 112, the callback fires, and 112 - 100 = 12 stays as elapsed time.
	sprite.update();
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(sprite.get_elapsed(), 12u);
	for (int i = 0; i < 20; i++) {
		Sprite::update_all();
	}
	// Firing uses the callback up: these 20 ticks pass the length three more times without another
	// call.
	EXPECT_EQ(calls, 1);
	// Without a callback the time keeps growing and the frames cycle.
	EXPECT_EQ(sprite.get_elapsed(), 12u + 20 * 16);
}

TEST_F(Sprites, SwitchingCallsThePendingCallbackAndAMissingNameKeepsTheNewOne)
{
	Sprite sprite(folder.name);
	int first = 0, second = 0;
	ASSERT_TRUE(sprite.set_animation("idle", count, &first));
	sprite.update();
	// The failed switch still calls the first callback and puts the second in its place, while
	// animation, previous name and elapsed time stay as they were.
	EXPECT_FALSE(sprite.set_animation("run", count, &second));
	EXPECT_EQ(first, 1);
	EXPECT_EQ(sprite.get_animation(), "idle");
	EXPECT_EQ(sprite.get_previous_animation(), "walk");
	EXPECT_EQ(sprite.get_elapsed(), 16u);
	// From 16, the sixth tick reaches 112 and fires the second callback, so the bound of six is
	// just enough.
	for (int i = 0; i < 6 && second == 0; i++) {
		sprite.update();
	}
	EXPECT_EQ(second, 1);

	// The current name again restarts it and keeps the previous name.
	sprite.update();
	ASSERT_TRUE(sprite.set_animation("idle"));
	EXPECT_EQ(sprite.get_elapsed(), 0u);
	EXPECT_EQ(sprite.get_previous_animation(), "walk");
}

TEST_F(Sprites, TheBoundsOfANamedAnimationAreReadWithoutSwitchingToIt)
{
	// "walk" has two frames, opaque at (0, 0) and (1, 1); "idle" one, opaque at (0, 0).
	Sprite sprite(folder.name);
	int calls = 0;
	ASSERT_TRUE(sprite.set_animation("walk", count, &calls));
	sprite.update();
	util::Point<int> top_left, bottom_right;
	sprite.get_bounds("idle", top_left, bottom_right);
	EXPECT_EQ(top_left, util::Point<int>(0, 0));
	EXPECT_EQ(bottom_right, util::Point<int>(0, 0));
	sprite.get_bounds("walk", top_left, bottom_right);
	EXPECT_EQ(bottom_right, util::Point<int>(1, 1));
	sprite.get_bounds("run", top_left, bottom_right);
	EXPECT_EQ(top_left, util::Point<int>(-1, -1));
	EXPECT_EQ(bottom_right, util::Point<int>(-1, -1));

	// Nothing of the live sprite moved: same animation, time, previous name, callback pending.
	EXPECT_EQ(sprite.get_animation(), "walk");
	EXPECT_EQ(sprite.get_elapsed(), 16u);
	EXPECT_EQ(calls, 0);
	// Six more ticks take the time from 16 to 112, so the callback fires once here. It would not
	// if reading the bounds had called it early, dropped it or reset the time.
	for (int i = 0; i < 6; i++) {
		sprite.update();
	}
	EXPECT_EQ(calls, 1);
}

TEST_F(Sprites, ARandomStartBeginsAtTheNextRandomNumberWithinTheLength)
{
	Sprite sprite(folder.name);
	util::looks_srand(7);
	const uint32_t expected = util::looks_rand() % 100;
	// A start of 0 could not be told from an ordinary one, so the seed has to give another value.
	ASSERT_NE(expected, 0u);
	// Set on the current animation, it counts from the next time that animation is selected.
	sprite.set_rand_start(true);
	EXPECT_EQ(sprite.get_elapsed(), 0u);
	// Seeding again makes the selection draw the same number that expected was computed from.
	util::looks_srand(7);
	ASSERT_TRUE(sprite.set_animation("walk"));
	EXPECT_EQ(sprite.get_elapsed(), expected);
	// Other animations still start at 0.
	util::looks_srand(7);
	ASSERT_TRUE(sprite.set_animation("idle"));
	EXPECT_EQ(sprite.get_elapsed(), 0u);
}

TEST_F(Sprites, NonLoopingAnimationsHoldTheLastFrame)
{
	Sprite sprite(folder.name);
	sprite.get_animation("walk")->looping = false;
	for (int i = 0; i < 7; i++) {
		sprite.update();
	}
	EXPECT_TRUE(sprite.is_finished());
	EXPECT_EQ(sprite.get_current_image(), sprite.get_image(1));
	sprite.set_reverse(true);
	// Once finished, the frame held is the last in the list even in reverse.
	EXPECT_EQ(sprite.get_current_image(), sprite.get_image(1));
	sprite.get_animation("walk")->looping = true;
	EXPECT_EQ(sprite.get_current_frame(), 1); // 112 mod 100 = 12: the reversed walk starts at the last frame
}

struct Group_Of_Three {
	Sprite *sprites[3] = {};
	int advanced_after = 0;
};

// Runs inside the group's advance and frees the sprite whose callback it is, so the pass may not
// touch that sprite afterwards.
void delete_first(void *data)
{
	Group_Of_Three *group = static_cast<Group_Of_Three *>(data);
	delete group->sprites[0];
	group->sprites[0] = nullptr;
}

TEST_F(Sprites, ACallbackFreeingItsOwnSpriteStillLetsTheNextOneAdvance)
{
	Group_Of_Three group;
	for (Sprite *&s : group.sprites) {
		s = new Sprite(folder.name);
		s->set_animation("idle");
	}
	group.sprites[0]->set_animation("walk", delete_first, &group);
	for (int i = 0; i < 7; i++) {
		Sprite::update_all();
	}
	EXPECT_EQ(group.sprites[0], nullptr);
	// 112 is seven full ticks; a neighbour skipped in the pass that freed the first sprite would
	// stand at 96. Without a callback the length is not subtracted.
	EXPECT_EQ(group.sprites[1]->get_elapsed(), 112u);
	EXPECT_EQ(group.sprites[2]->get_elapsed(), 112u);
	EXPECT_EQ(Sprite::get_loaded_sprite(folder.directory())->instances.size(), 2u);
	delete group.sprites[1];
	delete group.sprites[2];
	// The registry entry goes with the last instance.
	EXPECT_EQ(Sprite::get_loaded_sprite(folder.directory()), nullptr);
}

// The first callback to fire frees all three sprites, including two whose own callbacks are still
// pending.
void delete_all(void *data)
{
	Group_Of_Three *group = static_cast<Group_Of_Three *>(data);
	for (Sprite *&s : group->sprites) {
		delete s;
		s = nullptr;
	}
	group->advanced_after++;
}

TEST_F(Sprites, ACallbackFreeingTheWholeGroupEndsItsPass)
{
	Group_Of_Three group;
	for (Sprite *&s : group.sprites) {
		s = new Sprite(folder.name);
		s->set_animation("walk", delete_all, &group);
	}
	for (int i = 0; i < 7; i++) {
		Sprite::update_all();
	}
	// One call in all: deleting a sprite does not run its pending callback, and the pass stops
	// instead of going on to the freed neighbours.
	EXPECT_EQ(group.advanced_after, 1);
	EXPECT_EQ(Sprite::get_loaded_sprite(folder.directory()), nullptr);
}

TEST_F(Sprites, CsvListsAreTheFallbackForUnusableJson)
{
	// The JSON list lacks a duration; the CSV list beside it is used instead.
	folder.text("walk.json", R"({ "frames": [ { "frame": { "x": 0, "y": 0, "w": 4, "h": 4 } } ] })");
	// The second line's 9 x 9 would not fit the 8 x 4 sheet, but it takes the first line's 4 x 4
	// and loads.
	folder.text("walk.csv", "duration,x,y,w,h\n30,4,0,4,4\n20,0,0,9,9\n");
	folder.text("idle.json", R"({ "nothing": 1 })");
	folder.text("idle.csv", "duration,x,y,w,h\n");
	Sprite sprite(folder.name);
	EXPECT_EQ(sprite.get_frame_times(), (std::vector<uint32_t>{30, 20}));
	EXPECT_EQ(sprite.get_image(0)->internal->offset, util::Point<int>(4, 0));
	EXPECT_EQ(sprite.get_image(1)->size, util::Size<int>(4, 4));
	ASSERT_TRUE(sprite.set_animation("idle"));
	// A list with just a header is usable: the animation exists with no frames, so there is no
	// current image and the frame index stays 0.
	EXPECT_EQ(sprite.get_num_frames(), 0);
	EXPECT_EQ(sprite.get_length(), 0u);
	EXPECT_EQ(sprite.get_current_image(), nullptr);
	EXPECT_EQ(sprite.get_current_frame(), 0);
}

TEST_F(Sprites, FailedLoadsLeaveBothRegistriesAsTheyWere)
{
	const size_t images = gfx::Image::get_loaded_images().size();
	auto expect_unchanged = [&] {
		EXPECT_EQ(gfx::Image::get_loaded_images().size(), images);
		EXPECT_EQ(Sprite::get_loaded_sprite(folder.directory()), nullptr);
	};

	// Without a duration the JSON list is unusable, and no idle.csv exists yet to fall back on.
	// "walk" comes first in the description, so its sheet must be released again.
	folder.text("idle.json", R"({ "frames": [ { "frame": { "x": 0, "y": 0, "w": 4, "h": 4 } } ] })");
	EXPECT_THROW(Sprite sprite(folder.name), util::FileNotFoundError);
	expect_unchanged();

	// A frame outside its sheet is refused, never cut.
	folder.text("idle.csv", "duration,x,y,w,h\n10,2,0,4,4\n");
	EXPECT_THROW(Sprite sprite(folder.name), util::LoadError);
	expect_unchanged();

	folder.json_animation("idle", {100});
	folder.description({"walk", "idle", "walk"});
	try {
		Sprite sprite(folder.name);
		ADD_FAILURE() << "a repeated animation loaded";
	}
	catch (util::Error &e) {
		EXPECT_EQ(e.error_message, "Duplicate animation!");
	}
	expect_unchanged();
	// The flag must be off again even when a load ends in an exception.
	EXPECT_FALSE(gfx::Image::keep_data);
}

TEST_F(Sprites, UpdateOnOneSpriteAdvancesItsWholeGroup)
{
	Sprite a(folder.name), b(folder.name);
	b.stop();
	// Advances a to 16 while b, stopped, stays at 0; the update through b below then moves both,
	// to 32 and 16.
	a.update();
	b.start();
	b.update();
	EXPECT_EQ(a.get_elapsed(), 32u);
	EXPECT_EQ(b.get_elapsed(), 16u);
	// The front end's per-tick animation step advances every group.
	gfx::update_animations();
	EXPECT_EQ(a.get_elapsed(), 48u);
	EXPECT_EQ(b.get_elapsed(), 32u);
	// Takes over b's elapsed time, so a goes back from 48 to 32.
	a.sync_with(&b, false);
	EXPECT_EQ(a.get_elapsed(), 32u);
}

} // namespace
