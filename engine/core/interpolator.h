// Interpolators: move one float from a start value to an end value over a number of steps along
// a fixed curve. The owner calls `start` once, then `interpolate` once per step until it answers
// false, reading `get_value` in between. With steps of 1 the first step gives the start value
// and the last step stops one step short of the end value.
#pragma once

namespace zin::math {

class Interpolator {
public:
	virtual ~Interpolator() = default;
	// a and d are the control points of the curves that use them; b is the start value, c the end.
	virtual bool start(float a, float b, float c, float d, int duration) = 0;
	// Advances by `step` steps; false once the curve has taken its whole duration. A duration of
	// 0 or less is over at once: the first step lands on the end value.
	virtual bool interpolate(int step) = 0;
	float get_value() const { return value; }

protected:
	// Steps taken so far and the curve's position t = (elapsed - 1) / duration in [0, 1).
	// Answers false (and sets the value to the end value) when the duration is not positive.
	bool advance(int step, long double &t);
	bool running() const { return elapsed < duration; }
	// Common to every `start`: the duration, no steps taken, the start and end values, and the
	// value on the start value.
	void begin(float b, float c, int duration);

	float value = 0.0f;
	int duration = 0;
	int elapsed = 0;
	float start_value = 0.0f;
	float end_value = 0.0f;
};

class I_Basic : public Interpolator {
public:
	bool start(float a, float b, float c, float d, int duration) override;
};

class I_Linear : public I_Basic {
public:
	bool interpolate(int step) override;
};

// Slow at first, fast at the end.
class I_Slow : public I_Basic {
public:
	bool interpolate(int step) override;
};

// Rising: fast at first, slow at the end. Falling: slow at first, fast at the end.
class I_Sin : public I_Basic {
public:
	bool interpolate(int step) override;
};

// The start value for the first half of the steps, then the end value.
class I_Pulse : public I_Basic {
public:
	bool interpolate(int step) override;
};

// Sits on the end value from `start` on.
class I_One : public I_Basic {
public:
	bool start(float a, float b, float c, float d, int duration) override;
	bool interpolate(int step) override;
};

// Sits on the start value.
class I_Zero : public I_Basic {
public:
	bool interpolate(int step) override;
};

// The uniform Catmull-Rom segment from b to c, with a the point before b and d the point after c.
class I_Hermite : public Interpolator {
public:
	bool start(float a, float b, float c, float d, int duration) override;
	bool interpolate(int step) override;

protected:
	float before = 0.0f;
	float after = 0.0f;
};

} // namespace zin::math
