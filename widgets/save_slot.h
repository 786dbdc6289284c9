// `Widget_Save_Slot`: a button showing one save slot's summary (play time, place, difficulty
// mark) on a row image. The summary comes from the game through the configuration record.
#pragma once

#include "widgets/button.h"

#include <memory>
#include <string>

namespace zin::gfx {
class Image;
}

class Widget_Save_Slot : public Widget_Button {
public:
	// Loads the row image "ui/settings_row_wide.tga" (its load error reaches the caller), takes
	// its size (one pixel higher) and reads the slot's summary.
	explicit Widget_Save_Slot(int slot);
	~Widget_Save_Slot() override;

	// The row image, the play time at its left, and at its right end, inside the row, the
	// difficulty mark ("_" raised for easy, "+" for hard, none otherwise or for no save) with the
	// place name just before it.
	void draw() override;

	// Reads the summary again (after a save, load or erase).
	void set_text();
	bool exists() const { return slot_exists; }
	bool is_corrupt() const { return corrupt; }

protected:
	std::string time_text;
	std::string place_text;
	int slot;
	bool slot_exists = false;
	bool corrupt = false;
	std::unique_ptr<zin::gfx::Image> image;
	// None when the last summary could not tell: no mark is drawn then.
	int difficulty = -1;
};
