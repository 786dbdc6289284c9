// The play trace's file (see trace.h).
#include "rpg/shell/trace.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <cstdio>

namespace bramblet::trace {

namespace {

// Keeps one append-mode file and a count of successful opens, so a watcher can notice a new trace.
// Both `start` overloads close the old file first, and `line` does nothing while the pointer is
// null.
FILE *file = nullptr;
int opened = 0;

} // namespace

void start()
{
	stop();
	const int i = zin::util::check_args(zin::plinth::argc, zin::plinth::argv, "+trace");
	// The switch needs a path after it: "+trace" as the last argument leaves tracing off.
	if (i <= 0 || i + 1 >= zin::plinth::argc || zin::plinth::argv[i + 1] == nullptr) {
		return;
	}
	start(std::string(zin::plinth::argv[i + 1]));
}

void start(const std::string &path)
{
	stop();
	file = std::fopen(path.c_str(), "a");
	if (file == nullptr) {
		zin::util::errormsg("+trace: can't open \"%s\" for writing\n", path.c_str());
		return;
	}
	opened++;
}

int generation()
{
	return opened;
}

bool on()
{
	return file != nullptr;
}

void line(const std::string &text)
{
	if (file == nullptr) {
		return;
	}
	std::fprintf(file, "%u %s\n", unsigned(zin::util::get_ticks()), text.c_str());
	// Flushed per line so a reader following the file sees it at once.
	std::fflush(file);
}

std::string escape(const std::string &text)
{
	std::string out;
	out.reserve(text.size());
	// For example, "a b" becomes "a\sb".
	for (char c : text) {
		switch (c) {
			case ' ': out += "\\s"; break;
			case '\n': out += "\\n"; break;
			case '\\': out += "\\\\"; break;
			default: out += c;
		}
	}
	return out;
}

void stop()
{
	if (file != nullptr) {
		std::fclose(file);
		file = nullptr;
	}
}

} // namespace bramblet::trace
