// The description reader and the little rasteriser behind it. Images are drawn top row first and
// turned into the engine's bottom-row-first convention only when saved.
#include "image_source.h"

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
using RGBA = std::array<unsigned char, 4>;

struct Palette_Entry {
	RGBA colour;
	std::string name;
};

struct Palette {
	std::string file;
	std::string name;
	std::vector<Palette_Entry> entries;
};

struct Canvas {
	std::string file;
	int w = 0;
	int h = 0;
	bool indexed = false;
	bool rle = false;
	std::vector<unsigned char> pixels; // top row first
	std::map<char, RGBA> keys;
	int origin_x = 0; // where the positions of the drawing commands count from
	int origin_y = 0;

	void plot(int x, int y, const RGBA &c)
	{
		x += origin_x;
		y += origin_y;
		if (x >= 0 && y >= 0 && x < w && y < h) {
			std::copy(c.begin(), c.end(), pixels.begin() + (size_t(y) * size_t(w) + size_t(x)) * 4);
		}
	}

	void rect(int x, int y, int rw, int rh, const RGBA &c)
	{
		for (int j = std::max(y, -origin_y); j < std::min(y + rh, h - origin_y); j++) {
			for (int i = std::max(x, -origin_x); i < std::min(x + rw, w - origin_x); i++) {
				plot(i, j, c);
			}
		}
	}

	void line(int x0, int y0, int x1, int y1, const RGBA &c)
	{
		const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
		const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
		int err = dx + dy;
		for (;;) {
			plot(x0, y0, c);
			if (x0 == x1 && y0 == y1) {
				return;
			}
			const int e2 = 2 * err;
			if (e2 >= dy) {
				err += dy;
				x0 += sx;
			}
			if (e2 <= dx) {
				err += dx;
				y0 += sy;
			}
		}
	}
};

class Reader {
public:
	Reader(const std::string &source_name, std::filesystem::path out_dir)
		: source_name(source_name), out_dir(std::move(out_dir))
	{
	}

	std::vector<std::string> run(const std::string &text);

private:
	[[noreturn]] void fail(const std::string &what) const
	{
		throw Error(source_name + ":" + std::to_string(line_number) + ": " + what);
	}

	void command(const std::vector<std::string> &words);
	void finish_block();
	void write_palette(const Palette &p);
	void write_image(const Canvas &c);
	std::filesystem::path output_path(const std::string &file);

	int number(const std::string &word) const;
	RGBA colour(const std::string &word) const;
	void expect_words(const std::vector<std::string> &words, size_t least, size_t most) const;
	Canvas &canvas();

	std::string source_name;
	std::filesystem::path out_dir;
	int line_number = 0;
	std::optional<Palette> palette;     // being read
	std::optional<Palette> last_palette; // for indexed images
	std::optional<Canvas> image;        // being drawn
	std::map<std::string, RGBA> named;
	std::vector<std::string> written;
	// Set while the lines of an `art` block are read.
	std::optional<std::pair<int, int>> art_at;
};

std::vector<std::string> Reader::run(const std::string &text)
{
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		line_number++;
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		std::vector<std::string> words = split_words(line);
		if (art_at) {
			if (words.size() == 1 && words[0] == "end") {
				art_at.reset();
				continue;
			}
			Canvas &c = canvas();
			for (size_t i = 0; i < line.size(); i++) {
				auto key = c.keys.find(line[i]);
				if (key == c.keys.end()) {
					fail(std::string("no key for '") + line[i] + "'");
				}
				c.plot(art_at->first + int(i), art_at->second, key->second);
			}
			art_at->second++;
			continue;
		}
		if (words.empty() || words[0][0] == '#') {
			continue;
		}
		command(words);
	}
	if (art_at) {
		fail("art without end");
	}
	finish_block();
	return written;
}

void Reader::command(const std::vector<std::string> &words)
{
	const std::string &verb = words[0];
	if (verb == "palette") {
		expect_words(words, 2, 3);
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
		if (!name.empty()) {
			named[name] = c;
		}
	}
	else if (verb == "image") {
		expect_words(words, 4, 6);
		finish_block();
		Canvas c;
		c.file = words[1];
		c.w = number(words[2]);
		c.h = number(words[3]);
		if (c.w < 1 || c.h < 1 || c.w > zin::gfx::max_tga_side || c.h > zin::gfx::max_tga_side) {
			fail("image sizes run from 1 to " + std::to_string(zin::gfx::max_tga_side));
		}
		for (size_t i = 4; i < words.size(); i++) {
			if (words[i] == "indexed") {
				c.indexed = true;
			}
			else if (words[i] == "rle") {
				c.indexed = c.rle = true;
			}
			else {
				fail("unknown image option " + words[i]);
			}
		}
		if (c.indexed && !last_palette) {
			fail("an indexed image needs a palette before it");
		}
		c.pixels.assign(size_t(c.w) * size_t(c.h) * 4, 0);
		image = std::move(c);
	}
	else if (verb == "fill") {
		expect_words(words, 2, 2);
		canvas().rect(-canvas().origin_x, -canvas().origin_y, canvas().w, canvas().h, colour(words[1]));
	}
	else if (verb == "rect" || verb == "frame") {
		expect_words(words, 6, 6);
		int x = number(words[1]), y = number(words[2]), w = number(words[3]), h = number(words[4]);
		RGBA c = colour(words[5]);
		if (verb == "rect") {
			canvas().rect(x, y, w, h, c);
		}
		else if (w > 0 && h > 0) {
			canvas().line(x, y, x + w - 1, y, c);
			canvas().line(x, y + h - 1, x + w - 1, y + h - 1, c);
			canvas().line(x, y, x, y + h - 1, c);
			canvas().line(x + w - 1, y, x + w - 1, y + h - 1, c);
		}
	}
	else if (verb == "disc") {
		expect_words(words, 5, 5);
		int cx = number(words[1]), cy = number(words[2]), r = number(words[3]);
		RGBA c = colour(words[4]);
		for (int y = cy - r; y <= cy + r; y++) {
			for (int x = cx - r; x <= cx + r; x++) {
				if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
					canvas().plot(x, y, c);
				}
			}
		}
	}
	else if (verb == "line") {
		expect_words(words, 6, 6);
		canvas().line(number(words[1]), number(words[2]), number(words[3]), number(words[4]), colour(words[5]));
	}
	else if (verb == "origin") {
		expect_words(words, 3, 3);
		canvas().origin_x = number(words[1]);
		canvas().origin_y = number(words[2]);
	}
	else if (verb == "key") {
		expect_words(words, 3, 3);
		if (words[1].size() != 1) {
			fail("a key is one character");
		}
		canvas().keys[words[1][0]] = colour(words[2]);
	}
	else if (verb == "art") {
		expect_words(words, 3, 3);
		canvas();
		art_at = std::make_pair(number(words[1]), number(words[2]));
	}
	else {
		fail("unknown command " + verb);
	}
}

void Reader::finish_block()
{
	if (palette) {
		write_palette(*palette);
		last_palette = std::move(palette);
		palette.reset();
	}
	if (image) {
		write_image(*image);
		image.reset();
	}
}

std::filesystem::path Reader::output_path(const std::string &file)
{
	std::filesystem::path rel(file);
	for (const auto &part : rel) {
		if (part == "..") {
			fail("output names stay inside the output folder: " + file);
		}
	}
	if (rel.is_absolute() || rel.empty()) {
		fail("output names stay inside the output folder: " + file);
	}
	std::filesystem::path path = out_dir / rel;
	std::error_code ec;
	std::filesystem::create_directories(path.parent_path(), ec);
	written.push_back(rel.generic_string());
	return path;
}

void Reader::write_palette(const Palette &p)
{
	std::filesystem::path path = output_path(p.file);
	std::ostringstream text;
	text << "GIMP Palette\nName: " << p.name << "\nColumns: 16\n#\n";
	for (const Palette_Entry &e : p.entries) {
		text << zin::util::string_format("%3d %3d %3d\t%s\n", e.colour[0], e.colour[1], e.colour[2],
			e.name.empty() ? "Untitled" : e.name.c_str());
	}
	std::ofstream out(path, std::ios::binary);
	out << text.str();
	out.close();
	if (!out) {
		fail("could not write " + path.string());
	}
}

void Reader::write_image(const Canvas &c)
{
	std::vector<unsigned char> bottom_up(c.pixels.size());
	const size_t row = size_t(c.w) * 4;
	bool translucent = false;
	for (int y = 0; y < c.h; y++) {
		std::copy_n(c.pixels.begin() + size_t(y) * row, row, bottom_up.begin() + size_t(c.h - 1 - y) * row);
	}
	for (size_t i = 3; i < c.pixels.size(); i += 4) {
		translucent |= c.pixels[i] != 0 && c.pixels[i] != 255;
	}
	if (c.indexed) {
		if (translucent) {
			fail(c.file + ": an indexed image holds opaque and clear pixels only");
		}
		// The writer maps colours through the engine palette.
		std::fill(std::begin(zin::plinth::palette), std::end(zin::plinth::palette), SDL_Color{0, 0, 0, 255});
		for (size_t i = 0; i < last_palette->entries.size(); i++) {
			const RGBA &e = last_palette->entries[i].colour;
			zin::plinth::palette[i] = SDL_Color{e[0], e[1], e[2], 255};
		}
		for (size_t i = 0; i < c.pixels.size(); i += 4) {
			const unsigned char *p = &c.pixels[i];
			auto same = [p](const Palette_Entry &e) { return std::equal(p, p + 3, e.colour.begin()); };
			const auto &entries = last_palette->entries;
			if (p[3] != 0 && std::none_of(entries.begin(), entries.end(), same)) {
				fail(c.file + zin::util::string_format(": colour %d,%d,%d is not in the palette", p[0], p[1], p[2]));
			}
		}
	}
	zin::gfx::TGA_Write_Options options{.save_rle = c.rle, .save_rgba = !c.indexed, .save_palettes = true};
	zin::gfx::save_tga(output_path(c.file).string(), bottom_up.data(), {c.w, c.h}, translucent, options);
}

int Reader::number(const std::string &word) const
{
	char *end = nullptr;
	long v = std::strtol(word.c_str(), &end, 10);
	if (word.empty() || *end != 0 || v < -100000 || v > 100000) {
		fail("not a number: " + word);
	}
	return int(v);
}

RGBA Reader::colour(const std::string &word) const
{
	if (word == "clear") {
		return {0, 0, 0, 0};
	}
	if (word[0] == '#' && (word.size() == 7 || word.size() == 9)) {
		RGBA c{0, 0, 0, 255};
		for (size_t i = 0; i + 1 < word.size(); i += 2) {
			char *end = nullptr;
			std::string pair = word.substr(i + 1, 2);
			long v = std::strtol(pair.c_str(), &end, 16);
			if (*end != 0 || !std::isxdigit((unsigned char)pair[0])) {
				fail("not a colour: " + word);
			}
			c[i / 2] = (unsigned char)v;
		}
		return c;
	}
	auto found = named.find(word);
	if (found == named.end()) {
		fail("not a colour: " + word);
	}
	return found->second;
}

void Reader::expect_words(const std::vector<std::string> &words, size_t least, size_t most) const
{
	if (words.size() < least || words.size() > most) {
		fail(words[0] + " takes " + std::to_string(least - 1) +
			(most > least ? " to " + std::to_string(most - 1) : std::string()) + " values");
	}
}

Canvas &Reader::canvas()
{
	if (!image) {
		fail("drawing outside an image");
	}
	return *image;
}

} // namespace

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
	return Reader(source_name, out_dir).run(text);
}

} // namespace tools
