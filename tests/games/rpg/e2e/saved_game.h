// A save file of the program's read back as its text and JSON document, and the party made
// stronger in one for the end-to-end plays whose scripted player fights less cleverly than a
// person (it never defends, heals only with food and picks the dearest move it can pay).
#pragma once

#include "support/test_env.h"

#include "core/json.h"
#include "rpg_framework/save_container.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bramblet_test {

struct Saved_Game {
	std::string text;
	std::unique_ptr<zin::util::JSON> document;

	explicit Saved_Game(const std::filesystem::path &file)
	{
		text = trestle::unpack_savegame(test_support::read_file(file));
		SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
		document = std::make_unique<zin::util::JSON>(stream);
		SDL_RWclose(stream);
	}
	zin::util::JSON::Node *find(const std::string &path) const { return document->get_root()->find(path); }
};

// The attack the plays' parties are given: far above every enemy's defence, so that the scripted
// player's blows count as a practised player's chained moves do.
constexpr int strong_attack = 200;

// Every member's attack in the save `file` set to `attack`, the file written back.
inline void strengthen_party(const std::filesystem::path &file, int attack = strong_attack)
{
	Saved_Game save(file);
	zin::util::JSON::Node *players = save.find("players");
	ASSERT_TRUE(players != nullptr && !players->children.empty()) << save.text;
	for (zin::util::JSON::Node *member : players->children) {
		ASSERT_NE(member->find("stats>fixed>attack"), nullptr) << save.text;
		member->find("stats>fixed>attack")->value = std::to_string(attack);
	}
	std::string bytes;
	ASSERT_TRUE(trestle::pack_savegame(save.document->get_root()->to_json(0), bytes));
	test_support::write_file(file, bytes);
}

} // namespace bramblet_test
