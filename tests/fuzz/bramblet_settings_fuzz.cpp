// Fuzz target for Bramblet's settings file: any bytes as "config.json" start the game with
// settings (a damaged file is set aside and the defaults used), never a crash; the file written
// after them always reads back as it was written, with the same values.
#include "rpg/shell/settings.h"

#include "core/plinth_state.h"

#include "games/rpg/support/shell/settings_player.h"
#include "support/fuzz_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Every variable the settings bind, the on-screen controller off as a start without tablet
// mode leaves it.
struct Player : bramblet_test::Settings_Player {
	Player() { onscreen = false; }
};

// The values a start reads: the shell's variables and the player's.
struct Read {
	int adapter, windowed, fullscreen, screen_w, screen_h;
	bool tv_safe_mode, easy_combos, simple_turn_display, autosave_help_shown;
	double sfx_volume, music_volume;
	std::string extra_args;
	Player player;
};

bool same(const Read &a, const Read &b)
{
	for (int i = 0; i < 16; i++) {
		if (a.player.keys[i] != b.player.keys[i]) {
			return false;
		}
	}
	for (int i = 0; i < 11; i++) {
		if (a.player.joys[i] != b.player.joys[i]) {
			return false;
		}
	}
	// Doubles are written with six decimals: compare what the file holds.
	const auto rounded = [](double v) { return std::llround(v * 1e6); };
	return a.adapter == b.adapter && a.windowed == b.windowed && a.fullscreen == b.fullscreen &&
	       a.screen_w == b.screen_w && a.screen_h == b.screen_h && a.tv_safe_mode == b.tv_safe_mode &&
	       a.easy_combos == b.easy_combos && a.simple_turn_display == b.simple_turn_display &&
	       a.autosave_help_shown == b.autosave_help_shown && rounded(a.sfx_volume) == rounded(b.sfx_volume) &&
	       rounded(a.music_volume) == rounded(b.music_volume) && a.extra_args == b.extra_args &&
	       a.player.language == b.player.language && a.player.onscreen == b.player.onscreen &&
	       a.player.rumble == b.player.rumble;
}

// Starts over the file as the game does; `existed` is what `load_settings` answered.
Read start(bool &existed)
{
	using namespace bramblet;
	free_settings();
	windowed = fullscreen = screen_w = screen_h = -1;
	tv_safe_mode = simple_turn_display = autosave_help_shown = false;
	easy_combos = true;
	sfx_volume = music_volume = 1.0;
	extra_args.clear();
	extra_args_orig.clear();
	zin::plinth::adapter = 0;
	Read read{};
	existed = load_settings();
	read_player_settings(read.player.bind(), "English", false);
	read.adapter = zin::plinth::adapter;
	read.windowed = windowed;
	read.fullscreen = fullscreen;
	read.screen_w = screen_w;
	read.screen_h = screen_h;
	read.tv_safe_mode = tv_safe_mode;
	read.easy_combos = easy_combos;
	read.simple_turn_display = simple_turn_display;
	read.autosave_help_shown = autosave_help_shown;
	read.sfx_volume = sfx_volume;
	read.music_volume = music_volume;
	read.extra_args = extra_args;
	return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 1 << 16) {
		return 0;
	}
	static const std::string home = [] {
		const std::string folder = fuzz::temp_path("home");
		setenv("XDG_DATA_HOME", folder.c_str(), 1);
		zin::plinth::organisation_name = "Corvane";
		zin::plinth::game_name = "Bramblet";
		zin::plinth::error_level = 0;
		return folder;
	}();
	const std::filesystem::path folder = std::filesystem::path(home) / "Corvane" / "Bramblet";
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
	std::filesystem::create_directories(folder);
	const std::string path = (folder / "config.json").string();
	FILE *file = std::fopen(path.c_str(), "wb");
	if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
		__builtin_trap();
	}

	bool existed = false;
	const Read first = start(existed);
	if (!bramblet::save_settings()) {
		__builtin_trap();
	}
	const Read again = start(existed);
	if (!existed || !same(first, again)) {
		__builtin_trap(); // the file written did not read back as written
	}
	bramblet::free_settings();
	return 0;
}
