// Synthesis of MML pieces rendered through the mixer without a device: note lengths, pitch, wave
// shapes, the release fade, volumes, curves, echoes and looping.
#include "audio/mml_loader.h"
#include "audio/mml_text.h"

#include "core/random.h"

#include "support/audio.h"
#include "support/clock.h"

#include <cmath>
#include <filesystem>

namespace {

using audio_test::first_loud;
using audio_test::last_loud;
using audio_test::rising_edges;
using zin::audio::MML;

class Mml_Synth : public audio_test::Render_Test {};

zin::audio::internal::Loaded_MML load(const std::string &text)
{
	SDL_RWops *file = SDL_RWFromConstMem(text.data(), int(text.size()));
	auto loaded = zin::audio::internal::parse_mml(file, 44100);
	SDL_RWclose(file);
	return loaded;
}

TEST_F(Mml_Synth, LoaderMeasuresNotesTiesAndComments)
{
	struct Case {
		const char *text;
		int frames;
	} cases[] = {
		{"A t120 l4 c\n", 22050},
		{"A c4.\n", 33075},
		{"A c4..\n", 38587},
		{"A c4^c8\n", 33075},
		{"A c4^8\n", 44100}, // the '8' goes with the '^': a tie of the default length
		{"A c+4^c+8\n", 33075},
		{"A t60 c8\n", 22050},
		{"A c1\n", 88200},
		{"A t0 l0 c\n", 22050}, // tempo and length 0 keep what was there
		{"A c4 ; d4\n", 22050},
		{"A c4\nA d4\n", 44100},
		{"A c4 o5 w4\n", 44100},
	};
	for (const Case &c : cases) {
		auto loaded = load(c.text);
		ASSERT_EQ(loaded.tracks.size(), 1u) << c.text;
		EXPECT_EQ(loaded.tracks[0].clock, c.frames) << c.text;
	}
	EXPECT_EQ(load("A c4\nA d4\n").tracks[0].text, "A c4A d4");
	EXPECT_TRUE(load("c4 d4\n; A c4\n").tracks.empty());
}

TEST_F(Mml_Synth, PlayedLengthsFollowTiesOnlyWhenTheyFollowTheNote)
{
	// @F0: no release fade, so the note sounds at full level to its last frame.
	auto tied = play("A @F0 c4^c8\n", 40000);
	EXPECT_EQ(last_loud(tied, 0.5f), 33074);
	// A tie behind another command still moves the loader's clock but not the note.
	auto separated = play("A @F0 c4 o5 w4\n", 50000);
	EXPECT_EQ(last_loud(separated, 0.5f), 22049);
}

TEST_F(Mml_Synth, PulseA4HasPitchDutyAndReleaseFade)
{
	auto v = play("A t120 l4 a\n", 23000);
	EXPECT_FLOAT_EQ(zin::audio::note_pitches[9][4], 440.0f);
	EXPECT_FLOAT_EQ(v[0], 1.0f);
	int edges = rising_edges(v, 0, 22050 - 600);
	EXPECT_NEAR(edges, 440.0 * (22050 - 600) / 44100.0, 1.5);
	int high = 0;
	for (int i = 0; i < 10000; i++) {
		high += v[size_t(i)] > 0.0f;
	}
	EXPECT_NEAR(high / 10000.0, 128.0 / 255.0, 0.01);
	// The fade starts once fewer than (2 + phase) periods remain and falls linearly to 0.
	int fade_start = 0;
	for (int i = 0; i < 22050; i++) {
		if (std::fabs(v[size_t(i)]) < 0.999f) {
			fade_start = i;
			break;
		}
	}
	EXPECT_GE(fade_start, 22050 - 301);
	EXPECT_LE(fade_start, 22050 - 199);
	EXPECT_LT(std::fabs(v[22049]), 0.01f);
	EXPECT_NEAR(std::fabs(v[22050 - 50]) / std::fabs(v[22050 - 150]), 50.0 / 150.0, 0.02);
	for (size_t i = 22050; i < v.size(); i++) {
		ASSERT_EQ(v[i], 0.0f) << i;
	}

	auto unfaded = play("A @F0 a\n", 22100);
	EXPECT_FLOAT_EQ(std::fabs(unfaded[22049]), 1.0f);
}

TEST_F(Mml_Synth, WaveShapesStartAtTheirPhase)
{
	const double f = 440.0;
	struct Case {
		const char *text;
		double (*wave)(double phase);
		double phase_shift;
	} cases[] = {
		{"A @F0 @TYPE0 a\n", [](double p) { return p < 128.0 / 255.0 ? 1.0 : -1.0; }, 0.0},
		{"A @F0 @TYPE2 a\n", [](double p) { return 2 * p - 1; }, 0.25},
		{"A @F0 @TYPE3 a\n", [](double p) { return std::sin(2 * 3.141592653589793 * p); }, 0.0},
		{"A @F0 @TYPE4 a\n", [](double p) { return 4 * (1 - std::fabs(p - 0.5)) - 3; }, 0.25},
		{"A @F0 @TYPE9 a\n", [](double) { return 0.0; }, 0.0},
	};
	for (const Case &c : cases) {
		auto v = play(c.text, 2048);
		for (int i = 0; i < 2000; i += 7) {
			double cycles = f * i / 44100.0 + c.phase_shift;
			double phase = cycles - std::floor(cycles);
			// Pulse edges can fall either side within rounding; skip frames right on one.
			if (std::fabs(phase - 128.0 / 255.0) < 1e-3 || phase < 1e-3) {
				continue;
			}
			EXPECT_NEAR(v[size_t(i)], c.wave(phase), 1e-4) << c.text << " frame " << i;
		}
	}
	auto narrow = play("A y64 a\n", 10000);
	int high = 0;
	for (int i = 0; i < 10000; i++) {
		high += narrow[size_t(i)] > 0.0f;
	}
	EXPECT_NEAR(high / 10000.0, 64.0 / 255.0, 0.01);
}

TEST_F(Mml_Synth, VolumesLevelsAndTrackShares)
{
	EXPECT_NEAR(play("A @F0 v128 a\n", 100)[0], 128.0f / 255.0f, 1e-6);
	EXPECT_NEAR(play("A @F0 m51 a\n", 100)[0], 51.0f / 255.0f, 1e-6);
	// Two tracks share the piece volume.
	EXPECT_NEAR(play("A @F0 a\nB @F0 a\n", 100)[0], 1.0f, 1e-6);
	EXPECT_NEAR(play("A @F0 a\nB @F0 r\n", 100)[0], 0.5f, 1e-6);

	auto p = piece("A c\nB c\nC c\nD c\n");
	p->set_master_volume(1.0f);
	for (auto *t : p->get_tracks()) {
		EXPECT_FLOAT_EQ(t->get_master_volume_real(), 0.25f);
	}
	EXPECT_FLOAT_EQ(p->get_master_volume(), 1.0f);

	auto empty = piece("; nothing\n");
	EXPECT_TRUE(empty->is_done());
	EXPECT_FLOAT_EQ(empty->get_master_volume(), 1.0f);
}

TEST_F(Mml_Synth, OctaveCommandsClampAndOutOfTableNotesWrap)
{
	EXPECT_EQ(play("A @F0 o10 < a\n", 4096), play("A @F0 o10 a\n", 4096));
	EXPECT_EQ(play("A @F0 o0 > a\n", 4096), play("A @F0 o0 a\n", 4096));
	EXPECT_EQ(play("A @F0 o4 c-\n", 4096), play("A @F0 o3 b\n", 4096));
	EXPECT_EQ(play("A @F0 o4 b+\n", 4096), play("A @F0 o5 c\n", 4096));
	EXPECT_EQ(play("A @F0 o99 a\n", 4096), play("A @F0 o10 a\n", 4096));
}

TEST_F(Mml_Synth, PitchCurveBendsTheSecondHalf)
{
	auto v = play("@PA0 440 880\nA @F0 @PA0 a @PA0\n", 22050);
	int first_half = rising_edges(v, 0, 11025);
	int second_half = rising_edges(v, 11025, 22050);
	EXPECT_NEAR(first_half, 110, 2);
	// The phase runs on the plateau's clock, so a rising pitch sweeps faster still.
	EXPECT_GT(second_half, 140);
}

TEST_F(Mml_Synth, DegenerateCurvesAndRetriggersActAsNone)
{
	auto plain = play("A @F0 a\n", 4096);
	// An offset curve of one value has no segment to bend along.
	EXPECT_EQ(play("@PO0 100\nA @F0 @PO0 a\n", 4096), plain);
	// A retrigger period shorter than one frame means no retrigger (and no division by zero).
	std::string many = "@PA0";
	for (int i = 0; i < 200; i++) {
		many += " 440";
	}
	auto v = play(many + "\nA @F0 @RT1 @PA0 l64 a\n", 2048);
	EXPECT_GT(first_loud(v, 0.5f), -1);
}

TEST_F(Mml_Synth, RetriggerRestartsThePhaseAndFades)
{
	// Three equal values: without a retrigger the wave runs through; with @RT1 it restarts
	// (and fades out first) at every segment.
	auto smooth = play("@PA0 440 440 440\nA @PA0 a @PA0\n", 22050);
	auto retriggered = play("@PA0 440 440 440\nA @RT1 @PA0 a @PA0\n", 22050);
	int segment = 22050 / 3;
	EXPECT_NEAR(std::fabs(smooth[size_t(segment) - 20]), 1.0f, 1e-6);
	EXPECT_LT(std::fabs(retriggered[size_t(segment) - 20]), 0.2f);
	EXPECT_FLOAT_EQ(retriggered[size_t(segment) + 1], 1.0f);
}

TEST_F(Mml_Synth, LoaderBakesVolumeDutyAndRegionKeyframes)
{
	using Keys = zin::audio::internal::Keys;
	const float d = 128.0f / 255.0f;
	auto v = load("A v128 c4 v64 c4\n").tracks[0].score.volume_keys;
	EXPECT_EQ(v, (Keys{{0, 1.0f}, {0, 128 / 255.0f}, {22050, 128 / 255.0f}, {22050, 64 / 255.0f}, {44100, 64 / 255.0f}}));

	// Duty regions step by whole frames, volume offset regions by fractional ones.
	auto duty = load("@D0 0 64 128 255\nA @D0 c4 @D0\n").tracks[0].score.duty_keys;
	EXPECT_EQ(duty, (Keys{{0, d}, {5512, 0.0f}, {11024, 64 / 255.0f}, {16536, 128 / 255.0f}, {22050, 1.0f}, {22050, d}}));
	auto offset = load("@VX0 -10 20 30 40\nA @VX0 c4 @VX0\n").tracks[0].score.volume_offset_keys;
	EXPECT_EQ(offset, (Keys{{0, 0.0f}, {5512, -10 / 255.0f}, {11025, 20 / 255.0f}, {16537, 30 / 255.0f}, {22050, 40 / 255.0f}, {22050, 0.0f}}));

	// A shape of kind S lies over each note of its region, another kind over the last only.
	auto zeros = [](const Keys &keys) {
		int n = 0;
		for (auto &k : keys) {
			n += k.second == 0.0f;
		}
		return n;
	};
	auto each = load("@VAS0 255 0\nA @VAS0 c4 c4 c4 @VAS0\n").tracks[0].score.volume_keys;
	auto last = load("@VAL0 255 0\nA @VAL0 c4 c4 c4 @VAL0\n").tracks[0].score.volume_keys;
	EXPECT_EQ(zeros(each), 3);
	EXPECT_EQ(zeros(last), 1);
	EXPECT_EQ(each[1], (std::pair<int, float>{11025, 1.0f}));
	EXPECT_EQ(each[2], (std::pair<int, float>{22050, 0.0f}));
	EXPECT_EQ(each[3], (std::pair<int, float>{22050, 1.0f}));
}

TEST_F(Mml_Synth, DefinitionNumbersAndSelectionsAreBounded)
{
	auto loaded = load("@D99999 1 2\n@PA-3 440\n@R5000 {3 0 300 255 0}\nA @D99999 @PA-3 c4 @D1\n");
	ASSERT_EQ(loaded.tracks.size(), 1u);
	EXPECT_TRUE(loaded.tracks[0].score.pitch_curves->empty());
	EXPECT_TRUE(loaded.tracks[0].score.reverbs->empty());
	EXPECT_EQ(loaded.tracks[0].score.pitch_curve_of_note, std::vector<int>{-1});
}

TEST_F(Mml_Synth, ReverbMakesDelayedQuieterEchoes)
{
	// y255: the pulse stays high, so every sounding track adds its plain volume.
	std::unique_ptr<MML> p = piece("@R0 {3 0 300 255 0}\nA @F0 y255 @R0 c8 @R0 d8\n");
	const auto &echoes = p->get_extra_tracks();
	ASSERT_EQ(echoes.size(), 3u);
	unsigned delays[] = {3307, 6615, 9922};
	float volumes[] = {255 / 255.0f, 170 / 255.0f, 85 / 255.0f};
	for (size_t k = 0; k < 3; k++) {
		EXPECT_EQ(echoes[k]->get_start_delay(), delays[k]);
		EXPECT_NEAR(echoes[k]->get_echo_volume(), volumes[k], 1e-5);
		EXPECT_FLOAT_EQ(echoes[k]->get_master_volume_real(), 1.0f / 3.0f);
	}
	EXPECT_EQ(echoes[0]->get_text(), "A @F0 y255 @X0 c8 @X0 r8");

	p->play(0.5f, false);
	auto v = render(34000);
	const float echo_share = 0.5f / 3.0f;
	EXPECT_NEAR(v[100], 0.5f, 1e-5);
	EXPECT_NEAR(v[3307 + 100], 0.5f + echo_share, 1e-5);
	EXPECT_NEAR(v[9922 + 100], 0.5f + echo_share * (1.0f + 170 / 255.0f + 85 / 255.0f), 1e-5);
	// Only c8 is echoed: once the echoes of c8 are over, d8 has none.
	EXPECT_NEAR(v[15000], 0.5f + echo_share * (170 / 255.0f + 85 / 255.0f), 1e-5);
	EXPECT_NEAR(v[22050 + 100], 0.0f, 1e-6);
	// Finished echoes leave the piece; the rewound track has made the set for its next play.
	ASSERT_EQ(p->get_extra_tracks().size(), 3u);
	for (auto *echo : p->get_extra_tracks()) {
		EXPECT_FALSE(echo->is_playing());
	}
}

TEST_F(Mml_Synth, LoopingTrackRestartsInsideABuffer)
{
	std::unique_ptr<MML> p = piece("A @F0 l32 c r32\n");
	p->play(1.0f, true);
	auto v = render(4 * 5512 + 100);
	EXPECT_EQ(last_loud(std::vector<float>(v.begin(), v.begin() + 5512), 0.5f), 2755);
	for (size_t i = 0; i < 3 * 5512; i++) {
		ASSERT_EQ(v[i], v[i + 5512]) << i;
	}
	EXPECT_TRUE(p->is_playing());
	EXPECT_FALSE(p->is_done());
}

TEST_F(Mml_Synth, TrackSlotsArePaddedToTheLongest)
{
	std::unique_ptr<MML> p = piece("A c4\nC c8\n");
	ASSERT_EQ(p->get_tracks().size(), 3u);
	EXPECT_EQ(p->get_tracks()[1]->get_text(), "");
	p->play(1.0f, false);
	render(22050 - 1024);
	EXPECT_FALSE(p->is_done());
	render(2048);
	EXPECT_TRUE(p->is_done());
	EXPECT_FALSE(p->is_playing());
}

TEST_F(Mml_Synth, PauseResumesStopRewindsPlayRestarts)
{
	auto whole = play("A @F0 c8 d8 e8 f8\n", 44100);
	std::unique_ptr<MML> p = piece("A @F0 c8 d8 e8 f8\n");
	p->play(1.0f, false);
	auto first = render(10240);
	p->pause();
	EXPECT_FALSE(p->is_playing());
	EXPECT_EQ(render(1024), std::vector<float>(1024, 0.0f));
	p->play(1.0f, false);
	auto rest = render(10240);
	EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + 10240));

	p->stop();
	p->play(1.0f, false);
	auto again = render(4096);
	EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin()));
	p->play(1.0f, false); // restarts while playing
	auto restarted = render(4096);
	EXPECT_TRUE(std::equal(restarted.begin(), restarted.end(), whole.begin()));
}

// On a clock of the test's own, as on lock step's, a piece's play ends once that clock has moved
// on by its length (two tracks at 120 beats a minute: a quarter and a half note, a second), however
// soon the mixer has played it through; on the wall clock the mixer's end is the end.
TEST_F(Mml_Synth, APiecesPlayEndsOnATestsOwnClockNotInTheMixer)
{
	auto p = piece("A c4\nB c2\n");
	{
		const test_support::Test_Clock clock(5000);
		audio_test::ends_on_the_clock(*p, 1000, [] {
			test_support::Test_Clock::now++;
			return true;
		});
	}
	p->play(1.0f, false);
	EXPECT_FALSE(p->is_done()) << "on the wall clock, before the mixer played it";
	render(rate + 2 * buffer_frames);
	EXPECT_TRUE(p->is_done());
}

TEST_F(Mml_Synth, EffectsPauseHoldsEffectsButNotMusic)
{
	auto whole = play("A @F0 c8 d8\n", 22050);
	std::unique_ptr<MML> effect = piece("A @F0 c8 d8\n");
	effect->play(1.0f, false);
	render(5120);
	zin::audio::pause_sfx(true);
	EXPECT_EQ(render(5120), std::vector<float>(5120, 0.0f));
	zin::audio::pause_sfx(false);
	auto later = render(5120);
	EXPECT_TRUE(std::equal(later.begin(), later.end(), whole.begin() + 5120));
	effect->stop();

	std::unique_ptr<MML> music = piece("A @F0 c8 d8\n");
	music->set_pause_with_sfx(false);
	music->play(1.0f, false);
	zin::audio::pause_sfx(true);
	auto unpaused = render(5120);
	zin::audio::pause_sfx(false);
	EXPECT_TRUE(std::equal(unpaused.begin(), unpaused.end(), whole.begin()));
}

TEST_F(Mml_Synth, NoiseWavesStayInRangeAndVary)
{
	for (const char *text : {"A @TYPE1 o2 a\n", "A @TYPE5 o8 a\n"}) {
		auto v = play(text, 8192);
		float low = 1, high = -1;
		for (float x : v) {
			low = std::min(low, x);
			high = std::max(high, x);
		}
		EXPECT_GE(low, -1.0f) << text;
		EXPECT_LE(high, 1.0f) << text;
		EXPECT_GT(high - low, 0.5f) << text;
	}
}

TEST_F(Mml_Synth, NoiseTableComesFromTheEngineGeneratorAtSeedZero)
{
	// The same table in every run: the reference MT19937 from seed 0 drawn into 0..8191 (its
	// first raw outputs are 2357136044 and 2546248239).
	const int *table = zin::audio::internal::mml_globals.randomness;
	EXPECT_EQ(table[0], 4495);
	EXPECT_EQ(table[1], 4856);
	// Starting the audio again makes the same table from a generator of its own: the engine's
	// generator stays where it was.
	zin::util::srand(5);
	const uint32_t next = zin::util::Random(5).rand();
	std::vector<int> first(table, table + 8192);
	zin::audio::end();
	zin::audio::static_start();
	zin::audio::internal::start_without_device(rate, buffer_frames, 1, AUDIO_F32SYS);
	EXPECT_TRUE(std::equal(first.begin(), first.end(), zin::audio::internal::mml_globals.randomness));
	EXPECT_EQ(zin::util::rand(), next);
}

TEST_F(Mml_Synth, BuzzAddsAHarmonic)
{
	auto plain = play("A @F0 @TYPE3 a\n", 2048);
	auto buzzed = play("A @F0 @TYPE3 @BF3 @BV128 a\n", 2048);
	EXPECT_NE(plain, buzzed);
	for (float x : buzzed) {
		ASSERT_LE(std::fabs(x), 2.0f);
	}
}

} // namespace

namespace {

TEST_F(Mml_Synth, EngineWidgetSoundIsAShortBlip)
{
	auto source = std::filesystem::path(SOURCE_ROOT) / "data/common/audio/mml/sfx/widget.mml";
	zin::audio::MML widget(source.string(), true);
	widget.set_pause_with_sfx(false);
	widget.play(1.0f, false);
	auto v = render(44100);
	EXPECT_EQ(first_loud(v, 0.1f), 0);
	EXPECT_LT(last_loud(v, 0.01f), 44100 / 4);
	EXPECT_TRUE(widget.is_done());
}

} // namespace

namespace {

TEST_F(Mml_Synth, SteadyNotesSoundExactlyAsBentOnes)
{
	// A pitch offset curve of zeros leaves the pitch alone but takes every frame the long way.
	for (const char *body : {"@F0 a", "a", "@TYPE2 v200 c8 e8", "@TYPE3 m100 g", "@TYPE4 y30 >b16"}) {
		std::string plain = std::string("A ") + body + "\n";
		std::string bent = std::string("@PO0 0 0\nA @PO0 ") + body + "\n";
		EXPECT_EQ(play(plain, 24000), play(bent, 24000)) << body;
	}
	// Envelopes that ramp (volume shapes, offset regions, duty regions) as well.
	std::string shapes = "@VAS0 255 100 30\n@VX1 -40 20\n@D2 20 200 90\n";
	std::string notes = "@VAS0 @VX1 @D2 c4 d8 e8 @D2 @VX1 @VAS0 v90 f4\n";
	EXPECT_EQ(play(shapes + "A " + notes, 70000), play(shapes + "@PO0 0 0\nA @PO0 " + notes, 70000));
	// Noise notes, and rests of a noise track, which still move the noise that the other noise
	// track reads on.
	std::string a = "@TYPE1 o3 c8 r8 c8 r16 c16", b = "@TYPE1 o6 r16 c8 c8 c4";
	EXPECT_EQ(play("A " + a + "\nB " + b + "\n", 40000), play("@PO0 0 0\nA @PO0 " + a + "\nB @PO0 " + b + "\n", 40000));
}

} // namespace
