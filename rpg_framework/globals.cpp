// The framework's global object: its resources, configuration keys and bindings (see globals.h).
// The mini pause and the game clock are in mini_pause.cpp.
#include "rpg_framework/globals.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/data.h"
#include "core/error.h"
#include "core/json.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/image.h"
#include "gfx/shader.h"
#include "gui/input.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/object.h"
#include "rpg_framework/stats.h"

#include <memory>

namespace trestle {

// Builds and holds what the whole framework shares: sprites, shaders, sounds, work images,
// settings, key bindings and the text tables. The constructor loads the resources first and binds
// the settings afterwards, so a failed load releases what was made and leaves no setting bound to
// a dead object. Tables of member pointers drive both the adding and the removing of configuration
// keys. The device callbacks drop and remake only the two plain images, the noise from bytes kept
// in memory. Texts come back empty until load_translation has run.
Globals *globals = nullptr;

namespace {

const std::string key_prefix = "trestle>globals>";
constexpr int noise_size = 256;

// The configuration keys, one table for adding and removing them so that both name exactly the
// same keys.
struct Int_Key {
	const char *name;
	int Globals::*field;
	int default_value;
};
// Each row ties a key to the field it fills: the first stands for trestle>globals>max_gold, kept
// in max_gold with default 9999. A row added here is registered and removed without further code.
const Int_Key int_keys[] = {
	{"max_gold", &Globals::max_gold, 9999},
	{"gameover_timeout", &Globals::gameover_timeout, 10000},
	{"gameover_fade_time", &Globals::gameover_fade_time, 2500},
};
const char *const no_red_triangle_key = "no_red_triangle";
const char *const alpha_key = "onscreen_controls_alpha";

struct Colour_Key {
	const char *name;
	SDL_Color Globals::*field;
	// A function, so that the palette is read when the keys are registered, not during static
	// initialisation, before the engine has been started.
	SDL_Color (*default_colour)();
};
SDL_Color palette(int n)
{
	return zin::plinth::palette[n];
}
const Colour_Key colour_keys[] = {
	{"red_triangle_colour", &Globals::red_triangle_colour, [] { return palette(13); }},
	{"gameover_fade_colour", &Globals::gameover_fade_colour, [] { return palette(13); }},
	{"enemy_death_tint", &Globals::enemy_death_tint, [] { return palette(0); }},
	{"poison_attack_colour", &Globals::poison_attack_colour, [] { return palette(21); }},
	{"poison_attack_shadow", &Globals::poison_attack_shadow, [] { return zin::plinth::black; }},
	{"helpful_attack_colour", &Globals::helpful_attack_colour, [] { return palette(5); }},
	{"helpful_attack_shadow", &Globals::helpful_attack_shadow, [] { return zin::plinth::black; }},
	{"regular_attack_colour", &Globals::regular_attack_colour, [] { return zin::plinth::white; }},
	{"regular_attack_shadow", &Globals::regular_attack_shadow, [] { return zin::plinth::black; }},
	{"strong_attack_colour", &Globals::strong_attack_colour, [] { return palette(13); }},
	{"strong_attack_shadow", &Globals::strong_attack_shadow, [] { return zin::plinth::black; }},
};
struct Channel {
	const char *suffix;
	Uint8 SDL_Color::*field;
};
const Channel channels[] = {{".r", &SDL_Color::r}, {".g", &SDL_Color::g}, {".b", &SDL_Color::b}, {".a", &SDL_Color::a}};

std::string colour_path(const Colour_Key &key, const Channel &channel)
{
	// The red part of enemy_death_tint gives trestle>globals>colours>enemy_death_tint.r.
	return key_prefix + "colours>" + key.name + channel.suffix;
}

// Every key the constructor registers, in registering order.
std::vector<std::string> registered_paths()
{
	// Gives 49 paths: three numbers, the two single keys and eleven colours of four channels. A
	// key registered outside the tables has to be named here too, or its node stays bound to a
	// deleted object.
	std::vector<std::string> paths;
	for (const Int_Key &key : int_keys) {
		paths.push_back(key_prefix + key.name);
	}
	paths.push_back(key_prefix + no_red_triangle_key);
	paths.push_back(key_prefix + alpha_key);
	for (const Colour_Key &key : colour_keys) {
		for (const Channel &channel : channels) {
			paths.push_back(colour_path(key, channel));
		}
	}
	return paths;
}

template <typename T>
void delete_and_clear(T *&pointer)
{
	delete pointer;
	pointer = nullptr;
}

// Loads a sprite the game may lack: the error is only logged and the answer is null, so users of
// poison_sprite and dpad_sprite must test them.
zin::gfx::Sprite *optional_sprite(const std::string &name)
{
	try {
		return new zin::gfx::Sprite(name);
	}
	catch (zin::util::Error &e) {
		zin::util::infomsg(e.error_message + "\n");
		return nullptr;
	}
}

} // namespace

// An error from a required resource reaches the caller. Since the catch block deletes every
// resource pointer, each must be null before the body begins, whether or not loading gets that
// far.
Globals::Globals()
{
	try {
		poison_sprite = optional_sprite("poison");
		dpad_sprite = optional_sprite("dpad");
		cursor_sprite = new zin::gfx::Sprite("cursor");
		// The selection arrow animates wherever it is shown, the mini pause included.
		cursor_sprite->start();
		red_triangle_sprite = new zin::gfx::Sprite("red_triangle");
		red_x_sprite = new zin::gfx::Sprite("red_x");
		water_ripple_sprite = new zin::gfx::Sprite("water_ripple");

		load_shaders();

		chest_sfx = new zin::audio::MML("sfx/chest.mml");
		battle_start_sfx = new zin::audio::MML("sfx/battle_start.mml");
		hit_sfx = new zin::audio::MML("sfx/hit.mml");
		enemy_die_sfx = new zin::audio::MML("sfx/enemy_die.mml");
		enemy_attack_sfx = new zin::audio::MML("sfx/enemy_attack.mml");
		poison_sfx = new zin::audio::MML("sfx/poison.mml");
		levelup_sfx = new zin::audio::MML("sfx/levelup.mml");
		boss_die_sfx = new zin::audio::MML("sfx/boss_die.mml");
		button_sfx = new zin::audio::MML("sfx/button.mml");
		button_sfx->set_pause_with_sfx(false);
		gameover_music = new zin::audio::MML("music/gameover.mml");

		create_work_image();
		create_noise();
	}
	catch (...) {
		// The destructor does not run for a constructor that throws: release what was made.
		release_resources();
		throw;
	}

	use_onscreen_controller = false;
	// Comes after the last load that may throw: the nodes point into this object, and the catch
	// block above releases resources but no keys.
	register_configuration();

	// Some defaults are shared, so one press can match several actions: Escape is back, pause and
	// cancel, and controller button A is both action and b1.
	key_action = SDLK_RETURN;
	key_b1 = 's';
	key_b2 = 'd';
	key_b3 = 'a';
	key_b4 = 'w';
	key_back = SDLK_ESCAPE;
	key_pause = SDLK_ESCAPE;
	key_menu = SDLK_TAB;
	key_switch = ',';
	key_cancel = SDLK_ESCAPE;
	key_confirm = SDLK_SPACE;
	key_l = SDLK_LEFT;
	key_r = SDLK_RIGHT;
	key_u = SDLK_UP;
	key_d = SDLK_DOWN;
	joy_action = SDL_CONTROLLER_BUTTON_A;
	joy_b1 = SDL_CONTROLLER_BUTTON_A;
	joy_b2 = SDL_CONTROLLER_BUTTON_B;
	joy_b3 = SDL_CONTROLLER_BUTTON_X;
	joy_b4 = SDL_CONTROLLER_BUTTON_Y;
	joy_back = SDL_CONTROLLER_BUTTON_B;
	joy_pause = SDL_CONTROLLER_BUTTON_START;
	joy_menu = SDL_CONTROLLER_BUTTON_BACK;
	joy_switch = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
	joy_cancel = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
	joy_confirm = SDL_CONTROLLER_BUTTON_X;
	language = "English";
	quit_requested = false;
	pause_key_enabled = true;
	back_is_cancel = false;
	binding_keys = false;
}

Globals::~Globals()
{
	release_resources();
	unregister_configuration();
}

void Globals::release_resources()
{
	delete_and_clear(poison_sprite);
	delete_and_clear(dpad_sprite);
	delete_and_clear(cursor_sprite);
	delete_and_clear(red_triangle_sprite);
	delete_and_clear(red_x_sprite);
	delete_and_clear(water_ripple_sprite);

	// The pixelate program only borrows the vertex stage that the other one owns.
	delete_and_clear(pixelate_shader);
	delete_and_clear(enemy_die_shader);
	// Already deleted with enemy_die_shader, so the pointer is only cleared.
	opengl_default_vertex_shader = nullptr;

	delete_and_clear(chest_sfx);
	delete_and_clear(battle_start_sfx);
	delete_and_clear(hit_sfx);
	delete_and_clear(enemy_die_sfx);
	delete_and_clear(enemy_attack_sfx);
	delete_and_clear(poison_sfx);
	delete_and_clear(levelup_sfx);
	delete_and_clear(boss_die_sfx);
	delete_and_clear(button_sfx);
	delete_and_clear(gameover_music);
	// The containers own their sounds; clearing them alone would free only the pointers.
	for (zin::audio::Sound *sound : item_sounds) {
		delete sound;
	}
	item_sounds.clear();
	for (auto &entry : named_sounds) {
		delete entry.second;
	}
	named_sounds.clear();
	delete_and_clear(spell_interface);
	delete_and_clear(object_interface);
	delete_and_clear(instance);
	delete_and_clear(work_image);
	delete_and_clear(noise_image);
	delete[] noise_data;
	noise_data = nullptr;
	delete_and_clear(translation);
	delete_and_clear(english_translation);
}

void Globals::load_shaders()
{
	using zin::gfx::Shader;
	// The unique_ptrs free the compiled stages if a later load or a Shader constructor throws.
	std::unique_ptr<Shader::OpenGL_Shader> vertex(
		Shader::load_opengl_vertex_shader(Shader::default_vertex_source(), Shader::PRECISION_HIGH));
	std::unique_ptr<Shader::OpenGL_Shader> enemy_die(Shader::load_opengl_fragment_shader(
		zin::util::load_text("gfx/shaders/glsl/enemy_die_fragment.txt"), Shader::PRECISION_LOW));
	std::unique_ptr<Shader::OpenGL_Shader> pixelate(Shader::load_opengl_fragment_shader(
		zin::util::load_text("gfx/shaders/glsl/pixelate_fragment.txt"), Shader::PRECISION_LOW));

	// The last two arguments say whether the program owns its vertex and its fragment stage. Each
	// release comes after the constructor has succeeded, so a stage is given up only once a
	// program has taken it.
	enemy_die_shader = new Shader(vertex.get(), enemy_die.get(), true, true);
	opengl_default_vertex_shader = vertex.release();
	enemy_die.release();
	pixelate_shader = new Shader(opengl_default_vertex_shader, pixelate.get(), false, true);
	pixelate.release();
}

void Globals::register_configuration()
{
	zin::util::JSON::Node *root = zin::plinth::plinth_json ? zin::plinth::plinth_json->get_root() : nullptr;
	// Without a configuration tree the function leaves the fields as they are.
	if (root == nullptr) {
		return;
	}
	for (const Int_Key &key : int_keys) {
		int &field = this->*key.field;
		field = root->get_nested_int(key_prefix + key.name, &field, key.default_value, true, false);
	}
	no_red_triangle = root->get_nested_bool(key_prefix + no_red_triangle_key, &no_red_triangle,
		!zin::input::system_has_touchscreen(), true, false);
	onscreen_controls_alpha =
		root->get_nested_double(key_prefix + alpha_key, &onscreen_controls_alpha, 0.333, true, false);
	for (const Colour_Key &key : colour_keys) {
		SDL_Color &colour = this->*key.field;
		const SDL_Color fallback = key.default_colour();
		for (const Channel &channel : channels) {
			Uint8 &value = colour.*channel.field;
			value = root->get_nested_byte(colour_path(key, channel), &value, fallback.*channel.field, true, false);
		}
	}
}

void Globals::unregister_configuration()
{
	if (zin::plinth::plinth_json == nullptr) {
		return;
	}
	// The nodes are bound to this object's fields: none may outlive it.
	for (const std::string &path : registered_paths()) {
		zin::plinth::plinth_json->remove(path, true);
	}
}

zin::util::Point<int> Globals::get_onscreen_button_position(Onscreen_Button)
{
	return {0, 0};
}

void Globals::draw_custom_status(Map_Entity *, int, zin::util::Point<float>)
{
}

void Globals::run()
{
}

void Globals::lost_device()
{
	// The bytes in noise_data stay, so create_noise can rebuild the same picture without drawing
	// new numbers.
	delete_and_clear(work_image);
	delete_and_clear(noise_image);
}

void Globals::found_device()
{
	// Counts on lost_device having run: create_work_image sets its pointer without deleting an
	// older image.
	create_work_image();
	create_noise();
}

void Globals::create_work_image()
{
	zin::gfx::Scoped_Image_Setting depth(zin::gfx::Image::create_depth_buffer, true);
	work_image = new zin::gfx::Image(zin::plinth::real_screen_size);
}

void Globals::create_noise()
{
	// Filled once, 256 x 256 x 4 = 262144 bytes, from a generator with the fixed seed 0, so the
	// noise is the same in every run and after a device loss.
	if (noise_data == nullptr) {
		const int bytes = noise_size * noise_size * 4;
		noise_data = new unsigned char[bytes];
		zin::util::Random same_every_run(0);
		for (int i = 0; i < bytes; i++) {
			noise_data[i] = static_cast<unsigned char>(same_every_run.rand(0, 255));
		}
	}
	delete noise_image;
	// The bytes stay this object's: they are needed again after a device loss.
	noise_image = new zin::gfx::Image(noise_data, zin::util::Size<int>(noise_size, noise_size), false);
}

void Globals::load_translation()
{
	// Both files are read before anything is replaced: a missing one leaves the tables as they were.
	auto current = std::make_unique<zin::util::Translation>(zin::util::load_text("text/" + language + ".utf8"));
	// When the language is English the same file is read twice, because each table is deleted
	// separately and the two pointers must not share one object.
	auto english = std::make_unique<zin::util::Translation>(zin::util::load_text("text/English.utf8"));
	delete translation;
	delete english_translation;
	translation = current.release();
	english_translation = english.release();
}

std::string Globals::translate(int id) const
{
	return translation ? translation->translate(id) : std::string();
}

std::string Globals::format_translation(int id, std::initializer_list<zin::util::Format_Arg> args) const
{
	const std::string english = english_translation ? english_translation->translate(id) : std::string();
	// The English text is both the pattern the translation is checked against and the text shown
	// when it does not fit. If no translation is loaded, English is passed in both places.
	return zin::util::format_translation(translation ? translation->translate(id) : english, english, args);
}

std::string Globals::tag_end() const
{
	// French typography puts a space before the colon as well as after it.
	return language == "French" ? " : " : ": ";
}

void Globals::add_next_dialogue_monitor(Step *step)
{
	// The step is kept as a bare pointer that release_resources does not delete; adding it twice
	// lists it twice.
	next_dialogue_monitors.push_back(step);
}

} // namespace trestle
