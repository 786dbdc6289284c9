// Everything that fights: `Battle_Entity`, a named fighter on one of two sides with its stats, its
// sprite, a few drawing attributes (shadow, mirroring, tint) and the operations through which the
// battle runs it, asks it for turns, lets it perform them and hits it; `Battle_Enemy`, an enemy
// with a place on the screen, rewards and a death fade with its own shader and sound; and
// `Battle_Player`, a party member bound to a slot of the running game's party. The game derives
// its enemy kinds and its party member from the last two and supplies the turn logic (`get_turn`,
// `take_turn`) and most drawing.
#pragma once

#include "rpg_framework/battle_game.h"
#include "rpg_framework/stats.h"

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

class Lattice_Event;

namespace zin::audio {
class MML;
}

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace trestle {

class Battle_Entity {
public:
	enum Type { PLAYER = 0, ENEMY = 1 };
	enum Buff_Type { BUFF_NONE = 0, BUFF_FAST = 1 };

	Battle_Entity(Type type, std::string name);
	// Owns nothing here: an enemy deletes its own stats and sprite.
	virtual ~Battle_Entity();
	Battle_Entity(const Battle_Entity &) = delete;
	Battle_Entity &operator=(const Battle_Entity &) = delete;

	// Answers true.
	virtual bool start();
	virtual void handle_event(Lattice_Event *event);
	// Draws the shadow when `draw_shadow` is on (see battle_entity.cpp).
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	// Once per battle tick while the fight goes on (party members also after it).
	virtual void run();
	virtual void lost_device();
	virtual void found_device();
	virtual void resize(zin::util::Size<int> new_size);
	// Hit points below 1.
	virtual bool is_dead();
	// The chance that this fighter's attacks poison; 0 here.
	virtual float get_poison_odds();
	// How many turns of this fighter may be queued or running at once; 1 here.
	virtual int get_max_turns();
	// A new turn, or null when the fighter doesn't act yet.
	virtual Battle_Game::Turn *get_turn() = 0;
	// One tick of a running turn of this fighter: true while it goes on, false when it is over.
	virtual bool take_turn(Battle_Game::Turn *turn) = 0;
	// Takes `damage` off the hit points, not below 0 (a negative damage heals without limit), and
	// answers whether this hit killed: the damage was at least the hit points. `attacker` is for
	// the game's fighters.
	virtual bool take_hit(Battle_Entity *attacker, int damage);

	Type get_type() const { return type; }
	// The stats, named after the fighter first; null before the subclass sets them.
	Base_Stats *get_stats();
	zin::gfx::Sprite *get_sprite() const { return sprite; }
	std::string get_name() const { return name; }
	bool is_defending() const { return defending; }
	// Where a decoration `width` pixels wide sits beside the fighter's visible pixels, moved by
	// `offset`: right of an enemy (`side` receives 0), left of a party member (`side` receives 1).
	// `side` may be null; a fighter of neither kind answers (0, 0).
	zin::util::Point<int> get_decoration_offset(int width, zin::util::Point<int> offset, int *side);
	zin::util::Point<float> get_spell_effect_offset() const { return spell_effect_offset; }
	Buff_Type get_buff() const { return buff; }
	void set_buff(Buff_Type new_buff) { buff = new_buff; }
	bool is_fast() const { return fast; }
	// The fast state and the game-clock time at which it ends, together.
	void set_fast(bool on, uint32_t end)
	{
		fast = on;
		fast_end = end;
	}
	uint32_t get_fast_end() const { return fast_end; }
	// The fighter is drawn mirrored across the screen (the party in a sneak attack).
	void set_inverse_x(bool inverse) { inverse_x = inverse; }
	bool get_inverse_x() const { return inverse_x; }
	bool get_draw_as_player() const { return draw_as_player; }

protected:
	// The left and right ends of the visible pixels of the sprite's current frame image (each 0
	// without one), mirrored with `mirrored`, and the image's size.
	void visible_span(float &left, float &right, zin::util::Size<int> &size) const;

	Type type;
	std::string name;
	Base_Stats *stats = nullptr;         // set by the subclass
	zin::gfx::Sprite *sprite = nullptr;  // set by the subclass
	bool defending = false;
	zin::util::Point<float> spell_effect_offset{0.0f, 0.0f};
	bool draw_shadow = false;
	// The shadow's centre relative to an enemy's position, when neither automatic placement
	// applies.
	zin::util::Point<int> shadow_offset{0, 0};
	zin::util::Size<int> shadow_size{0, 0};
	// Centre an enemy's shadow under its current frame's visible pixels.
	bool auto_shadow_pos = false;
	// Added to the shadow's centre in every placement.
	zin::util::Point<int> shadow_extra_offset{0, 0};
	Buff_Type buff = BUFF_NONE;
	bool fast = false;
	uint32_t fast_end = 0; // game clock
	bool inverse_x = false;
	SDL_Color tint;       // white at construction
	bool mirrored = false; // the picture itself is flipped horizontally
	// An enemy placed like a party member: its frame centred on a tile, standing on its bottom
	// edge.
	bool draw_as_player = false;
};

class Battle_Enemy : public Battle_Entity {
public:
	explicit Battle_Enemy(std::string name);
	// Deletes the stats, the sprite and both sounds.
	~Battle_Enemy() override;

	bool start() override;
	// The current frame at the enemy's place (see battle_entity.cpp); nothing without a sprite.
	void draw() override;
	// Only once the hit points are 0 or below and `death_fade` ms of game clock have passed since
	// the death: until then the battle keeps the enemy to show its fade.
	bool is_dead() override;
	// The base hit; a hit that kills a living enemy plays its death sound and stamps its death.
	bool take_hit(Battle_Entity *attacker, int damage) override;
	// Stamps the death with the game clock.
	virtual void set_dead();
	virtual void set_position(zin::util::Point<int> new_position);
	// How far the game shifts this enemy's marker in its turn-order display.
	virtual zin::util::Point<int> get_turn_order_display_offset() = 0;

	int get_experience() const { return experience; }
	int get_gold() const { return gold; }
	zin::util::Point<int> get_position() const;
	// The top-left of the current frame when placed like a party member.
	zin::util::Point<float> get_sprite_pos() const;
	// An animation-end callback target for the game: marks the animation finished.
	void sprite_done() { sprite_finished = true; }
	// `die_sound` when set (also with `use_death_sound` off); otherwise, with `use_death_sound`,
	// the global object's boss or enemy death sound. Played once.
	void play_die_sound();
	// A random living party member of the running battle (`rand() % count`), null when none lives
	// (then no number is drawn).
	Battle_Player *rand_living_player();
	bool remove_when_dead() const { return remove_when_dead_flag; }
	bool use_death_sound() const { return use_death_sound_flag; }
	int get_click_zone_inc() const { return click_zone_inc; }
	// `image` tinted at `position`; a dying enemy with `use_death_shader` goes through the global
	// object's death shader, fading as its fade runs. The float is not used.
	void draw_enemy(SDL_Color colour, zin::gfx::Image *image, zin::util::Point<float> position, float unused, int flags);
	// A boss's picture: stretched over the whole screen while it dies (with `use_death_shader`),
	// else tinted at `position`. The float and the two ints are not used.
	void draw_boss(SDL_Color colour, zin::gfx::Image *image, zin::util::Point<float> position, float unused, int unused2,
		int unused3, int flags);

	// The fraction of the death fade done at game-clock time `now`: 0 to 1 (1 with a fade of 0).
	float death_progress(uint32_t now) const;

protected:
	int death_fade = 1000; // ms
	int experience = 0;
	int gold = 0;
	zin::audio::MML *sound = nullptr;     // the game's, owned
	zin::audio::MML *die_sound = nullptr; // owned; replaces the standard death sound
	zin::util::Point<float> position{0.0f, 0.0f}; // top-left of the placement, screen pixels
	uint32_t death_time = 0;                      // game clock
	bool sprite_finished = false;
	bool boss = false;
	bool use_death_shader = true;
	bool use_death_sound_flag = true;
	bool remove_when_dead_flag = true;
	int click_zone_inc = 0; // extra pixels around the enemy for mouse and touch targeting
};

class Battle_Player : public Battle_Entity {
public:
	// The member in slot `index` of the running game's party: its stats and sprite (owned by the
	// running game) are used in place, and the sprite shows "dead" or "stand_w". Throws
	// `zin::util::Error` when no game runs or the party has no such slot.
	Battle_Player(std::string name, int index);

	bool start() override;
	void handle_event(Lattice_Event *event) override = 0;
	void draw() override = 0;
	void draw_fore() override;
	void run() override = 0;
	bool is_dead() override;
	Battle_Game::Turn *get_turn() override = 0;
	bool take_turn(Battle_Game::Turn *turn) override = 0;
	// The base hit, with a controller rumble (1000 ms and a screen shake when it killed, else 333
	// ms); a member left below 1 hit point shows "dead".
	bool take_hit(Battle_Entity *attacker, int damage) override;
	// The member's place on the battle screen (see `party_draw_pos`).
	virtual zin::util::Point<float> get_draw_pos();

	Player_Stats *get_player_stats() const { return player_stats; }
	int get_index() const { return index; }
	bool is_running() const { return running; }
	zin::util::Point<float> get_run_offset() const { return run_offset; }
	void set_run_offset(zin::util::Point<float> offset) { run_offset = offset; }

protected:
	int index;
	Player_Stats *player_stats;
	// The member is running away: the fight is decided.
	bool running = false;
	zin::util::Point<float> run_offset{0.0f, 0.0f};
};

// Where party member `index` of `party_size` stands on a `screen` with `tile`-pixel tiles: near the
// right edge, each member one row lower and one tile further right than the one before.
zin::util::Point<float> party_draw_pos(int index, int party_size, int tile, zin::util::Size<int> screen);

} // namespace trestle
