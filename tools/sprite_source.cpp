// The sprite description reader. Sprite commands become image commands line for line (so that
// the image reader's errors name the right line); the sheets are then drawn by the image reader
// and the frame lists written beside them.
#include "sprite_source.h"

#include "image_source.h"

#include "core/error.h"

#include <fstream>
#include <sstream>

namespace tools {

namespace {

using zin::util::Error;

struct Animation {
	std::string name;
	int w = 0, h = 0;
	int frames = 0;
	bool csv = false;
	std::vector<int> durations; // one per cell begun so far
	int line = 0;
};

struct Sprite {
	std::string folder;
	std::vector<Animation> animations;
	int line = 0;
	// The sprite's own source lines, kept for the sprites drawn like it.
	std::vector<std::string> lines;
};

// A sprite drawn like another with some colours swapped.
struct Copy {
	std::string folder, like;
	std::vector<std::pair<std::string, std::string>> swaps;
	int line = 0;
};

class Reader {
public:
	explicit Reader(const std::string &source_name) : source_name(source_name) {}

	// The image description that draws the sheets.
	std::string translate(const std::string &text);
	std::vector<std::string> write(const std::filesystem::path &out_dir);

private:
	[[noreturn]] void fail(int line, const std::string &what) const
	{
		throw Error(source_name + ":" + std::to_string(line) + ": " + what);
	}
	std::string translate_line(const std::string &line);
	std::string command(const std::vector<std::string> &words, const std::string &line);
	// The image commands that draw a copy, with each sheet recoloured once its cells are drawn.
	std::string draw_copy(const Copy &copy);
	std::string swap_colours(const Copy &copy);
	void finish_animation();
	int number(const std::string &word, int least) const;

	std::string source_name;
	int line_number = 0;
	std::vector<Sprite> sprites;
	std::vector<Copy> copies;
	bool in_art = false;
	// Set while a copy's swap lines are read: source lines then belong to no sprite.
	bool in_copy = false;
	bool in_define = false;
};

std::string Reader::translate(const std::string &text)
{
	std::istringstream in(text);
	std::string out;
	for (std::string line; std::getline(in, line);) {
		line_number++;
		const bool was_in_art = in_art;
		const std::vector<std::string> words = split_words(line);
		// Macro definitions are not replayed with a copy (they would be defined twice).
		const bool starts_define = !was_in_art && !in_define && !words.empty() && words[0] == "define";
		in_define = in_define || starts_define;
		const bool defining = in_define;
		if (in_define && !starts_define && words.size() == 1 && words[0] == "enddef") {
			in_define = false;
		}
		std::string translated = defining ? line : translate_line(line);
		if (!sprites.empty() && !in_copy && !defining && (was_in_art || words.empty() || words[0] != "sprite")) {
			sprites.back().lines.push_back(line);
		}
		out += translated + "\n";
	}
	finish_animation();
	// Copies are drawn after everything else, so the lines above keep their numbers.
	in_copy = false;
	for (const Copy &copy : copies) {
		out += draw_copy(copy);
	}
	for (const Sprite &s : sprites) {
		if (s.animations.empty()) {
			fail(s.line, "sprite " + s.folder + " has no animation");
		}
	}
	return out;
}

std::string Reader::translate_line(const std::string &line)
{
	std::vector<std::string> words = split_words(line);
	if (in_art) {
		in_art = !(words.size() == 1 && words[0] == "end");
		return line;
	}
	if (!words.empty() && words[0] == "art") {
		in_art = true;
	}
	return words.empty() ? line : command(words, line);
}

std::string Reader::draw_copy(const Copy &copy)
{
	const Sprite *original = nullptr;
	for (const Sprite &s : sprites) {
		if (s.folder == copy.like) {
			original = &s;
		}
	}
	if (!original) {
		fail(copy.line, "no sprite " + copy.like + " to draw " + copy.folder + " like");
	}
	const std::vector<std::string> lines = original->lines;
	sprites.push_back({copy.folder, {}, copy.line, {}});
	std::string out = "#\n";
	for (const std::string &line : lines) {
		const std::vector<std::string> words = split_words(line);
		if (!in_art && !words.empty() && words[0] == "animation" && !sprites.back().animations.empty()) {
			out += swap_colours(copy);
		}
		out += translate_line(line) + "\n";
	}
	finish_animation();
	return out + swap_colours(copy);
}

std::string Reader::swap_colours(const Copy &copy)
{
	const Animation &a = sprites.back().animations.back();
	std::string out = "origin 0 0\n";
	for (const auto &[from, to] : copy.swaps) {
		out += "recolour 0 0 " + std::to_string(a.w * a.frames) + " " + std::to_string(a.h) + " " + from + " " + to + "\n";
	}
	return out;
}

std::string Reader::command(const std::vector<std::string> &words, const std::string &line)
{
	const std::string &verb = words[0];
	if (verb == "sprite") {
		if (words.size() != 2 && !(words.size() == 4 && words[2] == "like")) {
			fail(line_number, "sprite takes a folder, and like and another folder");
		}
		finish_animation();
		in_copy = words.size() == 4;
		if (in_copy) {
			copies.push_back({words[1], words[3], {}, line_number});
		}
		else {
			sprites.push_back({words[1], {}, line_number, {}});
		}
		return "#";
	}
	if (verb == "swap") {
		if (!in_copy || words.size() != 3) {
			fail(line_number, "swap takes two colours, after sprite ... like");
		}
		copies.back().swaps.emplace_back(words[1], words[2]);
		return "#";
	}
	if (in_copy) {
		fail(line_number, "a sprite drawn like another holds only swaps");
	}
	if (verb == "animation") {
		if (words.size() < 5 || words.size() > 6 || (words.size() == 6 && words[5] != "csv")) {
			fail(line_number, "animation takes a name, a cell width and height, a cell count and csv");
		}
		if (sprites.empty()) {
			fail(line_number, "animation outside a sprite");
		}
		if (words[1].find_first_of("/\\\"") != std::string::npos) {
			fail(line_number, "an animation name is a bare word: " + words[1]);
		}
		finish_animation();
		Animation a{words[1], number(words[2], 1), number(words[3], 1), number(words[4], 1), words.size() == 6, {},
			line_number};
		Sprite &sprite = sprites.back();
		for (const Animation &other : sprite.animations) {
			if (other.name == a.name) {
				fail(line_number, "animation " + a.name + " twice in one sprite");
			}
		}
		sprite.animations.push_back(a);
		return "image " + sprite.folder + "/" + a.name + ".tga " + std::to_string(a.w * a.frames) + " " +
			std::to_string(a.h);
	}
	if (verb == "cell") {
		if (words.size() != 2) {
			fail(line_number, "cell takes a duration");
		}
		if (sprites.empty() || sprites.back().animations.empty()) {
			fail(line_number, "cell outside an animation");
		}
		Animation &a = sprites.back().animations.back();
		if (int(a.durations.size()) == a.frames) {
			fail(line_number, "more cells than animation " + a.name + " has");
		}
		a.durations.push_back(number(words[1], 0));
		// Drawing is clipped to the cell, so nothing spills into its neighbours.
		return "origin " + std::to_string(a.w * int(a.durations.size() - 1)) + " 0 " + std::to_string(a.w) + " " +
			std::to_string(a.h);
	}
	return line;
}

void Reader::finish_animation()
{
	if (sprites.empty() || sprites.back().animations.empty()) {
		return;
	}
	const Animation &a = sprites.back().animations.back();
	if (int(a.durations.size()) != a.frames) {
		fail(a.line, "animation " + a.name + " has " + std::to_string(a.frames) + " cells but " +
			std::to_string(a.durations.size()) + " are drawn");
	}
}

int Reader::number(const std::string &word, int least) const
{
	char *end = nullptr;
	long v = std::strtol(word.c_str(), &end, 10);
	if (word.empty() || *end != 0 || v < least || v > 100000) {
		fail(line_number, "not a number from " + std::to_string(least) + " to 100000: " + word);
	}
	return int(v);
}

std::string frame_list(const Animation &a)
{
	std::ostringstream out;
	if (a.csv) {
		out << "duration,x,y,w,h\n";
		for (size_t i = 0; i < a.durations.size(); i++) {
			out << a.durations[i] << "," << int(i) * a.w << ",0," << a.w << "," << a.h << "\n";
		}
		return out.str();
	}
	out << "{\n\t\"frames\": [\n";
	for (size_t i = 0; i < a.durations.size(); i++) {
		out << "\t\t{ \"frame\": { \"x\": " << int(i) * a.w << ", \"y\": 0, \"w\": " << a.w << ", \"h\": " << a.h
			<< " }, \"duration\": " << a.durations[i] << " }\n";
	}
	out << "\t]\n}\n";
	return out.str();
}

std::vector<std::string> Reader::write(const std::filesystem::path &out_dir)
{
	std::vector<std::string> written;
	auto put = [&](const std::string &file, const std::string &content) {
		std::ofstream out(out_dir / file, std::ios::binary);
		out << content;
		out.close();
		if (!out) {
			throw Error(source_name + ": could not write " + (out_dir / file).string());
		}
		written.push_back(file);
	};
	for (const Sprite &s : sprites) {
		// The names are bare words (the engine reads a quoted name with its quotes), and a bare
		// word runs on to the next comma.
		std::string description = "[\n";
		for (const Animation &a : s.animations) {
			description += "\t" + a.name + ",\n";
			put(s.folder + "/" + a.name + (a.csv ? ".csv" : ".json"), frame_list(a));
		}
		put(s.folder + "/sprite.json", description + "]\n");
	}
	return written;
}

} // namespace

std::vector<std::string> build_sprites(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir)
{
	Reader reader(source_name);
	const std::string images = reader.translate(text);
	// The sheets go first: the image reader checks every output name, and so each sprite folder.
	std::vector<std::string> written = build_images(images, source_name, out_dir);
	for (std::string &file : reader.write(out_dir)) {
		written.push_back(file);
	}
	return written;
}

} // namespace tools
