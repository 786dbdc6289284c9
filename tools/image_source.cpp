// The description reader and the little rasteriser behind it. Images are drawn top row first and
// turned into the engine's bottom-row-first convention only when saved.
#include "image_source.h"

#include "image_canvas.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/tga.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace tools {

namespace {

using zin::util::Error;

// The name is empty when the description gave none; write_palette then puts "Untitled" in its
// place.
struct Palette_Entry {
	RGBA colour;
	std::string name;
};

// An entry's position is its number, both for "@n" colours and for the bytes of an indexed image,
// so entries are only ever appended. Both places that fill the list stop at 256, what one byte can
// count.
struct Palette {
	std::string file;
	std::string name;
	std::vector<Palette_Entry> entries;
};

// An image being drawn: the picture and what the description set for it.
struct Image_Block {
	std::string file;
	bool indexed = false;
	// Implies `indexed`: the "rle" option sets both.
	bool rle = false;
	Canvas canvas;
	// Keys belong to the image they were set in; the next image starts with none.
	std::map<char, RGBA> keys;
};

// Lines are kept as raw text and interpreted afresh at each draw. The numbers let a mistake met
// during a replay be reported at the line inside the define, not at the draw.
struct Macro {
	std::vector<std::pair<int, std::string>> lines; // with their line numbers
};

// Reads a description in one pass. read_line sends each line to one of three places: the macro
// being gathered, the art being drawn, or command. A palette or image stays open, gathering
// entries or pixels, until finish_block writes it. The state is never reset, so one object serves
// one run.
class Reader {
public:
	Reader(const std::string &source_name, std::filesystem::path out_dir)
		: source_name(source_name), out_dir(std::move(out_dir))
	{
	}

	std::vector<std::string> run(const std::string &text);

private:
	// Mistakes found only while writing a block carry the line that closed it: the next palette or
	// image command, or the last line of the text.
	[[noreturn]] void fail(const std::string &what) const
	{
		throw Error(source_name + ":" + std::to_string(line_number) + ": " + what);
	}

	void read_line(std::string line);
	void command(const std::vector<std::string> &words);
	bool shape(const std::vector<std::string> &words);
	void draw_macro(const std::vector<std::string> &words);
	void use_palette(const std::string &file);
	void finish_block();
	void write_palette(const Palette &p);
	void write_image(const Image_Block &c);
	std::filesystem::path output_path(const std::string &file);

	int number(const std::string &word) const;
	RGBA colour(const std::string &word) const;
	void expect_words(const std::vector<std::string> &words, size_t least, size_t most) const;
	Image_Block &block();
	Canvas &canvas() { return block().canvas; }

	std::string source_name;
	std::filesystem::path out_dir;
	int line_number = 0;
	// At most one of `palette` and `image` is set, since each command that begins one calls
	// finish_block first.
	std::optional<Palette> palette;      // being read
	std::optional<Palette> last_palette; // for indexed images and "@n" colours
	std::optional<Image_Block> image;    // being drawn
	// Shared by all palettes of the text; a later colour of the same name replaces the earlier
	// one.
	std::map<std::string, RGBA> named;
	std::vector<std::string> written;
	std::map<std::string, Macro> macros;
	// Set while the lines of a `define` block are gathered.
	std::optional<std::string> defining;
	int macro_depth = 0;
	// Set while the lines of an `art` block are read: where the next row goes, and the size of
	// each character's square.
	std::optional<std::pair<int, int>> art_at;
	int art_scale = 1;
};

std::vector<std::string> Reader::run(const std::string &text)
{
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		line_number++;
		read_line(line);
	}
	if (art_at) {
		fail("art without end");
	}
	if (defining) {
		fail("define " + *defining + " without enddef");
	}
	// The last block has no successor to close it, so it is written here.
	finish_block();
	return written;
}

void Reader::read_line(std::string line)
{
	// A carriage return left on the line would be looked up as an art character and fail for want
	// of a key.
	if (!line.empty() && line.back() == '\r') {
		line.pop_back();
	}
	std::vector<std::string> words = split_words(line);
	// Tested before art and commands, so everything up to a lone "enddef" is stored unread,
	// including art rows, "end" and comments. Mistakes in a macro therefore show only when it is
	// drawn.
	if (defining) {
		if (words.size() == 1 && words[0] == "enddef") {
			defining.reset();
		}
		else {
			macros[*defining].lines.emplace_back(line_number, line);
		}
		return;
	}
	// Here each character counts, so a row starting with "#" is art, not a comment. A blank in a
	// row fails, because a key is a word and can't be a blank. An empty row draws nothing but
	// still moves down one step.
	if (art_at) {
		if (words.size() == 1 && words[0] == "end") {
			art_at.reset();
			return;
		}
		Image_Block &b = block();
		for (size_t i = 0; i < line.size(); i++) {
			auto key = b.keys.find(line[i]);
			if (key == b.keys.end()) {
				fail(std::string("no key for '") + line[i] + "'");
			}
			// With art at x 10 and scale 4, the third character (i = 2) fills the pixels from x 18
			// to 21.
			b.canvas.rect(art_at->first + int(i) * art_scale, art_at->second, art_scale, art_scale, key->second);
		}
		art_at->second += art_scale;
		return;
	}
	if (words.empty() || words[0][0] == '#') {
		return;
	}
	command(words);
}

void Reader::command(const std::vector<std::string> &words)
{
	const std::string &verb = words[0];
	if (verb == "palette") {
		expect_words(words, 2, 3);
		// Closing the open block first means an indexed image still open is saved with the palette
		// it was drawn under, before this one can take over.
		finish_block();
		palette = Palette{words[1], words.size() > 2 ? words[2] : words[1], {}};
	}
	else if (verb == "colour") {
		expect_words(words, 4, 5);
		if (!palette) {
			fail("colour outside a palette");
		}
		if (palette->entries.size() == 256) {
			fail("a palette holds 256 colours at most");
		}
		RGBA c{};
		for (int i = 0; i < 3; i++) {
			int v = number(words[size_t(i) + 1]);
			if (v < 0 || v > 255) {
				fail("colour values run from 0 to 255");
			}
			c[size_t(i)] = (unsigned char)v;
		}
		c[3] = 255;
		std::string name = words.size() > 4 ? words[4] : "";
		palette->entries.push_back({c, name});
		// Only named colours can be looked up by word; the others are reached as "@n" once the
		// palette is finished.
		if (!name.empty()) {
			named[name] = c;
		}
	}
	else if (verb == "use_palette") {
		expect_words(words, 2, 2);
		use_palette(words[1]);
	}
	else if (verb == "image") {
		expect_words(words, 4, 6);
		// Must come before the check for `last_palette` below: a palette just described becomes
		// the last one only when it is finished here.
		finish_block();
		const int w = number(words[2]), h = number(words[3]);
		// Checked before the canvas is made, so its buffer is never sized from a bad number.
		if (w < 1 || h < 1 || w > zin::gfx::max_tga_side || h > zin::gfx::max_tga_side) {
			fail("image sizes run from 1 to " + std::to_string(zin::gfx::max_tga_side));
		}
		Image_Block b{words[1], false, false, Canvas(w, h), {}};
		for (size_t i = 4; i < words.size(); i++) {
			if (words[i] == "indexed") {
				b.indexed = true;
			}
			else if (words[i] == "rle") {
				b.indexed = b.rle = true;
			}
			else {
				fail("unknown image option " + words[i]);
			}
		}
		if (b.indexed && !last_palette) {
			fail("an indexed image needs a palette before it");
		}
		image = std::move(b);
	}
	else if (verb == "define") {
		expect_words(words, 2, 2);
		if (macros.count(words[1])) {
			fail("define " + words[1] + " twice");
		}
		// Makes the entry even if no lines follow, so an empty macro can be drawn and a second
		// define of the name is caught.
		macros[words[1]];
		defining = words[1];
	}
	else if (verb == "draw") {
		draw_macro(words);
	}
	else if (verb == "origin") {
		if (words.size() != 3 && words.size() != 5) {
			fail("origin takes 2 or 4 values");
		}
		if (words.size() == 3) {
			canvas().set_origin(number(words[1]), number(words[2]));
		}
		else {
			canvas().set_origin(number(words[1]), number(words[2]), number(words[3]), number(words[4]));
		}
	}
	else if (verb == "key") {
		expect_words(words, 3, 3);
		if (words[1].size() != 1) {
			fail("a key is one character");
		}
		block().keys[words[1][0]] = colour(words[2]);
	}
	else if (verb == "art") {
		expect_words(words, 3, 4);
		// Called only for its check, so art outside an image fails at this line instead of at its
		// first row.
		block();
		art_at = std::make_pair(number(words[1]), number(words[2]));
		art_scale = words.size() > 3 ? number(words[3]) : 1;
		if (art_scale < 1 || art_scale > 64) {
			fail("art scales run from 1 to 64");
		}
	}
	else if (!shape(words)) {
		fail("unknown command " + verb);
	}
}

// The drawing commands; false when the verb is none of them.
bool Reader::shape(const std::vector<std::string> &words)
{
	const std::string &verb = words[0];
	// Safe to index because each branch checks the word count before calling it.
	auto n = [&](size_t i) { return number(words[i]); };
	if (verb == "fill") {
		expect_words(words, 2, 2);
		Canvas &c = canvas();
		// The whole clip box: the picture, or the cell being drawn.
		c.rect(c.clip_x0 - c.origin_x, c.clip_y0 - c.origin_y, c.clip_x1 - c.clip_x0, c.clip_y1 - c.clip_y0,
			colour(words[1]));
	}
	else if (verb == "rect") {
		expect_words(words, 6, 6);
		canvas().rect(n(1), n(2), n(3), n(4), colour(words[5]));
	}
	else if (verb == "frame") {
		expect_words(words, 6, 6);
		canvas().frame(n(1), n(2), n(3), n(4), colour(words[5]));
	}
	else if (verb == "disc" || verb == "circle") {
		expect_words(words, 5, 5);
		if (verb == "disc") {
			canvas().disc(n(1), n(2), n(3), colour(words[4]));
		}
		else {
			canvas().circle(n(1), n(2), n(3), colour(words[4]));
		}
	}
	else if (verb == "ellipse") {
		expect_words(words, 6, 6);
		canvas().ellipse(n(1), n(2), n(3), n(4), colour(words[5]));
	}
	else if (verb == "line") {
		expect_words(words, 6, 6);
		canvas().line(n(1), n(2), n(3), n(4), colour(words[5]));
	}
	else if (verb == "poly") {
		// The verb, the colour and three points make 8 words; an odd total means a point lacks its
		// y.
		if (words.size() < 8 || words.size() % 2 != 0) {
			fail("poly takes a colour and three or more points");
		}
		std::vector<std::pair<int, int>> points;
		for (size_t i = 2; i < words.size(); i += 2) {
			points.emplace_back(n(i), n(i + 1));
		}
		canvas().polygon(points, colour(words[1]));
	}
	else if (verb == "dither") {
		expect_words(words, 8, 8);
		const int level = n(7);
		if (level < 0 || level > 16) {
			fail("dither levels run from 0 to 16");
		}
		canvas().dither(n(1), n(2), n(3), n(4), colour(words[5]), colour(words[6]), level);
	}
	else if (verb == "gradient") {
		expect_words(words, 7, 8);
		bool across = false;
		if (words.size() == 8) {
			if (words[7] != "down" && words[7] != "across") {
				fail("a gradient runs down or across");
			}
			across = words[7] == "across";
		}
		canvas().gradient(n(1), n(2), n(3), n(4), colour(words[5]), colour(words[6]), across);
	}
	else if (verb == "outline") {
		expect_words(words, 2, 3);
		if (words.size() == 3 && words[2] != "corners") {
			fail("outline takes a colour and corners");
		}
		// A third word can only be "corners" by now, so the count alone tells.
		canvas().outline(colour(words[1]), words.size() == 3);
	}
	else if (verb == "flip" || verb == "mirror") {
		expect_words(words, 5, 5);
		if (verb == "flip") {
			canvas().flip(n(1), n(2), n(3), n(4));
		}
		else {
			canvas().mirror(n(1), n(2), n(3), n(4));
		}
	}
	else if (verb == "copy") {
		expect_words(words, 7, 8);
		if (words.size() == 8 && words[7] != "flipped") {
			fail("copy takes a region, a position and flipped");
		}
		canvas().copy(n(1), n(2), n(3), n(4), n(5), n(6), words.size() == 8);
	}
	else if (verb == "recolour") {
		expect_words(words, 7, 7);
		canvas().recolour(n(1), n(2), n(3), n(4), colour(words[5]), colour(words[6]));
	}
	else {
		return false;
	}
	return true;
}

// Replays a macro's lines with the origin moved by the offset; the clip box stays.
void Reader::draw_macro(const std::vector<std::string> &words)
{
	expect_words(words, 4, 4);
	// Looked up when drawn, so a macro may draw one that is defined after it, as long as both
	// exist by the time of the draw.
	auto found = macros.find(words[1]);
	if (found == macros.end()) {
		fail("no macro " + words[1]);
	}
	// Ends a macro that draws itself, directly or through others: the 17th draw inside one another
	// fails.
	if (macro_depth == 16) {
		fail("macros nest 16 deep at most");
	}
	Canvas &c = canvas();
	const int dx = number(words[2]), dy = number(words[3]);
	// The absolute position is saved, not the offset, so an origin command inside the macro is
	// undone too. Nested offsets add up: a draw by (10, 0) holding a draw by (5, 2) works from
	// (15, 2).
	const int saved_x = c.origin_x, saved_y = c.origin_y;
	const int saved_line = line_number;
	c.origin_x += dx;
	c.origin_y += dy;
	macro_depth++;
	// A copy: the macro may not change while it is replayed, but the map may grow.
	const std::vector<std::pair<int, std::string>> lines = found->second.lines;
	for (const auto &[number_of_line, text] : lines) {
		line_number = number_of_line;
		read_line(text);
	}
	// Tested before the line number is restored, so the message points at the macro's last line.
	// Art begun in a macro can't take its rows from the lines after the draw.
	if (art_at) {
		fail("art without end");
	}
	macro_depth--;
	line_number = saved_line;
	// Looked up again because the replayed lines may have closed the image; then this fails,
	// naming the line of the draw.
	canvas().origin_x = saved_x;
	canvas().origin_y = saved_y;
}

// Reads a GIMP palette beside the source: its named entries become colours, and the palette
// serves "@n" colours and indexed images.
void Reader::use_palette(const std::string &file)
{
	// Relative to the description's own folder, not to the working or output folder.
	const std::filesystem::path path = std::filesystem::path(source_name).parent_path() / file;
	std::ifstream in(path);
	if (!in) {
		fail("can't read the palette " + path.string());
	}
	Palette p{file, file, {}};
	std::string line;
	for (int row = 0; std::getline(in, line); row++) {
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		if (row == 0) {
			if (line != "GIMP Palette") {
				fail(path.string() + " is not a GIMP palette");
			}
			continue;
		}
		std::istringstream fields(line);
		int r, g, b;
		// Lines such as "Name:" or "Columns:" don't start with three numbers and drop out here.
		// The empty test must come before line[0].
		if (line.empty() || line[0] == '#' || !(fields >> r >> g >> b)) {
			continue; // the header lines and comments
		}
		if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255 || p.entries.size() == 256) {
			fail(path.string() + ": bad entry " + line);
		}
		std::string name;
		// Takes the rest of the line, so a name may hold spaces; it stays empty if nothing follows
		// the numbers.
		std::getline(fields >> std::ws, name);
		RGBA c{(unsigned char)r, (unsigned char)g, (unsigned char)b, 255};
		p.entries.push_back({c, name});
		// A name with a space can't be written as one word of a command, so such an entry is
		// reached only by its number.
		if (!name.empty() && name.find(' ') == std::string::npos) {
			named[name] = c;
		}
	}
	// Replaces the whole palette, so "@0" now means this file's first entry. An indexed image
	// still open will be saved through it as well.
	last_palette = std::move(p);
}

// Writes whatever is open and does nothing if nothing is. Every new palette or image command and
// the end of the text pass through here, so files appear in the order they were described.
void Reader::finish_block()
{
	if (palette) {
		write_palette(*palette);
		last_palette = std::move(palette);
		// Moving from an optional leaves it set, so without the reset the emptied palette would be
		// written again at the next call.
		palette.reset();
	}
	if (image) {
		write_image(*image);
		image.reset();
	}
}

// Call it once for each file, right before writing: it also makes the folders and adds the name to
// the list that run answers.
std::filesystem::path Reader::output_path(const std::string &file)
{
	std::filesystem::path rel(file);
	if (!stays_inside_output(file)) {
		fail("output names stay inside the output folder: " + file);
	}
	std::filesystem::path path = out_dir / rel;
	std::error_code ec;
	// The error code is not looked at here; for a palette, a missing folder shows when the file
	// stream fails.
	std::filesystem::create_directories(path.parent_path(), ec);
	written.push_back(rel.generic_string());
	return path;
}

void Reader::write_palette(const Palette &p)
{
	std::filesystem::path path = output_path(p.file);
	std::ostringstream text;
	// The name and column count go in comments: the engine's reader takes every other line that
	// is not a colour for a syntax error.
	text << "GIMP Palette\n# Name: " << p.name << "\n# Columns: 16\n#\n";
	for (const Palette_Entry &e : p.entries) {
		text << zin::util::string_format("%3d %3d %3d\t%s\n", e.colour[0], e.colour[1], e.colour[2],
			e.name.empty() ? "Untitled" : e.name.c_str());
	}
	std::ofstream out(path, std::ios::binary);
	out << text.str();
	// Closed before the test, so that a failure to flush the last bytes is noticed too.
	out.close();
	if (!out) {
		fail("could not write " + path.string());
	}
}

void Reader::write_image(const Image_Block &b)
{
	const Canvas &c = b.canvas;
	std::vector<unsigned char> bottom_up(c.pixels.size());
	const size_t row = size_t(c.w) * 4;
	bool translucent = false;
	for (int y = 0; y < c.h; y++) {
		// Turns the rows over: in a picture 4 high, row 0 goes to row 3 and row 1 to row 2.
		std::copy_n(c.pixels.begin() + size_t(y) * row, row, bottom_up.begin() + size_t(c.h - 1 - y) * row);
	}
	// Starts at 3 and steps by 4 to visit only the alpha bytes. Fully clear pixels don't count as
	// translucent.
	for (size_t i = 3; i < c.pixels.size(); i += 4) {
		translucent |= c.pixels[i] != 0 && c.pixels[i] != 255;
	}
	if (b.indexed) {
		if (translucent) {
			fail(b.file + ": an indexed image holds opaque and clear pixels only");
		}
		// The writer maps colours through the engine palette.
		std::fill(std::begin(zin::plinth::palette), std::end(zin::plinth::palette), SDL_Color{0, 0, 0, 255});
		// This palette is global to the engine; the fill above keeps colours of an earlier image
		// from lingering past the end of a shorter list.
		for (size_t i = 0; i < last_palette->entries.size(); i++) {
			const RGBA &e = last_palette->entries[i].colour;
			zin::plinth::palette[i] = SDL_Color{e[0], e[1], e[2], 255};
		}
		for (size_t i = 0; i < c.pixels.size(); i += 4) {
			const unsigned char *p = &c.pixels[i];
			// Compares red, green and blue only; clear pixels are skipped below, so they need no
			// matching entry.
			auto same = [p](const Palette_Entry &e) { return std::equal(p, p + 3, e.colour.begin()); };
			const auto &entries = last_palette->entries;
			// Only an exact match will do: a colour missing from the palette stops the run instead
			// of being saved as a near one.
			if (p[3] != 0 && std::none_of(entries.begin(), entries.end(), same)) {
				fail(b.file + zin::util::string_format(": colour %d,%d,%d is not in the palette", p[0], p[1], p[2]));
			}
		}
	}
	zin::gfx::TGA_Write_Options options{.save_rle = b.rle, .save_rgba = !b.indexed, .save_palettes = true};
	// output_path is called only after the checks above, so an image that fails them is neither
	// listed nor given a folder.
	zin::gfx::save_tga(output_path(b.file).string(), bottom_up.data(), {c.w, c.h}, translucent, options);
}

int Reader::number(const std::string &word) const
{
	char *end = nullptr;
	long v = std::strtol(word.c_str(), &end, 10);
	// Anything left after the digits fails, as in "12px". The empty test is needed because strtol
	// would read an empty word as 0. The range also catches values too big for a long, which
	// strtol clamps to its limits.
	if (word.empty() || *end != 0 || v < -100000 || v > 100000) {
		fail("not a number: " + word);
	}
	return int(v);
}

// Forms are tried in a fixed order, so a palette colour named "clear" can never be reached by that
// name.
RGBA Reader::colour(const std::string &word) const
{
	if (word == "clear") {
		return {0, 0, 0, 0};
	}
	if (word[0] == '#' && (word.size() == 7 || word.size() == 9)) {
		RGBA c{0, 0, 0, 255};
		// Each step reads the two digits after position i: "#ff800040" gives 255, 128, 0 and alpha
		// 64. With six digits the loop ends after blue and alpha stays 255.
		for (size_t i = 0; i + 1 < word.size(); i += 2) {
			char *end = nullptr;
			std::string pair = word.substr(i + 1, 2);
			long v = std::strtol(pair.c_str(), &end, 16);
			// strtol would take a sign or a blank as the first character, so "+f" has to be turned
			// away here.
			if (*end != 0 || !std::isxdigit((unsigned char)pair[0])) {
				fail("not a colour: " + word);
			}
			c[i / 2] = (unsigned char)v;
		}
		return c;
	}
	if (word[0] == '@' && word.size() > 1) {
		char *end = nullptr;
		long i = std::strtol(word.c_str() + 1, &end, 10);
		// The digit test also rules out "@-1", which would pass the upper bound below as a
		// negative index.
		if (*end != 0 || !std::isdigit((unsigned char)word[1])) {
			fail("not a colour: " + word);
		}
		// A palette still being described doesn't count; it becomes the last one when its block is
		// finished.
		if (!last_palette || i >= long(last_palette->entries.size())) {
			fail("no palette entry " + word.substr(1));
		}
		return last_palette->entries[size_t(i)].colour;
	}
	auto found = named.find(word);
	if (found == named.end()) {
		fail("not a colour: " + word);
	}
	return found->second;
}

// The limits count the verb itself and the message takes it off again: limits of 4 and 5 read
// "takes 3 to 4 values".
void Reader::expect_words(const std::vector<std::string> &words, size_t least, size_t most) const
{
	if (words.size() < least || words.size() > most) {
		fail(words[0] + " takes " + std::to_string(least - 1) +
			(most > least ? " to " + std::to_string(most - 1) : std::string()) + " values");
	}
}

// Every drawing command reaches the picture through here, so this one test keeps them out of
// palettes and the space before the first image.
Image_Block &Reader::block()
{
	if (!image) {
		fail("drawing outside an image");
	}
	return *image;
}

} // namespace

bool stays_inside_output(const std::string &file)
{
	const std::filesystem::path rel(file);
	if (rel.is_absolute() || rel.empty()) {
		return false;
	}
	// Judges whole parts of the name without touching the disk: "a..b" passes, while "a/../b" is
	// refused even though it leads back inside.
	return std::none_of(rel.begin(), rel.end(), [](const std::filesystem::path &part) { return part == ".."; });
}

// Runs of blanks count as one gap, so no word is ever empty and a blank line gives an empty list.
std::vector<std::string> split_words(const std::string &line)
{
	std::istringstream in(line);
	std::vector<std::string> words;
	for (std::string w; in >> w;) {
		words.push_back(w);
	}
	return words;
}

std::vector<std::string> build_images(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir)
{
	// A fresh Reader for each call, so names, macros and palettes don't carry over between texts.
	// If a mistake throws midway, the files of blocks already finished stay on disk.
	return Reader(source_name, out_dir).run(text);
}

} // namespace tools
