// The settings file (see settings.h).
#include "rpg/shell/settings.h"

#include "rpg/shell/language.h"

#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/plinth.h"
#include "gui/popup.h"
#include "rpg_framework/globals.h"
#include "core/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The sections the settings live in; each must be an object for its keys to be read and written.
const char *const sections[] = {"gfx", "audio", "misc", "input", "trestle"};

// A document the settings can be kept in: an object at the root and in every section present.
// Anything else (an array or a plain value where an object belongs) would take the keys added
// below in a form that does not read back, so it counts as damaged.
void check_shape(zin::util::JSON::Node *root)
{
	if (root == nullptr) {
		throw zin::util::LoadError("no JSON document");
	}
	if (root->value != "[hash]") {
		throw zin::util::LoadError("the document is not an object");
	}
	for (const char *section : sections) {
		zin::util::JSON::Node *node = root->child(section);
		if (node != nullptr && node->value != "[hash]") {
			throw zin::util::LoadError(std::string("\"") + section + "\" is not an object");
		}
	}
	// The reader is lenient where the writer is not (a member without a name, a NUL byte before a
	// bracket or quote in a bare value): what it took must also be written back as it was read.
	const std::string written = root->to_json(0);
	std::unique_ptr<zin::util::JSON> again(parse(written));
	if (again->get_root() == nullptr || again->get_root()->to_json(0) != written) {
		throw zin::util::LoadError("it would not be written back as it was read");
	}
}

// Whether a value's text (as the reader keeps it: strings with their quotes) is one of the
// variable's type.
bool fits(const std::string &text, const int *)
{
	if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) {
		return false;
	}
	char *end = nullptr;
	errno = 0;
	const long long v = std::strtoll(text.c_str(), &end, 10);
	return *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
}

bool fits(const std::string &text, const bool *)
{
	return text == "true" || text == "false";
}

bool fits(const std::string &text, const double *)
{
	if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) {
		return false;
	}
	char *end = nullptr;
	const double v = std::strtod(text.c_str(), &end);
	return *end == '\0' && std::isfinite(v);
}

bool fits(const std::string &text, const std::string *)
{
	return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

const char *kind(const int *) { return "a whole number"; }
const char *kind(const bool *) { return "true or false"; }
const char *kind(const double *) { return "a number"; }
const char *kind(const std::string *) { return "a quoted text"; }

void bind(zin::util::JSON::Node *node, int *variable, int value) { node->set_type_int(variable, value); }
void bind(zin::util::JSON::Node *node, bool *variable, bool value) { node->set_type_bool(variable, value); }
void bind(zin::util::JSON::Node *node, double *variable, double value) { node->set_type_double(variable, value); }
void bind(zin::util::JSON::Node *node, std::string *variable, const std::string &value)
{
	node->set_type_string(variable, value);
}

int read_nested(zin::util::JSON::Node *root, const std::string &path, int *variable, int value, bool read_only)
{
	return root->get_nested_int(path, variable, value, true, read_only);
}
bool read_nested(zin::util::JSON::Node *root, const std::string &path, bool *variable, bool value, bool read_only)
{
	return root->get_nested_bool(path, variable, value, true, read_only);
}
double read_nested(zin::util::JSON::Node *root, const std::string &path, double *variable, double value, bool read_only)
{
	return root->get_nested_double(path, variable, value, true, read_only);
}
std::string read_nested(zin::util::JSON::Node *root, const std::string &path, std::string *variable,
	const std::string &value, bool read_only)
{
	return root->get_nested_string(path, variable, value, true, read_only);
}

// The value at `path` bound to `variable`, added with `default_value` when missing. A value of
// another type (a text where a number belongs, an object, ...) takes the default, and says so in
// the log: read as it stands it would become 0 or false (an unbound Return key, a muted game).
template <typename T>
T read_setting(zin::util::JSON::Node *root, const std::string &path, T *variable, const T &default_value,
	bool read_only = false)
{
	zin::util::JSON::Node *node = root->find(path);
	if (node != nullptr && (!node->children.empty() || !fits(node->value, variable))) {
		zin::util::errormsg("Settings: %s should be %s, not %s; using the default\n", path.c_str(), kind(variable),
			node->value.c_str());
		while (!node->children.empty()) {
			node->remove_child(node->children.back(), true);
		}
		bind(node, variable, default_value);
	}
	return read_nested(root, path, variable, default_value, read_only);
}

// The player hears once a run that their settings are not being kept; every failure is logged.
bool told_settings_not_kept = false;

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
			check_shape(document->get_root());
		}
		catch (zin::util::Error &e) {
			delete document;
			document = nullptr;
			// The player's file is kept for them to look at (beside any kept before); the game
			// starts with the defaults and the next write makes a good one.
			const std::string kept = zin::util::set_aside(path);
			if (kept.empty()) {
				zin::util::errormsg("Settings file %s is damaged (%s); using the defaults. It could not be set aside: %s\n",
					path.c_str(), e.error_message.c_str(), std::strerror(errno));
			}
			else {
				zin::util::errormsg("Settings file %s is damaged (%s); using the defaults, the file is kept as %s\n",
					path.c_str(), e.error_message.c_str(), kept.c_str());
			}
			existed = false;
		}
	}
	if (document == nullptr) {
		document = parse("{}");
	}
	delete cfg;
	cfg = document;

	zin::util::JSON::Node *root = cfg->get_root();
	zin::plinth::adapter = read_setting(root, "gfx>adapter", &zin::plinth::adapter, zin::plinth::adapter);
	windowed = read_setting(root, "gfx>windowed", &windowed, -1);
	fullscreen = read_setting(root, "gfx>fullscreen", &fullscreen, 1);
	screen_w = read_setting(root, "gfx>screen_w", &screen_w, -1);
	screen_h = read_setting(root, "gfx>screen_h", &screen_h, -1);
	tv_safe_mode = read_setting(root, "gfx>tv_safe_mode", &tv_safe_mode, false);
	sfx_volume = read_setting(root, "audio>sfx_volume", &sfx_volume, 1.0);
	zin::plinth::sfx_volume = clamped_volume(sfx_volume);
	music_volume = read_setting(root, "audio>music_volume", &music_volume, 1.0);
	zin::plinth::music_volume = clamped_volume(music_volume) * 0.5;
	easy_combos = read_setting(root, "misc>easy_combos", &easy_combos, true);
	simple_turn_display = read_setting(root, "misc>simple_turn_display", &simple_turn_display, false);
	extra_args = read_setting(root, "misc>extra_args", &extra_args, std::string(), true);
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
	const std::string path = settings_path();
	if (!zin::util::try_safe_write(path, text)) {
		const std::string reason = std::strerror(errno);
		zin::util::errormsg("Could not write %s: %s\n", path.c_str(), reason.c_str());
		if (!told_settings_not_kept) {
			told_settings_not_kept = true;
			zin::gui::popup("Settings Not Saved",
				"Your settings could not be saved (" + reason + "). Changes last only until the game ends.\n\n" + path,
				zin::gui::OK);
		}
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
		*variable = read_setting(root, key, variable, *variable);
	}

	const std::string stored = read_setting(root, "misc>language", s.language, default_language);
	*s.language = usable_language(stored);
	if (*s.language != stored) {
		zin::util::errormsg("No language \"%s\"; using %s\n", stored.c_str(), s.language->c_str());
	}

	autosave_help_shown = read_setting(root, "misc>autosave_help_shown", &autosave_help_shown, false);
	*s.use_onscreen_controller = read_setting(root, "trestle>use_onscreen_controller", s.use_onscreen_controller,
		*s.use_onscreen_controller);
	if (!force_tablet) {
		*s.use_onscreen_controller = false;
	}
	*s.rumble_enabled = read_setting(root, "trestle>rumble_enabled", s.rumble_enabled, *s.rumble_enabled);
}

void apply_direction_keys(const Player_Settings &s)
{
	zin::plinth::key_l = *s.key_l;
	zin::plinth::key_r = *s.key_r;
	zin::plinth::key_u = *s.key_u;
	zin::plinth::key_d = *s.key_d;
}

} // namespace bramblet
