// Every screen driven with synthetic clicks against recording services: transitions, the music
// rule, a whole local game to the high-score table, options, help pages, and the internet paths
// against a scripted server.
#include "words/built_in_words.h"
#include "words/screens.h"

#include "recording_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

using namespace lexiflip;
using namespace lexiflip_test;

namespace {

// A server that answers from a script and records every byte sent to it.
class Scripted_Server final : public Server_Link {
public:
	bool reachable = true;
	// Bytes still to be read, taken from the front. Assigning a new script drops whatever the
	// previous one left over.
	std::string reply;
	// Grows across connections and is not cleared by connect(), so a check on it covers the whole
	// test.
	std::string sent;
	int connects = 0;
	int ends = 0;
	// True between a successful connect() and end(); the tests read it to see whether the game
	// still holds its connection.
	bool open = false;

	// The script is left as it is, so one reply string can span two connections, as the name and
	// the table after it do.
	bool connect() override
	{
		connects++;
		open = reachable;
		return reachable;
	}
	bool send_byte(unsigned char b) override
	{
		if (!open) {
			return false;
		}
		sent += char(b);
		return true;
	}
	// A script that has run out looks the same as a closed connection, so a reply that is too
	// short shows up as a failed read and not as a hang.
	int receive_byte() override
	{
		if (!open || reply.empty()) {
			return -1;
		}
		// The cast keeps bytes from 128 up positive; as a signed char, byte 255 would come out as
		// -1, the value for failure.
		int b = (unsigned char)reply[0];
		reply.erase(0, 1);
		return b;
	}
	// May be called again after the connection is closed; only the call that closes an open one is
	// counted.
	void end() override
	{
		if (open) {
			ends++;
		}
		open = false;
	}
};

std::string switched(Screen_Id id)
{
	return lexiflip_test::Recording_Services::switched(id);
}

class Lexiflip_Screens : public ::testing::Test {
protected:
	Game game;
	Scripted_Server link;
	// Holds references to the two members above, so the screens, the log and the test all work on
	// the same game and link.
	lexiflip_test::Recording_Services services{game, link};

	void SetUp() override
	{
		// A fixed seed makes whatever is drawn with std::rand repeat from run to run.
		std::srand(3);
		game.word_list = built_in_words();
		// The on, off and continue buttons get their positions here, so this must come before a
		// test clicks them.
		layout_buttons(game, 80, 46, 80, 150, 50);
	}
};

} // namespace

TEST_F(Lexiflip_Screens, ComputedButtonsAreCentredWithAGap)
{
	// Both rows are centred on x = 160: two buttons 80 wide with a gap of 10 run from 75 to 245,
	// and the button 150 wide runs from 85 to 235.
	EXPECT_EQ(game.on_button.x, 75);
	EXPECT_EQ(game.on_button.y, 341);
	EXPECT_EQ(game.off_button.x, 165);
	EXPECT_EQ(game.continue_button.x, 85);
	EXPECT_EQ(game.continue_button.y, 408);
	EXPECT_TRUE(game.on_lit);
}

TEST_F(Lexiflip_Screens, TitleButtonsLeadToTheirScreensAndStopTheMusic)
{
	click(game, services, buttons::help);
	EXPECT_EQ(game.current, Screen_Id::scoring);
	click(game, services, buttons::scoring_help);
	EXPECT_EQ(game.current, Screen_Id::help);
	EXPECT_EQ(services.count("music on"), 0); // going on to the help page keeps silent
	click(game, services, buttons::help_back);
	EXPECT_EQ(game.current, Screen_Id::title);
	// The order matters as well as the entries: the click sounds first, and the music changes
	// before the switch to the new screen.
	EXPECT_EQ(services.log, (std::vector<std::string>{"click", "music off", switched(Screen_Id::scoring), "click", switched(Screen_Id::help), "click",
	                                                   "music on", switched(Screen_Id::title)}));

	click(game, services, buttons::scores);
	EXPECT_EQ(game.current, Screen_Id::choice);
	// Play and scores share the choice screen; this flag decides whether picking a side there
	// opens a table or starts a game.
	EXPECT_TRUE(game.choice_for_scores);
	click(game, services, buttons::local);
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	EXPECT_TRUE(game.local_mode);
	click(game, services, buttons::scores_back);
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(link.connects, 0); // the local table never touches the network
}

TEST_F(Lexiflip_Screens, ButtonEdgesMissOnTheRightAndBottom)
{
	const Button &p = buttons::play;
	// A button covers x to x + w - 1 and y to y + h - 1. The three misses are checked together
	// through the empty log, since a hit would have left at least a click in it.
	on_click(game, services, p.x + p.w, p.y);
	on_click(game, services, p.x, p.y + p.h);
	on_click(game, services, p.x - 1, p.y);
	EXPECT_TRUE(services.log.empty());
	on_click(game, services, p.x + p.w - 1, p.y + p.h - 1);
	EXPECT_EQ(game.current, Screen_Id::choice);
}

TEST_F(Lexiflip_Screens, WithSoundOffTheClickStillSoundsButNoMusicIsTouched)
{
	game.settings.sound_on = false;
	click(game, services, buttons::options);
	click(game, services, buttons::options_back);
	// Leaving the title and coming back would log "music off" and "music on" with the sound on;
	// here both are absent while the clicks remain.
	EXPECT_EQ(services.log, (std::vector<std::string>{"click", switched(Screen_Id::options), "click", switched(Screen_Id::title)}));
}

TEST_F(Lexiflip_Screens, OptionsSwitchSoundWithoutStartingMusicUntilTheTitle)
{
	game.settings.sound_on = false;
	// on_lit is worked out during layout, so the buttons are laid out again after the setting was
	// changed by hand.
	layout_buttons(game, 80, 46, 80, 150, 50);
	EXPECT_FALSE(game.on_lit);
	game.current = Screen_Id::options;
	click(game, services, game.off_button);
	EXPECT_TRUE(services.log.empty()); // off is silent
	click(game, services, game.on_button);
	EXPECT_TRUE(game.settings.sound_on);
	EXPECT_TRUE(game.on_lit);
	EXPECT_EQ(services.log, std::vector<std::string>{"click"});
	click(game, services, game.off_button);
	EXPECT_FALSE(game.settings.sound_on);
	EXPECT_FALSE(game.on_lit);
	click(game, services, game.on_button);
	click(game, services, buttons::options_back);
	// Four presses took effect but three clicks are logged: on, on and back. Switching off makes
	// no sound, and the music waits for the title even though the sound was already on again.
	EXPECT_EQ(services.log, (std::vector<std::string>{"click", "click", "click", "music on", switched(Screen_Id::title)}));
}

TEST_F(Lexiflip_Screens, ALocalGameFromTitleToTheTable)
{
	game.settings.local_scores = default_local_scores();
	click(game, services, buttons::play);
	click(game, services, buttons::local);
	ASSERT_EQ(game.current, Screen_Id::local_game);
	EXPECT_TRUE(game.local_mode);
	EXPECT_GE(game.board.current_letter, 'A');

	services.log.clear();
	click_slot(game, services, 2); // the left column fills top down
	EXPECT_EQ(services.log, std::vector<std::string>{"error"});
	EXPECT_EQ(game.board.placed_count, 0);

	// Skips change the letter; the fifth before any placement is refused.
	for (int i = 0; i < 4; i++) {
		int before = game.board.current_letter;
		click(game, services, buttons::skip);
		// The letter is random, yet a skip must not deal the same one again; a repeat would fail
		// here.
		EXPECT_NE(game.board.current_letter, before);
	}
	services.log.clear();
	click(game, services, buttons::skip);
	EXPECT_EQ(services.log, std::vector<std::string>{"error"});
	EXPECT_EQ(game.board.skip_count, 4);

	// The letters are dealt at random; make the board spell C-A-T, T-O-E, Z-E-E.
	const char letters[7] = {'C', 'Z', 'A', 'E', 'T', 'O', 'E'};
	// The letters are indexed by slot, not by turn. Slots 0, 2, 4 are the left column, 4, 5, 6 the
	// bottom row and 1, 3, 6 the right column, so the T and the last E each count in two words.
	// The order fills left, bottom, then right.
	for (int slot : {0, 2, 4, 5, 6, 1, 3}) {
		// Set before each click, because a placement deals a new random letter over the one set
		// here.
		game.board.current_letter = letters[slot];
		click_slot(game, services, slot);
	}
	EXPECT_EQ(game.board.placed_count, 7);
	EXPECT_EQ(game.current, Screen_Id::score);
	// CAT gives 7, TOE 4 and ZEE 8, 19 in all, which beats the default rows of 4 and so qualifies.
	EXPECT_EQ(game.score_text, std::to_string(7 + 4 + 8));
	EXPECT_TRUE(game.made_high_score);
	EXPECT_EQ(services.count("redraw"), 1); // the last letter shows before the fade

	services.log.clear();
	click(game, services, game.continue_button);
	EXPECT_EQ(game.current, Screen_Id::name_entry);
	click_key(game, services, '<'); // nothing to delete: only the click
	EXPECT_EQ(services.log, (std::vector<std::string>{"click", switched(Screen_Id::name_entry), "click"}));
	for (char c : std::string("ZEBX<RA")) { // the fifth letter submits at once
		// After X the name is ZEBX, "<" takes it back to ZEB, and R and A complete ZEBRA. The A is
		// the fifth letter in the name though the seventh key pressed, so deleted letters do not
		// count towards submitting.
		click_key(game, services, c);
	}
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	EXPECT_EQ(game.settings.local_scores[0].name, "ZEBRA");
	EXPECT_EQ(game.settings.local_scores[0].score, 19);
	EXPECT_EQ(game.settings.local_scores[1].name, "Lexie");
	EXPECT_EQ(link.connects, 0);
}

// A refused slot or skip is told by the error sound alone, with the sound switched on or off; the
// board, the letter and the screen stay as they were.
TEST_F(Lexiflip_Screens, ARefusedSlotOrSkipSoundsTheErrorWhateverTheSwitchAndChangesNothing)
{
	for (bool sound_on : {true, false}) {
		SCOPED_TRACE(sound_on ? "sound on" : "sound off");
		// The second round would otherwise start on the game screen left by the first, where the
		// play button is not the one being clicked.
		game.current = Screen_Id::title;
		game.settings.sound_on = sound_on;
		click(game, services, buttons::play);
		click(game, services, buttons::local);
		ASSERT_EQ(game.current, Screen_Id::local_game);
		for (int i = 0; i < 4; i++) {
			// Uses up the four skips allowed before a placement, so that the skip further down is
			// refused.
			click(game, services, buttons::skip);
		}
		// A copy, taken after the skips, so later changes to the game's board cannot reach it.
		const Board before = game.board;
		services.log.clear();
		click_slot(game, services, 2); // the left column fills top down
		click(game, services, buttons::skip); // four skips before any placement
		EXPECT_EQ(services.log, (std::vector<std::string>{"error", "error"}));
		EXPECT_EQ(game.current, Screen_Id::local_game);
		EXPECT_EQ(game.board.current_letter, before.current_letter);
		EXPECT_EQ(game.board.skip_count, 4);
		EXPECT_EQ(game.board.placed_count, 0);
		for (size_t i = 0; i < game.board.slots.size(); i++) {
			EXPECT_EQ(game.board.slots[i].letter, before.slots[i].letter) << "slot " << i;
		}
	}
}

TEST_F(Lexiflip_Screens, ALowLocalScoreGoesBackToTheTitleWithMusic)
{
	game.settings.local_scores = default_local_scores();
	game.current = Screen_Id::local_game;
	// Set by hand because the test jumps past the choice screen, where the local button would set
	// it.
	game.local_mode = true;
	for (int slot : {0, 2, 4, 5, 6, 1, 3}) {
		// Three Qs make no word in any direction, so the total is 0 and stays below the default
		// rows' 4.
		game.board.current_letter = 'Q';
		click_slot(game, services, slot);
	}
	EXPECT_EQ(game.score_text, "0");
	EXPECT_FALSE(game.made_high_score);
	click(game, services, game.continue_button);
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(services.log.back(), switched(Screen_Id::title));
	EXPECT_EQ(services.log[services.log.size() - 2], "music on");
}

TEST_F(Lexiflip_Screens, InternetWithoutAServerShowsOneErrorAndStaysOnTheChoice)
{
	link.reachable = false;
	game.current = Screen_Id::choice;
	click(game, services, buttons::internet);
	EXPECT_EQ(game.current, Screen_Id::choice);
	EXPECT_EQ(services.count("ERROR!"), 1);
	// The same button now asks for the score table instead of a game; it must fail in the same
	// way, with one more error.
	game.choice_for_scores = true;
	click(game, services, buttons::internet);
	EXPECT_EQ(game.current, Screen_Id::choice);
	EXPECT_EQ(services.count("ERROR!"), 2);
}

TEST_F(Lexiflip_Screens, AnInternetGameSendsTheWordOfEachPlacement)
{
	game.current = Screen_Id::choice;
	// The answer to a new game is "OK" followed by the first letter.
	link.reply = "OKC";
	click(game, services, buttons::internet);
	ASSERT_EQ(game.current, Screen_Id::online_game);
	EXPECT_EQ(game.board.current_letter, 'C');

	// One reply for the skip, six for the placements that bring another letter, and a last one
	// with the total, a comma, the verdict H and one closing byte.
	link.reply = "OKZ" "OKA" "OKT" "OKO" "OKT" "OKO" "OKE" "OK30,HX";
	click(game, services, buttons::skip);
	for (int slot : {1, 0, 3, 2, 6, 4, 5}) { // slot 6 before the bottom row is ready: word 2
		click_slot(game, services, slot);
	}
	// "g" starts the game and "3" is the skip. Then each placement sends its word: slots 1, 0, 3,
	// 2, 6, 4, 5 give 2, 0, 2, 0, 2, 1, 1. The corner slot 4 is sent as word 1, the bottom row,
	// even though the left column ends there too.
	EXPECT_EQ(link.sent, "g\n3\n2\n0\n2\n0\n2\n1\n1\n");
	EXPECT_EQ(game.current, Screen_Id::score);
	// The total shown is the one in the server's reply.
	EXPECT_EQ(game.score_text, "30");
	EXPECT_TRUE(game.made_high_score);
	EXPECT_TRUE(link.open); // kept for the name

	click(game, services, game.continue_button);
	// Must be in place before the fifth letter, which submits at once. The first "OK" answers the
	// name on the game's connection; the second opens the table's reply on a new one, followed by
	// five name and score pairs.
	link.reply = "OK" "OK" "AAAAA,50,BBBBB,40,CCCCC,30,DDDDD,20,EEEEE,10," + std::string(18, ',');
	for (char c : std::string("ZEBRA")) {
		click_key(game, services, c);
	}
	// Eight bytes: "ZEBRA" and its line feed, then the table request "s" and its own.
	EXPECT_EQ(link.sent.substr(link.sent.size() - 8), "ZEBRA\ns\n");
	EXPECT_EQ(link.connects, 2);
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	// The table is shown as the server sent it; the client does not add ZEBRA to it by itself.
	EXPECT_EQ(game.internet_scores[4].name, "EEEEE");
	EXPECT_EQ(game.internet_scores[0].score, "50");
	EXPECT_FALSE(link.open);
}

TEST_F(Lexiflip_Screens, AFailedExchangeEndsTheInternetGameAtTheTitle)
{
	game.current = Screen_Id::choice;
	// The new game succeeds and the first placement gets "OX", so the failure comes in the middle
	// of a game and leads to the title, not back to the choice.
	link.reply = "OKC" "OX";
	click(game, services, buttons::internet);
	click_slot(game, services, 0);
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(services.count("ERROR!"), 1);
	EXPECT_FALSE(link.open);
	// The test starts on the choice screen, so this one entry comes from the return to the title.
	EXPECT_EQ(services.count("music on"), 1);

	// A letter outside "A" to "Z" is a failed read too.
	game.current = Screen_Id::choice;
	link.reply = "OKC" "OK\x01";
	click(game, services, buttons::internet);
	click_slot(game, services, 0);
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(services.count("ERROR!"), 2);
}

TEST_F(Lexiflip_Screens, VerdictLClosesTheConnectionAndOffersNoName)
{
	game.current = Screen_Id::choice;
	// The first letter and six more take seven replies; the seventh placement gets the total 3 and
	// the verdict L.
	link.reply = "OKA" "OKA" "OKA" "OKA" "OKA" "OKA" "OKA" "OK3,LX";
	click(game, services, buttons::internet);
	for (int slot : {0, 2, 4, 5, 6, 1, 3}) {
		click_slot(game, services, slot);
	}
	EXPECT_EQ(game.current, Screen_Id::score);
	EXPECT_FALSE(game.made_high_score);
	// Checked before the continue button is pressed: with no name to send, the connection must
	// already be closed when the score appears.
	EXPECT_FALSE(link.open);
	click(game, services, game.continue_button);
	EXPECT_EQ(game.current, Screen_Id::title);
}

TEST_F(Lexiflip_Screens, TicksAdvanceOnlyTheAnimationsOfTheCurrentScreen)
{
	setup_smileys(game.decorations);
	// Copied after the setup, so that any difference found later comes from update_screen().
	Decorations before = game.decorations;
	game.current = Screen_Id::local_game;
	update_screen(game);
	// Neither the smileys nor the heading may move during a game. The title then moves the smileys
	// alone, and the high scores the heading alone.
	EXPECT_EQ(game.decorations.fixed[0].elapsed, before.fixed[0].elapsed);
	EXPECT_EQ(game.decorations.heading.angle, before.heading.angle);
	game.current = Screen_Id::title;
	update_screen(game);
	EXPECT_NE(game.decorations.fixed[0].elapsed, before.fixed[0].elapsed);
	EXPECT_EQ(game.decorations.heading.angle, before.heading.angle);
	game.current = Screen_Id::high_scores;
	// Read again because the tick on the title has already advanced it past the first copy.
	int elapsed = game.decorations.fixed[0].elapsed;
	update_screen(game);
	EXPECT_EQ(game.decorations.fixed[0].elapsed, elapsed);
	EXPECT_NE(game.decorations.heading.angle, before.heading.angle);
}
