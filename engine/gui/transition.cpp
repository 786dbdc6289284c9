// Transition arithmetic of the screens.
#include "gui/transition.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace zin::gui {

// Turns clock readings into a progress p, and p into the zoom factors, slide offsets and matrices
// of the screen transitions. The functions keep no state, so a caller computes p anew for each
// frame and passes it on.
float transition_progress(uint32_t now, uint32_t start, int duration)
{
	if (duration <= 0) {
		return 1.0f;
	}
	// Unsigned subtraction survives the clock's wrap: start 0xFFFFFFF0 and now 0x10 give 32 ms.
	float p = static_cast<float>(now - start) / static_cast<float>(duration);
	return p > 1.0f ? 1.0f : p;
}

float enlarge_scale(bool opening, float p)
{
	return opening ? 1.0f + 9.0f * (1.0f - p) : 1.0f + 9.0f * p;
}

float shrink_scale(bool opening, float p)
{
	return opening ? p : 1.0f - p;
}

float slide_offset(bool opening, float p)
{
	return opening ? p - 1.0f : p;
}

glm::mat4 zoom_modelview(float s, util::Size<int> screen, util::Size<int> window, float scale, bool allow_dpad_below, util::Point<int> screen_offset)
{
	const float S = s * scale;
	const int x = static_cast<int>(screen.w * S);
	const int y = static_cast<int>(screen.h * S);
	const int tx = -((x - window.w) / 2);
	int vertical = (y - window.h) / 2;
	if (allow_dpad_below) {
		// Replaces centring with the real offset: window 1000, picture 600 and offset 100 give ty
		// = 100 at s = 1.
		vertical += static_cast<int>((window.h - screen.h * scale) * 0.5f - screen_offset.y);
	}
	const int ty = -vertical;
	glm::mat4 mv = glm::translate(glm::mat4(1.0f), glm::vec3(tx, ty, 0.0f));
	return glm::scale(mv, glm::vec3(S, S, 1.0f));
}

glm::mat4 fall_back_projection(float p)
{
	// Bottom and top are swapped so that y grows downwards; at depth 10 the bottom edge is y = 1,
	// the pivot below.
	glm::mat4 m = glm::frustum(-0.1f, 0.1f, 0.1f, -0.1f, 1.0f, 1000.0f);
	m = glm::translate(m, glm::vec3(0.0f, 0.0f, -10.0f));
	m = glm::translate(m, glm::vec3(0.0f, 1.0f, 0.0f));
	m = glm::rotate(m, p * glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
	return glm::translate(m, glm::vec3(0.0f, -1.0f, 0.0f));
}

SDL_Color scale_colour(SDL_Color c, float u)
{
	auto mul = [u](Uint8 v) { return static_cast<Uint8>(v * u); };
	return SDL_Color{mul(c.r), mul(c.g), mul(c.b), mul(c.a)};
}

} // namespace zin::gui
