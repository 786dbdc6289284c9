// The sound layer over a recording audio device: eight playbacks per sample, the ninth taking the
// one furthest along, one music stream at a time, and silence without a device.
#include "words/sound.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace lexiflip;

namespace {

// Playbacks are numbered from 0 as they are created, and the number indexes both playing and
// positions. Nothing advances or finishes by itself; the tests write to the two vectors to set the
// scene.
class Fake_Device final : public Audio_Device {
public:
	std::set<std::string> missing;
	std::vector<bool> playing;
	std::vector<unsigned> positions;
	std::vector<int> restarts;
	std::set<int> open_streams;
	std::vector<std::string> stream_log;
	// Numbers are never reused, so the log tells a new stream from an old one.
	int next_stream = 0;

	// Every sample gets the same handle, as create_playback ignores it; only -1 for a missing file
	// matters.
	int load_sample(const std::string &path) override { return missing.count(path) ? -1 : 7; }
	int create_playback(int) override
	{
		playing.push_back(false);
		positions.push_back(0);
		return int(playing.size()) - 1;
	}
	bool is_playing(int p) override { return playing[size_t(p)]; }
	unsigned position(int p) override { return positions[size_t(p)]; }
	void restart(int p) override
	{
		restarts.push_back(p);
		playing[size_t(p)] = true;
		positions[size_t(p)] = 0;
	}
	int open_stream(const std::string &path) override
	{
		if (missing.count(path)) {
			return -1;
		}
		open_streams.insert(next_stream);
		return next_stream++;
	}
	void play_stream(int s) override { stream_log.push_back("play " + std::to_string(s)); }
	void stop_stream(int s) override { stream_log.push_back("stop " + std::to_string(s)); }
	void close_stream(int s) override { open_streams.erase(s); }
};

} // namespace

TEST(Lexiflip_Sound, NinthPlayTakesThePlaybackFurthestAlong)
{
	Fake_Device device;
	Sound sound(&device);
	sound.load();
	// Click owns playbacks 0 to 7 and error 8 to 15, which is why the first error below restarts
	// 8.
	ASSERT_EQ(device.playing.size(), 16u); // click and error, eight each
	for (int i = 0; i < 8; i++) {
		sound.play_click();
	}
	EXPECT_EQ(device.restarts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
	// Playbacks 1 and 3 tie at 900, and the lower number is taken.
	device.positions = {500, 900, 100, 900, 50, 60, 70, 80};
	sound.play_click();
	EXPECT_EQ(device.restarts.back(), 1); // the earliest of the two furthest along
	// At 60 it is far from the furthest along, so it is chosen only because it is free.
	device.playing[5] = false;
	sound.play_click();
	EXPECT_EQ(device.restarts.back(), 5); // a finished playback is free again
	sound.play_error();
	EXPECT_EQ(device.restarts.back(), 8);

	EXPECT_EQ(choose_playback({}), -1);
	// Of the two free ones the first wins; the position counts only when all are playing.
	EXPECT_EQ(choose_playback({{true, 3}, {false, 0}, {false, 0}}), 1);
}

TEST(Lexiflip_Sound, MusicKeepsOneStreamHoweverOftenItStarts)
{
	Fake_Device device;
	Sound sound(&device);
	sound.load("data/");
	sound.stop_music(); // nothing started yet: nothing happens
	EXPECT_TRUE(device.stream_log.empty());
	for (int i = 0; i < 5; i++) {
		sound.start_music();
		sound.stop_music();
	}
	sound.start_music();
	EXPECT_EQ(device.open_streams.size(), 1u);
	// Five rounds used streams 0 to 4, so the sixth start opens 5, after 4 was stopped.
	EXPECT_EQ(device.stream_log.back(), "play 5");
	EXPECT_EQ(device.stream_log[device.stream_log.size() - 2], "stop 4");
}

TEST(Lexiflip_Sound, MissingFilesAndNoDeviceAreSilent)
{
	Fake_Device device;
	// Bare names, because load() is called without a directory here.
	device.missing = {"click.wav", "puzzle.ogg"};
	Sound sound(&device);
	sound.load();
	sound.play_click();
	sound.start_music();
	sound.stop_music();
	EXPECT_TRUE(device.restarts.empty());
	EXPECT_TRUE(device.open_streams.empty());
	sound.play_error();
	// The missing click doesn't keep the error sound from loading and playing.
	EXPECT_EQ(device.restarts.size(), 1u);

	// Without a device there is nothing to check afterwards: the calls just have to return.
	Sound silent(nullptr);
	silent.load();
	silent.play_click();
	silent.play_error();
	silent.start_music();
	silent.stop_music();
}
