// Makes Lexiflip's pictures and sounds from nothing but code: the packed full-screen images
// (one bzip2 stream of raw 320 x 480 RGBA rows each), the button and tile images as PNG, the
// smiley sheet, the click and error samples as WAV and the looped title music as Ogg Vorbis.
// Usage: lexiflip_assets <output folder> <TrueType font for the labels>
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <bzlib.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int width = 320;
constexpr int height = 480;
constexpr int sample_rate = 44100;
constexpr double pi = 3.14159265358979323846;

std::string out_dir;
ALLEGRO_FONT *big_font = nullptr;
ALLEGRO_FONT *label_font = nullptr;
// For a label too wide for its button in the label font.
ALLEGRO_FONT *narrow_label_font = nullptr;
ALLEGRO_FONT *small_font = nullptr;

[[noreturn]] void fail(const std::string &what)
{
	std::fprintf(stderr, "lexiflip_assets: %s\n", what.c_str());
	std::exit(1);
}

// Straight (not premultiplied) alpha in the colour channels, "over" in the alpha channel.
void straight_blender()
{
	al_set_separate_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA, ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
}

ALLEGRO_BITMAP *canvas(int w, int h, ALLEGRO_COLOR fill)
{
	ALLEGRO_BITMAP *b = al_create_bitmap(w, h);
	if (!b) {
		fail("cannot make a bitmap");
	}
	al_set_target_bitmap(b);
	al_clear_to_color(fill);
	straight_blender();
	return b;
}

void write_png(ALLEGRO_BITMAP *b, const std::string &name)
{
	if (!al_save_bitmap((out_dir + "/" + name).c_str(), b)) {
		fail("cannot write " + name);
	}
	al_destroy_bitmap(b);
}

// The game's packed screen format: the rows top first, red, green, blue, alpha, in one bzip2
// stream and nothing else.
void write_packed(ALLEGRO_BITMAP *b, const std::string &name)
{
	ALLEGRO_LOCKED_REGION *region = al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
	if (!region) {
		fail("cannot read the pixels of " + name);
	}
	std::vector<char> raw(size_t(width) * height * 4);
	for (int y = 0; y < height; y++) {
		const char *row = static_cast<const char *>(region->data) + y * region->pitch;
		std::copy(row, row + width * 4, raw.begin() + long(y) * width * 4);
	}
	al_unlock_bitmap(b);
	al_destroy_bitmap(b);
	unsigned int packed_size = unsigned(raw.size() + raw.size() / 100 + 600);
	std::vector<char> packed(packed_size);
	if (BZ2_bzBuffToBuffCompress(packed.data(), &packed_size, raw.data(), unsigned(raw.size()), 9, 0, 0) != BZ_OK) {
		fail("cannot pack " + name);
	}
	FILE *f = std::fopen((out_dir + "/small/" + name).c_str(), "wb");
	if (!f || std::fwrite(packed.data(), 1, packed_size, f) != packed_size || std::fclose(f) != 0) {
		fail("cannot write " + name);
	}
}

ALLEGRO_COLOR rgb(int r, int g, int b, int a = 255)
{
	return al_map_rgba(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), static_cast<unsigned char>(a));
}

void shadow_text(ALLEGRO_FONT *font, ALLEGRO_COLOR colour, float x, float y, const char *text)
{
	al_draw_text(font, rgb(0, 0, 0, 160), x + 2, y + 2, ALLEGRO_ALIGN_CENTRE, text);
	al_draw_text(font, colour, x, y, ALLEGRO_ALIGN_CENTRE, text);
}

// A button's label, centred in its rectangle, in the label font or, where that would reach the
// ring round the button's face (3 pixels) or come within 3 pixels of it, the narrower one.
void button_label(int x, int y, int w, int h, const char *label)
{
	constexpr int ring = 3, margin = 3;
	ALLEGRO_FONT *font = al_get_text_width(label_font, label) + 2 <= w - 2 * (ring + margin) ? label_font : narrow_label_font;
	float ty = float(y + h / 2 - al_get_font_line_height(font) / 2);
	shadow_text(font, rgb(255, 255, 255), float(x + w / 2), ty, label);
}

// A rounded button filling the rectangle the game tests clicks against, with its label (none
// for a button whose label the screen draws itself).
void button(int x, int y, int w, int h, ALLEGRO_COLOR face, const char *label)
{
	al_draw_filled_rounded_rectangle(float(x + 2), float(y + 4), float(x + w + 2), float(y + h + 2), 12, 12, rgb(0, 0, 0, 90));
	al_draw_filled_rounded_rectangle(float(x), float(y), float(x + w), float(y + h), 12, 12, face);
	al_draw_rounded_rectangle(float(x) + 1.5f, float(y) + 1.5f, float(x + w) - 1.5f, float(y + h) - 1.5f, 11, 11, rgb(255, 255, 255, 200), 3);
	if (label) {
		button_label(x, y, w, h, label);
	}
}

// A button the game tests clicks against, with its face colour and label.
struct Face {
	int x, y, w, h;
	ALLEGRO_COLOR colour;
	const char *label;
};

template <size_t n>
void buttons(const Face (&faces)[n])
{
	for (const Face &f : faces) {
		button(f.x, f.y, f.w, f.h, f.colour, f.label);
	}
}

// A vertical gradient between two colours with faint diagonal stripes.
ALLEGRO_BITMAP *background(ALLEGRO_COLOR top, ALLEGRO_COLOR bottom)
{
	ALLEGRO_BITMAP *b = canvas(width, height, top);
	float tr, tg, tb, ta, br, bg, bb, ba;
	al_unmap_rgba_f(top, &tr, &tg, &tb, &ta);
	al_unmap_rgba_f(bottom, &br, &bg, &bb, &ba);
	for (int y = 0; y < height; y++) {
		float t = float(y) / float(height - 1);
		al_draw_line(0, float(y) + 0.5f, width, float(y) + 0.5f, al_map_rgb_f(tr + (br - tr) * t, tg + (bg - tg) * t, tb + (bb - tb) * t), 1);
	}
	for (int k = -height; k < width; k += 28) {
		al_draw_line(float(k), 0, float(k + height), height, rgb(255, 255, 255, 18), 8);
	}
	return b;
}

ALLEGRO_BITMAP *overlay()
{
	return canvas(width, height, rgb(0, 0, 0, 0));
}

void title_logo(const char *text, float y)
{
	shadow_text(big_font, rgb(255, 216, 0), 160, y, text);
}

void text_lines(const std::vector<std::string> &lines, float y, float step)
{
	for (const auto &line : lines) {
		shadow_text(small_font, rgb(255, 255, 255), 160, y, line.c_str());
		y += step;
	}
}

const ALLEGRO_COLOR blue_face() { return rgb(40, 120, 220); }
const ALLEGRO_COLOR green_face() { return rgb(40, 170, 80); }
const ALLEGRO_COLOR red_face() { return rgb(210, 70, 60); }

void make_screens()
{
	ALLEGRO_COLOR sky = rgb(70, 150, 230), deep = rgb(20, 40, 110);

	// The smileys are drawn between a screen's background and its overlay, at places that touch
	// some buttons: the buttons are drawn again, whole, on the overlays, so that the smileys peek
	// out from behind them and never cover a label.
	ALLEGRO_BITMAP *b = background(sky, deep);
	const Face title_buttons[] = {{128, 254, 77, 46, green_face(), "Play"}, {128, 304, 79, 46, blue_face(), "Help"},
		{124, 362, 84, 48, blue_face(), "Options"}, {109, 415, 117, 48, blue_face(), "Scores"}};
	buttons(title_buttons);
	write_packed(b, "title1.jpg");
	b = overlay();
	title_logo("Lexiflip", 120);
	shadow_text(small_font, rgb(255, 255, 255), 160, 190, "three words, seven letters");
	buttons(title_buttons);
	write_packed(b, "title2.png");

	// The choice serves both a new game and the tables: its heading asks what fits both.
	b = background(rgb(90, 190, 120), rgb(20, 80, 50));
	const Face choice_buttons[] = {{125, 268, 85, 50, green_face(), "Local"}, {103, 330, 127, 54, blue_face(), "Internet"},
		{132, 408, 73, 45, red_face(), "Back"}};
	buttons(choice_buttons);
	write_packed(b, "type1.jpg");
	b = overlay();
	title_logo("Local or", 100);
	title_logo("Internet?", 150);
	buttons(choice_buttons);
	write_packed(b, "type2.png");

	// The board: seven wells where the slots take letters, the current letter's frame on top.
	b = background(rgb(60, 60, 120), rgb(20, 20, 50));
	al_draw_filled_rounded_rectangle(110, 5, 210, 95, 14, 14, rgb(0, 0, 0, 110));
	const int grid[7][2] = {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
	for (const auto &g : grid) {
		float x = float(80 * g[0] + 40), y = float(80 * g[1] + 120);
		al_draw_filled_rounded_rectangle(x + 4, y + 4, x + 80, y + 80, 10, 10, rgb(255, 255, 255, 40));
		al_draw_rounded_rectangle(x + 4, y + 4, x + 80, y + 80, 10, 10, rgb(255, 255, 255, 120), 2);
	}
	button(116, 388, 89, 56, rgb(200, 120, 40), nullptr);
	shadow_text(label_font, rgb(255, 255, 255), 145, 401, "Skip");
	write_packed(b, "game1.jpg");
	b = overlay();
	al_draw_line(20, 160, 20, 360, rgb(255, 216, 0, 200), 3);
	al_draw_line(40, 372, 280, 372, rgb(255, 216, 0, 200), 3);
	al_draw_line(300, 160, 300, 360, rgb(255, 216, 0, 200), 3);
	write_packed(b, "game2.png");

	b = background(rgb(240, 170, 60), rgb(150, 60, 20));
	al_draw_filled_rounded_rectangle(20, 140, 300, 390, 20, 20, rgb(0, 0, 0, 70));
	write_packed(b, "score.jpg");

	b = background(rgb(160, 100, 200), rgb(60, 20, 90));
	const Face options_back[] = {{132, 408, 72, 40, red_face(), "Back"}};
	buttons(options_back);
	write_packed(b, "options1.jpg");
	b = overlay();
	// Above the smileys by the on and off buttons.
	shadow_text(label_font, rgb(255, 255, 255), 160, 262, "Sound");
	buttons(options_back);
	write_packed(b, "options2.png");

	// The table's frame runs between the mode line (its ink ends at y 146) and the first row (its
	// ink begins at y 154), whose places the game fixes.
	b = background(rgb(40, 170, 170), rgb(10, 60, 80));
	al_draw_filled_rounded_rectangle(15, 149, 305, 400, 16, 16, rgb(0, 0, 0, 80));
	button(133, 409, 71, 45, red_face(), "Back");
	write_packed(b, "scores1.jpg");
	b = overlay();
	al_draw_rounded_rectangle(15, 149.5f, 305, 400, 16, 16, rgb(255, 216, 0, 220), 3);
	write_packed(b, "scores2.png");

	b = background(rgb(100, 100, 100), rgb(30, 30, 40));
	button(209, 416, 84, 52, red_face(), "Back");
	write_packed(b, "help1.jpg");
	b = overlay();
	title_logo("How to play", 20);
	text_lines({"Letters come one at a time.", "Click a slot to place it:", "the left column fills top", "down, the bottom row left to", "right, the right column top", "down. Skip a letter you", "cannot use; skips are few.", "Seven letters make three", "words. Real words score."},
	           90, 32);
	write_packed(b, "help2.png");

	b = background(rgb(100, 100, 100), rgb(30, 30, 40));
	button(47, 387, 98, 59, red_face(), "Back");
	button(171, 389, 101, 58, blue_face(), "Help");
	write_packed(b, "scoring1.jpg");
	b = overlay();
	title_logo("Scoring", 20);
	text_lines({"A E O  = 1", "D I N R T U  = 2", "B G L M P S W Y  = 3", "C F H  = 4", "J K V X  = 5", "Q Z  = 6", "A word scores its letters."}, 100, 36);
	write_packed(b, "scoring2.png");
}

void make_small_images()
{
	ALLEGRO_BITMAP *b = canvas(48, 48, rgb(0, 0, 0, 0));
	al_draw_filled_rounded_rectangle(2, 2, 46, 46, 8, 8, rgb(255, 160, 0));
	shadow_text(label_font, rgb(255, 255, 255), 24, 8, "L");
	write_png(b, "small/icon48.png");

	b = canvas(72, 72, rgb(0, 0, 0, 0));
	al_draw_filled_rounded_rectangle(3, 5, 71, 71, 10, 10, rgb(0, 0, 0, 90));
	al_draw_filled_rounded_rectangle(1, 1, 67, 67, 10, 10, rgb(255, 150, 20));
	al_draw_rounded_rectangle(4, 4, 64, 64, 8, 8, rgb(255, 230, 90), 2);
	write_png(b, "small/box_with_text.png");

	// The skip counter: cell v (27 x 22, three to a row) shows the value v.
	b = canvas(81, 88, rgb(0, 0, 0, 0));
	for (int v = 0; v <= 11; v++) {
		float x = float(27 * (v % 3)), y = float(22 * (v / 3));
		al_draw_filled_rounded_rectangle(x + 1, y + 1, x + 26, y + 21, 4, 4, rgb(30, 30, 30));
		al_draw_text(small_font, rgb(255, 255, 255), x + 13.5f, y + 1, ALLEGRO_ALIGN_CENTRE, std::to_string(v).c_str());
	}
	write_png(b, "small/numbers.png");

	auto pill = [](int w, int h, ALLEGRO_COLOR face, const char *label, const char *name) {
		ALLEGRO_BITMAP *p = canvas(w, h, rgb(0, 0, 0, 0));
		al_draw_filled_rounded_rectangle(1, 1, float(w - 1), float(h - 1), 12, 12, face);
		al_draw_rounded_rectangle(2.5f, 2.5f, float(w) - 2.5f, float(h) - 2.5f, 11, 11, rgb(255, 255, 255), 3);
		button_label(0, 0, w, h, label);
		write_png(p, name);
	};
	// White faces: the game tints them gray or white to show the chosen one.
	pill(80, 46, rgb(250, 250, 250, 255), "", "small/on.png");
	pill(80, 46, rgb(250, 250, 250, 255), "", "small/off.png");
	pill(150, 50, rgb(40, 170, 80), "Continue", "small/continue.png");
	// The labels go on after the face so that the tint keeps them readable.
	ALLEGRO_BITMAP *on = al_load_bitmap((out_dir + "/small/on.png").c_str());
	ALLEGRO_BITMAP *off = al_load_bitmap((out_dir + "/small/off.png").c_str());
	for (auto [bmp, label, name] : {std::tuple{on, "On", "small/on.png"}, std::tuple{off, "Off", "small/off.png"}}) {
		if (!bmp) {
			fail("cannot reread a button");
		}
		al_set_target_bitmap(bmp);
		straight_blender();
		al_draw_filled_rounded_rectangle(4, 4, 76, 42, 10, 10, label[1] == 'n' ? rgb(40, 170, 80) : rgb(210, 70, 60));
		shadow_text(label_font, rgb(255, 255, 255), 40, float(23 - al_get_font_line_height(label_font) / 2), label);
		write_png(bmp, name);
	}
}

// Six smiley cells of 200 x 200, three to a row: open eyes, closing, closed, closed, opening,
// and a broad grin that the blink holds last. The face fills the middle of its cell, so that the
// smileys the game places by the title's buttons only peek at them.
void make_smileys()
{
	ALLEGRO_BITMAP *b = canvas(600, 400, rgb(0, 0, 0, 0));
	const float openness[6] = {1.0f, 0.5f, 0.1f, 0.1f, 0.5f, 1.0f};
	const float k = 0.6f; // face radius as a part of the cell's half
	for (int i = 0; i < 6; i++) {
		float cx = float(200 * (i % 3) + 100), cy = float(200 * (i / 3) + 100);
		al_draw_filled_circle(cx + 4 * k, cy + 6 * k, 92 * k, rgb(0, 0, 0, 70));
		al_draw_filled_circle(cx, cy, 92 * k, rgb(255, 210, 40));
		al_draw_circle(cx, cy, 90 * k, rgb(200, 120, 0), 5 * k);
		for (float ex : {-32.0f, 32.0f}) {
			al_draw_filled_ellipse(cx + ex * k, cy - 25 * k, 13 * k, (22 * openness[i] + 1) * k, rgb(40, 30, 20));
		}
		float mouth = (i == 5 ? 50 : 40) * k;
		al_draw_arc(cx, cy + 5 * k, mouth, 0.3f, float(pi) - 0.6f, rgb(40, 30, 20), 9 * k);
		if (i == 5) {
			al_draw_filled_pieslice(cx, cy + 5 * k, mouth, 0.3f, float(pi) - 0.6f, rgb(170, 40, 40));
		}
	}
	write_png(b, "smiley2.png");
}

void put16(std::vector<uint8_t> &out, int v)
{
	out.push_back(uint8_t(v & 255));
	out.push_back(uint8_t((v >> 8) & 255));
}

void put32(std::vector<uint8_t> &out, uint32_t v)
{
	put16(out, int(v & 0xffff));
	put16(out, int(v >> 16));
}

void write_wav(const std::vector<float> &samples, const std::string &name)
{
	std::vector<uint8_t> out;
	uint32_t data_bytes = uint32_t(samples.size() * 2);
	for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
	put32(out, 36 + data_bytes);
	for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
	put32(out, 16);
	put16(out, 1);
	put16(out, 1);
	put32(out, sample_rate);
	put32(out, sample_rate * 2);
	put16(out, 2);
	put16(out, 16);
	for (char c : std::string("data")) out.push_back(uint8_t(c));
	put32(out, data_bytes);
	for (float s : samples) {
		put16(out, int(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32000)));
	}
	FILE *f = std::fopen((out_dir + "/" + name).c_str(), "wb");
	if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
		fail("cannot write " + name);
	}
}

// A small fixed noise source, so that the files are the same on every build.
float noise()
{
	static uint32_t state = 0x12345678u;
	state = state * 1664525u + 1013904223u;
	return float(state >> 8) / float(1u << 23) - 1.0f;
}

std::vector<float> synth(double seconds, const std::function<float(double t)> &f)
{
	std::vector<float> s(size_t(seconds * sample_rate));
	for (size_t i = 0; i < s.size(); i++) {
		s[i] = f(double(i) / sample_rate);
	}
	return s;
}

void make_samples()
{
	write_wav(synth(0.04, [](double t) { return float(std::exp(-t * 120) * (0.6 * std::sin(2 * pi * 1400 * t) + 0.25 * noise())); }), "click.wav");
	write_wav(synth(0.3,
	                [](double t) {
		                double gate = std::fmod(t, 0.15) < 0.11 ? 1.0 : 0.0;
		                double sq = std::sin(2 * pi * 150 * t) > 0 ? 1.0 : -1.0;
		                return float(0.35 * gate * sq * std::exp(-std::fmod(t, 0.15) * 8));
	                }),
	          "error.wav");
}

// A short cheerful loop: a plucked melody over a soft bass, eight bars of four beats.
std::vector<float> music()
{
	const double beat = 0.3;
	const int melody[32] = {0, 4, 7, 12, 11, 7, 4, 2, 0, 4, 7, 9, 7, 4, 2, -1, 5, 9, 12, 14, 12, 9, 5, 4, 2, 5, 7, 11, 12, 7, 4, 0};
	const int bass[8] = {-12, -12, -7, -5, -7, -7, -5, -12};
	const double base = 261.63; // C4
	return synth(beat * 32, [&](double t) {
		int n = int(t / beat);
		double in_note = t - n * beat;
		double f = base * std::pow(2.0, melody[n % 32] / 12.0);
		double lead = std::sin(2 * pi * f * t) + 0.3 * std::sin(4 * pi * f * t);
		lead *= std::exp(-in_note * 6);
		double fb = base * std::pow(2.0, bass[(n / 4) % 8] / 12.0);
		double low = 0.5 * std::sin(2 * pi * fb * t);
		double fade = std::fmin(1.0, std::fmin(t, beat * 32 - t) * 50); // no click at the loop point
		return float(0.3 * (lead + low) * fade);
	});
}

void write_ogg(const std::vector<float> &samples, const std::string &name)
{
	FILE *f = std::fopen((out_dir + "/" + name).c_str(), "wb");
	if (!f) {
		fail("cannot write " + name);
	}
	vorbis_info vi;
	vorbis_info_init(&vi);
	if (vorbis_encode_init_vbr(&vi, 1, sample_rate, 0.1f) != 0) {
		fail("the Vorbis encoder refused its settings");
	}
	vorbis_comment vc;
	vorbis_comment_init(&vc);
	vorbis_dsp_state vd;
	vorbis_analysis_init(&vd, &vi);
	vorbis_block vb;
	vorbis_block_init(&vd, &vb);
	ogg_stream_state os;
	ogg_stream_init(&os, 20261217);
	ogg_packet header, comments, codebooks;
	vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
	ogg_stream_packetin(&os, &header);
	ogg_stream_packetin(&os, &comments);
	ogg_stream_packetin(&os, &codebooks);
	ogg_page page;
	auto write_page = [&] {
		std::fwrite(page.header, 1, size_t(page.header_len), f);
		std::fwrite(page.body, 1, size_t(page.body_len), f);
	};
	while (ogg_stream_flush(&os, &page)) {
		write_page();
	}
	size_t pos = 0;
	bool done = false;
	while (!done) {
		const size_t chunk = 4096;
		size_t n = std::min(chunk, samples.size() - pos);
		if (n == 0) {
			vorbis_analysis_wrote(&vd, 0);
		} else {
			float **buffer = vorbis_analysis_buffer(&vd, int(n));
			std::copy(samples.begin() + long(pos), samples.begin() + long(pos + n), buffer[0]);
			vorbis_analysis_wrote(&vd, int(n));
			pos += n;
		}
		while (vorbis_analysis_blockout(&vd, &vb) == 1) {
			vorbis_analysis(&vb, nullptr);
			vorbis_bitrate_addblock(&vb);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&vd, &packet)) {
				ogg_stream_packetin(&os, &packet);
				while (ogg_stream_pageout(&os, &page)) {
					write_page();
					if (ogg_page_eos(&page)) {
						done = true;
					}
				}
			}
		}
	}
	ogg_stream_clear(&os);
	vorbis_block_clear(&vb);
	vorbis_dsp_clear(&vd);
	vorbis_comment_clear(&vc);
	vorbis_info_clear(&vi);
	if (std::fclose(f) != 0) {
		fail("cannot write " + name);
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: lexiflip_assets <output folder> <font.ttf>\n");
		return 2;
	}
	out_dir = argv[1];
	std::filesystem::create_directories(out_dir + "/small");
	if (!al_install_system(ALLEGRO_VERSION_INT, nullptr)) {
		fail("Allegro could not start");
	}
	al_init_image_addon();
	al_init_font_addon();
	al_init_ttf_addon();
	al_init_primitives_addon();
	al_set_new_bitmap_flags(int(ALLEGRO_MEMORY_BITMAP) | int(ALLEGRO_NO_PREMULTIPLIED_ALPHA));
	big_font = al_load_ttf_font(argv[2], 44, 0);
	label_font = al_load_ttf_font(argv[2], 20, 0);
	narrow_label_font = al_load_ttf_font(argv[2], 17, 0);
	small_font = al_load_ttf_font(argv[2], 16, 0);
	if (!big_font || !label_font || !narrow_label_font || !small_font) {
		fail(std::string("cannot load the font ") + argv[2]);
	}
	make_screens();
	make_small_images();
	make_smileys();
	make_samples();
	write_ogg(music(), "puzzle.ogg");
	al_destroy_font(big_font);
	al_destroy_font(label_font);
	al_destroy_font(narrow_label_font);
	al_destroy_font(small_font);
	return 0;
}
