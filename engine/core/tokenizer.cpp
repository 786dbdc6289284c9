// Delimiter splitting with backslash escapes.
#include "core/tokenizer.h"

namespace zin::util {

Tokenizer::Tokenizer(std::string text, char delimiter, bool skip_doubled) :
	text(std::move(text)),
	delimiter(delimiter),
	skip_doubled(skip_doubled)
{
}

std::string Tokenizer::next()
{
	if (position >= text.length()) {
		return "";
	}
	size_t p = position;
	while ((p = text.find(delimiter, p)) != std::string::npos) {
		bool escaped = p >= 1 && text[p - 1] == '\\';
		// With `skip_doubled`, "a,,b" gives "a," and then "b": the first comma is passed over and
		// stays in the token.
		bool doubled = skip_doubled && p + 1 < text.length() && text[p + 1] == delimiter;
		if (!escaped && !doubled) {
			break;
		}
		p++;
	}
	std::string token;
	if (p == std::string::npos) {
		token = text.substr(position);
		// Parking `position` at the length makes the next call answer the empty token. A delimiter
		// ending the text does the same through p + 1.
		position = uint32_t(text.length());
	}
	else {
		token = text.substr(position, p - position);
		position = uint32_t(p + 1);
	}
	return token;
}

} // namespace zin::util
