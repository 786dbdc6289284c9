// The flame frog (see flame_frog.h).
#include "rpg/enemies/flame_frog.h"

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/fight/battle_game.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <algorithm>

namespace bramblet {

namespace {

// Drives an enemy that either croaks, a normal attack decorated by a stream of particles, or hops,
// which ends with a healing number over a frog. `get_turn` chooses and names the turn,
// `start_action` resets the state of that choice, and `continue_action` carries it on until it
// answers with `finish_turn`. The turn's name alone tells the two apart. Palette and particle
// sprite come from one class-wide `Shared`, which each frog holds through its `share`.
constexpr int text_flame_frog = 354, text_croak = 355, text_hop = 356;

// Only raises a flag, so the turn is not closed inside the sprite's callback but by the next
// `continue_action`.
void frog_hop_callback(void *data)
{
	if (data == nullptr) {
		return;
	}
	auto *frog = static_cast<Enemy_Flame_Frog *>(data);
	frog->get_sprite()->set_animation("idle");
	frog->set_hop_done(true);
}

} // namespace

Class_Wide<Enemy_Flame_Frog::Shared> Enemy_Flame_Frog::shared;

Enemy_Flame_Frog::Shared::Shared() :
	palette(effect_palette("flame.gpl")),
	particle(std::make_unique<zin::gfx::Sprite>("flame_frog_particle"))
{
}

Enemy_Flame_Frog::Shared::~Shared() = default;

void Enemy_Flame_Frog::static_start()
{
	shared.reset();
}

Enemy_Flame_Frog::Enemy_Flame_Frog(Battle_Game &battle) :
	Kind_Enemy(battle, enemy_text(text_flame_frog), 2750, 5500),
	share(shared)
{
	croak_sound = std::make_unique<zin::audio::MML>("sfx/flame_frog_croak.mml");
	hop_sound = std::make_unique<zin::audio::MML>("sfx/flame_frog_hop.mml");
	attack_sounds = {croak_sound.get()};
	draw_shadow = true;
	shadow_size = {30, 15};
	auto_shadow_pos = true;
}

Enemy_Flame_Frog::~Enemy_Flame_Frog() = default;

bool Enemy_Flame_Frog::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("flame_frog");
	}
	stats = kind_stats(name, 120, 40, 30, 25);
	gold = 40;
	attacks = {"croak"};
	attack_names = {enemy_text(text_croak)};
	attack_multipliers = {1.0f};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Flame_Frog::get_turn()
{
	if (!turn_due()) {
		return nullptr;
	}
	std::vector<trestle::Battle_Enemy *> frogs;
	for (trestle::Battle_Enemy *enemy : battle.get_enemies()) {
		if (dynamic_cast<Enemy_Flame_Frog *>(enemy) != nullptr) {
			frogs.push_back(enemy);
		}
	}
	// A hop needs r == 0, one draw in three. A lone frog must also draw s == 1, giving 1/3 x 1/2 =
	// 1/6. `s` starts at 1, so with several frogs the first draw decides alone.
	const int r = engine_random().rand(0, 2);
	int s = 1;
	if (r == 0 && frogs.size() == 1) {
		s = engine_random().rand(0, 1);
	}
	auto *turn = new_turn();
	if (frogs.empty() || r != 0 || (frogs.size() == 1 && s == 0)) {
		turn->name = "croak";
		if (trestle::Battle_Player *target = battle.get_random_player()) {
			turn->targets.push_back(target);
		}
	}
	else {
		// An action turn known by its name: an item turn would give back an inventory unit when its
		// frog dies before it starts.
		turn->name = "hop";
		// The list includes this frog, so it may choose itself, and a lone frog always does.
		turn->targets.push_back(frogs[size_t(engine_random().rand(0, int(frogs.size()) - 1))]);
	}
	return turn;
}

bool Enemy_Flame_Frog::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Flame_Frog::start_action(trestle::Battle_Game::Turn *turn)
{
	if (turn->name != "hop") {
		start_attack(turn);
		damage_dealt = false;
		emission_started = false;
		croak_start = now();
		particles_emitted = 0;
		emission_offset = 0;
		emission_length = 0;
		// The stream starts after the croak's first three frames and lasts for the fourth. Frame
		// times of 100 each give an offset of 300 and a length of 100; with three frames or fewer
		// the length stays 0.
		if (zin::gfx::Sprite::Animation *a = sprite->get_animation("croak")) {
			for (size_t i = 0; i < 3 && i < a->frame_times.size(); i++) {
				emission_offset += int(a->frame_times[i]);
			}
			if (a->frame_times.size() > 3) {
				emission_length = int(a->frame_times[3]);
			}
		}
	}
	else {
		hop_done = false;
		hop_sound->play(false);
		// When the animation is refused, its end callback cannot be relied on, so the hop counts
		// as done at once; otherwise the turn would stay open.
		if (!sprite->set_animation("hop", frog_hop_callback, this)) {
			hop_done = true;
		}
		battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_hop), 1000);
	}
}

bool Enemy_Flame_Frog::continue_action(trestle::Battle_Game::Turn *turn)
{
	if (turn->name == "hop") {
		return hop_done ? end_hop(turn) : true;
	}
	if (!damage_dealt && attack_done) {
		// The base's blow ends the turn; the particles keep it open until they are gone.
		turn_attack(turn);
		damage_dealt = true;
		turn_running = true;
	}
	const uint32_t el = since(now(), croak_start);
	if (el >= uint32_t(emission_offset)) {
		emission_started = true;
	}
	if (emission_started) {
		// `due` is the total owed by now, not the number for this call, so a late call catches up
		// by adding several. The loop ends because `add_particle` raises `particles_emitted`.
		const int due = croak_emitted(int(el) - emission_offset, emission_length);
		while (particles_emitted < due) {
			add_particle();
		}
	}
	const uint32_t t = now();
	std::erase_if(particles, [t](const Croak_Particle &p) { return since(t, p.start) >= p.life; });
	// Movement is one step per call, while a particle's life is measured on the clock.
	for (Croak_Particle &p : particles) {
		p.x += p.dx;
		p.y += p.dy;
	}
	// An empty list is not enough: it is also empty before the first particle and may be between
	// two. The blow must have been dealt and the full count emitted as well.
	if (damage_dealt && emission_started && particles.empty() && particles_emitted >= croak_particles) {
		return finish_turn();
	}
	return true;
}

// From the fight's numbers, not the looks': the lifetimes decide when the croak's turn ends, and a
// croak always draws for the same count of particles.
void Enemy_Flame_Frog::add_particle()
{
	Croak_Particle p{};
	// A life lies between 512 and 1024 ms.
	p.life = uint32_t(512 + engine_random().rand(0, 512));
	const bool mirrored = get_inverse_x();
	const int x = position.x + 35;
	p.x = float(mirrored ? zin::plinth::screen_size.w - x : x);
	p.y = float(position.y + 9);
	const float speed = float(engine_random().rand(0, 1000)) / 1000.0f * 0.267f + 0.4f;
	p.dx = mirrored ? -speed : speed;
	// The result runs from 0.05 down to -0.25, so most particles rise and a few sink slightly. A
	// draw of 500 gives -(0.15 - 0.05) = -0.1.
	p.dy = -(float(engine_random().rand(0, 1000)) / 1000.0f * 0.3f - 0.05f);
	p.start = now();
	particles.push_back(p);
	particles_emitted++;
}

bool Enemy_Flame_Frog::end_hop(trestle::Battle_Game::Turn *turn)
{
	play_item_sound(1);
	// The target was picked when the turn was made and may have left the battle since, hence the
	// `holds` test before it is used. The number is a quarter of this frog's own maximum, not the
	// target's: 120 gives 30.
	if (auto *target = dynamic_cast<Battle_Enemy *>(turn->targets.front())) {
		if (battle.holds(target)) {
			hop_text = show_heal_number(target, int(float(stats->fixed.max_hp) * 0.25f), get_inverse_x());
		}
	}
	return finish_turn();
}

void Enemy_Flame_Frog::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Particles left in the list would go on being drawn by `draw_fore`, since nothing moves or
	// expires them once the turn is gone.
	particles.clear();
	Battle_Enemy::abandon_turn(turn);
}

void Enemy_Flame_Frog::draw_fore()
{
	Battle_Enemy::draw_fore();
	const std::vector<SDL_Color> &palette = share->palette;
	zin::gfx::Sprite *particle = share->particle.get();
	if (particles.empty()) {
		return;
	}
	const int frames = particle->get_num_frames();
	const bool mirrored = get_inverse_x();
	const uint32_t t = now();
	for (const Croak_Particle &p : particles) {
		const Particle_Look look =
			particle_look(safe_ratio(float(since(t, p.start)), float(p.life), 0.999f), frames, int(palette.size()));
		zin::gfx::Image *image = particle->get_image(look.frame);
		if (image == nullptr) {
			continue;
		}
		const SDL_Color c = palette.empty() ? SDL_Color{255, 255, 255, 255} : palette[size_t(look.colour)];
		// Opacity scales the colour channels as well as alpha: at 0.5, {200, 100, 0, 255} becomes
		// {100, 50, 0, 127}.
		const SDL_Color tint{Uint8(float(c.r) * look.opacity), Uint8(float(c.g) * look.opacity),
			Uint8(float(c.b) * look.opacity), Uint8(float(c.a) * look.opacity)};
		image->draw_tinted(tint, {p.x - float(image->size.w / 2), p.y - float(image->size.h / 2)},
			mirrored ? zin::gfx::FLIP_H : 0);
	}
}

} // namespace bramblet
