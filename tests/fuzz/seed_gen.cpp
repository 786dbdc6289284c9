// Writes the seeds of the TGA, tile map, model, save, WAV, FLAC and pixel font fuzz targets into
// corpus/ (the folder given): tiny TGA files of every type and depth the reader takes, maps made
// with the engine's map writer, small ".X" texts (one the model tests' skin) with their binary
// forms saved by the engine, save documents made from the framework's records, as text and as
// containers, short WAV files of each sample format, FLAC streams made by libFLAC's encoder, and
// pixel font folders packed as the font target reads them. Run by hand when the formats change
// (`ninja fuzz_seeds` in the fuzz project's build folder); its output is kept in the source tree.
#include "content/model.h"
#include "content/model_fixtures.h"
#include "content/tilemap.h"
#include "core/data.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_text.h"
#include "support/fuzz_files.h"

#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void write(const std::filesystem::path &path, const Bytes &bytes)
{
	std::filesystem::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

void le16(Bytes &out, int v)
{
	out.push_back(uint8_t(v & 0xff));
	out.push_back(uint8_t(v >> 8));
}

// A 3 x 2 TGA of `type` and `depth`, top row first when `top_first`; run-length types hold one
// run packet and raw packets for the rest, the second crossing a row. Colour-mapped ones carry
// four palette entries, the third magenta.
Bytes tga(int type, int depth, bool top_first)
{
	const int w = 3, h = 2, bpp = depth / 8;
	const bool mapped = (type & ~8) == 1;
	Bytes out{0, uint8_t(mapped ? 1 : 0), uint8_t(type)};
	le16(out, 0);
	le16(out, mapped ? 4 : 0);
	out.push_back(mapped ? 24 : 0);
	le16(out, 0);
	le16(out, 0);
	le16(out, w);
	le16(out, h);
	out.push_back(uint8_t(depth));
	out.push_back(uint8_t((top_first ? 0x20 : 0) | (depth == 32 ? 8 : depth == 16 ? 1 : 0)));
	if (mapped) {
		for (uint8_t c : {0, 0, 0, 0, 0, 255, 255, 0, 255, 40, 200, 90}) {
			out.push_back(c);
		}
	}
	auto pixel = [&](int i) {
		for (int b = 0; b < bpp; b++) {
			out.push_back(uint8_t(mapped ? i % 4 : (i * 53 + b * 97) | (b == 3 ? (i % 3) * 60 : 0)));
		}
	};
	if (type & 8) {
		out.push_back(0x81); // pixel 0 twice
		pixel(0);
		out.push_back(0x03); // pixels 2 to 5, across the row
		for (int i = 2; i < w * h; i++) {
			pixel(i);
		}
	}
	else {
		for (int i = 0; i < w * h; i++) {
			pixel(i);
		}
	}
	return out;
}

void tga_seeds(const std::filesystem::path &dir)
{
	// The mode byte: 0x15 premultiplies, asks for bounds and saves; 0x0a reads through a slow
	// stream with the engine palette.
	for (int type : {1, 2, 9, 10}) {
		for (int depth : {8, 16, 24, 32}) {
			if ((type & ~8) == 1 && depth != 8) {
				continue;
			}
			for (uint8_t mode : {0x15, 0x0a}) {
				Bytes bytes{mode};
				Bytes file = tga(type, depth, mode == 0x0a);
				bytes.insert(bytes.end(), file.begin(), file.end());
				write(dir / ("t" + std::to_string(type) + "_" + std::to_string(depth) + "_" + std::to_string(mode) + ".tga"), bytes);
			}
		}
	}
}

void tilemap_seeds(const std::filesystem::path &dir)
{
	zin::gfx::Tilemap small({3, 2}, 2);
	small.set_tile(0, {0, 0}, {1, 0}, true);
	small.set_tile(0, {2, 1}, {2, 2}, false);
	small.set_tile(1, {0, 0}, {3, 1}, false);
	small.set_tile(1, {1, 1}, {0, 0}, true);
	small.add_group({7, {1, 0}, {2, 2}});
	write(dir / "small.tm3", small.to_bytes());

	zin::gfx::Tilemap wide({9, 1}, 1);
	for (int x = 0; x < 9; x++) {
		wide.set_tile(0, {x, 0}, {x % 4, x % 3}, x % 2 == 0);
	}
	write(dir / "row.tm3", wide.to_bytes());
	write(dir / "empty.tm3", zin::gfx::Tilemap({0, 0}, 0).to_bytes());
}

const char *const quad = R"(Frame Model {
 Mesh {
  4;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  1;
  4;0,1,2,3;;
  MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshVertexColors { 4; 0;1;0;0;1;;, 1;0;1;0;1;;, 2;0;0;1;1;;, 3;1;1;1;0.5;;; }
 }
}
)";

const char *const pentagon = R"(// a pentagon and a square, two materials
template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 [...]
}
Frame Shape {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; }
 Mesh Body {
  6;
  0;1;0;, 1;0.3;0;, 0.6;-0.8;0;, -0.6;-0.8;0;, -1;0.3;0;, 0;0;1;;
  2;
  5;0,1,2,3,4;,
  3;0,1,5;;
  MeshMaterialList { 2; 2; 0, 1;;
   Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "red.tga"; } }
   Material { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; }
  }
 }
}
)";

void model_seeds(const std::filesystem::path &x_dir, const std::filesystem::path &binary_dir)
{
	const std::string header = "xof 0303txt 0032";
	// The model tests' two-bone skin, which plays both key forms.
	const std::string skin = model_test::two_bone_model.substr(header.size());
	for (auto [name, text] : {std::pair{"quad", quad}, {"pentagon", pentagon}, {"skin", skin.c_str()}}) {
		const std::string body = text;
		write(x_dir / (std::string(name) + ".x"), Bytes(body.begin(), body.end()));
		const std::string file = header + body;
		zin::gfx::Model model(reinterpret_cast<const unsigned char *>(file.data()), file.size(), name);
		const std::string path = fuzz::temp_path("seed.cpm");
		model.save_binary_model(path);
		int size = 0;
		std::unique_ptr<unsigned char[]> bytes(zin::util::slurp_file_from_filesystem(path, &size));
		write(binary_dir / (std::string(name) + ".cpm"), Bytes(bytes.get() + 4, bytes.get() + size));
	}
}

void le32(Bytes &out, uint32_t v)
{
	le16(out, int(v & 0xffff));
	le16(out, int(v >> 16));
}

// A RIFF WAVE file of `format` (1 PCM, 3 float, 7 mu-law) holding `frames` frames of a ramp.
Bytes wav(int format, int channels, int rate, int bits, int frames)
{
	const int block = channels * bits / 8;
	Bytes body{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
	le32(body, 16);
	le16(body, format);
	le16(body, channels);
	le32(body, uint32_t(rate));
	le32(body, uint32_t(rate * block));
	le16(body, block);
	le16(body, bits);
	body.insert(body.end(), {'d', 'a', 't', 'a'});
	le32(body, uint32_t(frames * block));
	for (int i = 0; i < frames * block; i++) {
		body.push_back(uint8_t(i * 37 + (i / block) * 11));
	}
	Bytes out{'R', 'I', 'F', 'F'};
	le32(out, uint32_t(body.size()));
	out.insert(out.end(), body.begin(), body.end());
	return out;
}

void wav_seeds(const std::filesystem::path &dir)
{
	write(dir / "u8_mono_22050.wav", wav(1, 1, 22050, 8, 40));
	write(dir / "s16_stereo_44100.wav", wav(1, 2, 44100, 16, 40));
	write(dir / "s16_mono_8000.wav", wav(1, 1, 8000, 16, 25));
	write(dir / "f32_stereo_48000.wav", wav(3, 2, 48000, 32, 20));
	write(dir / "s32_mono_44100.wav", wav(1, 1, 44100, 32, 20));
	write(dir / "mulaw_mono_8000.wav", wav(7, 1, 8000, 8, 40));
}

// A FLAC stream of a short rising tone with noise, so the encoder uses several kinds of subframe.
Bytes flac(int channels, int rate, int frames, bool verify_md5)
{
	Bytes out;
	FLAC__StreamEncoder *encoder = FLAC__stream_encoder_new();
	FLAC__stream_encoder_set_channels(encoder, unsigned(channels));
	FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
	FLAC__stream_encoder_set_sample_rate(encoder, unsigned(rate));
	FLAC__stream_encoder_set_blocksize(encoder, 192);
	auto writer = [](const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t n, uint32_t, uint32_t, void *client) {
		static_cast<Bytes *>(client)->insert(static_cast<Bytes *>(client)->end(), buffer, buffer + n);
		return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
	};
	FLAC__stream_encoder_init_stream(encoder, writer, nullptr, nullptr, nullptr, &out);
	std::vector<FLAC__int32> samples;
	uint32_t noise = 12345;
	for (int i = 0; i < frames; i++) {
		for (int c = 0; c < channels; c++) {
			noise = noise * 1103515245u + 12345u;
			samples.push_back(FLAC__int32((i * 97 * (c + 1)) % 20000 - 10000 + int(noise >> 24)));
		}
	}
	FLAC__stream_encoder_process_interleaved(encoder, samples.data(), unsigned(frames));
	FLAC__stream_encoder_finish(encoder);
	FLAC__stream_encoder_delete(encoder);
	if (!verify_md5) {
		// Sixteen zero bytes in the stream info's signature mean "not known": nothing is checked.
		std::fill(out.begin() + 26, out.begin() + 42, 0);
	}
	return out;
}

void flac_seeds(const std::filesystem::path &dir)
{
	write(dir / "mono_22050.flac", flac(1, 22050, 300, true));
	write(dir / "stereo_44100.flac", flac(2, 44100, 400, true));
	write(dir / "stereo_no_md5.flac", flac(2, 8000, 200, false));
}

// The pixel font target's input: the sheet size in three bytes, "info.ini", "glyphs.utf8", then
// the sheet (alpha values, or a TGA file with the top bit of the first byte set).
Bytes pixel_font_input(int w, int h, const std::string &info, const std::string &glyphs, const Bytes &sheet, bool tga_sheet)
{
	Bytes out{uint8_t((tga_sheet ? 0x80 : 0) | ((w - 1) >> 8)), uint8_t((w - 1) & 0xff), uint8_t(h - 1)};
	out.insert(out.end(), info.begin(), info.end());
	out.push_back(0);
	out.insert(out.end(), glyphs.begin(), glyphs.end());
	out.push_back(0);
	out.insert(out.end(), sheet.begin(), sheet.end());
	return out;
}

void pixel_font_seeds(const std::filesystem::path &dir)
{
	// Size 4: cells of 36 x 8, a 108 x 16 sheet holds two rows of three.
	write(dir / "size4_alpha.bin", pixel_font_input(108, 16, "size=4\n", "AB C\xC3\xA9!", Bytes{0, 0, 255, 0, 128, 0, 0}, false));
	write(dir / "default_size.bin", pixel_font_input(300, 30, "; a font\nsize = 10\n\nsize=3\n", "abc", Bytes{255, 0, 0}, false));
	// A 72 x 14 TGA sheet for size 0 (cells of 12 x 4), its pixels a ramp of alpha.
	Bytes sheet{0, 0, 2};
	for (int i = 0; i < 5; i++) {
		le16(sheet, 0);
	}
	le16(sheet, 72);
	le16(sheet, 14);
	sheet.push_back(32);
	sheet.push_back(0x28);
	for (int i = 0; i < 72 * 14; i++) {
		sheet.insert(sheet.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i % 5 ? 0 : 200)});
	}
	write(dir / "tga_sheet.bin", pixel_font_input(1, 1, "size=0", "xyz\xE2\x82\xAC", sheet, true));
}

// One saved map entity as an area writes it: the members a map entity saves, after `extra`.
std::string entity_entry(const std::string &name, const std::string &extra, int x, int y)
{
	return trestle::json_quote(name) + ": {" + extra + "\"position\": " + trestle::integer_point_to_string({x, y}) +
		",\"speed\": 0.075000,\"direction\": 3,\"solid\": true,\"size\": " + trestle::integer_size_to_string({1, 2}) +
		",\"layer\": 1,\"visible\": true,\"extra_offset\": " + trestle::integer_point_to_string({0, -2}) +
		",\"angle\": 0.250000,\"pivot_offset\": " + trestle::float_point_to_string({0.5f, 0.0f}) +
		",\"do_tilt\": true,\"tilt_degrees\": 10,\"draw_shadow\": true,\"shadow_size\": " +
		trestle::integer_size_to_string({12, 6}) + ",\"shadow_offset\": " + trestle::float_point_to_string({0.0f, 1.0f}) +
		",\"auto_shadow_pos\": false,\"sub_offset_from_shadow_pos\": true,\"draw_flags\": 1,\"shadow_layer\": -1,}";
}

// A save document with two party members (one with a name to escape, spells, extras and
// equipment), an inventory of every kind and two areas: the current one with the party member,
// a wanderer, a looking-around figure of another kind and a script's state; the other left
// behind empty.
std::string save_document()
{
	trestle::Object_Interface catalogue;
	trestle::Player_Stats first;
	first.level = 3;
	first.experience = 120;
	first.base.name = "Wren \"the\" \\ bold";
	first.base.hp = 41;
	first.base.fixed.max_hp = 50;
	first.base.fixed.extra = {2, 7};
	first.base.add_spell("spark");
	first.base.add_spell("mend");
	first.base.set_extra(2, 9);
	first.weapon = trestle::Weapon_Stats(4, catalogue);
	first.armour = trestle::Armour_Stats(2, catalogue);
	trestle::Player_Stats second;
	second.base.name = "Ash";
	trestle::Inventory inventory;
	inventory.add(trestle::Object(trestle::OBJECT_ITEM, 1, 12));
	inventory.add(trestle::Object(trestle::OBJECT_WEAPON, 4, 2));
	inventory.add(trestle::Object(trestle::OBJECT_ARMOUR, 2, 1));
	inventory.add(trestle::Object(trestle::OBJECT_OTHER, 9, 1));
	const std::string wanderer = "\"movement_type\": \"wander\",\"can_wander_l\": true,\"can_wander_r\": false,"
								 "\"can_wander_u\": true,\"can_wander_d\": false,\"home_position\": " +
		trestle::integer_point_to_string({6, 7}) +
		",\"max_dist_from_home\": 2,";
	const std::string looker = "\"type\": \"npc\",\"movement_type\": \"look_around\",\"can_look_e\": false,"
							   "\"can_look_s\": false,\"can_look_n\": true,";
	return "{\"game\": {\"version\": 3,\"gold\": 250,\"step_count\": 40,\"party_following_player\": true,"
		   "\"chests_opened\": 2,\"play_time\": 300},\"players\": [" +
		first.save() + "," + second.save() + "],\"inventory\": [" + inventory.save() +
		"],\"milestones\": [true,false,true],\"areas\": {\"start\": {\"entities\": {" +
		entity_entry(first.base.name, "", 3, 5) + "," + entity_entry("goat", wanderer, 6, 7) + "," +
		entity_entry("guard", looker, 9, 2) + "},\"hook\": \"gate \\\"open\\\"\"},"
		"\"cave\": {\"entities\": {},\"hook\": \"\"}}}";
}

// The first byte tells the target what follows: '1' a document text packed in memory, '3' one
// saved through the file writer, '0' a container file.
void save_seeds(const std::filesystem::path &dir)
{
	const std::string text = save_document();
	auto marked = [](char mode, const std::string &payload) {
		Bytes bytes(1, uint8_t(mode));
		bytes.insert(bytes.end(), payload.begin(), payload.end());
		return bytes;
	};
	write(dir / "document.txt", marked('1', text));
	const std::string sprite = "{\"players\": [{\"sprite\": { \"json_filename\": \"gfx/sprites/a/sprite.json\", "
							   "\"image_directory\": \"gfx/sprites/a\", \"animation\": \"stand_s\" }}]}";
	write(dir / "writer.txt", marked('3', text));
	write(dir / "sprite.txt", marked('1', sprite));
	const std::string path = fuzz::temp_path("seed.sav");
	if (!trestle::save(text, path)) {
		std::abort();
	}
	int size = 0;
	std::unique_ptr<unsigned char[]> bytes(zin::util::slurp_file_from_filesystem(path, &size));
	write(dir / "container.sav", marked('0', std::string(reinterpret_cast<char *>(bytes.get()), size_t(size))));
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
		return 2;
	}
	const std::filesystem::path corpus = argv[1];
	tga_seeds(corpus / "tga");
	tilemap_seeds(corpus / "tilemap");
	model_seeds(corpus / "model_x", corpus / "model_binary");
	wav_seeds(corpus / "wav");
	flac_seeds(corpus / "flac");
	pixel_font_seeds(corpus / "pixel_font");
	save_seeds(corpus / "save");
	return 0;
}
