// A damaged save in the real program, met from the title as a player meets it: the first slot
// holds the game's own save with its "difficulty" lost, the slot's newest autosave is whole. The
// slot shows no place; choosing it offers what a save offers, not a new game: "load" says the save
// is damaged and leaves the file as it was, and the autosave list's newest loads the game on the
// third cave's landing. Screenshots of every step are kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/menu_program.h"
#include "games/rpg/e2e/saved_game.h"

using namespace test_support;
using namespace bramblet_test;

namespace {

using Damaged_Slot_Program = Menu_Program_Test;

// Pictures that differ in more than a few rows: the screen on top changed.
bool changed_from(const Screenshot &s, const Screenshot &before)
{
	return differing_pixels(s, before) > 2000;
}

} // namespace

TEST_F(Damaged_Slot_Program, ADamagedSlotSaysSoKeepsItsFileAndLoadsItsAutosave)
{
	const std::filesystem::path fixture = std::filesystem::path(BRAMBLET_SAVES_DIR) / "second_cave_end.dat";
	Saved_Game saved(fixture);
	saved.document->get_root()->remove_child(saved.find("difficulty"), true);
	std::string damaged;
	ASSERT_TRUE(trestle::pack_savegame(saved.document->get_root()->to_json(0), damaged));
	std::filesystem::create_directories(save_folder());
	const std::filesystem::path save = save_folder() / "save1.dat";
	write_file(save, damaged);
	std::filesystem::copy_file(fixture, save_folder() / "auto1-1.dat");

	launch(1);
	wait_for_settled_picture("damaged_slot_title", title_shown);
	const Screenshot slots = press(XK_Return, "damaged_slot_slots", slots_shown);
	EXPECT_TRUE(arrow_at(slots, slot_arrow[0]));
	EXPECT_EQ(near_in(slots, cream, slot_place[0], 20), 0) << "a damaged save names no place";

	// The slot has autosaves: their explanation comes first, then the slot's question.
	const Screenshot help = press(XK_Return, "damaged_slot_autosave_help", slots_dimmed);
	const Screenshot question = press(XK_Return, "damaged_slot_question",
		[&](const Screenshot &s) { return slots_dimmed(s) && changed_from(s, help); });

	// "Load" says the save is damaged; its OK goes back to the slots, the file as it was.
	const Screenshot notice = press(XK_Return, "damaged_slot_notice",
		[&](const Screenshot &s) { return slots_dimmed(s) && changed_from(s, question); });
	EXPECT_EQ(read_file(save), damaged);
	press(XK_Return, "damaged_slot_slots_again", slots_shown);

	// The question again (the explanation is shown once), then "autosaves" and the newest one.
	const Screenshot again = press(XK_Return, "damaged_slot_question_again", slots_dimmed);
	// The focused row pulses; the caption and the other two rows stand still.
	EXPECT_LT(again.differing(question, 405, 195, 600, 240), 20) << "the same question's caption";
	EXPECT_LT(again.differing(question, 405, 272, 600, 340), 20) << "\"autosaves\" and \"erase\"";
	window.key(XK_Down);
	const Screenshot autosaves = press(XK_Return, "damaged_slot_autosaves",
		[&](const Screenshot &s) { return slots_dimmed(s) && changed_from(s, again); });
	const Screenshot landing = press(XK_Return, "damaged_slot_landing", [&](const Screenshot &s) {
		return !slots_shown(s) && !slots_dimmed(s) && !title_shown(s) && changed_from(s, autosaves);
	});
	EXPECT_FALSE(yard_shown(landing)) << "the autosave's map, not a new game's";
	EXPECT_EQ(read_file(save), damaged) << "nothing wrote over the damaged save";

	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	const std::string log = read_file(user_folder() / "log.txt");
	EXPECT_NE(log.find("The saved game could not be loaded: the save has no \"difficulty\""), std::string::npos) << log;
}
