// Collision tests between axis-aligned boxes and line segments. Boxes that only touch overlap;
// a NaN coordinate never separates two boxes.
#pragma once

#include "core/geometry.h"

namespace zin::cd {

// Box A from top-left a1 to bottom-right a2 against box B from b1 to b2.
bool box_box(util::Point<float> a1, util::Point<float> a2, util::Point<float> b1, util::Point<float> b2);
// Box A at pa of size sa against box B at pb of size sb.
bool box_box(util::Point<float> pa, util::Size<float> sa, util::Point<float> pb, util::Size<float> sb);
// Whether segment a1-a2 meets segment b1-b2 (end points included); the meeting point goes to
// `out` when it is not null. Parallel segments never meet, even when they overlap.
bool line_line(const util::Point<float> *a1, const util::Point<float> *a2, const util::Point<float> *b1,
	const util::Point<float> *b2, util::Point<float> *out);
// Distance from p to the segment a-b. A foot of the perpendicular more than 1000000 units from p
// along x counts as off the segment.
float dist_point_line(util::Point<float> p, util::Point<float> a, util::Point<float> b);

} // namespace zin::cd
