// The engine palette: GIMP palette files read into `zin::plinth::palette`, the colours that text
// colour codes and colour-mapped images refer to.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace zin::gfx {

// Reads at most `n` colours of the GIMP palette "gfx/palettes/" + `name` into `colours` and answers
// how many were read; entries past that count are left alone. A file whose first line does not
// begin with "GIMP Palette" throws `zin::util::LoadError`; other lines that are neither colours
// nor comments are logged and skipped.
int load_palette(const std::string &name, SDL_Color *colours, int n);

// The same over an open stream of `size` bytes; `path` names the file in messages. The stream
// stays open.
int read_palette(SDL_RWops *file, int size, const std::string &path, SDL_Color *colours, int n);

// Reads "palette.gpl" into `zin::plinth::palette` (256 colours at most) and answers the count;
// `palette_size` is the caller's to set.
int load_default_palette();

} // namespace zin::gfx
