// The engine's argument list (see args.h).
#include "rpg/shell/args.h"

#include "rpg/shell/settings.h"

#include "core/launch.h"
#include "plinth/plinth.h"
#include "core/tokenizer.h"
#include "gfx/projection.h"

#include <cstring>

namespace bramblet {

// Both start out empty, and received_args() then returns an empty list, so the argument functions
// can be called before these are filled in.
int orig_argc = 0;
char **orig_argv = nullptr;

namespace {

std::vector<std::string> received_args()
{
	if (orig_argc < 1 || orig_argv == nullptr) {
		return {};
	}
	std::vector<std::string> args;
	for (int i = 0; i < orig_argc; i++) {
		// A null entry becomes an empty string, because building a std::string from null is
		// undefined; the later arguments keep their positions.
		args.emplace_back(orig_argv[i] ? orig_argv[i] : "");
	}
	return args;
}

char *copy_of(const std::string &text)
{
	// One byte more than the text, for the terminating zero that the memcpy brings along.
	// Allocated with new[] to match the delete[] in delete_plinth_args().
	char *copy = new char[text.size() + 1];
	std::memcpy(copy, text.c_str(), text.size() + 1);
	return copy;
}

// Points the engine at a new array of copies of `args`, with a null after the last.
void install(const std::vector<std::string> &args)
{
	char **array = new char *[args.size() + 1];
	for (size_t i = 0; i < args.size(); i++) {
		array[i] = copy_of(args[i]);
	}
	array[args.size()] = nullptr;
	// The count leaves out the closing null. The previous array is not freed here, so a caller
	// replacing a list must call delete_plinth_args() first.
	zin::plinth::argc = static_cast<int>(args.size());
	zin::plinth::argv = array;
}

} // namespace

std::vector<std::string> split_extra_args(const std::string &extra)
{
	std::vector<std::string> words;
	zin::util::Tokenizer tokens(extra, ',');
	// An empty word ends the loop, so no empty argument is ever added; "a,b" gives "a" and "b".
	for (std::string word = tokens.next(); !word.empty(); word = tokens.next()) {
		words.push_back(word);
	}
	return words;
}

std::vector<std::string> build_plinth_args(const std::vector<std::string> &received, const std::string &extra,
	bool keep, bool windowed, bool fullscreen)
{
	// With keep set, a display choice already among the received arguments wins, so both flags are
	// dropped and cannot contradict it.
	if (keep && zin::util::args_choose_display(received)) {
		windowed = fullscreen = false;
	}
	std::vector<std::string> args = zin::util::plinth_args(received, false, windowed, fullscreen);
	for (const std::string &word : split_extra_args(extra)) {
		args.push_back(word);
	}
	return args;
}

void set_plinth_args(bool keep, bool windowed, bool fullscreen)
{
	// One list is built and then copied whole, so the array and its count always agree.
	install(build_plinth_args(received_args(), extra_args, keep, windowed, fullscreen));
	// The extra words are used for one list only; a later rebuild, such as the one after a change
	// of screen size, goes without them unless they are set again.
	extra_args.clear();
}

void delete_plinth_args()
{
	// Only an array made by install() may be freed here, since each string and the array itself
	// must come from new[]. Clearing the pointer and count afterwards makes a second call do
	// nothing.
	if (zin::plinth::argv) {
		for (int i = 0; i < zin::plinth::argc; i++) {
			delete[] zin::plinth::argv[i];
		}
		delete[] zin::plinth::argv;
	}
	zin::plinth::argc = 0;
	zin::plinth::argv = nullptr;
}

void choose_audio_driver()
{
	zin::util::choose_audio_driver(received_args());
}

void apply_tv_safe_mode(bool on)
{
	// The bar share is changed before the unchanged real size is applied again, and the projection
	// is then built from the offset and scale as they stand after that call.
	zin::plinth::black_bar_percent = on ? 0.05f : 0.0f;
	zin::gfx::set_screen_size(zin::plinth::real_screen_size);
	zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
	zin::gfx::update_projection();
}

} // namespace bramblet
