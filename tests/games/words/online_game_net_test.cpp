// Whole internet games through the real socket link against the test server: the word list, the
// digit sent for every slot, skips, both verdicts, the name on the game's own connection and the
// table on a new one; and every injected fault ending in one error screen with the game still
// playable afterwards.
#include "words/built_in_words.h"
#include "words/socket_link.h"

#include "lexiflip_test_server.h"
#include "recording_services.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace lexiflip;
using namespace lexiflip_test;

namespace {

// The first letter is skipped; the seven after it spell C-A-T down the left, T-O-E along the
// bottom and Z-E-E down the right: 7 + 4 + 8 = 19 points.
constexpr const char *letters = "QZCEAETO";
// Slot 6 comes before the bottom row is ready for it, so it goes with the right column.
constexpr int placement_order[7] = {1, 0, 3, 2, 6, 4, 5};
constexpr const char *game_lines = "g\n3\n2\n0\n2\n0\n2\n1\n1\n";

// Request lines of one game, counted from 0 as the server counts them.
enum Step { new_game = 0, skip = 1, first_place = 2, last_place = 8, name = 9, table = 10 };

class Lexiflip_Online : public ::testing::Test {
protected:
	Game game;
	std::unique_ptr<Test_Server> server;
	std::unique_ptr<Socket_Link> link;
	std::unique_ptr<Recording_Services> services;

	void start(Server_Config config = {})
	{
		config.letters = letters;
		server = std::make_unique<Test_Server>(config);
		link = std::make_unique<Socket_Link>(Server_Address{"127.0.0.1", std::to_string(server->port()), 300});
		services = std::make_unique<Recording_Services>(game, *link);
		layout_buttons(game, 80, 46, 80, 150, 50);
		game.word_list = built_in_words();
	}

	// From the choice screen as far as the game goes: a skip, seven placements and, when the
	// score qualifies, the name "ZEBRA".
	void play()
	{
		game.current = Screen_Id::choice;
		game.choice_for_scores = false;
		click(game, *services, buttons::internet);
		if (game.current == Screen_Id::online_game) {
			click(game, *services, buttons::skip);
		}
		for (int slot : placement_order) {
			if (game.current == Screen_Id::online_game) {
				click_slot(game, *services, slot);
			}
		}
		if (game.current == Screen_Id::score && game.made_high_score) {
			click(game, *services, game.continue_button);
			for (char c : std::string("ZEBRA")) {
				click_key(game, *services, c);
			}
		}
	}
};

} // namespace

TEST_F(Lexiflip_Online, AWholeGameFromTheWordListToTheTable)
{
	Server_Config config;
	config.words = {"CAT", "TOE", "ZEE", "DOG"};
	start(config);
	bool refused = true;
	game.word_list = fetch_word_list(*link, refused, nullptr, nullptr);
	EXPECT_EQ(game.word_list, config.words);

	play();
	EXPECT_EQ(game.score_text, "19");
	EXPECT_TRUE(game.made_high_score);
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	EXPECT_EQ(services->count("ERROR!"), 0);
	EXPECT_EQ(game.board.skip_count, 1);
	EXPECT_EQ(word_text(game.board, 0), "CAT");
	EXPECT_EQ(word_text(game.board, 1), "TOE");
	EXPECT_EQ(word_text(game.board, 2), "ZEE");
	// The name went on the game's connection; the table came on a new one, closed at once.
	ASSERT_TRUE(server->wait_ended(3, 2000));
	EXPECT_EQ(server->transcript(), (std::vector<std::string>{"w\n", std::string(game_lines) + "ZEBRA\n", "s\n"}));
	EXPECT_EQ(game.internet_scores[3].name, "DAVID");
	EXPECT_EQ(game.internet_scores[4].name, "ZEBRA");
	EXPECT_EQ(game.internet_scores[4].score, "19");
	EXPECT_EQ(server->table()[4].name, "ZEBRA");
}

TEST_F(Lexiflip_Online, VerdictLEndsTheConnectionWithTheGame)
{
	Server_Config config;
	config.words = {"CAT", "TOE", "ZEE"};
	for (auto &row : config.table) {
		row.score = 100;
	}
	start(config);
	play();
	EXPECT_EQ(game.current, Screen_Id::score);
	EXPECT_FALSE(game.made_high_score);
	EXPECT_EQ(game.score_text, "19");
	EXPECT_TRUE(server->wait_ended(1, 2000));
	click(game, *services, game.continue_button);
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(server->transcript(), std::vector<std::string>{game_lines});
}

TEST_F(Lexiflip_Online, ATableViewKeepsItsConnectionUntilBack)
{
	start();
	game.current = Screen_Id::choice;
	game.choice_for_scores = true;
	click(game, *services, buttons::internet);
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	EXPECT_EQ(game.internet_scores[0].name, "ALICE");
	EXPECT_EQ(game.internet_scores[0].score, "50");
	EXPECT_FALSE(server->wait_ended(1, 100));
	click(game, *services, buttons::scores_back);
	EXPECT_TRUE(server->wait_ended(1, 2000));
	EXPECT_EQ(game.current, Screen_Id::title);
	EXPECT_EQ(server->transcript(), std::vector<std::string>{"s\n"});
}

TEST_F(Lexiflip_Online, EveryFaultShowsOneErrorAndTheNextGameStillPlays)
{
	struct Case {
		const char *what;
		int step;
		Fault fault;
		Screen_Id ends_on;
		bool table_replaced;
	};
	const std::vector<Case> cases = {
	    {"new game refused", new_game, Fault::send("OX"), Screen_Id::choice, false},
	    {"first letter 128", new_game, Fault::send("OK\x80"), Screen_Id::choice, false},
	    {"first letter lower case", new_game, Fault::send("OKq"), Screen_Id::choice, false},
	    {"first letter zero", new_game, Fault::send(std::string("OK\0", 3)), Screen_Id::choice, false},
	    {"closed before the first letter", new_game, Fault::cut_after(2), Screen_Id::choice, false},
	    {"silent on the new game", new_game, Fault::silent(), Screen_Id::choice, false},
	    {"skip refused", skip, Fault::send("NO"), Screen_Id::title, false},
	    {"closed before the letter after a skip", skip, Fault::cut_after(2), Screen_Id::title, false},
	    {"placement refused", first_place + 3, Fault::send("OX"), Screen_Id::title, false},
	    {"closed before the next letter", first_place, Fault::close(), Screen_Id::title, false},
	    {"silent after a placement", first_place + 5, Fault::silent(), Screen_Id::title, false},
	    {"verdict E", last_place, Fault::send("OK19,E."), Screen_Id::title, false},
	    {"closed inside the total", last_place, Fault::cut_after(3), Screen_Id::title, false},
	    {"closed before the byte after the verdict", last_place, Fault::cut_after(6), Screen_Id::title, false},
	    // A refused name is reported, and the table is shown all the same.
	    {"name refused", name, Fault::send("NO"), Screen_Id::high_scores, true},
	    {"table broken in its rows", table, Fault::cut_after(20), Screen_Id::title, false},
	    {"table broken after its rows", table, Fault::cut_after(60), Screen_Id::title, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Server_Config config;
		config.words = {"CAT", "TOE", "ZEE"};
		config.faults[c.step] = c.fault;
		game = Game{};
		start(config);
		auto started = std::chrono::steady_clock::now();
		play();
		EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
		EXPECT_EQ(game.current, c.ends_on);
		EXPECT_EQ(services->count("ERROR!"), 1);
		EXPECT_EQ(game.internet_scores[0].name, c.table_replaced ? "ALICE" : "LEXIE");
		int connections = int(server->transcript().size());
		EXPECT_TRUE(server->wait_ended(connections, 2000)); // nothing is left open

		// The same program plays the next game through to the table.
		play();
		EXPECT_EQ(game.current, Screen_Id::high_scores);
		EXPECT_EQ(game.score_text, "19");
		EXPECT_EQ(services->count("ERROR!"), 1);
	}
}

TEST_F(Lexiflip_Online, AServerThatClosesBeforeTheClientSendsIsAnErrorOnTheChoice)
{
	Server_Config config;
	config.close_on_accept = {0};
	start(config);
	play();
	EXPECT_EQ(game.current, Screen_Id::choice);
	EXPECT_EQ(services->count("ERROR!"), 1);
	play();
	EXPECT_EQ(game.current, Screen_Id::high_scores);
	EXPECT_EQ(services->count("ERROR!"), 1);
}

TEST_F(Lexiflip_Online, NoServerAtAllIsOneErrorAndTheChoiceStays)
{
	start();
	server.reset();
	play();
	EXPECT_EQ(game.current, Screen_Id::choice);
	EXPECT_EQ(services->count("ERROR!"), 1);
}
