// The steps for what a script shows and plays (see media_steps.h).
#include "rpg_framework/media_steps.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "audio/sample.h"
#include "content/font.h"
#include "content/sprite.h"
#include "core/log.h"
#include "core/random.h"
#include "gfx/present.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"

#include <map>

namespace trestle {

namespace {

// How long a special number shows (it rises meanwhile).
constexpr uint32_t special_number_time = 1000; // ms

// The animation steps a sprite's end callback may still reach, by an id that is never used twice:
// a step that is deleted first leaves the table, and its callback then finds nothing.
std::map<uint64_t, Play_Animation_Step *> &animation_steps()
{
	// Built on the first call, so the table exists whenever a step first needs it.
	static std::map<uint64_t, Play_Animation_Step *> steps;
	return steps;
}

// Counts from 1, so 0, the `callback_id` of a step that has not started, matches no entry.
uint64_t next_animation_step_id = 1;

} // namespace

Screen_Shake_Step::Screen_Shake_Step(float amount, unsigned int milliseconds, Task *task) :
	Step(task),
	amount(amount),
	milliseconds(milliseconds)
{
}

// Returning false ends the step on its first run, so a cancelled one goes just as quickly, without
// the shake.
bool Screen_Shake_Step::run()
{
	if (!cancelled) {
		zin::gfx::screen_shake(amount, milliseconds);
	}
	return false;
}

Play_Music_Step::Play_Music_Step(std::string name, Task *task) : Instant_Step(task), name(std::move(name))
{
}

void Play_Music_Step::start()
{
	zin::audio::play_music(name);
}

Play_Animation_Step::Play_Animation_Step(zin::gfx::Sprite *sprite, std::string animation, Task *task) :
	Step(task),
	sprite(sprite),
	animation(std::move(animation))
{
}

Play_Animation_Step::~Play_Animation_Step()
{
	// Erasing an id that is not in the table does nothing, so this also holds for a step that
	// never started or has already finished.
	animation_steps().erase(callback_id);
}

void Play_Animation_Step::start()
{
	if (sprite == nullptr) {
		entity_missing(nullptr, "Play_Animation_Step");
		set_done(true);
		return;
	}
	callback_id = next_animation_step_id++;
	animation_steps()[callback_id] = this;
	// The id travels as the callback's data: the callback looks the step up and never touches a
	// step that is gone.
	void *data = reinterpret_cast<void *>(uintptr_t(callback_id));
	if (!sprite->set_animation(animation, animation_ended, data)) {
		zin::util::errormsg("Play_Animation_Step: the sprite has no animation \"%s\"\n", animation.c_str());
		// The step ends here, so its entry goes at once instead of waiting for the destructor.
		animation_steps().erase(callback_id);
		set_done(true);
		return;
	}
	sprite->reset();
	sprite->start();
}

bool Play_Animation_Step::run()
{
	// Checking `done` keeps the signal from being sent a second time when the sprite went after
	// the animation had ended.
	if (sprite == nullptr && !done) {
		// Its entity went while the animation played.
		entity_missing(nullptr, "Play_Animation_Step");
		set_done(true);
	}
	return !done;
}

void Play_Animation_Step::forget_entity(const Map_Entity *gone)
{
	// Only clears the pointer, and `run` then reports the loss and finishes the step. The table
	// entry goes too, so a late callback finds nothing.
	if (sprite != nullptr && gone->get_sprite() == sprite) {
		animation_steps().erase(callback_id);
		sprite = nullptr;
	}
}

void Play_Animation_Step::set_done(bool now_done)
{
	// Each call with true sends the signal again, so callers make sure the step is not already
	// done.
	done = now_done;
	if (done) {
		send_done_signal();
	}
}

void Play_Animation_Step::animation_ended(void *id)
{
	auto found = animation_steps().find(uint64_t(reinterpret_cast<uintptr_t>(id)));
	if (found == animation_steps().end()) {
		return;
	}
	Play_Animation_Step *step = found->second;
	// The entry goes before the signal, so the id is already spent whatever the signal sets off.
	// The step's pointer was copied first because erasing invalidates `found`.
	animation_steps().erase(found);
	step->set_done(true);
}

Play_Sound_Step::Play_Sound_Step(std::string name, Task *task, float volume) :
	Step(task),
	name(std::move(name)),
	sound(nullptr),
	owns_sound(true),
	wait(true),
	loop(false),
	volume(volume)
{
}

// `name` stays empty here, so `start` loads nothing, and a null sound makes the first `run` end
// the step.
Play_Sound_Step::Play_Sound_Step(zin::audio::Sound *sound, bool wait, bool loop, Task *task, float volume) :
	Step(task),
	sound(sound),
	owns_sound(false),
	wait(wait),
	loop(loop),
	volume(volume)
{
}

Play_Sound_Step::~Play_Sound_Step()
{
	// Still null when `start` never ran, which `delete` accepts.
	if (owns_sound) {
		delete sound;
	}
}

void Play_Sound_Step::start()
{
	// A sound that is already there is played again, not loaded a second time.
	if (sound == nullptr && !name.empty()) {
		if (name.find(".mml") != std::string::npos) {
			sound = new zin::audio::MML(name);
		}
		else {
			sound = new zin::audio::Sample(name);
		}
	}
	if (sound) {
		sound->play(volume * float(zin::plinth::sfx_volume), loop);
	}
}

bool Play_Sound_Step::run()
{
	// Without waiting, the first run signals and ends the step while the sound may still be
	// playing.
	if (wait && sound && !sound->is_done()) {
		return true;
	}
	send_done_signal();
	return false;
}

Special_Number_Step::Special_Number_Step(SDL_Color text_colour, SDL_Color shadow_colour, std::string text,
	zin::util::Point<int> position, Movement_Type movement_type, Task *task, bool draw_last) :
	Step(task),
	text_colour(text_colour),
	shadow_colour(shadow_colour),
	text(std::move(text)),
	position(position),
	movement_type(movement_type),
	draw_last(draw_last)
{
}

void Special_Number_Step::start()
{
	start_time = Globals::get_ticks();
}

bool Special_Number_Step::run()
{
	// Started at 5000, it still runs at 5999 and ends at 6000. The game clock stands still in a
	// mini pause, so the number stays up through one.
	if (!cancelled && Globals::get_ticks() - start_time < special_number_time) {
		return true;
	}
	send_done_signal();
	return false;
}

float Special_Number_Step::get_y(uint32_t now) const
{
	// With `position.y` 100, 400 ms after the start gives 100 - 5 * 0.4 = 98. From one second on
	// it stays at 95.
	const float seconds = float(now - start_time) / 1000.0f;
	if (seconds <= 1.0f) {
		return float(position.y) - rise * seconds;
	}
	return float(position.y) - rise;
}

void Special_Number_Step::draw_fore()
{
	// With no overlay mode to register with, the text is drawn straight away.
	Omnipresent_Game *overlay = globals ? globals->omnipresent_game : nullptr;
	if (overlay == nullptr) {
		draw_text();
		return;
	}
	// Cleared before drawing, so the next frame's first call registers the step again.
	if (hooked) {
		hooked = false;
		draw_text();
		return;
	}
	hooked = true;
	if (draw_last) {
		overlay->hook_draw_last(this);
	}
	else {
		overlay->hook_draw_fore(this);
	}
}

void Special_Number_Step::draw_text()
{
	zin::gfx::Font *font = zin::plinth::font;
	if (font == nullptr) {
		return;
	}
	float x = float(position.x);
	if (movement_type == SPECIAL_NUMBER_JITTER) {
		// A roll of 250 moves the text a quarter pixel to the right; it never goes left of
		// `position.x`.
		x += float(zin::util::looks_rand(0, 1000)) / 1000.0f;
	}
	font->enable_shadow(shadow_colour, zin::gfx::Font::FULL_SHADOW);
	font->draw(text_colour, text, zin::util::Point<float>(x, get_y(Globals::get_ticks())), true, false, true, false);
	// The font is the engine's shared one, so the shadow is switched off again for whatever draws
	// next.
	font->disable_shadow();
}

} // namespace trestle
