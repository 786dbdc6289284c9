// The fighter base and the framework's enemy (see battle_entity.h): hits, the shadow, decoration
// places, and an enemy's placement, death fade, death shader and death sound.
#include "rpg_framework/battle_entity.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"

#include <algorithm>

namespace trestle {

namespace {

// Makes `shader` the one drawing uses for the life of the scope, then `restore`.
class Shader_Scope {
public:
	// Neither shader is owned, and both must outlive the scope. The caller names the shader to
	// restore; the scope does not look up the previous one.
	Shader_Scope(zin::gfx::Shader *shader, zin::gfx::Shader *restore) : restore(restore) { make_current(shader); }
	~Shader_Scope() { make_current(restore); }
	// A copy would restore the shader a second time when it went away.
	Shader_Scope(const Shader_Scope &) = delete;
	Shader_Scope &operator=(const Shader_Scope &) = delete;

private:
	static void make_current(zin::gfx::Shader *shader)
	{
		zin::plinth::current_shader = shader;
		if (shader) {
			shader->use();
			// Comes after `use()` so that the projection is passed to the shader just made
			// current. A null shader is only recorded, with nothing to switch to.
			zin::gfx::update_projection();
		}
	}
	zin::gfx::Shader *restore;
};

} // namespace

// ---- Battle_Entity ----

Battle_Entity::Battle_Entity(Type type, std::string name) : type(type), name(std::move(name)), tint(zin::plinth::white) {}

// Leaves the raw `stats` and `sprite` pointers alone; `Battle_Enemy` deletes its own.
Battle_Entity::~Battle_Entity() = default;

bool Battle_Entity::start()
{
	return true;
}

void Battle_Entity::handle_event(Lattice_Event *) {}

void Battle_Entity::draw() {}

void Battle_Entity::draw_fore() {}

void Battle_Entity::run() {}

void Battle_Entity::lost_device() {}

void Battle_Entity::found_device() {}

void Battle_Entity::resize(zin::util::Size<int>) {}

// A fighter without stats counts as dead. `Battle_Enemy` replaces this with a test that also waits
// for the death fade.
bool Battle_Entity::is_dead()
{
	return stats == nullptr || stats->hp < 1;
}

float Battle_Entity::get_poison_odds()
{
	return 0.0f;
}

int Battle_Entity::get_max_turns()
{
	return 1;
}

// Answers whether the hit left hp at 0. From 10 hp, damage of 12 or 10 gives 0 and true, while 4
// leaves 6 and gives false. A fighter already at 0 answers true again, so callers that act on a
// kill must check for life beforehand.
bool Battle_Entity::take_hit(Battle_Entity *, int damage)
{
	if (stats == nullptr) {
		return false;
	}
	if (damage > stats->hp) {
		stats->hp = 0;
		return true;
	}
	// The old value is kept because only damage equal to it brings hp to exactly 0; anything
	// larger was handled above.
	const int old_hp = stats->hp;
	stats->hp -= damage;
	return damage == old_hp;
}

// Copies the current name into the stats on each call, so reading `stats` directly can show an
// older name. Null when there are no stats.
Base_Stats *Battle_Entity::get_stats()
{
	if (stats) {
		stats->set_name(name);
	}
	return stats;
}

// Gives the left and right edges of the drawn part of the current image, in image pixels, and the
// full image size. Without an image all of them are zero, so callers need no separate check.
void Battle_Entity::visible_span(float &left, float &right, zin::util::Size<int> &size) const
{
	left = right = 0.0f;
	size = {0, 0};
	zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return;
	}
	size = image->size;
	zin::util::Point<int> top_left, bottom_right;
	image->get_bounds(top_left, bottom_right);
	left = float(top_left.x);
	right = float(bottom_right.x);
	// Mirroring swaps the edges: in an image 32 wide, a span of 4 to 20 becomes 12 to 28, and its
	// middle moves from 12 to 20.
	if (mirrored) {
		left = float(size.w - bottom_right.x);
		right = float(size.w - top_left.x);
	}
}

// Works out a ground point (`x`, `y`) under the visible part of the sprite, then centres the
// shadow on it. The point comes from the kind of fighter, and any kind other than enemy or player
// gets no shadow.
void Battle_Entity::draw_back()
{
	if (!draw_shadow || globals == nullptr || globals->shadow_image == nullptr) {
		return;
	}
	const int t = zin::plinth::tile_size;
	float lo, hi;
	zin::util::Size<int> size;
	visible_span(lo, hi, size);
	const float middle = lo + (hi - lo) * 0.5f;

	float x, y;
	if (auto *enemy = dynamic_cast<Battle_Enemy *>(this)) {
		// Tests hp rather than `is_dead()`, which stays false during the fade; the shadow goes as
		// soon as the enemy falls.
		if (enemy->get_stats() && enemy->get_stats()->hp < 1) {
			return;
		}
		const zin::util::Point<int> at = enemy->get_position();
		// The image is centred on one tile with its feet on the tile's bottom edge, so the shadow
		// lies one tile below the position whatever the image height.
		if (draw_as_player) {
			x = float(at.x + (t - size.w) / 2) + middle;
			y = float(at.y + t);
		}
		else if (auto_shadow_pos) {
			x = float(at.x) + middle;
			y = float(at.y + size.h);
		}
		else {
			x = float(at.x + shadow_offset.x);
			y = float(at.y + shadow_offset.y);
		}
	}
	else if (auto *player = dynamic_cast<Battle_Player *>(this)) {
		const zin::util::Point<float> at = player->get_draw_pos();
		x = float(t) * 0.5f - float(size.w) * 0.5f + at.x + middle + player->get_run_offset().x;
		y = at.y + float(t);
	}
	else {
		return;
	}
	// Flips the centre point, before the shadow's own size and extra offset are applied, so that
	// offset is not mirrored.
	if (inverse_x) {
		x = float(zin::plinth::screen_size.w) - x;
	}

	zin::gfx::Image *shadow = globals->shadow_image;
	const SDL_Color black = zin::plinth::black;
	// Colour and alpha are scaled together, as premultiplied blending expects; an alpha of 255
	// would become 84.
	const SDL_Color shade{Uint8(float(black.r) * 0.333f), Uint8(float(black.g) * 0.333f), Uint8(float(black.b) * 0.333f),
		Uint8(float(black.a) * 0.333f)};
	const zin::util::Point<float> top_left(x + float(shadow_extra_offset.x - shadow_size.w / 2),
		y + float(shadow_extra_offset.y - shadow_size.h / 2));

	zin::gfx::Shader *pixelate = globals->pixelate_shader;
	// The scope comes before the `set_int` calls so that the values go to the shader in use.
	// Without a pixelate shader it just selects the current one again.
	Shader_Scope scope(pixelate ? pixelate : zin::plinth::current_shader, zin::plinth::current_shader);
	if (pixelate) {
		pixelate->set_int("draw_w", shadow_size.w);
		pixelate->set_int("draw_h", shadow_size.h);
	}
	shadow->stretch_region_tinted(shade, {0.0f, 0.0f}, shadow->size, top_left, shadow_size, 0);
}

// Places a decoration `width` wide beside the fighter, on the right of an enemy and the left of a
// player. An enemy at x 100 with right bound 30 and offset 2 gives 132; a player at 200 with left
// bound 4, width 16 and offset 2 gives 186. `side` may be null and is left untouched for other
// kinds.
zin::util::Point<int> Battle_Entity::get_decoration_offset(int width, zin::util::Point<int> offset, int *side)
{
	zin::util::Point<int> low(0, 0), high(0, 0);
	if (sprite) {
		sprite->get_bounds(low, high);
	}
	if (auto *enemy = dynamic_cast<Battle_Enemy *>(this)) {
		const zin::util::Point<int> at = enemy->get_position();
		if (side) {
			*side = 0;
		}
		return {at.x + offset.x + high.x, at.y + offset.y + low.y};
	}
	if (auto *player = dynamic_cast<Battle_Player *>(this)) {
		const zin::util::Point<float> at = player->get_draw_pos();
		if (side) {
			*side = 1;
		}
		return {int(at.x + float(low.x - width - offset.x)), int(at.y + float(offset.y + low.y))};
	}
	return {0, 0};
}

// ---- Battle_Enemy ----

Battle_Enemy::Battle_Enemy(std::string name) : Battle_Entity(ENEMY, std::move(name)) {}

// The enemy owns these four. The shared death sounds in `globals` are never stored in `die_sound`
// by `play_die_sound`, so they are not deleted here.
Battle_Enemy::~Battle_Enemy()
{
	delete stats;
	delete sprite;
	delete sound;
	delete die_sound;
}

bool Battle_Enemy::start()
{
	return true;
}

// An enemy at 0 hp counts as alive until `death_fade` ticks have passed since `death_time`, which
// leaves time to draw the fade. With a fade of 500 it turns dead 500 ticks after `set_dead`.
bool Battle_Enemy::is_dead()
{
	if (stats && stats->hp > 0) {
		return false;
	}
	return int32_t(Globals::get_ticks() - death_time) >= death_fade;
}

bool Battle_Enemy::take_hit(Battle_Entity *attacker, int damage)
{
	// Must be read before the base call, which changes hp.
	const bool was_alive = stats && stats->hp > 0;
	const bool killed = Battle_Entity::take_hit(attacker, damage);
	// A hit on an enemy already dying must not restart its fade or play its death again.
	if (killed && was_alive) {
		play_die_sound();
		set_dead();
	}
	return killed;
}

// Starts the clock that `is_dead` and `death_progress` both measure from. Code that brings hp to 0
// without `take_hit` has to call this as well, or the fade counts from an older time.
void Battle_Enemy::set_dead()
{
	death_time = Globals::get_ticks();
}

void Battle_Enemy::set_position(zin::util::Point<int> new_position)
{
	position = {float(new_position.x), float(new_position.y)};
}

zin::util::Point<int> Battle_Enemy::get_position() const
{
	// Drops the fraction of the stored float position, so a position of 10.7 reads back as 10.
	return {int(position.x), int(position.y)};
}

zin::util::Point<float> Battle_Enemy::get_sprite_pos() const
{
	zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return position;
	}
	const int t = zin::plinth::tile_size;
	// Centres the image on the tile and stands it on the tile's bottom edge. With a tile of 16 and
	// an image of 32 by 48, the offset is (-8, -32).
	return {position.x + float((t - image->size.w) / 2), position.y + float(t - image->size.h)};
}

void Battle_Enemy::play_die_sound()
{
	zin::audio::MML *chosen = die_sound;
	// The enemy's own sound comes first and plays whatever the flag says; `use_death_sound_flag`
	// only governs the shared ones.
	if (chosen == nullptr && use_death_sound_flag && globals) {
		chosen = boss ? globals->boss_die_sfx : globals->enemy_die_sfx;
	}
	if (chosen) {
		chosen->play(false);
	}
}

Battle_Player *Battle_Enemy::rand_living_player()
{
	auto *battle = globals ? dynamic_cast<Battle_Game *>(globals->battle_game) : nullptr;
	if (battle == nullptr) {
		return nullptr;
	}
	std::vector<Battle_Player *> living;
	for (Battle_Player *player : battle->get_players()) {
		if (player->get_stats() && player->get_stats()->hp > 0) {
			living.push_back(player);
		}
	}
	// Also keeps the remainder below from dividing by zero.
	if (living.empty()) {
		return nullptr;
	}
	return living[zin::util::rand() % living.size()];
}

// Runs from 0 at the moment of death to 1 when the fade is over: 125 ticks into a fade of 500
// gives 0.25. A fade of zero or less is finished at once, which avoids the division.
float Battle_Enemy::death_progress(uint32_t now) const
{
	if (death_fade <= 0) {
		return 1.0f;
	}
	// The signed difference stays right when the tick counter wraps, and a `now` before the death
	// turns negative and is clamped to 0.
	const int32_t elapsed = int32_t(now - death_time);
	return std::clamp(float(elapsed) / float(death_fade), 0.0f, 1.0f);
}

void Battle_Enemy::draw()
{
	zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return;
	}
	const int t = zin::plinth::tile_size;
	const int w = image->size.w;
	const int h = image->size.h;
	float x = position.x;
	float y = position.y;
	if (draw_as_player) {
		x = position.x + float((t - w) / 2);
		y = position.y + float(t - h);
	}
	if (inverse_x) {
		// Mirrors the image's left edge: on a screen 320 wide, an image 32 wide at x 40 moves to
		// 248.
		x = float(zin::plinth::screen_size.w) - x - float(w);
	}
	// Two mirrorings cancel, so an enemy that is already mirrored is drawn unflipped on an
	// inverted screen.
	const int flags = (mirrored != inverse_x) ? zin::gfx::FLIP_H : 0;
	if (boss) {
		draw_boss(tint, image, {x, y}, 1.0f, 0, 0, flags);
	}
	else {
		draw_enemy(tint, image, {x, y}, 1.0f, flags);
	}
}

void Battle_Enemy::draw_enemy(SDL_Color colour, zin::gfx::Image *image, zin::util::Point<float> at, float, int flags)
{
	if (image == nullptr) {
		return;
	}
	zin::gfx::Shader *die_shader = globals ? globals->enemy_die_shader : nullptr;
	const bool dying = stats && stats->hp <= 0 && use_death_shader;
	if (!dying || die_shader == nullptr) {
		image->draw_tinted(colour, at, flags);
		return;
	}
	// Covers the rest of the function, so the settings and the draw all use this shader.
	// Afterwards the default shader is current, not whichever was in use before.
	Shader_Scope scope(die_shader, zin::plinth::default_shader);
	die_shader->set_float("p", death_progress(Globals::get_ticks()));
	die_shader->set_float("tint_p", 0.25f);
	die_shader->set_colour("tint", globals->enemy_death_tint);
	// Without a sprite the image is treated as a single frame, number 0 of 1.
	die_shader->set_int("current_frame", sprite ? sprite->get_current_frame() : 0);
	die_shader->set_int("num_frames", sprite ? sprite->get_num_frames() : 1);
	die_shader->set_int("sprite_w", image->size.w);
	die_shader->set_int("sprite_h", image->size.h);
	die_shader->set_float("scale", zin::plinth::scale);
	die_shader->set_bool("inverse_x", mirrored);
	image->draw_tinted(colour, at, flags);
}

void Battle_Enemy::draw_boss(SDL_Color colour, zin::gfx::Image *image, zin::util::Point<float> at, float, int, int,
	int flags)
{
	if (image == nullptr) {
		return;
	}
	if (stats && stats->hp < 1 && use_death_shader) {
		image->stretch_region({0.0f, 0.0f}, image->size, {0.0f, 0.0f}, zin::plinth::screen_size, flags);
	}
	else {
		image->draw_tinted(colour, at, flags);
	}
}

} // namespace trestle
