// Bramblet's `Widget_Checkbox`: a caption followed by a 5 x 5 box that toggles on a click, or on
// the release of the action key or controller button while focused. Glimmerfall has a check box
// class of its own under the same name (see widgets/widget.h); a program includes one of them.
#pragma once

#include "widgets/widget.h"

#include <memory>
#include <string>

namespace zin::math {
class I_Sin;
}

class Widget_Checkbox : public Widget {
public:
	// As wide as the caption and the box; as high as the font, at least 5 pixels.
	Widget_Checkbox(const std::string &caption, bool checked);
	~Widget_Checkbox() override;

	void draw() override;
	void handle_event(Lattice_Event *event) override;

	bool is_checked() const { return ticked; }

protected:
	void toggle();
	bool inside(const Lattice_Event *event) const;

	std::string caption;
	bool ticked;
	bool pressing = false; // the pointer went down or moved inside and has not left
	std::unique_ptr<zin::math::I_Sin> highlight;
};
