// `Map_Menu_GUI`, a pause-menu page with a small map of the leader's surroundings: the solid tiles
// of the current area around the leader in white, fading out toward the edges, the leader's tile
// in gold, the area's exits pulsing in magenta beneath, and a two-line legend. The picture is drawn
// once, when the page opens (and again after the graphics device comes back); it does not follow
// the leader. The main menu has no button for it.
#pragma once

#include "rpg/screens/menu_screens.h"

#include <SDL2/SDL.h>

class Widget_Map;

namespace zin::gfx {
class Image;
}

namespace bramblet {

// How strongly pixel (c, r) of a w x h map shows: d x 0.125 for d, its distance from the nearest
// edge, below 9; fully (1) from 8 pixels in.
float map_edge_fade(int c, int r, int w, int h);

class Map_Menu_GUI : public Menu_GUI {
public:
	Map_Menu_GUI();
	~Map_Menu_GUI() override;

	// The one window around the map.
	void draw_back() override;
	// Frees both pictures.
	void lost_device() override;
	// Draws both pictures again and shows them.
	void found_device() override;

	// Draws a map of w x h pixels, the walls (and leader) or with `exits` the exits, with the
	// legend below, into the current render target.
	void draw_map(int w, int h, bool exits);

	zin::gfx::Image *get_walls_image() const { return walls_image; }
	zin::gfx::Image *get_exits_image() const { return exits_image; }
	Widget_Map *get_map_widget() const { return map_widget; }

protected:
	// Back to the main menu with the map's focus index (no button: the first one is focused).
	void back() override;

private:
	// Makes both pictures, draws them and hands them to the map widget.
	void build_images();

	Widget_Map *map_widget;
	zin::gfx::Image *walls_image = nullptr;
	zin::gfx::Image *exits_image = nullptr;
};

} // namespace bramblet
