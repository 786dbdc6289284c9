// A game saved and loaded again in the real program, played with the keyboard only as a player
// would: a new game from the title, its opening scene read, two steps east in the yard, the pause menu's save into the
// second slot, its quit (with its question) back to the title, and the load of that slot, which
// brings back the same map with the lead on the same tile; the loaded game then saves over its
// own slot after the overwrite question. The save file is in the saved-games folder under the
// user's XDG data folder. Screenshots of every step are kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/menu_program.h"

using namespace test_support;
using namespace bramblet_test;

namespace {

using Save_And_Load_Program = Menu_Program_Test;

} // namespace

TEST_F(Save_And_Load_Program, AGameSavedInTheSecondSlotLoadsOnTheSameMapAndTile)
{
	launch(2);
	const Screenshot title = wait_for_settled_picture("save_load_title", title_shown);
	EXPECT_GT(title.near(night, 200, 200, 760, 280, 0), (560 * 80) * 9 / 10) << "the night sky";

	// A new game: the start button, the first (empty) slot, "Normal", strict button timing.
	const Screenshot new_game_slots = press(XK_Return, "save_load_slots_for_new_game", slots_shown);
	EXPECT_TRUE(arrow_at(new_game_slots, slot_arrow[0]));
	const Screenshot difficulty = press(XK_Return, "save_load_difficulty", slots_dimmed);
	window.key(XK_Down);
	press(XK_Return, "save_load_battle_mode",
		[&](const Screenshot &s) { return slots_dimmed(s) && differing_pixels(s, difficulty) > 1000; });
	window.key(XK_Down);
	press(XK_Return, "save_load_yard", yard_shown);
	// The opening scene, read to its end.
	read_the_opening([&] { window.key(XK_Return); });
	const Screenshot yard = wait_for_settled_picture("save_load_after_opening", yard_shown);

	// Two steps east, one at a time.
	press(XK_Right, "save_load_one_step", [&](const Screenshot &s) {
		return yard_shown(s) && differing(s, yard, yard_one_east) > 100 && differing(s, yard, yard_start) > 100;
	});
	const Screenshot walked = press(XK_Right, "save_load_walked", [&](const Screenshot &s) {
		return yard_shown(s) && differing(s, yard, yard_two_east) > 100 && differing(s, yard, yard_one_east) < 10;
	});

	// The pause menu opens on its first button; up past the top to quit, up again to save, which
	// opens the save slots on the running game's slot, the first.
	const Screenshot menu = press(XK_Tab, "save_load_pause_menu", menu_shown);
	EXPECT_TRUE(arrow_at(menu, menu_items_arrow));
	move_focus(XK_Up, "save_load_menu_quit", menu_quit_arrow);
	move_focus(XK_Up, "save_load_menu_save", menu_save_arrow);
	const Screenshot saving_slots = press(XK_Return, "save_load_slots_for_saving", slots_shown);
	EXPECT_TRUE(arrow_at(saving_slots, slot_arrow[0]));

	// The second slot is empty: it is written without a question, and a notice says so. The file
	// is in the saved-games folder of the user's data folder.
	move_focus(XK_Down, "save_load_second_slot", slot_arrow[1]);
	press(XK_Return, "save_load_saved_notice", slots_dimmed);
	const std::filesystem::path save = save_folder() / "save2.dat";
	ASSERT_TRUE(std::filesystem::is_regular_file(save)) << save;
	EXPECT_GT(std::filesystem::file_size(save), 100u);
	// The first slot holds the new game's own first save, written the moment it began.
	const std::filesystem::path first_save = save_folder() / "save1.dat";
	ASSERT_TRUE(std::filesystem::is_regular_file(first_save)) << first_save;
	const auto first_save_time = std::filesystem::last_write_time(first_save);

	// The notice's OK goes back to the pause menu with save focused; quit is below it. Its
	// question has "no" focused: left to "yes", which ends the game and brings back the title.
	press(XK_Return, "save_load_menu_again", [](const Screenshot &s) {
		return menu_shown(s) && arrow_at(s, menu_save_arrow);
	});
	move_focus(XK_Down, "save_load_menu_quit_again", menu_quit_arrow);
	const Screenshot question = press(XK_Return, "save_load_quit_question", menu_dimmed);
	EXPECT_TRUE(arrow_at(question, no_arrow));
	move_focus(XK_Left, "save_load_quit_yes", yes_arrow);
	const Screenshot title_again = press(XK_Return, "save_load_title_again", title_shown);
	EXPECT_LT(differing_pixels(title_again, title), 960 * 540 / 10) << "the same title as at the start";

	// The title's start opens the slots again: the second shows the place of its save (the first,
	// focused, shows the new game's first save in the pulsing focus colour), the third is empty.
	// Its question's first answer, "load", starts the saved game.
	const Screenshot loading_slots = press(XK_Return, "save_load_slots_for_loading", slots_shown);
	EXPECT_GT(near_in(loading_slots, cream, slot_place[1], 20), 500) << "the second slot names its place";
	EXPECT_EQ(near_in(loading_slots, cream, slot_place[2], 20), 0);
	move_focus(XK_Down, "save_load_second_slot_to_load", slot_arrow[1]);
	press(XK_Return, "save_load_slot_question", slots_dimmed);
	const Screenshot loaded = press(XK_Return, "save_load_loaded", yard_shown);

	// The same map, scrolled the same, with the lead two tiles east of where the opening left it.
	EXPECT_GT(differing(loaded, yard, yard_two_east), 100) << "the lead stands two tiles east";
	EXPECT_LT(differing(loaded, walked, yard_two_east), 10) << "as it stood when saved";
	EXPECT_LT(differing(loaded, walked, yard_start), 10) << "and not where the opening left it";
	EXPECT_LT(differing_pixels(loaded, walked), 960 * 540 / 100) << "the map as it was saved";

	// The loaded game is bound to its slot: the pause menu's save offers it first, and saving over
	// it asks first ("yes" focused) and writes the file again.
	const auto first_write = std::filesystem::last_write_time(save);
	press(XK_Tab, "save_load_pause_menu_after_loading", menu_shown);
	move_focus(XK_Up, "save_load_menu_quit_after_loading", menu_quit_arrow);
	move_focus(XK_Up, "save_load_menu_save_after_loading", menu_save_arrow);
	const Screenshot resaving_slots = press(XK_Return, "save_load_slots_after_loading", slots_shown);
	EXPECT_TRUE(arrow_at(resaving_slots, slot_arrow[1])) << "the loaded slot is focused";
	const Screenshot overwrite = press(XK_Return, "save_load_overwrite_question", slots_dimmed);
	press(XK_Return, "save_load_saved_again", [&](const Screenshot &s) {
		return slots_dimmed(s) && differing_pixels(s, overwrite) > 1000;
	});
	EXPECT_GT(std::filesystem::last_write_time(save), first_write) << "saved over";
	EXPECT_EQ(std::filesystem::last_write_time(first_save), first_save_time) << "the first slot untouched";

	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
	const std::string settings = read_file(user_folder() / "config.json");
	EXPECT_NE(settings.find("\"easy_combos\": false"), std::string::npos) << "strict timing was chosen: " << settings;
}
