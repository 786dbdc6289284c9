// The engine's music functions, sounds while there is no device, and the "+mml_loops" switch.
#include "audio/sample.h"

#include "core/error.h"

#include "support/audio.h"
#include "support/plinth_state.h"
#include "support/test_env.h"

#include <filesystem>

namespace {

using zin::audio::MML;
namespace plinth = zin::plinth;

// The data folder is looked for beside the test program, not in the current directory, so the
// fixture writes its pieces there.
std::filesystem::path data_folder()
{
	// SDL allocates this string for the caller; the path copies its text before SDL_free releases
	// it.
	char *base = SDL_GetBasePath();
	std::filesystem::path path = std::filesystem::path(base) / "data";
	SDL_free(base);
	return path;
}

class Music : public audio_test::Render_Test {
protected:
	void SetUp() override
	{
		Render_Test::SetUp();
		// Names given to play_music are relative to data/audio/mml, so "music/x.mml" is found in
		// this folder.
		auto mml = data_folder() / "audio/mml/music";
		test_support::write_file(mml / "music_test_title.mml", "A @F0 y255 c8 d8 e8 f8\n");
		test_support::write_file(mml / "music_test_battle.mml", "A @F0 y255 v100 c8\n");
	}
};

TEST_F(Music, SameMusicTwiceDoesNotRestart)
{
	zin::audio::play_music("music/music_test_title.mml");
	MML *title = plinth::music;
	ASSERT_NE(title, nullptr);
	EXPECT_EQ(title->get_name(), "music/music_test_title.mml");
	EXPECT_FALSE(title->get_pause_with_sfx());
	EXPECT_TRUE(title->is_playing());
	// An eighth lasts 11025 frames here, so 5120 frames stop inside the first note.
	render(5120);
	zin::audio::play_music("music/music_test_title.mml");
	EXPECT_EQ(plinth::music, title);
	// Still 5120 frames in: a restart would have rewound the track clock.
	auto more = render(20000);
	// The same notes rendered from their start are the reference: frame 0 of `more` must equal
	// frame 5120 of `whole`.
	auto whole = play("A @F0 y255 c8 d8 e8 f8\n", 25120);
	EXPECT_TRUE(std::equal(more.begin(), more.end(), whole.begin() + 5120));

	zin::audio::stop_music();
	EXPECT_FALSE(title->is_playing());
	// Stopping keeps the piece loaded, so the same name starts the same object again.
	zin::audio::play_music("music/music_test_title.mml");
	EXPECT_EQ(plinth::music, title);
	EXPECT_TRUE(title->is_playing());
}

TEST_F(Music, AnotherNameReplacesTheMusicAndAMissingOneLeavesNone)
{
	zin::audio::play_music("music/music_test_title.mml");
	zin::audio::play_music("music/music_test_battle.mml");
	ASSERT_NE(plinth::music, nullptr);
	EXPECT_EQ(plinth::music->get_name(), "music/music_test_battle.mml");
	// The volume is set while another piece is current, and must reach the piece loaded next: its
	// full-scale tone comes out at 0.5.
	plinth::music_volume = 0.5;
	zin::audio::play_music("music/music_test_title.mml");
	EXPECT_NEAR(render(100)[10], 0.5f, 1e-6);
	EXPECT_THROW(zin::audio::play_music("music/music_test_missing.mml"), zin::util::FileNotFoundError);
	// The failed load must not leave the earlier piece, or a pointer to it, as the current music.
	EXPECT_EQ(plinth::music, nullptr);
}

TEST_F(Music, MusicPlaysOnThroughTheEffectsPause)
{
	zin::audio::play_music("music/music_test_battle.mml");
	auto effect = piece("A @F0 y255 v100 c8\n");
	effect->play(1.0f, false);
	zin::audio::pause_sfx(true);
	// Only the music is heard: 100 / 255, about 0.39. With the effect back, the two equal tones
	// add up to about 0.78.
	EXPECT_NEAR(render(100)[10], 100.0f / 255.0f, 1e-6);
	zin::audio::pause_sfx(false);
	EXPECT_NEAR(render(100)[10], 2 * 100.0f / 255.0f, 1e-6);
	zin::audio::pause_music();
	EXPECT_FALSE(plinth::music->is_playing());
	MML::pause_all();
	EXPECT_FALSE(effect->is_playing());
	EXPECT_EQ(render(100)[10], 0.0f);
}

TEST_F(Music, DeletingTheMusicClearsTheCurrentMusic)
{
	zin::audio::play_music("music/music_test_title.mml");
	// The destructor itself has to reset the global pointer, which would otherwise dangle.
	delete plinth::music;
	EXPECT_EQ(plinth::music, nullptr);
}

TEST(Muted, SoundsAreOverAsSoonAsTheyStart)
{
	// The switch must be in place before audio starts, so this test does without the fixture.
	test_support::Scoped_Plinth_Args args({"+mute"});
	zin::audio::static_start();
	EXPECT_TRUE(zin::audio::start());
	EXPECT_TRUE(zin::audio::internal::audio_context.mute);
	{
		SDL_RWops *file = SDL_RWFromConstMem("A c1 d1 e1\n", 11);
		MML piece(file, false);
		piece.play(false);
		EXPECT_TRUE(piece.is_done());
		EXPECT_FALSE(piece.is_playing());

		// No such file is needed: with "+mute" the constructor does not throw and the length stays
		// 0.
		zin::audio::Sample sample("never_read.wav");
		EXPECT_EQ(sample.get_length(), 0u);
		sample.play(false);
		EXPECT_TRUE(sample.is_done());
		EXPECT_EQ(sample.play_stretched(1.0f, 0, 0, 0), nullptr);
		EXPECT_FALSE(sample.is_playing());
	}
	zin::audio::end();
}

TEST(Mml_Loops, AskTheMainLoopToQuitAfterTheirPasses)
{
	// The quit request arrives as an SDL event, so the event queue must exist first.
	SDL_InitSubSystem(SDL_INIT_EVENTS);
	{
		// The switch is read when audio starts, not when a piece loads.
		test_support::Scoped_Plinth_Args args({"+mml_loops", "2"});
		zin::audio::static_start();
		zin::audio::internal::start_without_device(44100, 512, 1, AUDIO_F32SYS);
	}
	{
		SDL_RWops *file = SDL_RWFromConstMem("A l16 c\n", 8);
		MML piece(file, false);
		piece.play(1.0f, false);
		std::vector<float> buffer(512);
		// One pass is 5512 frames.
		for (int i = 0; i < 12; i++) {
			// Twelve mono buffers are 6144 frames, past one pass but short of two (11024); twelve
			// more make 12288.
			zin::audio::internal::mix_into(buffer.data(), 512);
		}
		EXPECT_FALSE(zin::audio::mml_loops_finished());
		EXPECT_TRUE(piece.is_playing()); // the switch keeps it looping
		for (int i = 0; i < 12; i++) {
			zin::audio::internal::mix_into(buffer.data(), 512);
		}
		EXPECT_TRUE(zin::audio::mml_loops_finished());
		SDL_Event event;
		bool quit = false;
		// Other events may be queued too, so the whole queue is drained.
		while (SDL_PollEvent(&event)) {
			quit = quit || event.type == SDL_QUIT;
		}
		EXPECT_TRUE(quit);
	}
	zin::audio::end();
	SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
