// `Gems_GUI`, the base of the game's full-screen framed screens (the save-slot screen and the
// options screens): a plain night-blue fill, and two gem clusters along the bottom corners with
// a soft glow behind them that pulses over 1.5 s and now and then flickers. While one framed
// screen slides into another the frame stays still; the menu binding closes a framed screen
// opened from the pause menu and ends the pause.
//
// The corner images and the glow are shared by every live framed screen: the images live from
// the first framed screen made to the last one deleted; the glow (two render targets of the
// window's size, blurred once) lives while the graphics device does, and is rebuilt when it comes
// back. The two lifetimes are counted apart, so framed screens made or deleted while the device
// is lost neither leak the images nor free them while another screen draws them.
#pragma once

#include "rpg/screens/bramblet_gui.h"

#include <cstdint>

namespace zin::gfx {
class Image;
}

namespace bramblet {

// The glow's brightness `elapsed` ms into its period of `period` ms: rising from 0 to 1 over the
// first half and falling back to 0 over the second; 0 at the period's end (and after).
float glow_brightness(uint32_t elapsed, uint32_t period);
// How many blur passes the glow takes at window scale `scale`: the scale, at least 4 and at most
// the larger of 8 and a third of the scale, truncated.
int glow_passes(float scale);

class Gems_GUI : public Bramblet_GUI {
public:
	static constexpr uint32_t sparkle_period = 1500; // ms of the game clock

	// Loads the shared corner images when it is the first framed screen, and builds the glow
	// unless the device is lost.
	Gems_GUI();
	// The last framed screen frees the shared images and the glow.
	~Gems_GUI() override;

	// Ignored while transitioning. Otherwise the widget tree's, then, while a game runs, the menu
	// binding ends the pause menu and closes the screen.
	void handle_event(Lattice_Event *event) override;
	// Fills the logical screen with palette colour 18; derived screens draw their content and
	// the widget tree after it.
	void draw() override;
	// The glow and the corner images, then the engine's transition end.
	void draw_fore() override;
	// Frees the glow's render targets (once, whichever framed screen is told first).
	void lost_device() override;
	// Builds the glow again (once, whichever framed screen is told first).
	void found_device() override;

	// The shared state, for tests.
	static int live_count() { return count; }
	static zin::gfx::Image *corner_image(bool left) { return left ? image_l : image_r; }
	// The finished glow, or null while there is none.
	static zin::gfx::Image *glow() { return work_dest; }

protected:
	// Whether the frame stands still this frame (see the file comment).
	bool frame_is_steady() const;

	uint32_t sparkle_start;
	uint32_t sparkle_end;

	static int count; // live framed screens
	static zin::gfx::Image *image_l, *image_r;
	static zin::gfx::Image *work1, *work2;
	static zin::gfx::Image *work_src, *work_dest;

private:
	static void build_glow();
	static void free_glow();
	float next_brightness();
};

} // namespace bramblet
