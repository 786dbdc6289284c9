// Driving Lexiflip's screens without a window: services whose fades, sounds, redraws and error
// screen are written into a log, with whichever server link the test hands in; and clicks on
// buttons, slots and keys.
#pragma once

#include "words/screens.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lexiflip_test {

class Recording_Services final : public lexiflip::Services {
public:
	Recording_Services(lexiflip::Game &game, lexiflip::Server_Link &link) : game(game), link(link) {}

	std::vector<std::string> log;

	void play_click() override { log.push_back("click"); }
	void play_error() override { log.push_back("error"); }
	void start_music() override { log.push_back("music on"); }
	void stop_music() override { log.push_back("music off"); }
	void switch_screen(lexiflip::Screen_Id to) override
	{
		log.push_back(switched(to));
		game.current = to;
	}
	void show_error() override { log.push_back("ERROR!"); }
	void redraw() override { log.push_back("redraw"); }
	lexiflip::Server_Link &server() override { return link; }

	int count(const std::string &what) const { return int(std::count(log.begin(), log.end(), what)); }

	static std::string switched(lexiflip::Screen_Id id) { return "switch " + std::to_string(int(id)); }

private:
	lexiflip::Game &game;
	lexiflip::Server_Link &link;
};

// Clicks in the middle of a button, of a board slot, and of a key of the name entry.
inline void click(lexiflip::Game &g, lexiflip::Services &s, const lexiflip::Button &b)
{
	lexiflip::on_click(g, s, b.x + b.w / 2, b.y + b.h / 2);
}

constexpr int slot_centres[7][2] = {{81, 163}, {241, 163}, {81, 243}, {241, 243}, {81, 323}, {161, 323}, {241, 323}};

inline void click_slot(lexiflip::Game &g, lexiflip::Services &s, int slot)
{
	lexiflip::on_click(g, s, slot_centres[slot][0], slot_centres[slot][1]);
}

inline void click_key(lexiflip::Game &g, lexiflip::Services &s, char c)
{
	const lexiflip::Key &k = g.keys[c == '<' ? 26 : c - 'A'];
	lexiflip::on_click(g, s, k.x + 25, k.y + 25);
}

} // namespace lexiflip_test
