// Word-wrapped, typed-out text: lines no wider than a limit, "$" line breaks, "^" page ends, a first
// line indent and a typing budget that reveals one character per delay. Colour codes take no typing
// time and an extra glyph takes the time of one character.
#include "content/font.h"

#include "core/utf8.h"

#include <algorithm>
#include <climits>

namespace zin::gfx {

namespace {

constexpr int unlimited = 1000000;

// How many characters (plus one) the typing has revealed after `elapsed` ms: a character at
// position p, counted from 1, is shown when p is below the budget.
int typing_budget(const std::string &text, int elapsed, int delay, bool colour_codes, bool extra_glyph_codes)
{
	if (delay == 0) {
		return unlimited;
	}
	int budget = (elapsed < 0 ? unlimited : elapsed) / delay;
	if (budget <= 0) {
		return budget;
	}
	const int length = util::utf8_len(text);
	for (int i = 0; i < budget && i < length;) {
		uint32_t c = util::utf8_char(text, i);
		const int code_length = internal::code_digits(c, colour_codes, extra_glyph_codes);
		// Colour codes are free; an extra glyph costs its own character.
		const int extra = code_length == 0 ? 0 : c == '@' ? code_length : code_length + 1;
		if (i + code_length >= length) {
			break; // a code cut short by the end of the text
		}
		budget += extra;
		i += code_length + 1;
	}
	return budget;
}

// Where and why one line ends.
struct Line_Break {
	int length = 0;     // characters of the line (before typing cuts it)
	int shown = 0;      // characters the typing has revealed
	uint32_t at = 0;    // '^' or '$' when one of them ended the line, else 0
	bool stop = false;  // nothing more to draw: a later line began with a break
	bool more = false;  // the last character taken is shown
};

} // namespace

int Font::draw_wrapped(SDL_Color colour, const std::string &text, util::Point<float> position, int max_width,
	int line_height, int max_lines, int elapsed, int delay, bool measure_only, bool &page_done, int &lines,
	int &widest, bool interpret_colour_codes, bool centre, int indent, bool extra_glyph_codes)
{
	if (!cache_glyphs(strip_codes(text, interpret_colour_codes, true, extra_glyph_codes))) {
		return 0;
	}
	page_done = false;
	int line_count = 0;
	int widest_line = 0;
	int consumed = 0;
	float y = position.y;
	if (max_lines == -1) {
		max_lines = unlimited;
	}
	const int budget = typing_budget(text, elapsed, delay, interpret_colour_codes, extra_glyph_codes);
	std::string rest = text;

	bool stopped = max_lines <= 0;
	while (!stopped) {
		const bool first = line_count == 0;
		bool has_limit = true;
		int limit;
		if (max_width == INT_MAX) {
			has_limit = first;
			limit = INT_MAX - indent;
		}
		else {
			limit = max_width + 1 - (first ? indent : 0);
		}

		// Walk the line until it breaks or the text ends.
		Line_Break line;
		int count = 0, width = 0, skip = 0, break_point = 0;
		bool space_seen = false;
		int offset = 0;
		for (;;) {
			uint32_t c = offset < int(rest.length()) ? util::utf8_char_next(rest, offset) : 0;
			if (c == 0) {
				line.length = count;
				break;
			}
			bool measured = true;
			if (c == ' ') {
				space_seen = true;
			}
			else if (int digits = internal::code_digits(c, interpret_colour_codes, extra_glyph_codes)) {
				skip = digits;
				measured = false;
			}
			else if (c == '^' || c == '$') {
				line.at = c;
				if (count == 0 && !first) {
					line.stop = true;
				}
				else if (c == '^' && line.more) {
					page_done = true;
				}
				line.length = count;
				break;
			}
			if (measured) {
				if (skip > 0) {
					skip--;
				}
				else {
					width += advance_of(c);
				}
			}
			if (has_limit && width > limit) {
				if (count == 0) {
					line.stop = !first;
					line.length = 0;
				}
				else if (c == ' ') {
					line.length = count;
				}
				else if (!space_seen) {
					line.length = first ? 0 : count;
				}
				else {
					line.length = break_point;
				}
				break;
			}
			if (c == ' ') {
				break_point = count;
			}
			count++;
			line.more = consumed + count < budget;
			if (line.more) {
				line.shown++;
			}
		}
		if (line.stop) {
			break;
		}

		const int n = std::min(line.length, line.shown);
		std::string line_text = util::utf8_substr(rest, 0, n);
		int w = get_text_width(strip_codes(line_text, interpret_colour_codes, true, extra_glyph_codes), true, true);
		if (!measure_only) {
			float x = position.x + float(first ? indent : 0);
			colour = draw(colour, line_text, {x, y}, interpret_colour_codes, centre, true, false);
		}

		consumed += n;
		rest = util::utf8_substr(text, consumed, -1);
		// What follows the line is passed over only once the whole line is shown.
		if (n == line.length) {
			if (!rest.empty() && rest[0] == ' ') {
				consumed++;
				rest.erase(0, 1);
			}
			else if (line.at == '^') {
				consumed++;
				rest.erase(0, 1);
				stopped = true;
			}
			else if (line.at == '$') {
				consumed++;
				rest.erase(0, 1);
			}
		}
		if (line.length > line.shown) {
			stopped = true;
		}
		else {
			line_count++;
			if (line_count >= max_lines) {
				page_done = true;
			}
		}
		y += float(line_height);
		widest_line = std::max(widest_line, w);

		if (rest.empty()) {
			page_done = true;
			stopped = true;
		}
		if (consumed >= budget || line_count >= max_lines) {
			stopped = true;
		}
	}

	lines = line_count;
	widest = widest_line;
	return consumed;
}

} // namespace zin::gfx
