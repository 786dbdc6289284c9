// Sample playback choice and the music's one stream.
#include "words/sound.h"

namespace lexiflip {

int choose_playback(const std::vector<Playback_State> &states)
{
	// Stays -1 only for an empty list, which callers must rule out before using the result as an
	// index.
	int best = -1;
	for (int i = 0; i < int(states.size()); i++) {
		if (!states[i].playing) {
			return i;
		}
		// The strict comparison keeps the earliest of equals: three busy playbacks at positions
		// 100, 300 and 300 give index 1.
		if (best < 0 || states[i].position > states[best].position) {
			best = i;
		}
	}
	return best;
}

Sound::Sound(Audio_Device *device) : device(device)
{
}

Sound::~Sound()
{
	if (device && music_stream >= 0) {
		device->close_stream(music_stream);
	}
}

void Sound::load(const std::string &folder)
{
	load_sample(click, folder + "click.wav");
	load_sample(error, folder + "error.wav");
	music_path = folder + "puzzle.ogg";
}

void Sound::load_sample(Sample &sample, const std::string &path)
{
	if (!device) {
		return;
	}
	sample.id = device->load_sample(path);
	if (sample.id < 0) {
		return;
	}
	for (int i = 0; i < max_playbacks; i++) {
		int playback = device->create_playback(sample.id);
		// A playback the device refuses is left out, so a sample may hold fewer than
		// max_playbacks, or none, in which case play_sample does nothing.
		if (playback >= 0) {
			sample.playbacks.push_back(playback);
		}
	}
}

void Sound::play_sample(Sample &sample)
{
	if (!device || sample.playbacks.empty()) {
		return;
	}
	// Built in the order of sample.playbacks, so the index choose_playback returns fits both
	// lists.
	std::vector<Playback_State> states;
	for (int playback : sample.playbacks) {
		states.push_back({device->is_playing(playback), device->position(playback)});
	}
	device->restart(sample.playbacks[choose_playback(states)]);
}

void Sound::start_music()
{
	if (!device || music_path.empty()) {
		return;
	}
	// The old stream must be closed before its handle is overwritten below.
	if (music_stream >= 0) {
		device->close_stream(music_stream);
	}
	music_stream = device->open_stream(music_path);
	if (music_stream >= 0) {
		device->play_stream(music_stream);
	}
}

void Sound::stop_music()
{
	if (device && music_stream >= 0) {
		device->stop_stream(music_stream);
	}
}

} // namespace lexiflip
