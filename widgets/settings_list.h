// The option screens' lists: `Widget_Settings_List` draws each row on a row image and is a fixed
// number of rows high; `Widget_Controls_List` names an action on each row (shown translated) with
// its binding at the right, and draws header rows as outlined titles without the row image.
#pragma once

#include "widgets/list.h"

#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {
class Image;
}

class Widget_Settings_List : public Widget_List {
public:
	// `rows` rows of the image at `image_path` (its load error reaches the caller), one pixel
	// apart: as wide as the image and rows x (image height + 1) high. Its arrows stand just
	// outside the rows, above the first and below the last.
	Widget_Settings_List(int rows, const std::string &image_path);
	~Widget_Settings_List() override;

	void draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int y, std::string tip) override;
	void set_items(std::vector<std::string> items) override;
	// The rows given at construction, whatever the laid-out height.
	int visible_rows() override;

protected:
	// The options lists show few rows of more: their arrows stay up while rows are hidden, so the
	// player always sees that there is more above or below.
	bool arrows_blink() const override { return false; }
	// The row image's top-left for a row whose text top is `ty`.
	zin::util::Point<float> row_image_position(int ty) const;

	std::unique_ptr<zin::gfx::Image> row_image;
};

class Widget_Controls_List : public Widget_Settings_List {
public:
	// `rows` rows of "ui/settings_row_wide.tga".
	explicit Widget_Controls_List(int rows);

	void draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int y, std::string tip) override;

	// Action names in English, and the binding text of each row.
	void set_items_extra(std::vector<std::string> names, std::vector<std::string> bindings);

protected:
	std::vector<std::string> bindings;
};
