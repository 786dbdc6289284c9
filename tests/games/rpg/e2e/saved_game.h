// A save file of the program's read back as its text and JSON document.
#pragma once

#include "support/test_env.h"

#include "core/json.h"
#include "rpg_framework/save_container.h"

#include <SDL2/SDL.h>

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

} // namespace bramblet_test
