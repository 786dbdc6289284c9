// Whole-stream FLAC decoding into one 16-bit buffer, through libFLAC's stream decoder. Only what
// the mixer can hold is accepted: 16 bits per sample, one or two channels, a bounded size.
#include "audio/sample.h"

#include "core/log.h"
#include "core/text.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zin::audio {

namespace {

// A sample bigger than this is refused: about six minutes of CD-quality stereo.
constexpr uint64_t max_decoded_bytes = 64u << 20;

struct Flac_Decode_State {
	SDL_RWops *file = nullptr;
	SDL_AudioSpec *spec = nullptr;
	std::vector<uint8_t> data;
	size_t written = 0;
	// Why the stream cannot be held; empty while it can.
	std::string refusal;
};

FLAC__StreamDecoderReadStatus read_callback(const FLAC__StreamDecoder *, FLAC__byte buffer[], size_t *bytes, void *client)
{
	auto state = static_cast<Flac_Decode_State *>(client);
	*bytes = SDL_RWread(state->file, buffer, 1, *bytes);
	return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

void metadata_callback(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *metadata, void *client)
{
	auto state = static_cast<Flac_Decode_State *>(client);
	if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) {
		return;
	}
	const auto &info = metadata->data.stream_info;
	if (info.bits_per_sample != 16) {
		state->refusal = util::string_printf("FLAC with %u bits per sample is not supported.\n", info.bits_per_sample);
		return;
	}
	if (info.channels < 1 || info.channels > 2) {
		state->refusal = util::string_printf("FLAC with %u channels is not supported.\n", info.channels);
		return;
	}
	if (info.sample_rate == 0) {
		// Nothing could say how long such a sample lasts.
		state->refusal = "FLAC with a sample rate of 0 is not supported.\n";
		return;
	}
	uint64_t bytes = uint64_t(info.total_samples) * info.channels * 2;
	if (bytes > max_decoded_bytes) {
		state->refusal = "FLAC stream too long.\n";
		return;
	}
	SDL_AudioSpec *spec = state->spec;
	spec->freq = int(info.sample_rate);
	spec->channels = Uint8(info.channels);
	spec->format = AUDIO_S16SYS;
	spec->silence = 0;
	spec->samples = 4096;
	spec->callback = nullptr;
	spec->userdata = nullptr;
	// A total of 0 means "unknown": the buffer then grows as frames arrive.
	state->data.reserve(size_t(bytes));
}

FLAC__StreamDecoderWriteStatus write_callback(const FLAC__StreamDecoder *, const FLAC__Frame *frame, const FLAC__int32 *const buffer[], void *client)
{
	auto state = static_cast<Flac_Decode_State *>(client);
	if (!state->refusal.empty() || state->spec->format != AUDIO_S16SYS) {
		return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
	}
	unsigned channels = state->spec->channels;
	if (frame->header.channels != channels || frame->header.bits_per_sample != 16) {
		state->refusal = "FLAC frame does not match its stream.\n";
		return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
	}
	size_t adding = size_t(frame->header.blocksize) * channels * 2;
	if (state->written + adding > max_decoded_bytes) {
		state->refusal = "FLAC stream too long.\n";
		return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
	}
	state->data.resize(state->written + adding);
	uint8_t *out = state->data.data() + state->written;
	for (unsigned i = 0; i < frame->header.blocksize; i++) {
		for (unsigned c = 0; c < channels; c++) {
			uint16_t v = uint16_t(int16_t(buffer[c][i]));
			*out++ = uint8_t(v & 0xff);
			*out++ = uint8_t(v >> 8);
		}
	}
	state->written += adding;
	return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void error_callback(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus status, void *)
{
	util::debugmsg("Got FLAC error: %s\n", FLAC__StreamDecoderErrorStatusString[status]);
}

struct Decoder_Deleter {
	void operator()(FLAC__StreamDecoder *d) const { FLAC__stream_decoder_delete(d); }
};

} // namespace

uint8_t *decode_flac(SDL_RWops *file, std::string &error_text, SDL_AudioSpec *spec)
{
	std::unique_ptr<FLAC__StreamDecoder, Decoder_Deleter> decoder(FLAC__stream_decoder_new());
	if (!decoder) {
		error_text = "Error allocating FLAC decoder.\n";
		return nullptr;
	}
	FLAC__stream_decoder_set_md5_checking(decoder.get(), true);
	Flac_Decode_State state;
	state.file = file;
	state.spec = spec;
	spec->format = 0;
	auto status = FLAC__stream_decoder_init_stream(decoder.get(), read_callback, nullptr, nullptr, nullptr, nullptr, write_callback,
		metadata_callback, error_callback, &state);
	if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
		error_text = util::string_printf("Error initializing FLAC decoder: %s.\n", FLAC__StreamDecoderInitStatusString[status]);
		return nullptr;
	}
	bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder.get());
	FLAC__StreamDecoderState end_state = FLAC__stream_decoder_get_state(decoder.get());
	// finish() answers false when the stream's MD5 signature does not match what was decoded.
	bool md5_ok = FLAC__stream_decoder_finish(decoder.get());
	if (!state.refusal.empty()) {
		error_text = state.refusal;
		return nullptr;
	}
	if (!decoded) {
		error_text = util::string_printf("FLAC decoding failed: %s.\n", FLAC__StreamDecoderStateString[end_state]);
		return nullptr;
	}
	if (spec->format != AUDIO_S16SYS) {
		error_text = "FLAC stream has no stream info.\n";
		return nullptr;
	}
	if (!md5_ok) {
		error_text = "FLAC decoding failed: MD5 signature mismatch.\n";
		return nullptr;
	}
	spec->size = Uint32(state.written);
	auto data = new uint8_t[std::max<size_t>(state.written, 1)];
	// A stream of no frames leaves nothing to copy (and the vector no storage to copy from).
	std::copy(state.data.begin(), state.data.begin() + ptrdiff_t(state.written), data);
	return data;
}

} // namespace zin::audio
