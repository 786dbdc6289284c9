// Fuzz target for Glimmerfall's settings file: any bytes give four settings of on or off that are
// written and read back the same.
#include "shooter/files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	glimmerfall::Settings settings;
	glimmerfall::parse_settings(std::string(reinterpret_cast<const char *>(data), size), settings);
	for (double volume : {settings.music_volume, settings.sfx_volume}) {
		if (volume != 0.0 && volume != 1.0) {
			std::abort();
		}
	}
	glimmerfall::Settings back;
	back.music_volume = 1.0 - settings.music_volume;
	back.sfx_volume = 1.0 - settings.sfx_volume;
	back.fullscreen = !settings.fullscreen;
	back.rumble = !settings.rumble;
	glimmerfall::parse_settings(glimmerfall::settings_text(settings, settings.fullscreen), back);
	if (back.music_volume != settings.music_volume || back.sfx_volume != settings.sfx_volume ||
		back.fullscreen != settings.fullscreen || back.rumble != settings.rumble) {
		std::abort();
	}
	return 0;
}
