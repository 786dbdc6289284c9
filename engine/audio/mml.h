// Sounds: the common interface, and pieces written in the music macro language.
#pragma once

#include <string>

namespace zin::audio {

class Sound {
public:
	virtual ~Sound() = default;
	virtual void play(bool loop) = 0;
	virtual void stop() = 0;
	virtual bool is_playing() = 0;
	// When false, pausing the game's sound effects leaves this sound playing.
	void set_pause_with_sfx(bool pause) { pause_with_sfx = pause; }
	bool get_pause_with_sfx() const { return pause_with_sfx; }

protected:
	bool pause_with_sfx = true;
};

class MML : public Sound {
public:
	// Loads "audio/mml/<filename>" from the game data; throws `zin::util::Error` on failure.
	explicit MML(const std::string &filename, bool load_from_filesystem = false);
	~MML() override;

	void play(bool loop) override;
	void stop() override;
	bool is_playing() override;
};

} // namespace zin::audio
