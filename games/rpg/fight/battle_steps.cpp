// The battle-start, hit and multiplier steps (see battle_steps.h).
#include "rpg/fight/battle_steps.h"

#include "rpg/shell/globals.h"

#include "content/sprite.h"
#include "content/ttf.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/battle_game.h"
#include "widgets/colours.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_multiplier = 392; // + level

struct Banner_Look {
	int outline_colour; // palette entry
	float growth;
};

// For other levels the colour is -1, which draw_fore tests before it indexes the palette, and a
// growth of 0 leaves the banner at half size.
Banner_Look banner_look(int level)
{
	switch (level) {
		case 1: return {38, 0.75f};
		case 2: return {17, 1.0f};
		case 3: return {23, 1.5f};
		default: return {-1, 0.0f};
	}
}

float banner_progress(uint32_t ms)
{
	// Capped at 1, so a frame drawn after the banner's life neither enlarges it further nor makes
	// its strength negative.
	return std::min(1.0f, float(ms) / float(Multi_Step::life_ms));
}

} // namespace

Start_Battle_Step::Start_Battle_Step(trestle::Battle_Game *battle, trestle::Task *task) :
	trestle::Step(task),
	battle(battle)
{
}

Start_Battle_Step::~Start_Battle_Step()
{
	// Null once run() has handed the battle on, and then this does nothing.
	delete battle;
}

bool Start_Battle_Step::run()
{
	trestle::Battle_Game *started = battle;
	// Ownership is given up before the call, because a battle may delete itself in
	// start_transition_in; the destructor must not delete it a second time.
	battle = nullptr;
	started->start_transition_in();
	send_done_signal();
	return false;
}

zin::util::Point<float> hit_position(zin::util::Point<float> fighter, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right, bool mirrored, int screen_w, zin::util::Size<int> hit_size)
{
	// For a fighter at (100, 50) with bounds (4, 6) to (27, 37) the centre is (115, 71), as 23 / 2
	// gives 11 and 31 / 2 gives 15. A 16 by 16 hit picture then goes to (107, 65); mirrored on a
	// screen 320 wide, x becomes 205 and the picture goes to (197, 65).
	float x = fighter.x + float(top_left.x + (bottom_right.x - top_left.x) / 2);
	float y = fighter.y + float(top_left.y + (bottom_right.y - top_left.y) / 2);
	if (mirrored) {
		x = float(screen_w) - x;
	}
	return {x - float(hit_size.w / 2), y - float(hit_size.h / 2) + 2.0f};
}

Hit_Step::Hit_Step(trestle::Battle_Entity *fighter, int, trestle::Task *task) :
	trestle::Step(task),
	fighter(fighter),
	sprite(new zin::gfx::Sprite("hit"))
{
	zin::util::Point<int> top_left, bottom_right;
	zin::gfx::Sprite *look = fighter->get_sprite();
	zin::gfx::Image *frame = look != nullptr ? look->get_current_image() : nullptr;
	if (frame != nullptr) {
		frame->get_bounds(top_left, bottom_right);
	}
	zin::util::Point<float> at;
	// The type decides the cast, which is unchecked, so whatever reports ENEMY must really be a
	// Battle_Enemy.
	if (fighter->get_type() == trestle::Battle_Entity::ENEMY) {
		const zin::util::Point<int> p = static_cast<trestle::Battle_Enemy *>(fighter)->get_position();
		at = {float(p.x), float(p.y)};
	}
	else if (auto *player = dynamic_cast<trestle::Battle_Player *>(fighter)) {
		at = player->get_draw_pos();
	}
	zin::gfx::Image *hit = sprite->get_current_image();
	const zin::util::Size<int> hit_size = hit != nullptr ? hit->size : zin::util::Size<int>(0, 0);
	// Worked out once, so the flash stays where the fighter stood even if the fighter moves on.
	position = hit_position(at, top_left, bottom_right, fighter->get_inverse_x(), zin::plinth::screen_size.w, hit_size);
}

Hit_Step::~Hit_Step()
{
	delete sprite;
}

void Hit_Step::animation_ended(void *data)
{
	// `data` is the step that start() passed along. Only the flag is set here; the step ends in
	// its next run().
	static_cast<Hit_Step *>(data)->done = true;
}

void Hit_Step::start()
{
	if (!sprite->set_animation("hit", animation_ended, this)) {
		done = true; // a sprite without the animation has nothing to show
	}
}

bool Hit_Step::run()
{
	if (!done) {
		return true;
	}
	send_done_signal();
	return false;
}

void Hit_Step::draw()
{
	if (done) {
		return;
	}
	if (zin::gfx::Image *image = sprite->get_current_image()) {
		image->draw(position, 0);
	}
}

float multi_banner_scale(int level, uint32_t ms)
{
	// Level 2 after 750 ms is half way, which gives 0.5 + 0.5 * 1.0 = 1.0, the text's natural
	// size.
	return 0.5f + banner_progress(ms) * banner_look(level).growth;
}

float multi_banner_alpha(uint32_t ms)
{
	const float m = banner_progress(ms);
	// The square holds the fade back at first: half way through, the strength is still 0.75, and
	// it reaches 0 at 1500 ms.
	return 1.0f - m * m;
}

Multi_Step::Multi_Step(int level, trestle::Task *task) : trestle::Step(task), level(level)
{
}

void Multi_Step::start()
{
	start_time = trestle::Globals::get_ticks();
}

bool Multi_Step::run()
{
	// Unsigned subtraction gives the right age even when the tick counter wraps during the
	// banner's life.
	return trestle::Globals::get_ticks() - start_time < life_ms;
}

void Multi_Step::draw_fore()
{
	Globals *g = game_globals();
	if (g == nullptr || g->work_image == nullptr || g->multi_font == nullptr) {
		return;
	}
	const uint32_t ms = trestle::Globals::get_ticks() - start_time;
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const std::string text = g->translate(text_multiplier + level);
	zin::gfx::TTF *font = g->multi_font;
	const int w = font->get_text_width(text, true, true);
	const int fh = font->get_height();
	const float scale = multi_banner_scale(level, ms);
	// The 2 extra pixels leave a border of one on each side for the outline, which is why the text
	// is drawn at (1, 1). A text 100 wide and 16 high makes a box of 102 by 18, or 153 by 27 at
	// scale 1.5.
	const int dw = int(float(w + 2) * scale);
	const int dh = int(float(fh + 2) * scale);
	// Taken from the scaled width, so the banner stays centred while it grows; its top edge is
	// fixed, so in height it grows downwards only.
	const int x = screen.w / 2 - dw / 2;
	auto mini = g->mini_pics.find("pleasant");
	const int portrait_h = mini != g->mini_pics.end() && mini->second != nullptr ? mini->second->size.h : 0;
	const float y = float(screen.h) * 0.05f + float(portrait_h) + 2.0f;

	zin::gfx::set_target_image(g->work_image);
	zin::gfx::clear(zin::plinth::transparent);
	const Banner_Look look = banner_look(level);
	if (look.outline_colour >= 0) {
		font->enable_shadow(zin::plinth::palette[look.outline_colour], zin::gfx::Font::FULL_SHADOW);
	}
	font->draw(zin::plinth::white, text, {1.0f, 1.0f}, true, false, true, false);
	font->disable_shadow();
	// The screen must be the target again before the stretch below, or the work image would be
	// drawn into itself.
	zin::gfx::set_target_backbuffer();

	g->work_image->stretch_region_tinted(make_translucent(zin::plinth::white, multi_banner_alpha(ms)), {0.0f, 0.0f}, {w + 2, fh + 2}, {float(x), y}, {dw, dh}, 0);
}

} // namespace bramblet
