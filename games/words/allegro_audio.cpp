// The audio seam on Allegro's audio and acodec addons: one voice and mixer on the default output,
// sample instances for playbacks, looping audio streams for music. Nothing here is called when
// the audio install failed, because Allegro aborts on sample calls without a working driver.
#include "words/audio_device.h"

#include "words/log.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <map>
#include <vector>

namespace lexiflip {

namespace {

// Hands out integer handles for Allegro's audio objects and owns those objects until it is
// destroyed. Samples and playbacks are indexes into vectors that only grow, so their handles stay
// valid; streams can be closed one by one and therefore sit in a map under ids that are not
// reused. A sample must be loaded before a playback is made of it, and both playbacks and streams
// feed the one mixer, which feeds the voice.
class Allegro_Audio final : public Audio_Device {
public:
	Allegro_Audio(ALLEGRO_VOICE *voice, ALLEGRO_MIXER *mixer) : voice(voice), mixer(mixer) {}

	~Allegro_Audio() override
	{
		// Users go before what they use: streams and instances are attached to the mixer,
		// instances play from the samples' data, and the mixer feeds the voice.
		for (auto &[id, stream] : streams) {
			al_destroy_audio_stream(stream);
		}
		for (auto *instance : instances) {
			al_destroy_sample_instance(instance);
		}
		for (auto *sample : samples) {
			al_destroy_sample(sample);
		}
		al_destroy_mixer(mixer);
		al_destroy_voice(voice);
	}

	int load_sample(const std::string &path) override
	{
		ALLEGRO_SAMPLE *sample = al_load_sample(path.c_str());
		if (!sample) {
			log_error("cannot load the sound %s\n", path.c_str());
			return -1;
		}
		samples.push_back(sample);
		return int(samples.size()) - 1;
	}

	int create_playback(int sample) override
	{
		// The index is not checked, so a -1 from a failed `load_sample` must not be passed in.
		ALLEGRO_SAMPLE_INSTANCE *instance = al_create_sample_instance(samples[sample]);
		if (!instance) {
			return -1;
		}
		if (!al_attach_sample_instance_to_mixer(instance, mixer)) {
			// The instance is not in `instances` yet, so the destructor would not free it.
			al_destroy_sample_instance(instance);
			return -1;
		}
		instances.push_back(instance);
		return int(instances.size()) - 1;
	}

	bool is_playing(int playback) override { return al_get_sample_instance_playing(instances[playback]); }

	unsigned position(int playback) override { return al_get_sample_instance_position(instances[playback]); }

	void restart(int playback) override
	{
		ALLEGRO_SAMPLE_INSTANCE *instance = instances[playback];
		// Stopping first lets the position be set to the start even when the sound is in mid-play.
		al_stop_sample_instance(instance);
		al_set_sample_instance_position(instance, 0);
		al_play_sample_instance(instance);
	}

	int open_stream(const std::string &path) override
	{
		// Four buffers of 2048 sample frames: for a 44100 Hz file about 186 ms are decoded ahead.
		ALLEGRO_AUDIO_STREAM *stream = al_load_audio_stream(path.c_str(), 4, 2048);
		if (!stream) {
			log_error("cannot open the music %s\n", path.c_str());
			return -1;
		}
		al_set_audio_stream_playmode(stream, ALLEGRO_PLAYMODE_LOOP);
		// Allegro creates streams in the playing state; without this the music would sound as soon
		// as it is attached.
		al_set_audio_stream_playing(stream, false);
		if (!al_attach_audio_stream_to_mixer(stream, mixer)) {
			al_destroy_audio_stream(stream);
			return -1;
		}
		int id = next_stream++;
		streams[id] = stream;
		return id;
	}

	// `at` throws for an id that is unknown or already closed, whereas `close_stream` ignores one.
	void play_stream(int stream) override { al_set_audio_stream_playing(streams.at(stream), true); }

	void stop_stream(int stream) override
	{
		al_set_audio_stream_playing(streams.at(stream), false);
		al_rewind_audio_stream(streams.at(stream));
	}

	void close_stream(int stream) override
	{
		auto it = streams.find(stream);
		if (it != streams.end()) {
			al_destroy_audio_stream(it->second);
			streams.erase(it);
		}
	}

private:
	ALLEGRO_VOICE *voice;
	ALLEGRO_MIXER *mixer;
	std::vector<ALLEGRO_SAMPLE *> samples;
	std::vector<ALLEGRO_SAMPLE_INSTANCE *> instances;
	std::map<int, ALLEGRO_AUDIO_STREAM *> streams;
	int next_stream = 0;
};

} // namespace

std::unique_ptr<Audio_Device> open_allegro_audio()
{
	if (!al_install_audio()) {
		log_error("no audio output; the game runs silent\n");
		return nullptr;
	}
	al_init_acodec_addon();
	ALLEGRO_VOICE *voice = al_create_voice(44100, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_2);
	if (!voice) {
		log_error("no audio voice at 44100 Hz; the game runs silent\n");
		return nullptr;
	}
	ALLEGRO_MIXER *mixer = al_create_mixer(44100, ALLEGRO_AUDIO_DEPTH_FLOAT32, ALLEGRO_CHANNEL_CONF_2);
	// The order of the tests keeps a null mixer from being attached; on either failure the voice
	// is released here because no device object exists to own it.
	if (!mixer || !al_attach_mixer_to_voice(mixer, voice)) {
		if (mixer) {
			al_destroy_mixer(mixer);
		}
		al_destroy_voice(voice);
		log_error("no audio mixer; the game runs silent\n");
		return nullptr;
	}
	return std::make_unique<Allegro_Audio>(voice, mixer);
}

} // namespace lexiflip
