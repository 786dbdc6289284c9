// Audio module start and end, the output device and the mixing callback on SDL's audio thread.
// The device is mono; SDL may pick the sample format, the rest is what we ask for.
#include "audio/audio.h"
#include "audio/mixer.h"
#include "audio/mml.h"
#include "audio/sample.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

namespace zin::audio {

namespace internal {
Audio_Context audio_context;
}

using internal::audio_context;

namespace {

SDL_AudioDeviceID audio_device = 0;
internal::Output_Format output_format;
std::vector<float> music_buf;
std::vector<float> sfx_buf;
std::atomic<bool> sfx_paused_flag{false};
// The effect volume as the mixer sees it (see publish_volumes).
std::atomic<float> mixer_sfx_volume{1.0f};
std::atomic<bool> quit_requested{false};

int arg_value(const char *name, int default_value)
{
	int i = util::check_args(plinth::argc, plinth::argv, name);
	if (i > 0 && i + 1 < plinth::argc) {
		return atoi(plinth::argv[i + 1]);
	}
	return default_value;
}

// Everything the callback needs, made before the device runs and whether or not one opens.
void make_mixer()
{
	output_format = internal::output_format_of(audio_context.device_spec.format);
	size_t values = size_t(audio_context.device_spec.samples) * audio_context.device_spec.channels;
	music_buf.assign(values, 0.0f);
	sfx_buf.assign(values, 0.0f);
	MML::static_start();
}

void audio_callback(void *, Uint8 *stream, int len)
{
	internal::Audio_Lock lock;
	const SDL_AudioSpec &spec = audio_context.device_spec;
	int channels = spec.channels > 0 ? spec.channels : 1;
	int frames = len / output_format.bytes / channels;
	// SDL asks for one device buffer; never write past what was allocated for it.
	frames = std::min(frames, int(music_buf.size()) / channels);
	size_t values = size_t(frames) * channels;
	std::fill_n(music_buf.data(), values, 0.0f);
	std::fill_n(sfx_buf.data(), values, 0.0f);
	bool paused = sfx_paused_flag.load(std::memory_order_relaxed);
	MML::mix(music_buf.data(), frames, paused);
	internal::Mix_Target target{sfx_buf.data(), frames, channels, paused, mixer_sfx_volume.load(std::memory_order_relaxed)};
	for (Sample_Instance *instance : audio_context.playing_samples) {
		internal::mix_instance(*instance, target);
	}
	internal::write_output(output_format, music_buf.data(), sfx_buf.data(), values, stream);
	// A short final buffer (never asked for by SDL) gets silence rather than stale bytes.
	if (int(values) * output_format.bytes < len) {
		std::fill(stream + values * output_format.bytes, stream + len, Uint8(output_format.silence));
	}
}

// A program that leaves without `end` (an error returned from main, `exit`) would otherwise run
// the destructors of this module's statics while SDL's audio thread still mixes from them.
// Registered at the first start, after those statics were made, so it runs before they go.
void close_device_at_exit()
{
	if (audio_device != 0) {
		SDL_CloseAudioDevice(audio_device);
		audio_device = 0;
	}
}

void reset_state(bool mute)
{
	publish_volumes();
	plinth::music = nullptr;
	audio_context.mute = mute;
	if (audio_context.mutex == nullptr) {
		audio_context.mutex = SDL_CreateMutex();
	}
}

} // namespace

namespace internal {

Audio_Lock::Audio_Lock()
{
	if (audio_context.mutex) {
		SDL_LockMutex(audio_context.mutex);
	}
}

Audio_Lock::~Audio_Lock()
{
	if (audio_context.mutex) {
		SDL_UnlockMutex(audio_context.mutex);
	}
}

bool device_open()
{
	return audio_device != 0;
}

bool sfx_paused()
{
	return sfx_paused_flag.load(std::memory_order_relaxed);
}

void start_without_device(int frequency, int frames, int channels, SDL_AudioFormat format)
{
	reset_state(false);
	SDL_AudioSpec &spec = audio_context.device_spec;
	spec = SDL_AudioSpec{};
	spec.freq = frequency;
	spec.format = format;
	spec.channels = Uint8(channels);
	spec.samples = Uint16(frames);
	plinth::samplerate = frequency;
	make_mixer();
}

void mix_into(unsigned char *stream, int bytes)
{
	audio_callback(nullptr, stream, bytes);
}

void mix_into(float *out, int frames)
{
	mix_into(reinterpret_cast<unsigned char *>(out), frames * audio_context.device_spec.channels * int(sizeof(float)));
}

void request_quit()
{
	if (quit_requested.exchange(true)) {
		return;
	}
	if (SDL_WasInit(SDL_INIT_EVENTS)) {
		SDL_Event event{};
		event.type = SDL_QUIT;
		SDL_PushEvent(&event);
	}
}

} // namespace internal

bool static_start()
{
	audio_context.playing_samples.clear();
	sfx_paused_flag = false;
	quit_requested = false;
	return true;
}

void publish_volumes()
{
	mixer_sfx_volume.store(float(plinth::sfx_volume), std::memory_order_relaxed);
}

bool start()
{
	bool mute = util::bool_arg(false, plinth::argc, plinth::argv, "mute");
	reset_state(mute);
	audio_context.device_spec = SDL_AudioSpec{};
	bool ok = true;
	if (!mute) {
		SDL_AudioSpec wanted{};
		wanted.freq = arg_value("+freq", 44100);
		bool float_samples = util::bool_arg(true, plinth::argc, plinth::argv, "float-samples");
		wanted.format = float_samples ? AUDIO_F32SYS : AUDIO_S16SYS;
		wanted.channels = 1;
		wanted.samples = Uint16(arg_value("+samples", 512));
		wanted.callback = audio_callback;
		SDL_AudioSpec obtained{};
		if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
			SDL_InitSubSystem(SDL_INIT_AUDIO);
		}
		audio_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FORMAT_CHANGE);
		if (audio_device != 0 && !internal::output_format_of(obtained.format).usable) {
			SDL_CloseAudioDevice(audio_device);
			audio_device = 0;
			SDL_SetError("unusable device format 0x%x", obtained.format);
		}
		if (audio_device == 0) {
			util::infomsg("audio::start failed: %s\n", SDL_GetError());
			audio_context.mute = true;
			ok = false;
		}
		else {
			static const bool closes_at_exit = std::atexit(close_device_at_exit) == 0;
			(void)closes_at_exit;
			audio_context.device_spec = obtained;
			plinth::samplerate = obtained.freq;
			util::infomsg("Audio format=0x%x, frequency=%d Hz, buffer size=%d samples.\n", obtained.format, obtained.freq, obtained.samples);
		}
	}
	make_mixer();
	if (audio_device != 0) {
		SDL_PauseAudioDevice(audio_device, 0);
	}
	return ok;
}

void end()
{
	std::vector<Sample_Instance *> copy = audio_context.playing_samples;
	for (Sample_Instance *instance : copy) {
		Sample::stop_instance(instance);
	}
	if (audio_device != 0) {
		// Not under the audio lock: SDL's audio thread holds the device's own lock while the
		// callback waits for ours, and closing waits for that one. Once closed, the callback
		// never runs again.
		SDL_CloseAudioDevice(audio_device);
		audio_device = 0;
	}
	MML::static_stop();
	music_buf.clear();
	music_buf.shrink_to_fit();
	sfx_buf.clear();
	sfx_buf.shrink_to_fit();
	if (audio_context.mutex) {
		SDL_DestroyMutex(audio_context.mutex);
		audio_context.mutex = nullptr;
	}
	audio_context.mute = true;
}

void pause_sfx(bool paused)
{
	sfx_paused_flag = paused;
}

int millis_to_samples(int millis)
{
	return int(int64_t(audio_context.device_spec.freq) * millis / 1000);
}

int samples_to_millis(int samples, int frequency)
{
	if (frequency == -1) {
		frequency = audio_context.device_spec.freq;
	}
	if (frequency <= 0) {
		return 0;
	}
	return int(double(samples) / frequency * 1000.0);
}

bool mml_loops_finished()
{
	return quit_requested.load();
}

} // namespace zin::audio
