// Sampled sounds: loading (WAV through SDL, converted to the device rate; FLAC through our
// decoder, kept at its own rate) and the instances handed to the mixer.
#include "audio/sample.h"
#include "audio/audio.h"

#include "core/bytes.h"
#include "core/clock.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace zin::audio {

using internal::audio_context;

namespace {

// Closes a stream the way it was opened.
void close_stream(SDL_RWops *file, bool is_path)
{
	if (is_path) {
		SDL_RWclose(file);
	}
	else {
		util::close_file(file);
	}
}

SDL_RWops *open_stream(const std::string &name, bool is_path)
{
	if (is_path) {
		return SDL_RWFromFile(name.c_str(), "rb");
	}
	return util::open_file("audio/samples/" + name);
}

bool mixer_can_read(const SDL_AudioSpec &spec)
{
	int bits = SDL_AUDIO_BITSIZE(spec.format);
	if (spec.channels < 1) {
		return false;
	}
	if (SDL_AUDIO_ISFLOAT(spec.format)) {
		return bits == 32;
	}
	return bits == 8 || bits == 16 || (bits == 32 && SDL_AUDIO_ISSIGNED(spec.format));
}

// Float samples come from outside: one that is not a number, or far past full scale, would turn
// every sound mixed with it into noise or silence. They are clipped to full scale, and those that
// are not numbers become silence.
void clip_float_samples(uint8_t *data, uint32_t bytes, bool big_endian)
{
	for (uint32_t i = 0; i + 4 <= bytes; i += 4) {
		float stored;
		std::memcpy(&stored, data + i, 4);
		float v = big_endian ? SDL_SwapFloatBE(stored) : SDL_SwapFloatLE(stored);
		if (std::isnan(v) || v < -1.0f || v > 1.0f) {
			v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
			stored = big_endian ? SDL_SwapFloatBE(v) : SDL_SwapFloatLE(v);
			std::memcpy(data + i, &stored, 4);
		}
	}
}

// The whole stream, with every chunk length that runs past the end of the file cut to the bytes
// that are there. SDL allocates a chunk's declared length before reading it, so a few bytes
// claiming gigabytes would cost that much memory; cut, the chunk reads as the truncated file it
// is, which SDL plays up to its last whole block.
std::vector<uint8_t> wav_with_fitting_chunks(SDL_RWops *file)
{
	std::vector<uint8_t> bytes;
	uint8_t piece[65536];
	for (size_t n; (n = SDL_RWread(file, piece, 1, sizeof piece)) > 0;) {
		bytes.insert(bytes.end(), piece, piece + n);
	}
	// The chunks follow the RIFF header and the "WAVE" mark, or the mark alone in a file that
	// lacks the header (SDL reads those too).
	const auto starts_with = [&](const char *mark) {
		return bytes.size() >= 4 && std::memcmp(bytes.data(), mark, 4) == 0;
	};
	const size_t first_chunk = starts_with("RIFF") ? 12 : starts_with("WAVE") ? 4 : bytes.size();
	for (size_t pos = first_chunk; pos + 8 <= bytes.size();) {
		size_t length = util::le32(&bytes[pos + 4]);
		const size_t left = bytes.size() - pos - 8;
		if (length > left) {
			length = left;
			for (int i = 0; i < 4; i++) {
				bytes[pos + 4 + size_t(i)] = uint8_t(length >> (8 * i));
			}
		}
		pos += 8 + length + (length & 1);
	}
	return bytes;
}

} // namespace

Sample::Sample(const std::string &name, bool is_path)
{
	if (audio_context.mute) {
		return;
	}
	SDL_RWops *file = open_stream(name, is_path);
	bool flac = name.find(".flac") != std::string::npos;
	if (file == nullptr) {
		throw util::LoadError(flac ? "Error loading " + name : std::string("SDL_LoadWAV_RW failed"));
	}
	try {
		if (flac) {
			load_flac(file);
		}
		else {
			load_wav(file, name);
		}
	}
	catch (...) {
		close_stream(file, is_path);
		throw;
	}
	close_stream(file, is_path);
}

void Sample::load_flac(SDL_RWops *file)
{
	spec = new SDL_AudioSpec{};
	std::string error_text;
	data = decode_flac(file, error_text, spec);
	if (data == nullptr) {
		delete spec;
		spec = nullptr;
		util::debugmsg(error_text);
		throw util::LoadError(error_text);
	}
	length = spec->size / spec->channels / (SDL_AUDIO_BITSIZE(spec->format) / 8);
}

void Sample::load_wav(SDL_RWops *file, const std::string &name)
{
	spec = new SDL_AudioSpec{};
	Uint8 *wav = nullptr;
	Uint32 bytes = 0;
	std::vector<uint8_t> whole = wav_with_fitting_chunks(file);
	SDL_RWops *fitted = whole.empty() ? nullptr : SDL_RWFromConstMem(whole.data(), int(std::min<size_t>(whole.size(), INT_MAX)));
	if (fitted == nullptr || SDL_LoadWAV_RW(fitted, 1, spec, &wav, &bytes) == nullptr) {
		delete spec;
		spec = nullptr;
		throw util::LoadError("SDL_LoadWAV_RW failed");
	}
	if (!mixer_can_read(*spec)) {
		SDL_FreeWAV(wav);
		delete spec;
		spec = nullptr;
		throw util::LoadError("unsupported sample format in " + name);
	}
	// SDL hands the data over in the header's blocks, which may be smaller than a frame. Its
	// converters take the data in whole frames, some from its end: a part frame there puts them out
	// of step with the values, which then read as noise or as no numbers at all. Only whole frames
	// are kept.
	const Uint32 frame_bytes = Uint32(spec->channels) * (SDL_AUDIO_BITSIZE(spec->format) / 8);
	bytes -= bytes % frame_bytes;
	spec->size = bytes;
	if (SDL_AUDIO_ISFLOAT(spec->format)) {
		clip_float_samples(wav, bytes, SDL_AUDIO_ISBIGENDIAN(spec->format));
	}
	data = wav;
	data_is_wav_buffer = true;
	length = bytes / frame_bytes;

	bool s16 = util::bool_arg(false, plinth::argc, plinth::argv, "16bit-samples");
	SDL_AudioFormat target = s16 ? AUDIO_S16SYS : AUDIO_F32SYS;
	int rate = audio_context.device_spec.freq;
	SDL_AudioCVT cvt;
	if (rate <= 0 || SDL_BuildAudioCVT(&cvt, spec->format, spec->channels, spec->freq, target, 2, rate) != 1) {
		return; // already in the mixer's form, or no conversion exists: the mixer reads it as it is
	}
	cvt.len = int(bytes);
	auto converted = new uint8_t[size_t(bytes) * size_t(cvt.len_mult)];
	// An empty data chunk comes without a buffer: nothing to copy.
	std::copy(wav, wav + bytes, converted);
	cvt.buf = converted;
	if (SDL_ConvertAudio(&cvt) != 0) {
		delete[] converted;
		return;
	}
	SDL_FreeWAV(wav);
	data = converted;
	data_is_wav_buffer = false;
	spec->channels = 2;
	spec->format = target;
	spec->freq = rate;
	spec->size = Uint32(cvt.len_cvt);
	length = Uint32(cvt.len_cvt) / 2 / (s16 ? 2 : 4);
}

Sample::~Sample()
{
	{
		internal::Audio_Lock lock;
		delete_instances();
	}
	if (data_is_wav_buffer) {
		SDL_FreeWAV(data);
	}
	else {
		delete[] data;
	}
	delete spec;
}

void Sample::play(float volume, bool loop)
{
	play(volume, loop, 0);
}

void Sample::play(bool loop)
{
	play(1.0f, loop);
}

bool Sample::is_done()
{
	if (util::clock_is_stepped()) {
		// The mixer runs on the wall clock; a step waiting for the sound must end on the same tick
		// in every run.
		return util::get_ticks() >= stepped_end;
	}
	return done;
}

void Sample::note_stepped_end(uint64_t frames, bool loop)
{
	const int rate = spec && spec->freq > 0 ? spec->freq : 44100;
	stepped_end = loop ? UINT32_MAX : uint32_t(std::min<uint64_t>(util::get_ticks() + frames * 1000 / uint64_t(rate), UINT32_MAX - 1));
}

void Sample::stop()
{
	stop_all();
}

Sample_Instance *Sample::make_instance(float volume, bool loop, int is_music) const
{
	auto in = new Sample_Instance;
	in->spec = spec;
	in->data = data;
	in->length = length;
	double natural = double(audio_context.device_spec.freq) / double(spec->freq) * double(length);
	in->stretched_length = uint32_t(std::min(natural, 4294967295.0));
	in->looping = loop;
	in->volume = volume;
	in->sample = const_cast<Sample *>(this);
	in->bits = SDL_AUDIO_BITSIZE(spec->format);
	in->bytes = in->bits / 8;
	in->is_float = SDL_AUDIO_ISFLOAT(spec->format);
	in->is_signed = SDL_AUDIO_ISSIGNED(spec->format);
	in->is_big_endian = SDL_AUDIO_ISBIGENDIAN(spec->format);
	if (in->is_float) {
		in->min_sample = -1.0f;
		in->max_sample = 1.0f;
	}
	else {
		in->min_sample = -std::ldexp(1.0f, in->bits - 1);
		in->max_sample = std::ldexp(1.0f, in->bits - 1) - 1.0f;
	}
	in->is_music = is_music;
	in->channels = spec->channels;
	return in;
}

void Sample::play(float volume, bool loop, int is_music)
{
	if (audio_context.mute || spec == nullptr) {
		// Nothing can sound: the play is over as soon as it starts.
		done = true;
		stepped_end = util::get_ticks();
		return;
	}
	Sample_Instance *in = make_instance(volume, loop, is_music);
	done = false;
	note_stepped_end(length, loop);
	internal::Audio_Lock lock;
	delete_instances();
	audio_context.playing_samples.push_back(in);
}

Sample_Instance *Sample::play_stretched(float volume, unsigned int delay, unsigned int length, int is_music)
{
	if (audio_context.mute || spec == nullptr) {
		done = true;
		stepped_end = util::get_ticks();
		return nullptr;
	}
	Sample_Instance *in = make_instance(volume, false, is_music);
	in->delay = int32_t(std::min(delay, 0x7fffffffu));
	if (length != 0) {
		in->stretched_length = length;
	}
	done = false;
	note_stepped_end(uint64_t(delay) + in->stretched_length, false);
	internal::Audio_Lock lock;
	audio_context.playing_samples.push_back(in);
	return in;
}

void Sample::stop_all()
{
	internal::Audio_Lock lock;
	delete_instances();
	done = false;
	stepped_end = UINT32_MAX;
}

void Sample::stop_instance(Sample_Instance *instance)
{
	internal::Audio_Lock lock;
	auto &list = audio_context.playing_samples;
	auto it = std::find(list.begin(), list.end(), instance);
	if (it != list.end()) {
		list.erase(it);
		delete instance;
	}
}

bool Sample::is_playing()
{
	internal::Audio_Lock lock;
	auto &list = audio_context.playing_samples;
	return std::any_of(list.begin(), list.end(), [this](Sample_Instance *in) { return in->sample == this; });
}

void Sample::set_done(bool value)
{
	done = value;
}

void Sample::delete_instances()
{
	auto &list = audio_context.playing_samples;
	auto others_end = std::stable_partition(list.begin(), list.end(), [this](Sample_Instance *in) { return in->sample != this; });
	for (auto it = others_end; it != list.end(); ++it) {
		delete *it;
	}
	list.erase(others_end, list.end());
}

} // namespace zin::audio
