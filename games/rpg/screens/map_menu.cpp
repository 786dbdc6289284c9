// The mini-map page of the pause menu (see map_menu.h).
#include "rpg/screens/map_menu.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/menu_window.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/tilemap.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "plinth/plinth.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"
#include "widgets/image_widget.h"

#include <algorithm>

namespace bramblet {

namespace {

// Draws the surroundings of the party's leader at one pixel per tile into two images, one of solid
// tiles and one of exits, and hands both to a map widget. `build_images` does this at construction
// and again when the graphics device returns, so the map shows the leader's position at that
// moment and is not redrawn each frame. The page frees the images, and both carry the same legend
// below the map.
constexpr int text_map = 143;
constexpr int text_exits = 184;
// An area that has no map to show.
const char *const no_map_area = "FIXME_NO_MAP";

trestle::Area *current_area()
{
	const trestle::Area_Game *game = trestle::globals != nullptr ? trestle::globals->area_game : nullptr;
	return game != nullptr ? game->get_current_area() : nullptr;
}

// Either a fade zone or at least one scroll zone makes a tile an exit; an area without hooks has
// none.
bool is_exit(trestle::Area_Hooks *hooks, zin::util::Point<int> tile)
{
	return hooks != nullptr && (hooks->get_fade_zone(tile) != nullptr || !hooks->get_scroll_zones(tile).empty());
}

// Writes below the map's `h` rows, at h + 5 and one font height lower, so the target must be at
// least h + 5 + 2 font heights high, as `build_images` makes it.
void draw_legend(int w, int h)
{
	zin::gfx::Font *font = zin::plinth::font;
	if (font == nullptr) {
		return;
	}
	const int f = font->get_height();
	const int s = int(float(f) * 0.5f);
	struct Line {
		int text;
		SDL_Color colour;
		int y;
	};
	const Line lines[] = {{name_pleasant, zin::plinth::palette[8], h + 5}, {text_exits, zin::plinth::magenta, h + 5 + f}};
	for (const Line &line : lines) {
		const std::string text = translate(line.text);
		const int tw = font->get_text_width(text, true, true);
		// Centres key, gap and text as one piece. With w 160, a font 9 high and text 50 wide, s is
		// 4, the whole is 56 wide, x0 is 52 and the text starts at 58.
		const int x0 = w / 2 - (s + 2 + tw) / 2;
		const float key_y = float(line.y + f / 2 - s / 2);
		// One pixel larger than the key and drawn first, so it shows as a shadow at the right and
		// bottom.
		zin::gfx::draw_filled_rectangle(zin::plinth::palette[23], {float(x0), key_y}, {float(s + 1), float(s + 1)});
		zin::gfx::draw_filled_rectangle(line.colour, {float(x0), key_y}, {float(s), float(s)});
		font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
		font->draw(zin::plinth::white, text, {float(x0 + 2 + s), float(line.y)}, true, false, true, false);
		font->disable_shadow();
	}
}

} // namespace

float map_edge_fade(int c, int r, int w, int h)
{
	// The distance to the nearest edge sets the fade: 0 on the border, 0.5 at 4 pixels and 1 from
	// 8 pixels inward. Points outside give a negative distance, which is raised to 0.
	const int d = std::min({c, w - 1 - c, r, h - 1 - r});
	return d < 9 ? float(std::max(d, 0)) * 0.125f : 1.0f;
}

Map_Menu_GUI::Map_Menu_GUI()
{
	caption = menu_caption(translate(text_map));
	auto *root = make_menu_root();
	map_widget = new Widget_Map();
	map_widget->set_centre_x(true);
	const int f = main_font_height();
	map_widget->set_padding_top((zin::plinth::screen_size.h / 2 - 16) / 2 - (2 * f + 5) / 2);
	map_widget->set_clear_float_x(true);
	map_widget->set_break_line(true);
	map_widget->set_parent(root);
	// Needs `map_widget`, which receives the finished images.
	build_images();
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
}

Map_Menu_GUI::~Map_Menu_GUI()
{
	delete walls_image;
	delete exits_image;
}

void Map_Menu_GUI::back()
{
	back_to_main_menu(FOCUS_MAP);
}

void Map_Menu_GUI::draw_back()
{
	Menu_GUI::draw_back();
	draw_win(10, 8, zin::plinth::screen_size.w - 20, zin::plinth::screen_size.h - 16);
}

void Map_Menu_GUI::lost_device()
{
	Menu_GUI::lost_device();
	delete walls_image;
	delete exits_image;
	// Cleared because `build_images` and the destructor delete these pointers again, which does
	// nothing on null. The widget is cleared too, so it keeps no pointer to a freed image.
	walls_image = nullptr;
	exits_image = nullptr;
	map_widget->set_images(nullptr, nullptr);
}

void Map_Menu_GUI::found_device()
{
	Menu_GUI::found_device();
	build_images();
}

void Map_Menu_GUI::build_images()
{
	delete walls_image;
	delete exits_image;
	const int w = int(float(zin::plinth::screen_size.w) * 0.5f);
	const int h = int(float(zin::plinth::screen_size.h) * 0.5f);
	// The extra height holds the legend's two lines and the 5-pixel gap above them.
	const zin::util::Size<int> size{w, h + 2 * main_font_height() + 5};
	walls_image = new zin::gfx::Image(size);
	exits_image = new zin::gfx::Image(size);
	zin::gfx::set_target_image(walls_image);
	draw_map(w, h, false);
	zin::gfx::set_target_image(exits_image);
	draw_map(w, h, true);
	// Without this, later drawing would still go into the exits image.
	zin::gfx::set_target_backbuffer();
	map_widget->set_images(walls_image, exits_image);
}

void Map_Menu_GUI::draw_map(int w, int h, bool exits)
{
	zin::gfx::clear(zin::plinth::transparent);
	trestle::Area *area = current_area();
	const trestle::Area_Game *game = trestle::globals != nullptr ? trestle::globals->area_game : nullptr;
	trestle::Map_Entity *leader = game != nullptr ? game->get_player(0) : nullptr;
	zin::gfx::Tilemap *tilemap = area != nullptr ? area->get_tilemap() : nullptr;
	// The null test on `area` must stay ahead of `get_name`. In each of these cases a question
	// mark takes the map's place, and the legend is still drawn.
	if (area == nullptr || area->get_name() == no_map_area || leader == nullptr || tilemap == nullptr) {
		if (zin::gfx::Font *font = zin::plinth::font) {
			font->draw(zin::plinth::white, "?", {float(w) * 0.5f, float(h) * 0.5f - float(font->get_height()) * 0.5f},
				false, true, false, false);
		}
		draw_legend(w, h);
		return;
	}
	const zin::util::Point<int> at = leader->get_position();
	const zin::util::Size<int> map_size = tilemap->get_size();
	trestle::Area_Hooks *hooks = area->get_hooks();
	zin::gfx::draw_primitives_start();
	for (int r = 0; r < h; r++) {
		for (int c = 0; c < w; c++) {
			// Puts the leader's tile at pixel (w/2, h/2). With the leader at (50, 40) and a map of
			// 160 by 90, pixel (80, 45) is that tile, while pixel (0, 0) is tile (-30, -5), which
			// lies off the map and is skipped.
			const zin::util::Point<int> tile{at.x - w / 2 + c, at.y - h / 2 + r};
			if (tile.x < 0 || tile.y < 0 || tile.x >= map_size.w || tile.y >= map_size.h) {
				continue;
			}
			const bool shown = exits ? is_exit(hooks, tile) : tilemap->is_solid(-1, tile);
			if (shown) {
				const SDL_Color colour = exits ? zin::plinth::magenta : zin::plinth::white;
				zin::gfx::draw_filled_rectangle(trestle::fade_colour(colour, map_edge_fade(c, r, w, h)),
					{float(c), float(r)}, {1.0f, 1.0f});
			}
		}
	}
	// The leader's dot goes only into the walls image, after the loop so that no tile covers it,
	// and at full strength since it isn't faded.
	if (!exits) {
		zin::gfx::draw_filled_rectangle(zin::plinth::palette[8], {float(w / 2), float(h / 2)}, {1.0f, 1.0f});
	}
	zin::gfx::draw_primitives_end();
	draw_legend(w, h);
}

} // namespace bramblet
