// The settings file (see settings.h).
#include "rpg/shell/settings.h"

#include "rpg/shell/language.h"

#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "core/safe_write.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace bramblet {

int windowed = -1;
int fullscreen = -1;
int screen_w = -1;
int screen_h = -1;
bool tv_safe_mode = false;
double sfx_volume = 1.0;
double music_volume = 1.0;
bool easy_combos = true;
bool simple_turn_display = false;
bool autosave_help_shown = false;
std::string extra_args;
std::string extra_args_orig;
zin::util::JSON *cfg = nullptr;

namespace {

// The whole file, or nothing when it can't be opened or read.
bool read_file(const std::string &path, std::string &text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in) {
		return false;
	}
	std::ostringstream bytes;
	bytes << in.rdbuf();
	if (in.bad()) {
		return false;
	}
	text = bytes.str();
	return true;
}

zin::util::JSON *parse(const std::string &text)
{
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
	if (stream == nullptr) {
		throw zin::util::LoadError("SDL_RWFromConstMem failed");
	}
	try {
		auto *document = new zin::util::JSON(stream);
		SDL_RWclose(stream);
		return document;
	}
	catch (...) {
		SDL_RWclose(stream);
		throw;
	}
}

double clamped_volume(double v)
{
	// A hand-edited file must not make the mixer amplify.
	return v >= 0.0 && v <= 1.0 ? v : (v > 1.0 ? 1.0 : 0.0);
}

} // namespace

std::string settings_path()
{
	return zin::util::get_appdata_dir() + "/config.json";
}

bool load_settings()
{
	const std::string path = settings_path();
	std::string text;
	bool existed = read_file(path, text);
	zin::util::JSON *document = nullptr;
	if (existed) {
		try {
			document = parse(text);
			if (document->get_root() == nullptr) {
				throw zin::util::LoadError("no JSON document");
			}
		}
		catch (zin::util::Error &e) {
			delete document;
			document = nullptr;
			// The player's file is kept for them to look at; the game starts with the defaults
			// and the next write replaces it with a good one.
			const std::string kept = path + ".bad";
			zin::util::errormsg("Settings file %s is damaged (%s); using the defaults, the file is kept as %s\n",
				path.c_str(), e.error_message.c_str(), kept.c_str());
			std::rename(path.c_str(), kept.c_str());
			existed = false;
		}
	}
	if (document == nullptr) {
		document = parse("{}");
	}
	delete cfg;
	cfg = document;

	zin::util::JSON::Node *root = cfg->get_root();
	zin::plinth::adapter = root->get_nested_int("gfx>adapter", &zin::plinth::adapter, zin::plinth::adapter, true);
	windowed = root->get_nested_int("gfx>windowed", &windowed, -1, true);
	fullscreen = root->get_nested_int("gfx>fullscreen", &fullscreen, 1, true);
	screen_w = root->get_nested_int("gfx>screen_w", &screen_w, -1, true);
	screen_h = root->get_nested_int("gfx>screen_h", &screen_h, -1, true);
	tv_safe_mode = root->get_nested_bool("gfx>tv_safe_mode", &tv_safe_mode, false, true);
	sfx_volume = root->get_nested_double("audio>sfx_volume", &sfx_volume, 1.0, true);
	zin::plinth::sfx_volume = clamped_volume(sfx_volume);
	music_volume = root->get_nested_double("audio>music_volume", &music_volume, 1.0, true);
	zin::plinth::music_volume = clamped_volume(music_volume) * 0.5;
	easy_combos = root->get_nested_bool("misc>easy_combos", &easy_combos, true, true);
	simple_turn_display = root->get_nested_bool("misc>simple_turn_display", &simple_turn_display, false, true);
	extra_args = root->get_nested_string("misc>extra_args", &extra_args, "", true, true);
	extra_args_orig = extra_args;
	return existed;
}

bool save_settings()
{
	if (cfg == nullptr) {
		return true;
	}
	zin::util::JSON::Node *root = cfg->get_root();
	extra_args = extra_args_orig;
	if (zin::util::JSON::Node *node = root->find("misc>extra_args")) {
		node->update_value();
	}
	const std::string text = root->to_json(0);
	// The live argument list already holds the extra arguments.
	extra_args.clear();
	if (!zin::util::try_safe_write(settings_path(), text)) {
		zin::util::errormsg("Could not write %s\n", settings_path().c_str());
		return false;
	}
	return true;
}

void free_settings()
{
	delete cfg;
	cfg = nullptr;
}

Player_Settings player_settings_of(trestle::Globals &g)
{
	return Player_Settings{&g.key_action, &g.key_b1, &g.key_b2, &g.key_b3, &g.key_b4, &g.key_back, &g.key_pause,
		&g.key_menu, &g.key_switch, &g.key_cancel, &g.key_confirm, &zin::plinth::fullscreen_key, &g.key_l, &g.key_r,
		&g.key_u, &g.key_d, &g.joy_action, &g.joy_b1, &g.joy_b2, &g.joy_b3, &g.joy_b4, &g.joy_back, &g.joy_pause,
		&g.joy_menu, &g.joy_switch, &g.joy_cancel, &g.joy_confirm, &g.language, &g.use_onscreen_controller,
		&g.rumble_enabled};
}

void read_player_settings(const Player_Settings &s, const std::string &default_language, bool force_tablet)
{
	zin::util::JSON::Node *root = cfg->get_root();
	const std::pair<const char *, int *> controls[] = {{"input>key_action", s.key_action}, {"input>key_b1", s.key_b1},
		{"input>key_b2", s.key_b2}, {"input>key_b3", s.key_b3}, {"input>key_b4", s.key_b4},
		{"input>key_back", s.key_back}, {"input>key_pause", s.key_pause}, {"input>key_menu", s.key_menu},
		{"input>key_switch", s.key_switch}, {"input>key_cancel", s.key_cancel}, {"input>key_confirm", s.key_confirm},
		{"input>key_fullscreen", s.key_fullscreen}, {"input>key_l", s.key_l}, {"input>key_r", s.key_r},
		{"input>key_u", s.key_u}, {"input>key_d", s.key_d}, {"input>joy_action", s.joy_action},
		{"input>joy_b1", s.joy_b1}, {"input>joy_b2", s.joy_b2}, {"input>joy_b3", s.joy_b3},
		{"input>joy_b4", s.joy_b4}, {"input>joy_back", s.joy_back}, {"input>joy_pause", s.joy_pause},
		{"input>joy_menu", s.joy_menu}, {"input>joy_switch", s.joy_switch}, {"input>joy_cancel", s.joy_cancel},
		{"input>joy_confirm", s.joy_confirm}};
	for (auto [key, variable] : controls) {
		*variable = root->get_nested_int(key, variable, *variable, true);
	}

	const std::string stored = root->get_nested_string("misc>language", s.language, default_language, true);
	*s.language = usable_language(stored);
	if (*s.language != stored) {
		zin::util::errormsg("No language \"%s\"; using %s\n", stored.c_str(), s.language->c_str());
	}

	autosave_help_shown = root->get_nested_bool("misc>autosave_help_shown", &autosave_help_shown, false, true);
	*s.use_onscreen_controller = root->get_nested_bool("trestle>use_onscreen_controller", s.use_onscreen_controller,
		*s.use_onscreen_controller, true);
	if (!force_tablet) {
		*s.use_onscreen_controller = false;
	}
	*s.rumble_enabled = root->get_nested_bool("trestle>rumble_enabled", s.rumble_enabled, *s.rumble_enabled, true);
}

void apply_direction_keys(const Player_Settings &s)
{
	zin::plinth::key_l = *s.key_l;
	zin::plinth::key_r = *s.key_r;
	zin::plinth::key_u = *s.key_u;
	zin::plinth::key_d = *s.key_d;
}

} // namespace bramblet
