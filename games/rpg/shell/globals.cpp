// Bramblet's global object: the resource set and the framework's game-specific operations (see
// globals.h).
#include "rpg/shell/globals.h"

#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/object_interface.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "content/ttf.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_game.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bramblet {

namespace {

// Both keys are registered in the constructor with the addresses of members, and `unregister_keys`
// has to take out the same two.
const char *const max_steps_key = "trestle>globals>max_battle_steps";
const char *const min_steps_key = "trestle>globals>min_battle_steps";

// Each name serves twice: as the file "sfx/<name>.mml" and as the bare key for `sound`. The
// samples below are keyed by their file name with its extension, so "laugh.flac" is the key there.
const char *const effect_names[] = {"melee", "melee2", "melee_combo", "double_melee", "melee_wrestling",
	"melee_spin", "jump", "big_jump", "fall", "throw", "shock", "hit", "rope", "shake", "spit_water", "error",
	"enemy_attack", "combo", "run", "hadouken", "land", "sensei_jump", "ninja_star_loop", "octo", "buysell", "fast",
	"cannonball", "stomp", "bellyflop", "dodge", "mult1", "mult2", "mult3", "dive_bomb", "seering_slap", "thunderclap",
	"cartwheel", "beatdown", "windmill", "the_claw", "heal", "pickup", "trout_slap", "twister", "kick_flip",
	"big_stomp", "nose_breaker", "timber", "crash", "loud_thud", "limbs_a_flailin", "defend", "waterfall"};
const char *const sample_names[] = {"laugh.flac", "grunt.flac", "bridge_collapse.flac", "evil_laugh.flac",
	"coin_hit.flac", "elevator_start.flac", "elevator_raising.flac", "thud.flac", "bumper_growl.flac",
	"hoohoo.flac"};

// Item id to its use sound, in loading order.
const std::pair<int, const char *> item_sound_files[] = {{3, "sfx/caramel.mml"}, {1, "sfx/apple.mml"},
	{2, "sfx/carrot.mml"}, {4, "sfx/apple.mml"}, {6, "sfx/carrot.mml"}, {8, "sfx/potion.mml"}, {10, "sfx/potion.mml"},
	{14, "sfx/potion.mml"}, {9, "sfx/apple.mml"}, {11, "sfx/carrot.mml"}, {12, "sfx/apple.mml"},
	{15, "sfx/carrot.mml"}};
// One more than the highest id in the table above, 15. An entry with a higher id needs a larger
// number here, since the ids are used as indices directly.
constexpr int item_sound_slots = 16;

constexpr int random_table_size = 2000;

// An axis position through the raw reading of the controller that sent `event`.
float other_axis(const Lattice_Event *event, int axis)
{
	// SDL gives null for an instance id that has no open controller; the axis then reads as
	// centred.
	SDL_Joystick *joystick = SDL_JoystickFromInstanceID(event->joystick.id);
	if (joystick == nullptr) {
		return 0.0f;
	}
	// Maps SDL's range of -32768 to 32767 onto -1 to 1: -32768 becomes 0 and then -1, 32767
	// becomes 65535 / 65535 and then 1. A raw 0 comes out a hair above 0.
	return (float(SDL_JoystickGetAxis(joystick, axis)) + 32768.0f) / 65535.0f * 2.0f - 1.0f;
}

} // namespace

Globals *game_globals()
{
	// Gives null both when there is no global object and when it is of another type, so callers
	// need just one test.
	return dynamic_cast<Globals *>(trestle::globals);
}

void play_button_sound()
{
	if (trestle::globals != nullptr && trestle::globals->button_sfx != nullptr) {
		trestle::globals->button_sfx->play(false);
	}
}

zin::gfx::Font *bold_font()
{
	// Callers can ask before the fonts are loaded, or without Bramblet's global object, and get
	// the engine's main font, which may itself be null.
	const Globals *g = game_globals();
	if (g != nullptr && g->bold_font != nullptr) {
		return g->bold_font;
	}
	return zin::plinth::font;
}

int main_font_height()
{
	return zin::plinth::font != nullptr ? zin::plinth::font->get_height() : 0;
}

std::vector<int> make_random_table(int count, int max)
{
	std::vector<int> table;
	table.reserve(count);
	// The fixed seed makes the table depend on `count` and `max` alone.
	zin::util::Random same_every_run(0);
	for (int i = 0; i < count; i++) {
		table.push_back(same_every_run.rand(0, max));
	}
	return table;
}

Globals::Globals()
{
	try {
		start_positions.push_back(zin::util::Point<int>(14, 11));
		start_directions.push_back(trestle::DIR_W);
		extra_names.push_back("pleasant");
		spell_interface = nullptr;
		// The addresses of the two table pointers are passed, not the tables themselves.
		object_interface = new Object_Interface(&translation, &english_translation);

		// The order matters: `load_images` registers glyphs on the bold font, and `blur_fire`
		// draws the fire sprites with the banded blur shader, so fonts come before images, and
		// shaders and sprites before the blurring.
		load_shaders();
		load_fonts();
		load_images();
		load_sprites();
		blur_fire();
		load_sounds();

		if (zin::plinth::plinth_json) {
			zin::util::JSON::Node *root = zin::plinth::plinth_json->get_root();
			max_battle_steps = root->get_nested_int(max_steps_key, &max_battle_steps, 30, true);
			min_battle_steps = root->get_nested_int(min_steps_key, &min_battle_steps, 15, true);
		}

		random_table = make_random_table(random_table_size, random_table_max);

		jellybean = sprite("jellybean");
		credits_music = new zin::audio::MML("music/credits.mml");
		// Entering the music here hands it to the framework, which deletes the named sounds;
		// `credits_music` is just a second pointer to it.
		named_sounds["music/credits.mml"] = credits_music;
		logo = image("misc/corvane.tga");
	}
	catch (...) {
		// The destructor does not run for a constructor that throws; the framework's part and the
		// owning lists release the rest.
		clear_blurred_fire();
		// The configuration was given the addresses of the step limits, which go away with this
		// object.
		unregister_keys();
		shadow_image = nullptr;
		throw;
	}
}

Globals::~Globals()
{
	clear_blurred_fire();
	unregister_keys();
	// The engine's fonts keep pointers to the glyph images registered on them.
	if (zin::plinth::font) {
		// These are the codes `load_images` registers: 0 to 3 for the arrows and 240 to 247, which
		// is 0xf0 to 0xf7, for the buttons. The two places must change together. The bold font
		// needs no such step, as it is destroyed with `fonts`.
		for (int code : {0, 1, 2, 3, 240, 241, 242, 243, 244, 245, 246, 247}) {
			zin::plinth::font->remove_extra_glyph(code);
		}
	}
	// The image belongs to the `images` list; this pointer to it is dropped before the members and
	// the base class are torn down.
	shadow_image = nullptr;
}

void Globals::unregister_keys()
{
	if (zin::plinth::plinth_json) {
		zin::plinth::plinth_json->remove(max_steps_key, true);
		zin::plinth::plinth_json->remove(min_steps_key, true);
	}
}

zin::gfx::Image *Globals::image(const std::string &name)
{
	// The list owns the image on the heap, so the returned pointer stays valid when the list grows
	// and must not be deleted by the caller.
	images.push_back(std::make_unique<zin::gfx::Image>(name));
	return images.back().get();
}

zin::gfx::Sprite *Globals::sprite(const std::string &name)
{
	sprites.push_back(std::make_unique<zin::gfx::Sprite>(name));
	return sprites.back().get();
}

void Globals::load_shaders()
{
	using zin::gfx::Shader;
	const std::pair<const char *, Shader::Precision> programs[] = {{"alpha_fragment", Shader::PRECISION_LOW},
		{"blur_fragment", Shader::PRECISION_LOW}, {"blur_banded_fragment", Shader::PRECISION_LOW},
		{"solid_colour_fragment", Shader::PRECISION_LOW}, {"heat_wave_fragment", Shader::PRECISION_HIGH},
		{"alpha_test_fragment", Shader::PRECISION_HIGH}};
	// Runs parallel to `programs`: the shader built from entry i is stored through entry i here,
	// so a new shader needs a line in the same place in both.
	zin::gfx::Shader **fields[] = {&alpha_shader, &blur_shader, &blur_banded_shader, &solid_colour_shader,
		&heat_wave_shader, &alpha_test_shader};
	for (size_t i = 0; i < std::size(programs); i++) {
		const std::string source = zin::util::load_text(std::string("gfx/shaders/glsl/") + programs[i].first + ".txt");
		std::unique_ptr<Shader::OpenGL_Shader> fragment(Shader::load_opengl_fragment_shader(source, programs[i].second));
		// The fragment shader stays in its `unique_ptr` until the program exists, so a throwing
		// constructor does not leak it. Only then is it released to the program.
		shaders.push_back(std::make_unique<Shader>(opengl_default_vertex_shader, fragment.get(), false, true));
		fragment.release();
		*fields[i] = shaders.back().get();
	}
}

void Globals::load_fonts()
{
	fonts.push_back(std::make_unique<zin::gfx::TTF>("bold.ttf", 8, 512));
	bold_font = fonts.back().get();
	fonts.push_back(std::make_unique<zin::gfx::TTF>("multi.ttf", 8, 512));
	multi_font = fonts.back().get();
	// Smoothing is set on TTF fonts only; a main font that is null or of another kind is left as
	// it is.
	if (auto *main = dynamic_cast<zin::gfx::TTF *>(zin::plinth::font)) {
		main->set_smooth(false);
	}
	bold_font->set_smooth(false);
	multi_font->set_smooth(false);
}

void Globals::load_images()
{
	up_arrow = image("ui/up_arrow.tga");
	down_arrow = image("ui/down_arrow.tga");
	nomore = image("ui/nomore.tga");
	speech_window = image("ui/speech_window.tga");
	message_window = image("ui/message_window.tga");
	gui_window = image("ui/gui_window.tga");
	battle_window = image("ui/battle_window.tga");
	menu_window = image("ui/menu_window.tga");
	shop_window = image("ui/shop_window.tga");
	tip_window = image("ui/tip_window.tga");
	tip_triangle = image("ui/tip_tri.tga");
	const char *const profiles[] = {"pleasant", "tom", "tik", "wit"};
	// The order of the names is what `profile_pic_index` relies on: 2 is "tik" and 3 is "wit". The
	// loop follows the size of the array, so that must not exceed the number of names.
	for (size_t i = 0; i < profile_pics.size(); i++) {
		profile_pics[i] = image(std::string("misc/") + profiles[i] + "_profile.tga");
	}
	const char *const arrows[] = {"l", "r", "u", "d"};
	for (size_t i = 0; i < direction_arrows.size(); i++) {
		direction_arrows[i] = image(std::string("misc/arrow_") + arrows[i] + ".tga");
	}
	coin = image("misc/coin.tga");
	const char *const buttons[] = {"xb_a", "xb_b", "xb_x", "xb_y", "ps_x", "ps_circle", "ps_square", "ps_triangle"};
	// The position becomes the glyph code further down: "ps_x" at index 4 is drawn by code 0xf4.
	// Reordering the names changes what existing texts show.
	for (size_t i = 0; i < button_images.size(); i++) {
		button_images[i] = image(std::string("buttons/") + buttons[i] + ".tga");
	}

	// Inline glyphs: an at sign and two hex digits in a text draw these.
	for (zin::gfx::Font *font : {static_cast<zin::gfx::Font *>(zin::plinth::font), static_cast<zin::gfx::Font *>(bold_font)}) {
		if (font == nullptr) {
			continue;
		}
		font->set_extra_glyph_offset(zin::util::Point<float>(0.0f, 3.0f));
		// The arrows take codes 0 to 3 in the order left, right, up, down.
		for (int i = 0; i < 4; i++) {
			font->add_extra_glyph(i, direction_arrows[i]);
		}
		for (int i = 0; i < 8; i++) {
			font->add_extra_glyph(0xf0 + i, button_images[i]);
		}
	}

	for (const char *member : profiles) {
		// Keyed by the member's name, unlike the portraits, which are found by index.
		mini_pics[member] = image(std::string("misc/mini_") + member + ".tga");
	}
	mini_frame = image("ui/mini_frame.tga");
	active_frame = image("ui/active_frame.tga");
	yellow_frame = image("ui/yellow_frame.tga");
	hourglass = image("misc/hourglass.tga");
	ninja_star = image("misc/ninja_star.tga");
	random_axe = image("misc/randomaxe.tga");
	shadow_image = image("misc/shadow.tga");
	defend_image = image("misc/defend.tga");
}

void Globals::load_sprites()
{
	hit_sprite = sprite("hit");
	fire_sprites = {sprite("fire/big"), sprite("fire/medium"), sprite("fire/small")};
	coin_sprite = sprite("coin");
	fast_sprite = sprite("fast");
	dagger_sprite = sprite("dagger");
	mult_sprites = {sprite("mult1"), sprite("mult2"), sprite("mult3")};
	multi_check_checked = sprite("multi_check_checked");
	multi_check_unchecked = sprite("multi_check_unchecked");
	multi_check_unchecked_selected = sprite("multi_check_unchecked_selected");
	multi_check_checked_selected = sprite("multi_check_checked_selected");
	heal_sprite = sprite("heal");
	turn_arrow = sprite("turn_arrow");
	water_ripple = sprite("water_ripple");
	water_ripple2 = sprite("water_ripple2");
}

void Globals::load_sounds()
{
	// The framework owns and deletes every entry of both lists.
	item_sounds.resize(item_sounds.size() + item_sound_slots, nullptr);
	// Ids without a sound, such as 0, 5, 7 and 13, keep the null the resize filled in, and users
	// of the list have to expect it.
	for (auto [id, file] : item_sound_files) {
		item_sounds[id] = new zin::audio::MML(file);
	}
	for (const char *name : effect_names) {
		auto *mml = new zin::audio::MML(std::string("sfx/") + name + ".mml");
		named_sounds[name] = mml;
		sound_names.push_back(name);
		// The error sound gets a pointer of its own besides its entry among the named sounds, so
		// "error" has to stay in the table of effects.
		if (std::string(name) == "error") {
			error_sfx = mml;
			last_error_sfx_time = 0;
		}
	}
	for (const char *name : sample_names) {
		named_sounds[name] = new zin::audio::Sample(name);
		sound_names.push_back(name);
	}
}

zin::audio::Sound *Globals::sound(const std::string &name) const
{
	// Uses `find` because the subscript would add an empty entry for an unknown name, and cannot
	// be used in a const method.
	auto it = named_sounds.find(name);
	return it == named_sounds.end() ? nullptr : it->second;
}

void Globals::clear_blurred_fire()
{
	// The frames are plain owned pointers. Emptying each list after the deletes lets this run
	// again without harm, as it does when a device is lost and then found.
	for (auto &frames : blurred_fire) {
		for (zin::gfx::Image *frame : frames) {
			delete frame;
		}
		frames.clear();
	}
}

// Renders a blurred, enlarged copy of each fire frame in two passes: the frame is drawn into `b`
// with a small offset, then `b` into `a` with twice that offset. `a` is kept in `blurred_fire`,
// `b` is dropped. The function appends, so existing frames must be cleared first.
void Globals::blur_fire()
{
	// The render target is global state; it is remembered here and put back after the last frame,
	// as the shader is for each frame.
	zin::gfx::Image *old_target = zin::gfx::get_target_image();
	const float scale = zin::plinth::scale;
	// The whole part of the scale, but at least 1, so that a scale below 1 does not give images of
	// size zero.
	const int s = std::max(1, static_cast<int>(scale));
	for (size_t k = 0; k < fire_sprites.size(); k++) {
		zin::gfx::Sprite *fire = fire_sprites[k];
		for (int j = 0; j < fire->get_num_frames(); j++) {
			zin::gfx::Image *frame = fire->get_image(j);
			if (frame == nullptr) {
				continue;
			}
			zin::gfx::Shader *old_shader = zin::plinth::current_shader;
			zin::plinth::current_shader = blur_banded_shader;
			blur_banded_shader->use();

			const zin::util::Size<int> size(frame->size.w * s, frame->size.h * s);
			auto a = std::make_unique<zin::gfx::Image>(size);
			auto b = std::make_unique<zin::gfx::Image>(size);
			// Both images start out transparent, so that nothing but the flame ends up in the
			// result.
			zin::gfx::set_target_image(a.get());
			zin::gfx::clear(zin::plinth::transparent);
			zin::gfx::set_target_image(b.get());
			zin::gfx::clear(zin::plinth::transparent);

			// Offsets are fractions of the image's size. At scale 3 a frame 16 pixels wide gives a
			// 48 pixel image and dx = 1.5 / 48 = 0.03125, half a pixel of the original frame; the
			// second pass uses a whole one.
			const float dx = 0.5f * scale / float(size.w);
			const float dy = 0.5f * scale / float(size.h);
			blur_banded_shader->set_float("offset_x", dx);
			blur_banded_shader->set_float("offset_y", dy);
			// Places the frame's centre on the image's centre and enlarges it around that point.
			frame->draw_rotated_scaled(zin::util::Point<float>(frame->size.w / 2.0f, frame->size.h / 2.0f),
				zin::util::Point<float>(size.w / 2.0f, size.h / 2.0f), 0.0f, scale, 0);

			blur_banded_shader->set_float("offset_x", 2.0f * dx);
			blur_banded_shader->set_float("offset_y", 2.0f * dy);
			zin::gfx::set_target_image(a.get());
			b->draw(zin::util::Point<float>(0.0f, 0.0f), 0);

			zin::plinth::current_shader = old_shader;
			if (old_shader) {
				old_shader->use();
			}
			zin::gfx::update_projection();
			// Ownership passes from the `unique_ptr` to the list, which `clear_blurred_fire`
			// empties.
			blurred_fire[k].push_back(a.release());
		}
	}
	zin::gfx::set_target_image(old_target);
}

void Globals::lost_device()
{
	trestle::Globals::lost_device();
	// The blurred frames were drawn at run time and have no file to be loaded from again, so they
	// are dropped here and drawn anew once the device is back.
	clear_blurred_fire();
}

void Globals::found_device()
{
	// The framework's part goes first because `blur_fire` draws with shaders and sprites again.
	// The clearing before it keeps the frames from being added twice.
	trestle::Globals::found_device();
	clear_blurred_fire();
	blur_fire();
}

void Globals::do_dialogue(std::string tag, std::string text, trestle::Dialogue_Type type,
	trestle::Dialogue_Position position, trestle::Step *monitor)
{
	trestle::Game *mode = scene_mode(this);
	if (mode == nullptr) {
		// Nothing could show it; the monitors waiting for the next dialogue wait for a later one.
		zin::util::debugmsg("Dialogue without a game mode not shown: %s%s\n", tag.c_str(), text.c_str());
		return;
	}
	// A dialogue gets a system and a task of its own. They are linked from the inside out, so the
	// mode receives the system only when it is complete.
	auto *system = new trestle::System(mode);
	auto *task = new trestle::Task(system);
	auto *step = new Dialogue_Step(std::move(tag), std::move(text), type, position, task, false);
	if (monitor != nullptr) {
		step->add_monitor(monitor);
	}
	// Steps that asked for the next dialogue, whichever it is, are attached to this one. The list
	// is then emptied so that later dialogues do not notify them again.
	for (trestle::Step *waiting : next_dialogue_monitors) {
		step->add_monitor(waiting);
	}
	next_dialogue_monitors.clear();
	task->get_steps().push_back(step);
	system->get_tasks().push_back(task);
	mode->get_systems().push_back(system);
}

bool Globals::dialogue_active(trestle::Game *mode, bool started_only, bool include_done)
{
	for (Dialogue_Step *dialogue : active_dialogues(mode)) {
		// The two flags narrow the search independently: `started_only` leaves out queued
		// dialogues, and without `include_done` one that has finished but is still in the mode
		// does not count. A null mode has no dialogues, so the answer is false.
		if ((!started_only || dialogue->is_initialised()) && (include_done || !dialogue->is_done())) {
			return true;
		}
	}
	return false;
}

zin::util::Point<int> Globals::get_onscreen_button_position(trestle::Onscreen_Button button)
{
	zin::gfx::Sprite *pad = dpad_sprite;
	// Measuring switches the animation of the shared sprite and does not switch it back: after a
	// full run it is left on "button1".
	if (pad == nullptr || !pad->set_animation("dpad") || pad->get_current_image() == nullptr) {
		return {0, 0};
	}
	// The pad's picture is treated as a grid of three by three cells, with a direction in the
	// middle of each side.
	const int cw = pad->get_current_image()->size.w / 3;
	const int ch = pad->get_current_image()->size.h / 3;
	if (!pad->set_animation("button1") || pad->get_current_image() == nullptr) {
		return {0, 0};
	}
	const int bw = pad->get_current_image()->size.w;
	const int bh = pad->get_current_image()->size.h;
	const int m = zin::plinth::tile_size / 2;
	const int w = zin::plinth::screen_size.w;
	const int h = zin::plinth::screen_size.h;
	// The four buttons form a diamond in the lower right corner, and x is the column of its top
	// and bottom ones. With w = 320, m = 8 and bw = 16, x is 280; the right button starts at 296
	// and ends at 312, which is m short of the edge.
	const int x = w - m - 2 * bw;
	switch (button) {
		case trestle::ONSCREEN_UP: return {m + cw, h - m - 3 * ch};
		case trestle::ONSCREEN_RIGHT: return {m + 2 * cw, h - m - 2 * ch};
		case trestle::ONSCREEN_DOWN: return {m + cw, h - m - ch};
		case trestle::ONSCREEN_LEFT: return {m, h - m - 2 * ch};
		case trestle::ONSCREEN_B1: return {x, h - m - bh};
		case trestle::ONSCREEN_B2: return {x + bw, h - m - 2 * bh};
		case trestle::ONSCREEN_B3: return {x - bw, h - m - 2 * bh};
		case trestle::ONSCREEN_B4: return {x, h - m - 3 * bh};
		default: return {0, 0};
	}
}

bool Globals::can_walk()
{
	// Waiting presses and the party's own movement do not stop walking, a queued dialogue does not
	// count until it has started, and paused presses are accepted while the area changes.
	if (!can_show_settings(false, true, true, true)) {
		return false;
	}
	// Stricter than the test above, which looks for settings screens: any open screen stops the
	// walking.
	if (!zin::plinth::guis.empty()) {
		return false;
	}
	// During a battle, only while a move is entered: the direction presses are the move's.
	if (auto *battle = dynamic_cast<trestle::Battle_Game *>(battle_game)) {
		return battle->is_detecting_combo();
	}
	return true;
}

void Globals::run()
{
	// Does nothing while no game runs, or when the running record is not Bramblet's own.
	auto *game = dynamic_cast<Instance *>(instance);
	if (game == nullptr) {
		return;
	}
	regenerate_magic(*game, menu_game != nullptr);
}

void regenerate_magic(Globals::Instance &game, bool menu_open)
{
	constexpr int points_per_mp = 1000000;
	// Each round spends a million points for one magic point per member, and the rest is kept:
	// 2,500,000 gives two rounds and leaves 500,000. Exactly 1,000,000 is not yet enough.
	while (game.mp_regen_points > points_per_mp) {
		game.mp_regen_points -= points_per_mp;
		// With the menu open the points are spent all the same but nobody gains, so they do not
		// pile up to be paid out when it closes.
		if (menu_open) {
			continue;
		}
		for (trestle::Player_Stats &p : game.players) {
			// Members without hit points gain nothing; the others stop at their maximum.
			if (p.base.hp > 0) {
				p.base.mp = std::min(p.base.mp + 1, p.base.fixed.max_mp);
			}
		}
	}
}

void Globals::get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y)
{
	const float t = zin::plinth::joystick_deactivate_threshold;
	const float v = event->joystick.value;
	// Axis 0 is horizontal, and every other axis number is handled as vertical.
	const bool horizontal = event->joystick.axis == 0;
	bool other_centred;
	// With the on-screen controller enabled, the other axis is taken as centred without asking SDL
	// for a reading.
	if (trestle::is_onscreen_controller_enabled() && t > 0.0f) {
		other_centred = true;
	}
	else {
		other_centred = std::fabs(other_axis(event, horizontal ? 1 : 0)) < t;
	}
	// The axis that moved counts only while the other is centred, so a diagonal push gives 0 for
	// it. With t = 0.5, a value of 0.8 and the other axis at 0.7, both results are 0. While the
	// value is still below t, the other axis keeps its previous direction instead of being reset.
	if (horizontal) {
		*y = std::fabs(v) < t ? static_cast<int>(previous_y) : 0;
		*x = other_centred ? trestle::JOYF_TO_I(v, previous_x) : 0;
	}
	else {
		*x = std::fabs(v) < t ? static_cast<int>(previous_x) : 0;
		*y = other_centred ? trestle::JOYF_TO_I(v, previous_y) : 0;
	}
}

bool Globals::should_show_back_arrow()
{
	// An open screen shows the arrow whatever the modes are doing; the tests below are for the
	// bare map or battle.
	if (zin::plinth::guis.empty()) {
		// On the map, a lead whose presses are paused (a scene has the party) can't go back.
		if (battle_game == nullptr && trestle::are_presses_paused()) {
			return false;
		}
		trestle::Game *mode = battle_game ? battle_game : static_cast<trestle::Game *>(area_game);
		if (mode == nullptr) {
			return true;
		}
		// Queued dialogues and ones that are done but still present hide the arrow too, so it does
		// not come back before the last one has left the mode.
		return !dialogue_active(mode, false, true);
	}
	return true;
}

} // namespace bramblet
