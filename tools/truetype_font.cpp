// The TrueType file of a pixel font: the ten tables a TrueType reader needs, each pixel run a
// square contour on a grid of 128 units a pixel, so that at the font's own size every contour
// edge lies on a pixel edge and the rasteriser lights exactly the drawn pixels.
#include "font_source.h"

#include "core/error.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <map>

namespace tools {

namespace {

// Turns the drawn glyphs into a complete font file held in memory. Each glyph first becomes an
// outline with a bounding box, kept in step with its advance under one glyph index, and the
// overall metrics are gathered from those lists. The tables are then filled through big-endian
// writers, and several must agree: offsets with glyph data, metric pairs with the glyph count,
// character mappings with glyph indices. The directory and tables are joined last, because offsets
// and checksums need finished tables, and the whole-file checksum is patched in at the very end.
constexpr int unit = 128; // font units a pixel

class Bytes {
public:
	void u8(unsigned v) { data.push_back(uint8_t(v)); }
	void u16(unsigned v)
	{
		u8(v >> 8);
		u8(v);
	}
	// Goes through 16 bits first, so a negative value keeps its two's complement form: -256 is
	// written as FF 00.
	void s16(int v) { u16(unsigned(uint16_t(int16_t(v)))); }
	void u32(uint32_t v)
	{
		u16(v >> 16);
		u16(v & 0xFFFF);
	}
	void pad()
	{
		while (data.size() % 4) {
			u8(0);
		}
	}
	// Overwrites four bytes already written, so `at + 3` must lie inside `data`.
	void put_u32(size_t at, uint32_t v)
	{
		for (int i = 0; i < 4; i++) {
			data[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
		}
	}
	std::vector<uint8_t> data;
};

// Adds the bytes up as big-endian 32-bit words, wrapping on overflow. A short last word counts as
// if zeros followed it, so padding a table does not alter its sum.
uint32_t checksum(const std::vector<uint8_t> &bytes)
{
	uint32_t sum = 0;
	for (size_t i = 0; i < bytes.size(); i += 4) {
		uint32_t word = 0;
		for (size_t j = 0; j < 4; j++) {
			word = (word << 8) | (i + j < bytes.size() ? bytes[i + j] : 0);
		}
		sum += word;
	}
	return sum;
}

// Starts inside out, which marks it as empty; the first point added sets all four sides.
struct Box {
	int x_min = INT_MAX, y_min = INT_MAX, x_max = INT_MIN, y_max = INT_MIN;
	bool empty() const { return x_min > x_max; }
	void add(int x, int y)
	{
		x_min = std::min(x_min, x), x_max = std::max(x_max, x);
		y_min = std::min(y_min, y), y_max = std::max(y_max, y);
	}
	void add(const Box &b)
	{
		// An empty box still holds the INT_MAX and INT_MIN markers, and adding those as corners
		// would stretch the result to the whole int range.
		if (!b.empty()) {
			add(b.x_min, b.y_min), add(b.x_max, b.y_max);
		}
	}
};

// One glyph's outline: a clockwise rectangle per run of lit pixels in a row.
struct Outline {
	std::vector<std::array<int, 4>> runs; // x0, y_top, x1, y_bottom in font units
	Box box;
	int points() const { return int(runs.size()) * 4; }
};

// Rows count down from the top while font units count up from the baseline, hence `ascent - y`.
// With an ascent of 8, two lit pixels at the left of row 0 give x 0 to 256, top 1024 and bottom
// 896. Rows from `ascent` on fall below the baseline.
Outline outline_of(const Font_Glyph &g, int ascent)
{
	Outline o;
	for (int y = 0; y < int(g.rows.size()); y++) {
		for (int x = 0; x < g.width();) {
			if (!g.lit(x, y)) {
				x++;
				continue;
			}
			int end = x;
			while (end < g.width() && g.lit(end, y)) {
				end++;
			}
			const std::array<int, 4> run = {x * unit, (ascent - y) * unit, end * unit, (ascent - y - 1) * unit};
			o.runs.push_back(run);
			o.box.add(run[0], run[3]);
			o.box.add(run[2], run[1]);
			x = end;
		}
	}
	return o;
}

void glyph_data(Bytes &out, const Outline &o)
{
	// A glyph with no pixels takes no bytes at all; its two neighbouring `loca` offsets are then
	// equal, which is how the format marks an empty outline.
	if (o.runs.empty()) {
		return;
	}
	out.s16(int(o.runs.size()));
	out.s16(o.box.x_min), out.s16(o.box.y_min), out.s16(o.box.x_max), out.s16(o.box.y_max);
	for (size_t i = 0; i < o.runs.size(); i++) {
		// Each contour is named by the index of its last point: 3, 7, 11 and so on.
		out.u16(unsigned(i * 4 + 3));
	}
	out.u16(0); // no instructions
	for (int i = 0; i < o.points(); i++) {
		out.u8(0x01); // on the curve; both coordinates as 16-bit deltas
	}
	std::vector<std::array<int, 2>> points;
	for (const auto &[x0, top, x1, bottom] : o.runs) {
		points.push_back({x0, top});
		points.push_back({x1, top});
		points.push_back({x1, bottom});
		points.push_back({x0, bottom});
	}
	// All x deltas come before all y deltas, and `last` carries on from one contour to the next.
	// The run 0 to 256, 1024 to 896 gives x 0, 256, 0, -256 and y 1024, 0, -128, 0.
	for (int axis = 0; axis < 2; axis++) {
		int last = 0;
		for (const auto &p : points) {
			out.s16(p[size_t(axis)] - last);
			last = p[size_t(axis)];
		}
	}
}

std::vector<uint8_t> utf16_name(const std::string &text)
{
	std::vector<uint8_t> out;
	for (unsigned char c : text) {
		out.push_back(0);
		// Works byte by byte, so a character of several UTF-8 bytes becomes that many question
		// marks.
		out.push_back(c < 0x80 ? c : '?');
	}
	return out;
}

// The exponent of the largest power of two not above `n`, for the binary search fields: 10 gives
// 3. Anything below 2 gives 0.
int log2_floor(int n)
{
	int l = 0;
	while ((2 << l) <= n) {
		l++;
	}
	return l;
}

} // namespace

std::vector<uint8_t> truetype_font(const Font_Source &font)
{
	// Glyph 0, drawn where a character is missing, is a hollow box; glyph 1 is the space.
	Font_Glyph missing;
	// With an ascent of 8, rows 1 and 7 are solid, rows 2 to 6 have only their sides, and the rest
	// are blank, so the box stands on the baseline.
	for (int y = 0; y < font.height(); y++) {
		const bool edge = y == 1 || y == font.ascent - 1;
		const bool inside = y > 1 && y < font.ascent - 1;
		missing.rows.push_back(edge ? "####" : inside ? "#..#" : "....");
	}
	std::vector<Outline> outlines = {outline_of(missing, font.ascent), Outline()};
	std::vector<int> advances = {font.advance(missing) * unit, font.space_advance * unit};
	// The space is mapped beforehand; a drawn glyph with code 0x20 takes the mapping over, as a
	// later glyph does from an earlier one with the same code.
	std::map<uint32_t, int> cmap = {{0x20, 1}};
	for (const Font_Glyph &g : font.glyphs) {
		if (g.code > 0xFFFF) {
			throw zin::util::Error("only characters up to U+FFFF can be drawn");
		}
		cmap[g.code] = int(outlines.size());
		outlines.push_back(outline_of(g, font.ascent));
		advances.push_back(font.advance(g) * unit);
	}
	const int glyph_count = int(outlines.size());
	// The em is the font's height in pixels, so at that size one font pixel is one screen pixel: a
	// height of 10 gives 1280 units, 128 for each of 10 pixels.
	const int em = font.height() * unit;
	Box all;
	int max_points = 0, max_contours = 0;
	for (const Outline &o : outlines) {
		all.add(o.box);
		max_points = std::max(max_points, o.points());
		max_contours = std::max(max_contours, int(o.runs.size()));
	}
	const int max_advance = *std::max_element(advances.begin(), advances.end());
	int min_rsb = INT_MAX, min_lsb = INT_MAX;
	for (int i = 0; i < glyph_count; i++) {
		// Blank glyphs have no edges to measure, and their box markers would spoil the minimums.
		if (!outlines[size_t(i)].box.empty()) {
			min_lsb = std::min(min_lsb, outlines[size_t(i)].box.x_min);
			min_rsb = std::min(min_rsb, advances[size_t(i)] - outlines[size_t(i)].box.x_max);
		}
	}
	long advance_sum = 0;
	for (int a : advances) {
		advance_sum += a;
	}

	// References into a std::map stay valid as further tables are inserted, so the ones taken
	// below can be kept.
	std::map<std::string, Bytes> tables;

	Bytes &glyf = tables["glyf"];
	Bytes &loca = tables["loca"];
	for (const Outline &o : outlines) {
		loca.u32(uint32_t(glyf.data.size()));
		glyph_data(glyf, o);
		glyf.pad();
	}
	// One offset more than there are glyphs, since a glyph's length is the distance to the next
	// offset.
	loca.u32(uint32_t(glyf.data.size()));

	Bytes &head = tables["head"];
	head.u32(0x00010000), head.u32(0x00010000);
	head.u32(0); // checksum adjustment, set last
	head.u32(0x5F0F3CF5);
	head.u16(0x000B); // baseline at y 0, left side bearing at x 0, whole-pixel sizes
	head.u16(unsigned(em));
	head.u32(0), head.u32(0), head.u32(0), head.u32(0); // created, modified: none
	head.s16(all.x_min), head.s16(all.y_min), head.s16(all.x_max), head.s16(all.y_max);
	head.u16(font.bold() ? 1 : 0);
	head.u16(unsigned(font.height()));
	// The middle value, 1, says that `loca` holds 32-bit offsets, as written above.
	head.s16(2), head.s16(1), head.s16(0);

	Bytes &hhea = tables["hhea"];
	hhea.u32(0x00010000);
	hhea.s16(font.ascent * unit), hhea.s16(-font.descent * unit), hhea.s16(0);
	hhea.u16(unsigned(max_advance));
	hhea.s16(min_lsb), hhea.s16(min_rsb), hhea.s16(all.x_max);
	hhea.s16(1), hhea.s16(0), hhea.s16(0);
	for (int i = 0; i < 4; i++) {
		hhea.s16(0);
	}
	hhea.s16(0);
	// Every glyph has its own advance and bearing pair in `hmtx`, so this count must equal the
	// glyph count.
	hhea.u16(unsigned(glyph_count));

	Bytes &hmtx = tables["hmtx"];
	for (int i = 0; i < glyph_count; i++) {
		hmtx.u16(unsigned(advances[size_t(i)]));
		hmtx.s16(outlines[size_t(i)].box.empty() ? 0 : outlines[size_t(i)].box.x_min);
	}

	Bytes &maxp = tables["maxp"];
	maxp.u32(0x00010000);
	maxp.u16(unsigned(glyph_count)), maxp.u16(unsigned(max_points)), maxp.u16(unsigned(max_contours));
	maxp.u16(0), maxp.u16(0), maxp.u16(2);
	for (int i = 0; i < 8; i++) {
		maxp.u16(0);
	}

	Bytes &os2 = tables["OS/2"];
	os2.u16(4);
	os2.s16(int(advance_sum / glyph_count));
	os2.u16(font.bold() ? 700 : 400), os2.u16(5), os2.u16(0);
	// Subscript size and offset, superscript size and offset, then the strikeout's thickness and
	// height.
	for (int v : {em / 2, em / 2, 0, em / 8, em / 2, em / 2, 0, em / 3, unit, em / 3}) {
		os2.s16(v);
	}
	os2.s16(0);
	for (int i = 0; i < 10; i++) {
		os2.u8(0);
	}
	os2.u32(0x3), os2.u32(0), os2.u32(0), os2.u32(0); // Basic Latin, Latin-1
	for (char c : std::string("PXLF")) {
		os2.u8(unsigned(c));
	}
	os2.u16((font.bold() ? 0x20 : 0x40) | 0x80); // bold or regular; the typographic metrics hold
	os2.u16(cmap.begin()->first), os2.u16(std::prev(cmap.end())->first);
	os2.s16(font.ascent * unit), os2.s16(-font.descent * unit), os2.s16(0);
	// These two both count away from the baseline, so the descent is positive here and negative in
	// the line above.
	os2.u16(unsigned(font.ascent * unit)), os2.u16(unsigned(font.descent * unit));
	os2.u32(1), os2.u32(0); // Latin 1
	os2.s16(0), os2.s16(0), os2.u16(0), os2.u16(0x20), os2.u16(1);

	Bytes &cmap_table = tables["cmap"];
	// One segment for each character plus the closing 0xFFFF segment the format requires.
	const int segments = int(cmap.size()) + 1;
	cmap_table.u16(0), cmap_table.u16(2);
	// Both encoding records, Unicode and Windows, point at the same subtable, 20 bytes in: 4 of
	// header and two records of 8.
	cmap_table.u16(0), cmap_table.u16(3), cmap_table.u32(20);
	cmap_table.u16(3), cmap_table.u16(1), cmap_table.u32(20);
	const int search = 2 << log2_floor(segments);
	cmap_table.u16(4), cmap_table.u16(unsigned(16 + 8 * segments)), cmap_table.u16(0);
	cmap_table.u16(unsigned(2 * segments)), cmap_table.u16(unsigned(search));
	cmap_table.u16(unsigned(log2_floor(segments))), cmap_table.u16(unsigned(2 * segments - search));
	for (const auto &[code, glyph] : cmap) {
		cmap_table.u16(code);
	}
	cmap_table.u16(0xFFFF);
	cmap_table.u16(0);
	for (const auto &[code, glyph] : cmap) {
		cmap_table.u16(code);
	}
	cmap_table.u16(0xFFFF);
	for (const auto &[code, glyph] : cmap) {
		// The reader adds this to the code modulo 65536 to get the glyph: code 65 as glyph 34
		// stores 0xFFE1. The closing segment's 1 turns 0xFFFF into glyph 0.
		cmap_table.u16((unsigned(glyph) - code) & 0xFFFF);
	}
	cmap_table.u16(1);
	for (int i = 0; i < segments; i++) {
		cmap_table.u16(0);
	}

	Bytes &name = tables["name"];
	std::string postscript = font.family + "-" + font.style;
	postscript.erase(std::remove(postscript.begin(), postscript.end(), ' '), postscript.end());
	const std::vector<std::pair<int, std::string>> names = {{1, font.family}, {2, font.style},
		{3, font.family + " " + font.style}, {4, font.family + " " + font.style}, {5, "Version 1.0"}, {6, postscript}};
	name.u16(0), name.u16(unsigned(names.size())), name.u16(unsigned(6 + 12 * names.size()));
	std::vector<uint8_t> strings;
	for (const auto &[id, text] : names) {
		const std::vector<uint8_t> s = utf16_name(text);
		name.u16(3), name.u16(1), name.u16(0x409), name.u16(unsigned(id));
		// Offsets count from the start of the string storage, so strings are gathered apart and
		// appended after the records.
		name.u16(unsigned(s.size())), name.u16(unsigned(strings.size()));
		strings.insert(strings.end(), s.begin(), s.end());
	}
	name.data.insert(name.data.end(), strings.begin(), strings.end());

	Bytes &post = tables["post"];
	post.u32(0x00030000), post.u32(0);
	post.s16(-unit), post.s16(unit);
	for (int i = 0; i < 5; i++) {
		post.u32(0);
	}

	// The file: the table directory (tags in byte order, as the map keeps them), then the tables.
	Bytes file;
	const int count = int(tables.size());
	// With ten tables this is 128, the exponent 3 and the remainder 32.
	const int table_search = 16 << log2_floor(count);
	file.u32(0x00010000), file.u16(unsigned(count)), file.u16(unsigned(table_search));
	file.u16(unsigned(log2_floor(count))), file.u16(unsigned(count * 16 - table_search));
	size_t offset = 12 + 16 * size_t(count);
	size_t head_offset = 0;
	for (auto &[tag, table] : tables) {
		// The directory records the length before padding, while offsets advance by the padded
		// size to keep each table on a 4-byte boundary.
		const size_t length = table.data.size();
		table.pad();
		for (char c : tag) {
			file.u8(unsigned(c));
		}
		file.u32(checksum(table.data));
		file.u32(uint32_t(offset));
		file.u32(uint32_t(length));
		if (tag == "head") {
			head_offset = offset;
		}
		offset += table.data.size();
	}
	for (auto &[tag, table] : tables) {
		file.data.insert(file.data.end(), table.data.begin(), table.data.end());
	}
	// The field was zero while both the head table's and the file's sums were taken; it must be
	// filled after everything else.
	file.put_u32(head_offset + 8, 0xB1B0AFBAu - checksum(file.data));
	return file.data;
}

} // namespace tools
