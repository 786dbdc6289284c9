// The flame frog, the water enemies and the aura (see cave_enemies.h).
#include "rpg/enemies/cave_enemies.h"

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/fight/battle_game.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <algorithm>
#include <cmath>

namespace bramblet {

namespace {

constexpr int text_flame_frog = 354, text_croak = 355, text_hop = 356;

// Every timer in these enemies reads this one clock, so start times and elapsed times can be
// compared through since().
uint32_t now()
{
	return trestle::Globals::get_ticks();
}

// End callback of "hop": data is the frog that started the animation. It returns the sprite to
// "idle" and raises hop_done, which perform_turn polls on later ticks. Nothing is touched when no
// battle is running.
void frog_hop_callback(void *data)
{
	if (running_battle() == nullptr || data == nullptr) {
		return;
	}
	auto *frog = static_cast<Enemy_Flame_Frog *>(data);
	frog->get_sprite()->set_animation("idle");
	frog->set_hop_done(true);
}

} // namespace

// ---- Flame frog ----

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

// The share keeps the class-wide palette and particle sprite loaded for as long as this frog
// lives. attack_sounds holds a bare pointer, so croak_sound must stay the owner and must not be
// replaced without updating that list.
Enemy_Flame_Frog::Enemy_Flame_Frog() : Kind_Enemy(enemy_text(text_flame_frog), 2750, 5500), share(shared)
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
	// A sprite that is already set is kept, so a second start() neither leaks nor swaps it; the
	// stats are built again each time.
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

// Picks croak or hop by chance. Frogs are counted by their dynamic type, so other enemy kinds in
// the battle neither raise the odds of a hop nor become its target.
trestle::Battle_Game::Turn *Enemy_Flame_Frog::get_turn()
{
	Battle_Game *battle = due_battle();
	if (battle == nullptr) {
		return nullptr;
	}
	std::vector<trestle::Battle_Enemy *> frogs;
	for (trestle::Battle_Enemy *enemy : battle->get_enemies()) {
		if (dynamic_cast<Enemy_Flame_Frog *>(enemy) != nullptr) {
			frogs.push_back(enemy);
		}
	}
	// r is 0 in one case of three, which allows a hop. A lone frog must also draw s = 1, so its
	// chance is 1/3 x 1/2 = 1/6. With two or more frogs s stays 1 and the chance is 1/3.
	const int r = engine_random().rand(0, 2);
	int s = 1;
	if (r == 0 && frogs.size() == 1) {
		s = engine_random().rand(0, 1);
	}
	auto *turn = new_turn();
	if (frogs.empty() || r != 0 || (frogs.size() == 1 && s == 0)) {
		turn->name = "croak";
		if (trestle::Battle_Player *target = battle->get_random_player()) {
			turn->targets.push_back(target);
		}
	}
	else {
		// An action turn known by its name: an item turn would give back an inventory unit when its
		// frog dies before it starts.
		turn->name = "hop";
		// The pick runs over the whole list, so the hopping frog can choose itself, and a lone
		// frog has no other choice.
		turn->targets.push_back(frogs[size_t(engine_random().rand(0, int(frogs.size()) - 1))]);
	}
	return turn;
}

// The first call sets the move up and later calls advance it, with turn_running telling the two
// apart. True keeps the turn open. A hop waits for its callback; a croak waits for both the blow
// and the last flame. Turns that are not actions go to the base class.
bool Enemy_Flame_Frog::perform_turn(trestle::Battle_Game::Turn *turn)
{
	const bool action = turn->type == trestle::Battle_Game::TURN_ACTION;
	const bool hop = action && turn->name == "hop";
	// Any action not named "hop" counts as a croak.
	const bool croak = action && !hop;
	if (!croak && !hop) {
		return Battle_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		if (!begin_turn(turn)) {
			return false;
		}
		if (croak) {
			start_attack(turn);
			damage_dealt = false;
			emission_started = false;
			croak_start = now();
			particles_emitted = 0;
			emission_offset = 0;
			emission_length = 0;
			// Flames start after the first three frames of "croak" and are spread over the fourth.
			// With frames of 100, 100, 150 and 400 ms, the offset is 350 and the length 400.
			// Missing frames add nothing, and without the animation both values stay 0.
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
			// When the animation can't be set there will be no callback, so hop_done is raised
			// here; otherwise the turn would wait for ever.
			if (!sprite->set_animation("hop", frog_hop_callback, this)) {
				hop_done = true;
			}
			if (Battle_Game *battle = running_battle()) {
				battle->add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_hop), 1000);
			}
		}
		return true;
	}
	if (hop) {
		return hop_done ? end_hop(turn) : true;
	}
	// damage_dealt makes this run once per croak, on the first tick that finds attack_done set.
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
		// The count due is worked out from elapsed time, so a late tick catches up: with 40 due
		// and 30 emitted, the loop adds 10. add_particle raises particles_emitted, which is what
		// ends the loop.
		const int due = croak_emitted(int(el) - emission_offset, emission_length);
		while (particles_emitted < due) {
			add_particle();
		}
	}
	// The clock is read again after the emission, so t can't be earlier than the start of a flame
	// added just above.
	const uint32_t t = now();
	std::erase_if(particles, [t](const Croak_Particle &p) { return since(t, p.start) >= p.life; });
	// Movement is a fixed step per call, not scaled by elapsed time, while lifetimes run in
	// milliseconds. Flames added on this tick take their first step at once.
	for (Croak_Particle &p : particles) {
		p.x += p.dx;
		p.y += p.dy;
	}
	// All four conditions are needed: the list is also empty before the first flame, and it could
	// run empty while more are still due.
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
	// A flame lives 512 to 1024 ms, so the croak's turn lasts at least 512 ms past the last
	// emission.
	p.life = uint32_t(512 + engine_random().rand(0, 512));
	const bool mirrored = get_inverse_x();
	const int x = position.x + 35;
	// The start point is 35 pixels right of the frog's position and is reflected across the screen
	// when the frog faces the other way. With a screen 300 wide and position.x 20, x is 55, or 245
	// mirrored. dx changes sign to match.
	p.x = float(mirrored ? zin::plinth::screen_size.w - x : x);
	p.y = float(position.y + 9);
	// Speed runs from 0.4 to 0.667 pixels a step. The vertical step below runs from 0.05 down to
	// -0.25, and since y grows downwards most flames rise while a few sink slightly.
	const float speed = float(engine_random().rand(0, 1000)) / 1000.0f * 0.267f + 0.4f;
	p.dx = mirrored ? -speed : speed;
	p.dy = -(float(engine_random().rand(0, 1000)) / 1000.0f * 0.3f - 0.05f);
	p.start = now();
	particles.push_back(p);
	particles_emitted++;
}

bool Enemy_Flame_Frog::end_hop(trestle::Battle_Game::Turn *turn)
{
	play_item_sound(1);
	if (auto *target = dynamic_cast<Battle_Enemy *>(turn->targets.front())) {
		Battle_Game *battle = running_battle();
		if (battle != nullptr && battle->holds(target)) {
			// The amount is a quarter of the hopping frog's own maximum, not the target's: 120
			// gives 30.
			hop_text = show_heal_number(target, int(float(stats->fixed.max_hp) * 0.25f), get_inverse_x());
		}
	}
	return finish_turn();
}

void Enemy_Flame_Frog::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// A new croak resets its counters but not this list, so flames left over from an abandoned
	// turn would stay on screen and hold the next croak open.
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
		// Age over lifetime selects the frame, the colour and the opacity, so short-lived and
		// long-lived flames run through the same look at different speeds.
		const Particle_Look look =
			particle_look(safe_ratio(float(since(t, p.start)), float(p.life), 0.999f), frames, int(palette.size()));
		zin::gfx::Image *image = particle->get_image(look.frame);
		if (image == nullptr) {
			continue;
		}
		const SDL_Color c = palette.empty() ? SDL_Color{255, 255, 255, 255} : palette[size_t(look.colour)];
		// All four channels are scaled together, which gives a premultiplied tint: opacity 0.5
		// turns 255, 255, 255, 255 into 127, 127, 127, 127.
		const SDL_Color tint{Uint8(float(c.r) * look.opacity), Uint8(float(c.g) * look.opacity),
			Uint8(float(c.b) * look.opacity), Uint8(float(c.a) * look.opacity)};
		image->draw_tinted(tint, {p.x - float(image->size.w / 2), p.y - float(image->size.h / 2)},
			mirrored ? zin::gfx::FLIP_H : 0);
	}
}

// ---- Snapper ----

namespace {

constexpr int text_snapper = 508, text_bite = 510, text_thirsty = 525, text_tsunami = 526;

// Ripples whose animation has ended, deleted at the next tick (never inside their own callback).
std::vector<zin::gfx::Sprite *> ended_ripples;

void delete_ended_ripples()
{
	for (zin::gfx::Sprite *ripple : ended_ripples) {
		delete ripple;
	}
	ended_ripples.clear();
}

} // namespace

std::map<zin::gfx::Sprite *, Enemy_Snapper::Ripple_Info> Enemy_Snapper::water_ripples;

void Enemy_Snapper::static_start()
{
	water_ripples.clear();
	ended_ripples.clear();
}

// Moving the sprite from the map to ended_ripples hands over its ownership, so only one of the two
// lists ever deletes it. A sprite the map doesn't know is ignored.
void Enemy_Snapper::end_water_ripple(void *data)
{
	auto *ripple = static_cast<zin::gfx::Sprite *>(data);
	auto it = water_ripples.find(ripple);
	if (it != water_ripples.end()) {
		water_ripples.erase(it);
		ended_ripples.push_back(ripple);
	}
}

Enemy_Snapper::Enemy_Snapper() : Kind_Enemy(enemy_text(text_snapper), 2500, 5000)
{
	chomp_sample = std::make_unique<zin::audio::Sample>("chomp.flac");
	splash_sound = std::make_unique<zin::audio::MML>("sfx/splash_short.mml");
	attack_sounds = {splash_sound.get()};
}

Enemy_Snapper::~Enemy_Snapper()
{
	// Only its own ripples go: the other snappers' stay on the water.
	for (auto it = water_ripples.begin(); it != water_ripples.end();) {
		if (it->second.owner == this) {
			delete it->first;
			it = water_ripples.erase(it);
		}
		else {
			++it;
		}
	}
	delete_ended_ripples();
}

bool Enemy_Snapper::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("snapper");
	}
	stats = kind_stats(name, 95, 32, 32, 35);
	gold = 32;
	attack_names = {enemy_text(text_bite)};
	attack_multipliers = {1.0f};
	return true;
}

int Enemy_Snapper::ripples_on_water() const
{
	int n = 0;
	for (const auto &[ripple, info] : water_ripples) {
		n += info.owner == this ? 1 : 0;
	}
	return n;
}

// The sounds follow the picture: each tick looks at the current frame before the base class
// advances or ends the turn.
bool Enemy_Snapper::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (turn_running && turn->type == trestle::Battle_Game::TURN_ACTION && sprite != nullptr) {
		const int frame = sprite->get_current_frame();
		// A frame can stay up for several ticks, so the flag limits the chomp to once a bite; the
		// splash at frame 13 works the same way.
		if (!chomp_played && frame == 5) {
			chomp_played = true;
			chomp_sample->play(false);
		}
		if (!splash_played && frame == 13) {
			splash_played = true;
			splash_sound->play(false);
		}
	}
	const bool answer = Battle_Enemy::perform_turn(turn);
	// The flags are cleared when the turn ends, so the next bite is heard again.
	if (!answer) {
		chomp_played = false;
		splash_played = false;
	}
	return answer;
}

void Enemy_Snapper::run()
{
	Battle_Enemy::run();
	// This comes before the early return, so ended ripples are freed even when the battle isn't in
	// water or the snapper has no picture.
	delete_ended_ripples();
	Battle_Game *battle = running_battle();
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	if (battle == nullptr || !battle->in_water() || image == nullptr) {
		return;
	}
	zin::util::Point<int> tl{0, 0}, br{0, 0};
	image->get_bounds(tl, br);
	// cx and by are the centre and the bottom of the picture's bounds on screen, not of its whole
	// frame. With bounds from x 4 to 44 and position.x 20, cx is 44. The water line is measured up
	// from the frame's bottom: height 48, position.y 100 and water height 10 give 138.
	const int cx = tl.x + position.x + (br.x - tl.x) / 2;
	const int by = br.y + position.y;
	const int line = image->size.h + position.y - int(battle->get_water_height());
	if (ripples.update(cx, by, line)) {
		make_ripple(image->size.h + position.y);
	}
}

void Enemy_Snapper::make_ripple(int bottom)
{
	// The snapper's earlier ripple is removed first, so it has at most one on the water. The break
	// is required, because erase has invalidated the iterator.
	for (auto it = water_ripples.begin(); it != water_ripples.end(); ++it) {
		if (it->second.owner == this) {
			delete it->first;
			water_ripples.erase(it);
			break;
		}
	}
	auto ripple = std::make_unique<zin::gfx::Sprite>("water_ripple2");
	// From here the map owns the sprite. The entry must be in place before the animation starts,
	// since end_water_ripple looks the sprite up there and does nothing if it is absent.
	zin::gfx::Sprite *raw = ripple.release();
	water_ripples[raw] = {ripples.x, bottom, this};
	raw->set_animation("only", end_water_ripple, raw);
}

void Enemy_Snapper::draw()
{
	Battle_Game *battle = running_battle();
	if (battle == nullptr || !battle->in_water()) {
		trestle::Battle_Enemy::draw();
		return;
	}
	const float wh = battle->get_water_height();
	const int w = zin::plinth::screen_size.w;
	for (const auto &[ripple, info] : water_ripples) {
		zin::gfx::Image *image = info.owner == this ? ripple->get_current_image() : nullptr;
		if (image == nullptr) {
			continue;
		}
		// info.x is a centre, so mirroring it needs no width correction. The water height is
		// subtracted at drawing time, so a ripple follows the level if it changes.
		const int x = battle->is_sneak_attack() ? w - info.x : info.x;
		image->draw({float(x - image->size.w / 2), float(info.y) - float(image->size.h / 2) - wh}, 0);
	}
	// Only what stands above the water line shows: a clip in window pixels from the window's
	// top-left corner across the game area down to the line.
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	const int h = image != nullptr ? image->size.h : 0;
	const float s = zin::plinth::scale;
	const int right = int(float(w) * s + float(zin::plinth::screen_offset.x));
	// Game coordinates become window pixels by scaling and then adding the screen offset. With h
	// 48, position.y 100, wh 10, scale 4 and offset 20, the clip ends at 138 x 4 + 20 = 572.
	const int bottom = int((float(h + position.y) - wh) * s + float(zin::plinth::screen_offset.y));
	zin::gfx::real_set_scissor(0, 0, std::max(right, 0), std::max(bottom, 0));
	trestle::Battle_Enemy::draw();
	// The clip has to be lifted here, or whatever is drawn next would be cut at this snapper's
	// water line.
	zin::gfx::unset_scissor();
}

// ---- Thirsty ----

namespace {

void thirsty_attack_callback(void *data)
{
	if (auto *thirsty = static_cast<Enemy_Thirsty *>(data)) {
		thirsty->get_sprite()->set_animation("idle");
	}
}

} // namespace

Enemy_Thirsty::Enemy_Thirsty() : Kind_Enemy(enemy_text(text_thirsty), 2500, 5000)
{
	tsunami = std::make_unique<zin::gfx::Sprite>("tsunami");
	tsunami_sound = std::make_unique<zin::audio::MML>("sfx/tsunami.mml");
	splash_sound = std::make_unique<zin::audio::MML>("sfx/splash.mml");
}

Enemy_Thirsty::~Enemy_Thirsty()
{
	// Its sprite's pending end callback must not reach it later.
	if (sprite != nullptr) {
		sprite->set_animation(sprite->get_animation());
	}
}

bool Enemy_Thirsty::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("thirsty");
	}
	stats = kind_stats(name, 400, 42, 32, 35);
	gold = 105;
	return true;
}

// Members are filtered by hp when the turn is made; perform_turn later strikes exactly this list.
trestle::Battle_Game::Turn *Enemy_Thirsty::get_turn()
{
	Battle_Game *battle = due_battle();
	if (battle == nullptr) {
		return nullptr;
	}
	auto *turn = new_turn();
	turn->name = "attack";
	for (trestle::Battle_Player *member : battle->get_players()) {
		if (member->get_stats() != nullptr && member->get_stats()->hp > 0) {
			turn->targets.push_back(member);
		}
	}
	return turn;
}

bool Enemy_Thirsty::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (turn->type != trestle::Battle_Game::TURN_ACTION) {
		return Battle_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		if (!begin_turn(turn)) {
			return false;
		}
		attack_start = now();
		sprite->set_animation("tsunami", thirsty_attack_callback, this);
		wave_started = false;
		splash_sound->play(false);
		if (Battle_Game *battle = running_battle()) {
			battle->add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_tsunami), 1000);
		}
		return true;
	}
	// The wave strikes on the first tick at or past 2000 ms, whatever has been drawn by then.
	if (since(now(), attack_start) <= 1999) {
		return true;
	}
	for (trestle::Battle_Entity *target : turn->targets) {
		strike(target, 1.0f);
	}
	return finish_turn();
}

// Paints the wave in horizontal bands, one per member in party order, redrawing each member over
// the band just painted. The next band then covers that member's lower neighbourhood, so the party
// seems to stand inside the water. This relies on the members being ordered from top to bottom.
void Enemy_Thirsty::draw_fore()
{
	Battle_Enemy::draw_fore();
	Battle_Game *battle = running_battle();
	if (!turn_running || battle == nullptr) {
		return;
	}
	const uint32_t e = since(now(), attack_start);
	// The wave waits 500 ms after the turn begins; wave_started makes its animation and sounds
	// start only once.
	if (e <= 499) {
		return;
	}
	if (!wave_started) {
		wave_started = true;
		tsunami->set_animation("only");
		tsunami_sound->play(false);
		splash_sound->play(false);
	}
	zin::gfx::Image *image = tsunami->get_current_image();
	if (image == nullptr) {
		return;
	}
	const int t = zin::plinth::tile_size;
	const float wh = battle->get_water_height();
	const int w = image->size.w, h = image->size.h;
	const bool mirrored = battle->is_sneak_attack();
	// The slide covers 250 pixels in 2000 ms, but the blow lands first: at 2000 ms p is 0.75 and
	// wx is 237.5.
	const float p = std::min(float(e - 500) / 2000.0f, 1.0f);
	float wx = 50.0f + 250.0f * p;
	if (mirrored) {
		wx = float(zin::plinth::screen_size.w) - wx - float(w);
	}
	const int flags = mirrored ? zin::gfx::FLIP_H : 0;
	const int third = std::max(w / 3, 1);
	int prev = 0;
	for (trestle::Battle_Player *member : battle->get_players()) {
		const zin::util::Point<float> dp = member->get_draw_pos();
		// The wave is drawn 10 pixels down the screen, so subtracting 10 puts the band's lower
		// edge at the bottom of the member's tile: a tile of 16 and dp.y 40 give cut 46, drawn at
		// 56. The clamp keeps the bands from overlapping or passing the image, and prev never
		// exceeds h.
		const int cut = std::clamp(int(float(t) + dp.y - 10.0f), prev, h);
		image->draw_region({0.0f, float(prev)}, {w, cut - prev}, {wx, float(prev + 10)}, flags);
		// The wave's front leans, moving left by about one pixel for every 3.18 rows down. d is
		// the distance the member still stands ahead of it.
		const float front = wx + float(w / 3) - float(prev) / 3.1764705f;
		const float d = mirrored ? front - dp.x : dp.x - front;
		// m is the share of the member's tile to redraw: 1 once the front has passed, falling to 0
		// a third of the wave's width ahead. At half that distance, a tile of 16 with water height
		// 2 gets a strip 8 - 2 = 6 pixels high.
		const float m = d < 0.0f ? 1.0f : 1.0f - d / float(third);
		zin::gfx::Image *picture = member->get_sprite() != nullptr ? member->get_sprite()->get_current_image() : nullptr;
		if (m >= 0.0f && float(t) * m > wh && picture != nullptr) {
			zin::gfx::set_scissor(int(dp.x), int(dp.y), t, int(float(t) * m - wh));
			picture->draw(dp, 0);
			zin::gfx::unset_scissor();
		}
		prev = cut;
	}
	if (h - prev - 1 > 0) {
		image->draw_region({0.0f, float(prev)}, {w, h - prev - 1}, {wx, float(prev + 10)}, flags);
	}
}

// ---- Aura ----

namespace {

constexpr int text_aura_attack = 513;
constexpr uint32_t burst_ms = 1967;

SDL_Color translucent(SDL_Color c, float alpha)
{
	// Alpha is clamped first, because converting a value outside 0 to 255 to Uint8 would not give
	// a usable channel.
	alpha = std::clamp(alpha, 0.0f, 1.0f);
	return {Uint8(float(c.r) * alpha), Uint8(float(c.g) * alpha), Uint8(float(c.b) * alpha), Uint8(float(c.a) * alpha)};
}

SDL_Color palette_entry(int i)
{
	return i < int(std::size(zin::plinth::palette)) ? zin::plinth::palette[i] : zin::plinth::white;
}

void end_spawn_anim(void *data)
{
	if (auto *aura = static_cast<Enemy_Aura *>(data)) {
		aura->get_sprite()->set_animation("idle");
	}
}

} // namespace

Class_Wide<zin::audio::MML> Enemy_Aura::hum;
Class_Wide<Enemy_Aura::Glow_Images> Enemy_Aura::glow_images;

Enemy_Aura::Glow_Images::Glow_Images() :
	work1(std::make_unique<zin::gfx::Image>(zin::util::Size<int>{128, 128})),
	work2(std::make_unique<zin::gfx::Image>(zin::util::Size<int>{128, 128}))
{
}

Enemy_Aura::Glow_Images::~Glow_Images() = default;

void Enemy_Aura::static_start()
{
	hum.reset();
	glow_images.reset();
}

Enemy_Aura::Enemy_Aura() :
	Kind_Enemy(enemy_text(text_puddle), 3000, 6000),
	hum_share(hum,
		[] {
			auto loop = std::make_unique<zin::audio::MML>("sfx/aura.mml");
			loop->play(true);
			return loop.release();
		})
{
	// Inside a constructor this virtual call runs Enemy_Aura's own version, so the aura holds its
	// share of the glow images from the start.
	found_device();
	draw_shadow = true;
	shadow_size = {40, 20};
	auto_shadow_pos = true;
	ball = std::make_unique<zin::gfx::Sprite>("auraball");
	appear_sample = std::make_unique<zin::audio::Sample>("auraball_appear.flac");
	hit_sound = std::make_unique<zin::audio::MML>("sfx/auraball_hit.mml");
	// Glows draw on the looks' random numbers, so drawing them doesn't shift the engine_random
	// sequence that decides the fight.
	init_glow(main_glow, aura_glow_range, looks_random());
}

Enemy_Aura::~Enemy_Aura()
{
	lost_device();
	if (sprite != nullptr) {
		// Setting the current animation again without a callback drops a pending end_spawn_anim,
		// whose data points at this aura.
		sprite->set_animation(sprite->get_animation());
	}
}

void Enemy_Aura::found_device()
{
	// The check keeps a repeated call from taking a second share; lost_device empties the optional
	// so that the share can be taken again.
	if (!images) {
		images.emplace(glow_images);
	}
}

void Enemy_Aura::lost_device()
{
	images.reset();
}

bool Enemy_Aura::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("aura");
	}
	stats = kind_stats(name, 180, 40, 36, 35);
	gold = 52;
	Battle_Game *battle = running_battle();
	shadow_extra_offset = {0, battle != nullptr && battle->in_water() ? 2 : 6};
	attack_names = {enemy_text(text_aura_attack)};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Aura::get_turn()
{
	Battle_Game *battle = due_battle();
	if (battle == nullptr) {
		return nullptr;
	}
	auto *turn = new_turn();
	turn->name = "attack";
	const int n = engine_random().rand(1, 3);
	// The members pass through void pointers, so the cast back must name exactly the type that
	// went in, Battle_Player; a base class there could give a wrong address.
	for (void *member : distinct_draws(n, [battle] { return (void *)battle->get_random_player(); })) {
		turn->targets.push_back(static_cast<trestle::Battle_Player *>(member));
	}
	return turn;
}

// The first call sets up the balls, the burst follows at 1967 ms, and the turn closes once the
// burst animation has had its time. draw() reads the same attack_start, so the picture and the
// blow stay in step.
bool Enemy_Aura::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (turn->type != trestle::Battle_Game::TURN_ACTION) {
		return Battle_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		if (!begin_turn(turn)) {
			return false;
		}
		attack_start = now();
		// "die" is set only to measure its length, then "normal" is restored for the flight. A
		// "die" of 400 ms makes the whole attack 1967 + 400 = 2367 ms.
		ball->set_animation("die");
		attack_length = int(ball->get_length()) + int(burst_ms);
		ball->set_animation("normal");
		balls_active = true;
		sprite->set_animation("spawn", end_spawn_anim, this);
		ball_targets = turn->targets;
		damage_dealt = false;
		zin::gfx::Image *ball_image = ball->get_current_image();
		zin::gfx::Image *aura_image = sprite->get_current_image();
		// Ball glows shrink in proportion to the pictures' widths: a ball 16 wide beside an aura
		// 64 wide gives 0.25. If either picture is missing the scale is 0.
		const float s = ball_image != nullptr && aura_image != nullptr
			? safe_ratio(float(ball_image->size.w), float(aura_image->size.w), 0.0f)
			: 0.0f;
		ball_range = scaled_glow_range(s);
		// One glow for each target, matched to ball_targets by index; the two lists are filled and
		// cleared together.
		ball_glows.assign(turn->targets.size(), Glow());
		for (Glow &glow : ball_glows) {
			init_glow(glow, ball_range, looks_random());
		}
		if (Battle_Game *battle = running_battle()) {
			battle->add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_aura_attack), 1000);
		}
		appear_played = false;
		return true;
	}
	const uint32_t e = since(now(), attack_start);
	// The balls burst on the game clock, whether a frame is drawn or not.
	if (!damage_dealt && e >= burst_ms) {
		burst(turn);
	}
	if (e < uint32_t(attack_length) || !damage_dealt) {
		return true;
	}
	balls_active = false;
	ball_glows.clear();
	ball_targets.clear();
	return finish_turn();
}

void Enemy_Aura::burst(trestle::Battle_Game::Turn *turn)
{
	ball->set_animation("die");
	hit_sound->play(false);
	for (trestle::Battle_Entity *target : turn->targets) {
		strike(target, 1.0f);
	}
	// Set so that the burst, and with it the damage, happens once per attack.
	damage_dealt = true;
}

void Enemy_Aura::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// With these cleared, draw() stops at once and no longer refers to the targets of a turn that
	// has been given up.
	balls_active = false;
	ball_glows.clear();
	ball_targets.clear();
	Battle_Enemy::abandon_turn(turn);
}

// Composes one glow off screen and then draws it at centre. The ring goes into work1, and the
// faded ring plus the hexagon go into work2, so alpha fades the finished picture as a whole. Both
// images are shared between auras and are cleared on every call.
void Enemy_Aura::draw_glow(float alpha, const Glow &glow, zin::util::Point<float> centre)
{
	if (!images) {
		return;
	}
	zin::gfx::Image *work1 = (*images)->work1.get(), *work2 = (*images)->work2.get();
	glm::mat4 modelview, projection;
	// The matrices and the target are saved before the target changes and restored before the last
	// draw; otherwise the glow would land in the wrong image or place.
	zin::gfx::get_matrices(modelview, projection);
	zin::gfx::Image *target = zin::gfx::get_target_image();
	const zin::util::Point<float> middle{float(work1->size.w / 2), float(work1->size.h / 2)};
	zin::gfx::set_target_image(work1);
	zin::gfx::clear(zin::plinth::transparent);
	zin::gfx::draw_circle(palette_entry(8), middle, glow.ring_radius, glow.ring_thickness, -1, 0.0f);
	zin::gfx::set_target_image(work2);
	zin::gfx::clear(zin::plinth::transparent);
	// Ring and hexagon trade strength as the phase moves, their alphas adding up to 0.25: phase
	// 0.4 gives 0.1 for the ring and 0.15 for the hexagon.
	work1->draw_tinted(translucent(zin::plinth::white, glow.phase * 0.25f), {0.0f, 0.0f}, 0);
	zin::gfx::draw_filled_circle(translucent(palette_entry(8), (1.0f - glow.phase) * 0.25f), middle, glow.hex_radius, 6,
		glow.spin);
	if (target != nullptr) {
		zin::gfx::set_target_image(target);
	}
	else {
		zin::gfx::set_target_backbuffer();
	}
	zin::gfx::set_matrices(modelview, projection);
	zin::gfx::update_projection();
	work2->draw_tinted(translucent(zin::plinth::white, alpha),
		{centre.x - float(work2->size.w / 2), centre.y - float(work2->size.h / 2)}, 0);
}

void Enemy_Aura::draw_back()
{
	Battle_Enemy::draw_back();
	update_glow(main_glow, aura_glow_range, looks_random());
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return;
	}
	const int w = image->size.w, h = image->size.h;
	// position.x is a left edge, so its mirror image also subtracts the picture's width.
	const int left = get_inverse_x() ? zin::plinth::screen_size.w - position.x - w : position.x;
	float alpha = 1.0f;
	if (stats != nullptr && stats->hp < 1) {
		// A dead aura's glow fades over death_fade and stops at 0: halfway through, alpha is 0.5.
		alpha = std::max(0.0f, 1.0f - safe_ratio(float(since(now(), death_time)), float(death_fade)));
	}
	draw_glow(alpha, main_glow, {float(left + w / 2), float(position.y + h / 2)});
}

void Enemy_Aura::draw()
{
	Battle_Enemy::draw();
	Battle_Game *battle = running_battle();
	if (!balls_active || ball_targets.empty() || battle == nullptr) {
		return;
	}
	const uint32_t e = since(now(), attack_start);
	if (e <= 299) {
		return;
	}
	if (!appear_played) {
		appear_played = true;
		appear_sample->play(false);
	}
	zin::gfx::Image *ball_image = ball->get_current_image();
	zin::gfx::Image *aura_image = sprite->get_current_image();
	if (ball_image == nullptr || aura_image == nullptr) {
		return;
	}
	const std::vector<trestle::Battle_Player *> players = battle->get_players();
	const float c = float(e - 300);
	for (size_t i = 0; i < ball_targets.size() && i < ball_glows.size(); i++) {
		trestle::Battle_Entity *target = ball_targets[i];
		// A target may have left the battle while its ball was in flight, so this is asked before
		// anything is read from it.
		if (!battle->holds(target)) {
			continue;
		}
		update_glow(ball_glows[i], ball_range, looks_random());
		const int member = int(std::find(players.begin(), players.end(), target) - players.begin());
		const zin::util::Point<float> s = ball_start(position.x, position.y, aura_image->size.w, aura_image->size.h,
			ball_image->size.w, member);
		zin::util::Point<float> at = s;
		float glow_alpha = 1.0f, ball_alpha = 1.0f;
		// Times here count from 300 ms. Up to 666 the ball fades in at its start point; up to 1666
		// it flies; after that it rests on the target, from 1967 ms on the attack's clock, the
		// moment of the burst.
		if (c <= 666.0f) {
			glow_alpha = ball_alpha = c / 667.0f;
		}
		else {
			const zin::util::Point<float> dp = target_draw_pos(target);
			const zin::util::Point<float> end{dp.x - float(ball_image->size.w / 2) - 3.0f, dp.y};
			if (c <= 1666.0f) {
				// u is the part of the flight covered: at e = 1467 it is 0.5, and the ball is
				// midway between start and target.
				const float u = (float(e) - 967.0f) / 1000.0f;
				at = {s.x + u * (end.x - s.x), s.y + u * (end.y - s.y)};
			}
			else {
				at = end;
				glow_alpha = 1.0f - std::min(safe_ratio(float(e) - 1967.0f, float(attack_length - 1667)), 1.0f);
			}
		}
		// Both ends of the path are worked out unmirrored, so a single reflection at the end
		// serves every stage.
		if (battle->is_sneak_attack()) {
			at.x = float(zin::plinth::screen_size.w) - at.x;
		}
		draw_glow(glow_alpha, ball_glows[i], at);
		ball_image->draw_tinted(translucent(zin::plinth::white, ball_alpha),
			{at.x - float(ball_image->size.w / 2), at.y - float(ball_image->size.h / 2)}, 0);
	}
}

} // namespace bramblet
