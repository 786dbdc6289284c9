// The framework's ready-made steps for what a script shows and plays: shaking the screen, music,
// a sprite's animation, a sound, and the floating number (damage, healing, short texts) over
// fighters and menus. The conventions of script_steps.h hold: parameters first, the owning task
// last (the sound steps take a volume after it), times on the game clock, sprites and sounds
// given to a constructor not owned and outliving the step.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

namespace zin::audio {
class Sound;
}

namespace zin::gfx {
class Sprite;
}

namespace trestle {

// Its first run shakes the screen by `amount` pixels for `milliseconds`, unless it was cancelled,
// and ends it. Sends no done signal.
class Screen_Shake_Step : public Step {
public:
	Screen_Shake_Step(float amount, unsigned int milliseconds, Task *task);
	bool run() override;
	void set_cancelled(bool cancelled) { this->cancelled = cancelled; }

private:
	float amount;
	unsigned int milliseconds;
	bool cancelled = false;
};

// Starts the music piece `name` as it starts.
class Play_Music_Step : public Instant_Step {
public:
	Play_Music_Step(std::string name, Task *task);
	void start() override;

private:
	std::string name;
};

// Plays `animation` on the sprite from its first frame and ends, signalling done, once it has
// played through (the signal comes from the sprite's end callback at once; the next run ends the
// step). A sprite without that animation is reported in the log and the step ends at once. The
// sprite is usually a map entity's: when that entity is deleted the step lets go of the sprite and
// takes the missing-entity path.
class Play_Animation_Step : public Step {
public:
	Play_Animation_Step(zin::gfx::Sprite *sprite, std::string animation, Task *task);
	// A callback the sprite still holds is disarmed: it never reaches a deleted step.
	~Play_Animation_Step() override;
	void start() override;
	bool run() override;
	void forget_entity(const Map_Entity *gone) override;
	// Marks the step finished (or not); finishing signals done at once.
	void set_done(bool done);

private:
	static void animation_ended(void *id);

	zin::gfx::Sprite *sprite;
	std::string animation;
	bool done = false;
	// This step's entry in the table of steps the sprites' callbacks may reach.
	uint64_t callback_id = 0;
};

// Plays a sound as it starts, at `volume` times the effects volume, and ends, signalling done, when
// the sound has finished (at once without waiting, or for a sound that can't sound, such as any
// while audio is muted).
class Play_Sound_Step : public Step {
public:
	// The sound of that name, loaded as it starts and owned: an MML piece ("audio/mml/") when the
	// name holds ".mml", else a sample ("audio/samples/"). Plays once and waits for its end. The
	// sound's load errors are thrown from `start`.
	Play_Sound_Step(std::string name, Task *task, float volume = 1.0f);
	// A sound of the caller's.
	Play_Sound_Step(zin::audio::Sound *sound, bool wait, bool loop, Task *task, float volume = 1.0f);
	~Play_Sound_Step() override;
	void start() override;
	bool run() override;

private:
	std::string name;
	zin::audio::Sound *sound;
	bool owns_sound;
	bool wait;
	bool loop;
	float volume;
};

// A short text that floats over a fighter or a menu for a second: it rises 5 pixels over the first
// second from `position` (its top-left), jittering up to a pixel sideways every frame unless
// steady, drawn in the engine font with an outline, in the overlay mode's front pass (above its
// fade with `draw_last`). Ends, signalling done, 1000 ms after it started or at the first run
// after it was cancelled.
class Special_Number_Step : public Step {
public:
	enum Movement_Type {
		SPECIAL_NUMBER_JITTER = 0,
		SPECIAL_NUMBER_STEADY = 1,
	};

	Special_Number_Step(SDL_Color text_colour, SDL_Color shadow_colour, std::string text, zin::util::Point<int> position,
		Movement_Type movement_type, Task *task, bool draw_last = false);
	void start() override;
	bool run() override;
	// Called twice a frame: by the task, when it registers the step with the overlay mode, and by
	// the overlay mode in its front pass, when it draws.
	void draw_fore() override;
	void set_cancelled(bool cancelled) { this->cancelled = cancelled; }

	// Where the text's top edge is at game-clock time `now`, without the jitter.
	float get_y(uint32_t now) const;

	// How far the text rises, in pixels.
	static constexpr float rise = 5.0f;

private:
	void draw_text();

	SDL_Color text_colour;
	SDL_Color shadow_colour;
	std::string text;
	zin::util::Point<int> position;
	Movement_Type movement_type;
	bool draw_last;
	bool cancelled = false;
	uint32_t start_time = 0;
	// The next `draw_fore` is the overlay's, which draws.
	bool hooked = false;
};

} // namespace trestle
