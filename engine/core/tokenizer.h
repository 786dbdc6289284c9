// Splits a text at one delimiter character, one token per call. Key paths, frame lists, comma and
// line lists are all cut with it.
#pragma once

#include <cstdint>
#include <string>

namespace zin::util {

class Tokenizer {
public:
	// A delimiter directly after a backslash never ends a token (the backslash stays in it). With
	// `skip_doubled`, a delimiter directly followed by another one doesn't either, so in a run of
	// delimiters only the last one splits.
	Tokenizer(std::string text, char delimiter, bool skip_doubled = false);

	// The next token; empty once the text is used up. Callers stop at the first empty token, so
	// two delimiters side by side (or a leading one) end their loop early.
	std::string next();

private:
	std::string text;
	char delimiter;
	uint32_t position = 0;
	bool skip_doubled;
};

} // namespace zin::util
