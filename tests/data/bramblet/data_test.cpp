// Bramblet's built data, read without a window: every picture through the engine's TGA reader
// at the sizes the screens rely on, the palette with every entry the screens name, the English
// table with every text the shell shows and every wording the game looks up, the French table
// with the same ids and conversions (fonts_test checks that the fonts draw their letters), the
// engine configuration and the notices page; and the enemies' and bosses' poses, whole inside their
// sprites' cells. A failure names the file.
#include "bramblet_data.h"

#include "rpg/shell/text_ids.h"

#include "core/json.h"
#include "core/translation.h"
#include "gfx/palette.h"
#include "gfx/tga.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

using namespace zin;
using namespace bramblet_data;

namespace {

util::Size<int> image_size(const std::string &name)
{
	util::Size<int> size{0, 0};
	const std::string path = data_path("gfx/images/" + name).string();
	auto pixels = gfx::read_tga(path, size, nullptr, nullptr, nullptr, nullptr, true, {});
	EXPECT_TRUE(pixels) << path << " is missing or not a TGA image";
	return size;
}

// The frames of a sprite's animation (each cell's place on its sheet), from its frame list.
std::vector<util::Rectangle<int>> frames_of(const std::filesystem::path &json)
{
	const std::string text = test_support::read_file(json);
	const std::regex frame("\"x\":\\s*(\\d+),\\s*\"y\":\\s*(\\d+),\\s*\"w\":\\s*(\\d+),\\s*\"h\":\\s*(\\d+)");
	std::vector<util::Rectangle<int>> frames;
	for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it) {
		frames.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]));
	}
	return frames;
}

} // namespace

TEST(Bramblet_Data, PicturesReadAndFitTheScreensThatDrawThem)
{
	std::map<std::string, util::Size<int>> sizes;
	for (const std::string &name : images) {
		sizes[name] = image_size(name);
	}
	const int screen_h = 135;
	for (const std::string window : {"speech", "message", "gui", "battle", "menu", "shop", "tip"}) {
		const util::Size<int> s = sizes["ui/" + window + "_window.tga"];
		EXPECT_TRUE(s.w % 3 == 0 && s.h % 3 == 0) << window << " window is cut into thirds: " << s.w << "x" << s.h;
	}
	// Inline glyphs stand in 8-pixel text lines.
	for (const std::string glyph : {"misc/arrow_l.tga", "misc/arrow_r.tga", "misc/arrow_u.tga", "misc/arrow_d.tga",
			 "buttons/xb_a.tga", "buttons/xb_b.tga", "buttons/xb_x.tga", "buttons/xb_y.tga", "buttons/ps_x.tga",
			 "buttons/ps_circle.tga", "buttons/ps_square.tga", "buttons/ps_triangle.tga"}) {
		EXPECT_LE(std::max(sizes[glyph].w, sizes[glyph].h), 8) << glyph;
	}
	// Battle icons: the thrown axe spins about (7, 7), its middle; the others stand beside a
	// member within a tile.
	EXPECT_EQ(sizes["misc/randomaxe.tga"], util::Size<int>(14, 14));
	for (const std::string icon : {"misc/hourglass.tga", "misc/defend.tga", "misc/ninja_star.tga"}) {
		EXPECT_LE(std::max(sizes[icon].w, sizes[icon].h), 16) << icon;
	}
	// Three party rows 35 pixels apart in the pause menu, each portrait 15 pixels below its
	// member's name: taller, it would run into the next member's name.
	for (const std::string member : {"pleasant", "tom", "tik", "wit"}) {
		EXPECT_LE(sizes["misc/" + member + "_profile.tga"].h, 20) << member;
		// One to a row of the battle window: its rows are one 8-pixel text line apart and each
		// portrait stands 2 pixels below its row's top, so it ends before the next row's top,
		// where the chooser's ring of that row begins.
		EXPECT_EQ(sizes["misc/mini_" + member + ".tga"].w, 8) << member;
		EXPECT_LE(sizes["misc/mini_" + member + ".tga"].h, 8 - 2) << member;
	}
	// The turn strip's frames go 2 pixels around the small portraits. The battle window's ring
	// stands at its row's top, 2 pixels left of and above the portrait, and ends before the next
	// row's portrait, 8 + 2 pixels down.
	for (const std::string frame : {"mini", "active"}) {
		EXPECT_EQ(sizes["ui/" + frame + "_frame.tga"], util::Size<int>(12, 12)) << frame;
	}
	EXPECT_EQ(sizes["ui/yellow_frame.tga"].w, 12);
	EXPECT_LE(sizes["ui/yellow_frame.tga"].h, 8 + 2);
	EXPECT_LE(sizes["misc/logo.tga"].h, 60);
	EXPECT_LE(sizes["misc/logo.tga"].w, 240 - 2 * sizes["misc/title_wall_l.tga"].w);
	EXPECT_EQ(sizes["misc/corvane.tga"].w, 32) << "the credits lay the maker's logo out 32 pixels wide";
	for (const std::string edge : {"misc/title_wall_l.tga", "misc/title_wall_r.tga", "misc/gems_bottom_l.tga",
			 "misc/gems_bottom_r.tga"}) {
		EXPECT_EQ(sizes[edge].h, screen_h) << edge << " is stretched to the screen's height";
	}
	// Four option rows under a title.
	EXPECT_LT((sizes["ui/settings_row.tga"].h + 1) * 4 + 20, screen_h);
	EXPECT_LT((sizes["ui/settings_row_wide.tga"].h + 1) * 4 + 20, screen_h);
}

TEST(Bramblet_Data, PaletteHoldsEveryEntryTheScreensName)
{
	const std::string path = data_path("gfx/palettes/palette.gpl").string();
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	ASSERT_TRUE(file) << path;
	SDL_Color colours[256];
	testing::internal::CaptureStdout();
	const int count = gfx::read_palette(file, int(SDL_RWsize(file)), path, colours, 256);
	testing::internal::GetCapturedStdout();
	SDL_RWclose(file);
	EXPECT_GE(count, 49);
	// The engine's white and black become entries 33 and 39.
	EXPECT_EQ(colours[33].r + colours[33].g + colours[33].b, 3 * 255);
	EXPECT_LT(colours[39].r + colours[39].g + colours[39].b, 60);
}

TEST(Bramblet_Data, EnglishTableHoldsEveryTextAndWording)
{
	const std::string text = test_support::read_file(data_path("text/English.utf8"));
	ASSERT_FALSE(text.empty()) << "text/English.utf8";
	util::Translation english(text);
	for (int id : shown_text_ids()) {
		EXPECT_NE(english.translate(id), "X") << "text " << id << " is missing";
	}
	for (const std::string &wording : worded_texts()) {
		EXPECT_NE(english.get_id(wording), -1) << "\"" << wording << "\" is missing";
	}
	// The shop's formats take exactly the numbers the shop gives them.
	EXPECT_TRUE(util::format_text(english.translate(bramblet::text_confirm_buy), {3, 30}));
	EXPECT_TRUE(util::format_text(english.translate(bramblet::text_confirm_sell), {3, 30}));
	EXPECT_TRUE(util::format_text(english.translate(bramblet::text_gold_limit), {9999}));
	EXPECT_FALSE(util::format_text(english.translate(bramblet::text_confirm_buy), {3}));
	// The battle's "not enough MP" names the move's cost.
	EXPECT_TRUE(util::format_text(english.translate(bramblet::text_not_enough_mp), {25}));
}

namespace {

// The printf conversions of a text, in order ("%%" is none).
std::vector<std::string> conversions_of(const std::string &text)
{
	static const std::regex conversion("%(%|[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z])");
	std::vector<std::string> out;
	for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
		if (it->str() != "%%") {
			out.push_back(it->str());
		}
	}
	return out;
}

} // namespace

TEST(Bramblet_Data, FrenchTableHasEveryEnglishIdWithTheSameConversions)
{
	const auto english = entries_of(test_support::read_file(data_path("text/English.utf8")));
	const auto french = entries_of(test_support::read_file(data_path("text/French.utf8")));
	ASSERT_FALSE(english.empty());
	std::set<int> english_ids, french_ids;
	for (const auto &[id, text] : english) {
		english_ids.insert(id);
	}
	for (const auto &[id, text] : french) {
		french_ids.insert(id);
		EXPECT_FALSE(text.empty()) << "French text " << id << " is empty";
	}
	EXPECT_EQ(french_ids, english_ids);
	for (const auto &[id, text] : english) {
		auto found = french.find(id);
		if (found != french.end()) {
			EXPECT_EQ(conversions_of(found->second), conversions_of(text)) << "text " << id << ": " << found->second;
		}
	}
	// The formats the game fills take the numbers it gives them in French too.
	util::Translation table(test_support::read_file(data_path("text/French.utf8")));
	EXPECT_TRUE(util::format_text(table.translate(bramblet::text_confirm_buy), {3, 30}));
	EXPECT_TRUE(util::format_text(table.translate(5), {3, "Pomme"}));
	// The language list finds its rows again by their text.
	EXPECT_EQ(table.get_id(table.translate(bramblet::text_english)), bramblet::text_english);
	EXPECT_EQ(table.get_id(table.translate(bramblet::text_french)), bramblet::text_french);
}

TEST(Bramblet_Data, ConfigurationAndNoticesAreInPlace)
{
	const std::string path = data_path("plinth4.json").string();
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	ASSERT_TRUE(file) << path;
	util::JSON config(file);
	SDL_RWclose(file);
	EXPECT_EQ(config.get_root()->get_nested_int("plinth>gfx>tile_size", nullptr, 0), 16);
	// Milestones come from the running game, never from the configuration.
	EXPECT_EQ(config.get_root()->find("trestle>instance>milestones"), nullptr);

	const std::string notices = test_support::read_file(std::filesystem::path(game_folder()) / "3rd_party.html");
	for (const std::string named : {"SDL", "FreeType", "libFLAC", "zlib", "GLM"}) {
		EXPECT_NE(notices.find(named), std::string::npos) << "3rd_party.html names " << named;
	}
}

// Every pose of an enemy or a boss stays whole inside its cell: only its outline (the colour most
// of its pixels beside transparency have) may touch the cell's top, left or right edge; the bottom
// is the ground it stands on. The octopus and its tentacles rise from a band of water as wide as
// the cell: only their tops are checked. The tutorial master's walks and falls belong to the
// map; his fight's poses are checked.
TEST(Bramblet_Data, EnemyAndBossPosesStayWholeInsideTheirCells)
{
	struct Kind {
		Kind(std::string sprite, std::vector<std::string> animations = {}, bool sides = true) :
			sprite(std::move(sprite)), animations(std::move(animations)), sides(sides)
		{
		}
		std::string sprite;
		std::vector<std::string> animations; // none: every animation of the sprite
		bool sides;
	};
	const std::vector<Kind> kinds = {{"chilly"}, {"bumper"}, {"bigtuna"},
		{"sensei", {"idle", "hit", "punch", "kick", "hadouken"}}, {"octo", {}, false}, {"tentacle", {}, false},
		{"coinman"}, {"wrath"}, {"unicorn"}, {"puddle"}, {"bot"}, {"red_wasp"}, {"bone1"}, {"bone2"}, {"kiddie"},
		{"goblin"}, {"flame_frog"}, {"snapper"}, {"thirsty"}, {"aura"}, {"cutie_pie"}};
	gfx::TGA_Read_Options straight;
	straight.premultiply_alpha = false;
	for (const Kind &kind : kinds) {
		const std::filesystem::path folder = data_path("gfx/sprites/" + kind.sprite);
		std::vector<std::string> animations = kind.animations;
		if (animations.empty()) {
			for (const auto &entry : std::filesystem::directory_iterator(folder)) {
				if (entry.path().extension() == ".tga") {
					animations.push_back(entry.path().stem().string());
				}
			}
		}
		ASSERT_FALSE(animations.empty()) << folder;
		for (const std::string &animation : animations) {
			util::Size<int> size{0, 0};
			const std::string sheet = (folder / (animation + ".tga")).string();
			auto pixels = gfx::read_tga(sheet, size, nullptr, nullptr, nullptr, nullptr, true, straight);
			ASSERT_TRUE(pixels) << sheet;
			// Rows are kept bottom first; y counts from the top here.
			auto at = [&](int x, int y) { return &pixels[(size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4]; };
			auto colour = [&](int x, int y) { return uint32_t(at(x, y)[0]) << 16 | uint32_t(at(x, y)[1]) << 8 | at(x, y)[2]; };
			const std::vector<util::Rectangle<int>> frames = frames_of(folder / (animation + ".json"));
			ASSERT_FALSE(frames.empty()) << sheet;
			for (size_t f = 0; f < frames.size(); f++) {
				const util::Rectangle<int> &cell = frames[f];
				auto opaque = [&](int x, int y) {
					return x >= 0 && y >= 0 && x < cell.w && y < cell.h &&
						at(cell.x + x, cell.y + y)[3] != 0;
				};
				std::map<uint32_t, int> rim;
				for (int y = 0; y < cell.h; y++) {
					for (int x = 0; x < cell.w; x++) {
						if (opaque(x, y) && !(opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1))) {
							rim[colour(cell.x + x, cell.y + y)]++;
						}
					}
				}
				uint32_t outline = 0;
				int most = 0;
				for (const auto &[c, n] : rim) {
					if (n > most) {
						outline = c;
						most = n;
					}
				}
				int cut_top = 0, cut_left = 0, cut_right = 0;
				auto cut = [&](int x, int y) { return opaque(x, y) && colour(cell.x + x, cell.y + y) != outline; };
				for (int x = 0; x < cell.w; x++) {
					cut_top += cut(x, 0);
				}
				for (int y = 0; kind.sides && y < cell.h; y++) {
					cut_left += cut(0, y);
					cut_right += cut(cell.w - 1, y);
				}
				EXPECT_EQ(cut_top + cut_left + cut_right, 0)
					<< kind.sprite << " \"" << animation << "\" frame " << f << " is cut at its cell's edge: top "
					<< cut_top << ", left " << cut_left << ", right " << cut_right;
			}
		}
	}
}
