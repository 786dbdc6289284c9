// Fuzz target for sprite frame lists: the first byte chooses the form (even: CSV, odd: JSON); any
// bytes give frames or an Error, never a crash, and a frame that passes the sheet check lies
// inside the sheet.
#include "content/sprite_frames.h"
#include "core/error.h"
#include "core/json.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(const std::vector<zin::gfx::Sprite_Frame> &frames)
{
	const zin::util::Size<int> sheet(64, 32);
	for (const zin::gfx::Sprite_Frame &f : frames) {
		if (zin::gfx::frame_fits(f.rect, sheet) &&
			(int64_t(f.rect.x) + f.rect.w > sheet.w || int64_t(f.rect.y) + f.rect.h > sheet.h)) {
			std::abort();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0) {
		return 0;
	}
	const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
	if (data[0] % 2 == 0) {
		check(zin::gfx::parse_csv_frames(text));
		return 0;
	}
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	if (stream == nullptr) { // SDL refuses an empty block
		return 0;
	}
	try {
		zin::util::JSON json(stream);
		check(zin::gfx::parse_json_frames(json.get_root()));
	}
	catch (zin::util::Error &) {
	}
	SDL_RWclose(stream);
	return 0;
}
