// Fuzz target for the high-score server's replies as Lexiflip reads them. The bytes are what the
// server answers, in order, over every connection: the word list at start-up, then a whole
// internet game played through the screens (a skip, seven placements, a name when the verdict
// lets one in), then the internet table; the first byte picks the order of the placements. Any
// reply gives a word list, a game and a table or a failed exchange with its one error screen,
// never a crash or a read past the reply.
#include "words/screens.h"
#include "words/server_link.h"

#include "recording_services.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A connection whose replies are the fuzz bytes; it ends when they do.
class Script_Link final : public lexiflip::Server_Link {
public:
	Script_Link(const uint8_t *data, size_t size) : data(data), size(size) {}

	bool connect() override
	{
		connections++;
		open = pos < size;
		return open;
	}
	bool send_byte(unsigned char) override { return open; }
	int receive_byte() override { return open && pos < size ? data[pos++] : -1; }
	void end() override { open = false; }

	int connections = 0;

private:
	const uint8_t *data;
	size_t size;
	size_t pos = 0;
	bool open = false;
};

constexpr int placement_orders[4][7] = {
	{1, 0, 3, 2, 6, 4, 5}, {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {4, 0, 2, 6, 1, 3, 5}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1 || size > 1 << 16) {
		return 0;
	}
	const int order = data[0] & 3;
	Script_Link link(data + 1, size - 1);
	lexiflip::Game game;
	lexiflip_test::Recording_Services services(game, link);
	lexiflip::layout_buttons(game, 80, 46, 80, 150, 50);

	bool refused = false;
	game.word_list = lexiflip::start_up_word_list(link, refused, nullptr, nullptr);
	if (refused && !game.word_list.empty()) {
		std::abort();
	}

	game.current = lexiflip::Screen_Id::choice;
	lexiflip_test::click(game, services, lexiflip::buttons::internet);
	if (game.current == lexiflip::Screen_Id::online_game) {
		lexiflip_test::click(game, services, lexiflip::buttons::skip);
	}
	for (int slot : placement_orders[order]) {
		if (game.current == lexiflip::Screen_Id::online_game) {
			lexiflip_test::click_slot(game, services, slot);
		}
	}
	// A failed exchange is shown once; a refused name shows it once more when the table that
	// follows fails too.
	if (services.count("ERROR!") > 1) {
		std::abort();
	}
	if (game.current == lexiflip::Screen_Id::score && game.made_high_score) {
		lexiflip_test::click(game, services, game.continue_button);
		for (char c : std::string("ZEBRA")) {
			lexiflip_test::click_key(game, services, c);
		}
	}
	if (services.count("ERROR!") > 2) {
		std::abort();
	}

	game.current = lexiflip::Screen_Id::choice;
	game.choice_for_scores = true;
	lexiflip_test::click(game, services, lexiflip::buttons::internet);
	for (const auto &row : game.internet_scores) {
		if (row.name.size() > lexiflip::max_field_length || row.score.size() > lexiflip::max_field_length) {
			std::abort();
		}
	}
	return 0;
}
