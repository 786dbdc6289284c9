// A random seed as ZIN_RANDOM_SEED holds it: a whole number from 0 to 4294967295 in decimal digits
// and nothing else. Header only, so that the tests' own reading of the variable (tests/support,
// which Lexiflip's tests share without the engine) takes exactly what the engine takes.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zin::util {

// The seed `text` names; none when it names none (an empty text, a sign, a space, a number past
// 4294967295).
inline std::optional<uint32_t> seed_from_text(std::string_view text)
{
	uint32_t seed = 0;
	const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), seed);
	if (text.empty() || fault != std::errc() || end != text.data() + text.size()) {
		return std::nullopt;
	}
	return seed;
}

// What a refused value is told.
inline std::string seed_refusal(std::string_view text)
{
	return "ZIN_RANDOM_SEED must be a whole number from 0 to 4294967295, not \"" + std::string(text) + "\"";
}

} // namespace zin::util
