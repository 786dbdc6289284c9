// The one interface through which the engine, the framework and the games play a sound, whether
// synthesised from MML or sampled.
#pragma once

namespace zin::audio {

class Sound {
public:
	virtual void play(float volume, bool loop) = 0;
	virtual void play(bool loop) = 0;
	// True once the last play has reached its end (and at once while there is no sound device,
	// so that nothing ever waits on a sound that cannot play).
	virtual bool is_done() = 0;
	virtual void stop() = 0;
	virtual ~Sound() = default;
};

} // namespace zin::audio
