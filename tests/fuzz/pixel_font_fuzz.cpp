// Fuzz target for pixel fonts: the sheet, "info.ini" and "glyphs.utf8" of a font folder. The first
// three bytes give the sheet's size (width 1 to 1024, height 1 to 256); then come the info text
// and the glyph list, each ended by a zero byte, and the rest is the sheet: a TGA file when the
// top bit of the first byte is set, else alpha values repeated over the sheet. Any bytes give a
// font or an Error; every glyph starts inside the sheet, and measuring its own glyph list asks
// for nothing outside the font.
#include "content/pixel_font.h"
#include "core/error.h"
#include "core/utf8.h"
#include "gfx/tga.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The next part of the input up to a zero byte (or the end), which is passed over.
std::string take_text(const uint8_t *&data, const uint8_t *end)
{
	const uint8_t *start = data;
	while (data < end && *data != 0) {
		data++;
	}
	std::string text(reinterpret_cast<const char *>(start), size_t(data - start));
	if (data < end) {
		data++;
	}
	return text;
}

std::vector<unsigned char> sheet_from(bool as_tga, const uint8_t *data, const uint8_t *end, zin::util::Size<int> &size)
{
	if (as_tga) {
		if (data == end) {
			throw zin::util::LoadError("no sheet");
		}
		SDL_RWops *stream = SDL_RWFromConstMem(data, int(end - data));
		try {
			auto pixels = zin::gfx::read_tga(stream, size, nullptr, nullptr, nullptr, nullptr, zin::gfx::TGA_Read_Options{});
			SDL_RWclose(stream);
			return std::vector<unsigned char>(pixels.get(), pixels.get() + size_t(size.w) * size_t(size.h) * 4);
		}
		catch (zin::util::Error &) {
			SDL_RWclose(stream);
			throw;
		}
	}
	std::vector<unsigned char> pixels(size_t(size.w) * size_t(size.h) * 4, 0);
	if (data < end) {
		for (size_t i = 3, j = 0; i < pixels.size(); i += 4, j++) {
			pixels[i] = data[j % size_t(end - data)];
		}
	}
	return pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 3 || size > 1 << 16) {
		return 0;
	}
	const uint8_t *end = data + size;
	const bool as_tga = data[0] & 0x80;
	zin::util::Size<int> sheet_size(1 + ((data[0] & 3) << 8 | data[1]), 1 + data[2]);
	data += 3;
	const std::string info = take_text(data, end);
	const std::string glyph_list = take_text(data, end);
	try {
		std::vector<unsigned char> pixels = sheet_from(as_tga, data, end, sheet_size);
		zin::gfx::Pixel_Font font(sheet_size, std::move(pixels), info, glyph_list);
		zin::gfx::Font::Sheet &sheet = font.get_sheet(0);
		if (font.get_sheet_count() != 1 || sheet.size.w != sheet_size.w || sheet.size.h != sheet_size.h) {
			std::abort();
		}
		for (int offset = 0; offset < int(glyph_list.size());) {
			const zin::gfx::Font::Glyph *glyph = font.get_glyph(zin::util::utf8_char_next(glyph_list, offset));
			if (glyph && (glyph->x < 0 || glyph->x >= sheet_size.w || glyph->y < 0 || glyph->y >= sheet_size.h || glyph->w < 2)) {
				std::abort();
			}
		}
		font.get_text_width(glyph_list);
		font.get_text_width(glyph_list, false, false);
	}
	catch (zin::util::Error &) {
	}
	return 0;
}
