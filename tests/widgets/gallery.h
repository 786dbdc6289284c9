// The widget gallery: one screen showing every widget of the set in Bramblet's look, for the
// tests that drive it in a real window by keyboard, mouse, wheel and controller. The screen polls
// its buttons and lists every tick as a game screen does and writes what they reported to `log`;
// the look's images, cursor and shader come from `Gallery_Resources`, installed in the widgets'
// configuration record.
#pragma once

#include "gui/gui.h"
#include "widgets/widget_config.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {
class Image;
class Shader;
class Sprite;
} // namespace zin::gfx

class Widget;
class Widget_Autosaves_List;
class Widget_Button;
class Widget_Checkbox;
class Widget_Combo_List;
class Widget_Controls_List;
class Widget_Image;
class Widget_Image_Button;
class Widget_Label;
class Widget_List;
class Widget_Map;
class Widget_Quantity_List;
class Widget_Save_Slot;
class Widget_Settings_List;
class Widget_Slider;
class Widget_Text_Button;
class Widget_Vertical_Slider;
class Widget_Window;

namespace gallery {

// The logical screen the gallery is laid out for.
constexpr int screen_w = 480;
constexpr int screen_h = 270;

// The palette entries of Bramblet's look that the widgets use.
void set_palette();

// The look's images, cursor and solid-colour shader, loaded from the data folder while the
// graphics module runs.
class Gallery_Resources {
public:
	Gallery_Resources();
	~Gallery_Resources();
	// A configuration record with them, the engine font, the clock and the message box.
	widgets::Config config(std::function<uint32_t()> ticks, std::function<void(const std::string &)> show_message);

	std::unique_ptr<zin::gfx::Image> window, tip_window, tip_triangle, up_arrow, down_arrow;
	std::unique_ptr<zin::gfx::Image> map, overlay;
	std::unique_ptr<zin::gfx::Sprite> cursor;
	std::unique_ptr<zin::gfx::Shader> solid_colour;
};

class Gallery_GUI : public zin::gui::GUI {
public:
	// Needs the widgets' configuration in place: sizes come from its font.
	explicit Gallery_GUI(Gallery_Resources &resources);

	// A list keeps up and down moves while its selection can move that way, and lets the focus
	// leave at its first and last rows; sliders keep the moves along their bars.
	void handle_event(Lattice_Event *event) override;
	// Collects the presses and activations into `log`, and shows the last entry.
	void update() override;

	// Every focusable widget, in tree order.
	std::vector<Lattice_Widget *> focusable() const;
	// A widget's name in the log.
	std::string name_of(const Lattice_Widget *widget) const;

	std::vector<std::string> log;

	Widget *root = nullptr;
	Widget_Window *panel = nullptr;
	Widget_Label *title = nullptr, *blurb = nullptr, *status = nullptr;
	Widget_Text_Button *start = nullptr, *options = nullptr, *locked = nullptr;
	Widget_Image_Button *gem_button = nullptr;
	Widget_Image *gem = nullptr;
	Widget_Checkbox *rumble = nullptr;
	Widget_Slider *slider = nullptr;
	Widget_Vertical_Slider *volume = nullptr;
	Widget_Save_Slot *slot1 = nullptr, *slot2 = nullptr;
	Widget_Map *mini_map = nullptr;
	Widget_List *party = nullptr;
	Widget_Quantity_List *items = nullptr;
	Widget_Combo_List *combos = nullptr;
	Widget_Controls_List *controls = nullptr;
	Widget_Settings_List *settings = nullptr;
	Widget_Autosaves_List *autosaves = nullptr;

private:
	std::vector<std::pair<Widget_Button *, std::string>> buttons;
	std::vector<std::pair<Widget_List *, std::string>> lists;
};

} // namespace gallery
