// A JSON document read from text in memory, for engine tests (header-only: the Lexiflip tests
// share tests/support without linking the engine).
#pragma once

#include "core/json.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace test_support {

inline std::unique_ptr<zin::util::JSON> json_from_text(const std::string &text)
{
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	auto json = std::make_unique<zin::util::JSON>(stream);
	SDL_RWclose(stream);
	return json;
}

} // namespace test_support
