// MML pieces: construction, playing, pausing and volumes, the class-wide list the mixer walks
// on the audio thread, and the engine's current music.
#include "audio/mml.h"
#include "audio/audio.h"
#include "audio/mml_loader.h"
#include "audio/mml_text.h"
#include "audio/mml_track.h"
#include "audio/sample.h"

#include "core/clock.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "core/text.h"

#include <algorithm>
#include <cstdlib>

namespace zin::audio {

using internal::audio_context;
using internal::mml_globals;

namespace internal {
MML_Globals mml_globals;
}

namespace {

// Every existing piece, in construction order (not owning).
std::vector<MML *> loaded_mml;
// One piece's mix, before it is added to the music buffer.
std::vector<float> tmp;

// The noise table is the same in every run: a generator of its own from seed 0, so that the
// game's random numbers neither repeat the table's nor move. This runs on the main thread before the
// device plays; the audio thread only reads the table.
void make_randomness()
{
	util::Random table(0);
	for (int &value : mml_globals.randomness) {
		value = table.rand(0, 8191);
	}
}

} // namespace

void MML::static_start()
{
	internal::make_note_pitches();
	make_randomness();
	const SDL_AudioSpec &spec = audio_context.device_spec;
	mml_globals.noise_i = 0.0f;
	mml_globals.noise2_i = 1.0f;
	const int i = util::check_args(plinth::argc, plinth::argv, "+mml_loops");
	mml_globals.use_mml_loops = i > 0;
	mml_globals.mml_loops_asked = i > 0 && i + 1 < plinth::argc ? std::atoi(plinth::argv[i + 1]) : 0;
	mml_globals.mml_loops = 0;
	mml_globals.noise_skip = spec.freq > 0 ? 44100.0f / float(spec.freq) : 1.0f;
	mml_globals.channels = spec.channels > 0 ? spec.channels : 1;
	tmp.assign(size_t(spec.samples) * size_t(mml_globals.channels), 0.0f);
	loaded_mml.clear();
}

void MML::static_stop()
{
	tmp.clear();
	tmp.shrink_to_fit();
}

void MML::pause_all()
{
	internal::Audio_Lock lock;
	for (MML *piece : loaded_mml) {
		piece->pause();
	}
}

int MML::mix(float *buffer, int frames, bool sfx_paused)
{
	frames = std::min(frames, int(tmp.size()) / mml_globals.channels);
	int most = 0;
	for (MML *piece : loaded_mml) {
		try {
			piece->mix_piece(tmp.data(), buffer, frames, sfx_paused, most);
		}
		catch (util::Error &e) {
			// Nothing may leave the audio thread: the failing piece is silenced instead.
			util::errormsg("MML failure (%s, %s).\n", e.error_message.c_str(), piece->name.c_str());
			for (Track *t : piece->tracks) {
				t->pause();
			}
		}
	}
	return most;
}

void MML::mix_piece(float *mix, float *buffer, int frames, bool sfx_paused, int &most)
{
	auto sounding = [&](Track *t) { return t->is_playing() && !(t->get_pause_with_sfx() && sfx_paused); };
	bool any = std::any_of(tracks.begin(), tracks.end(), sounding) || std::any_of(extra_tracks.begin(), extra_tracks.end(), sounding);
	if (!any) {
		return;
	}
	size_t values = size_t(frames) * size_t(mml_globals.channels);
	std::fill_n(mix, values, 0.0f);
	int made = 0;
	for (Track *t : tracks) {
		if (sounding(t)) {
			made = std::max(made, t->update(mix, frames));
		}
	}
	for (size_t i = 0; i < extra_tracks.size();) {
		Track *t = extra_tracks[i];
		if (!sounding(t)) {
			i++;
			continue;
		}
		made = std::max(made, t->update(mix, frames));
		if (!t->is_done()) {
			i++;
			continue;
		}
		delete t;
		extra_tracks.erase(extra_tracks.begin() + std::ptrdiff_t(i));
		if (!tracks.empty() && !extra_tracks.empty()) {
			float master = tracks[0]->get_master_volume();
			for (Track *e : extra_tracks) {
				e->set_master_volume(master / float(extra_tracks.size()), master);
			}
		}
	}
	if (made > 0) {
		for (size_t i = 0; i < values; i++) {
			buffer[i] += mix[i];
		}
	}
	most = std::max(most, made);
}

MML::MML(const std::string &name, bool is_path) : name(name)
{
	SDL_RWops *file = is_path ? SDL_RWFromFile(name.c_str(), "rb") : util::open_file("audio/mml/" + name);
	if (file == nullptr) {
		throw util::LoadError("Error loading MML");
	}
	load(file, is_path);
}

MML::MML(SDL_RWops *file, bool is_path)
{
	if (file == nullptr) {
		throw util::LoadError("Error loading MML");
	}
	load(file, is_path);
}

void MML::load(SDL_RWops *file, bool is_path)
{
	auto close = [&] {
		if (is_path) {
			SDL_RWclose(file);
		}
		else {
			util::close_file(file);
		}
	};
	internal::Loaded_MML loaded;
	try {
		loaded = internal::parse_mml(file, plinth::samplerate);
	}
	catch (...) {
		close();
		throw;
	}
	close();
	length_ms = uint32_t(uint64_t(std::max(0, loaded.longest)) * 1000 / uint64_t(std::max(1, plinth::samplerate)));
	try {
		for (const std::string &sample_name : loaded.sample_names) {
			samples.push_back(sample_name.empty() ? nullptr : new Sample(sample_name, is_path));
		}
		for (size_t i = 0; i < loaded.tracks.size(); i++) {
			internal::Loaded_Track &lt = loaded.tracks[i];
			auto score = std::make_shared<const internal::Score>(std::move(lt.score));
			std::vector<Wav_Start> starts = i == 0 ? loaded.wav_starts : std::vector<Wav_Start>{};
			tracks.push_back(new Track(internal::WAVE_PULSE, lt.text, score, loaded.longest - lt.clock, std::move(starts), 0, this));
		}
	}
	catch (...) {
		free_everything();
		throw;
	}
	internal::Audio_Lock lock;
	loaded_mml.push_back(this);
	mml_globals.num_tracks = int(tracks.size());
	if (mml_globals.use_mml_loops) {
		mml_globals.mml_loops = mml_globals.mml_loops_asked;
	}
	mml_globals.mml_loops *= mml_globals.num_tracks;
}

void MML::free_everything()
{
	for (Track *t : tracks) {
		delete t;
	}
	for (Track *t : extra_tracks) {
		delete t;
	}
	for (Sample *s : samples) {
		delete s;
	}
	tracks.clear();
	extra_tracks.clear();
	samples.clear();
}

MML::~MML()
{
	{
		internal::Audio_Lock lock;
		auto it = std::find(loaded_mml.begin(), loaded_mml.end(), this);
		if (it != loaded_mml.end()) {
			loaded_mml.erase(it);
		}
		if (plinth::music == this) {
			plinth::music = nullptr;
		}
	}
	free_everything();
}

void MML::play(float volume, bool loop)
{
	internal::Audio_Lock lock;
	if (audio_context.mute) {
		// Nothing can sound: the piece is over as soon as it starts.
		for (Track *t : tracks) {
			t->set_done(true);
		}
		stepped_end = util::get_ticks();
		stepped_left.reset();
		return;
	}
	// A piece sounding starts again; a paused one goes on from its place, with what it had left.
	const bool sounding = std::any_of(tracks.begin(), tracks.end(), [](Track *t) { return t->is_playing(); });
	const uint32_t left = !sounding && stepped_left ? *stepped_left : length_ms;
	stepped_left.reset();
	// The developer switch "+mml_loops" makes every piece loop.
	stepped_end = loop || mml_globals.use_mml_loops ? UINT32_MAX : uint32_t(std::min<uint64_t>(uint64_t(util::get_ticks()) + left, UINT32_MAX - 1));
	set_master_volume(volume);
	if (plinth::music == this) {
		set_pause_with_sfx(false);
	}
	for (Track *t : tracks) {
		t->play(loop);
	}
	for (size_t i = 0; i < extra_tracks.size(); i++) {
		extra_tracks[i]->play(false);
	}
}

void MML::play(bool loop)
{
	play(float(plinth::sfx_volume), loop);
}

bool MML::is_done()
{
	if (!util::clock_is_wall()) {
		// The mixer runs on the wall clock; a step waiting for the piece must end on the same tick
		// in every run, whether the clock is stepped (lock step) or a test's own.
		return util::get_ticks() >= stepped_end;
	}
	internal::Audio_Lock lock;
	return std::all_of(tracks.begin(), tracks.end(), [](Track *t) { return t->is_done(); });
}

void MML::stop()
{
	stepped_end = UINT32_MAX;
	stepped_left.reset();
	internal::Audio_Lock lock;
	for (Track *t : tracks) {
		t->stop();
	}
	for (Track *t : extra_tracks) {
		delete t;
	}
	extra_tracks.clear();
}

void MML::pause()
{
	if (const uint32_t now = util::get_ticks(); stepped_end != UINT32_MAX && now < stepped_end) {
		stepped_left = stepped_end - now;
		stepped_end = UINT32_MAX;
	}
	internal::Audio_Lock lock;
	for (Track *t : tracks) {
		t->pause();
	}
	for (Track *t : extra_tracks) {
		t->pause();
	}
}

bool MML::is_playing()
{
	internal::Audio_Lock lock;
	return std::any_of(tracks.begin(), tracks.end(), [](Track *t) { return t->is_playing(); });
}

void MML::set_master_volume(float volume)
{
	internal::Audio_Lock lock;
	for (Track *t : tracks) {
		t->set_master_volume(volume / float(tracks.size()), volume);
	}
	for (Track *t : extra_tracks) {
		t->set_master_volume(volume / float(extra_tracks.size()), volume);
	}
}

float MML::get_master_volume()
{
	internal::Audio_Lock lock;
	return tracks.empty() ? 1.0f : tracks[0]->get_master_volume();
}

void MML::set_pause_with_sfx(bool pause)
{
	internal::Audio_Lock lock;
	pause_with_sfx = pause;
	for (Track *t : tracks) {
		t->set_pause_with_sfx(pause);
	}
	for (Track *t : extra_tracks) {
		t->set_pause_with_sfx(pause);
	}
}

void play_music(const std::string &name)
{
	if (plinth::music && plinth::music->get_name() == name) {
		if (plinth::music->is_playing()) {
			return;
		}
		plinth::music->set_pause_with_sfx(false);
		plinth::music->play(float(plinth::music_volume), true);
		return;
	}
	delete plinth::music;
	plinth::music = nullptr;
	auto piece = new MML(name);
	plinth::music = piece;
	piece->set_pause_with_sfx(false);
	piece->play(float(plinth::music_volume), true);
}

void stop_music()
{
	if (plinth::music) {
		plinth::music->stop();
	}
}

void pause_music()
{
	if (plinth::music) {
		plinth::music->pause();
	}
}

} // namespace zin::audio
