// Random MML, from plausible commands with wild numbers to plain noise, loaded and played for a
// few buffers: nothing may crash, hang or read out of bounds (the sanitizer build checks the
// last). The only failure a piece may report is the engine's own error.
#include "core/error.h"

#include "support/audio.h"

#include <random>

namespace {

class Mml_Fuzz : public audio_test::Render_Test {};

class Text_Maker {
public:
	explicit Text_Maker(unsigned seed) : random(seed) {}

	std::string piece()
	{
		std::string text;
		int lines = pick(0, 12);
		for (int i = 0; i < lines; i++) {
			text += line() + (pick(0, 10) == 0 ? "\r\n" : "\n");
		}
		return text;
	}

private:
	int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

	std::string number()
	{
		switch (pick(0, 5)) {
			case 0: return "";
			case 1: return "-" + std::to_string(pick(0, 100000));
			case 2: return std::to_string(pick(0, 2000000000));
			case 3: return "0";
			default: return std::to_string(pick(0, 300));
		}
	}

	std::string note()
	{
		std::string n(1, "abcdefgrw^"[pick(0, 9)]);
		if (pick(0, 2) == 0) {
			n += "+-"[pick(0, 1)];
		}
		n += number();
		for (int dots = pick(0, 3) == 0 ? pick(1, 4) : 0; dots > 0; dots--) {
			n += '.';
		}
		return n;
	}

	std::string command()
	{
		static const char *names[] = {"o", "l", "t", "v", "y", "s", "m", "<", ">", "@TYPE", "@CV", "@CP", "@CD", "@RT", "@S", "@BF",
			"@BTYPE", "@BV", "@F", "@PA", "@PN", "@PO", "@D", "@VX", "@VAS", "@VAL", "@R", "@X", "@", ";", "^"};
		return std::string(names[pick(0, 30)]) + number();
	}

	std::string line()
	{
		std::string text;
		switch (pick(0, 9)) {
			case 0: { // plain noise
				for (int i = pick(0, 60); i > 0; i--) {
					text += char(pick(1, 255));
				}
				return text;
			}
			case 1: return "@R" + number() + " {" + number() + " " + number() + " " + number() + " " + number() + " " + number() + "}";
			case 2: return "@S" + number() + " {missing_" + number() + ".wav}";
			case 3: {
				static const char *defs[] = {"@D", "@VX", "@VAS", "@VAL", "@PA", "@PN", "@PO"};
				text = std::string(defs[pick(0, 6)]) + number();
				for (int i = pick(0, 8); i > 0; i--) {
					text += " " + (pick(0, 1) ? number() : note());
				}
				return text;
			}
			default: {
				text = std::string(1, char('A' + pick(0, 25)));
				for (int i = pick(0, 20); i > 0; i--) {
					text += " " + (pick(0, 2) ? note() : command());
				}
				return text;
			}
		}
	}

	std::mt19937 random;
};

TEST_F(Mml_Fuzz, RandomPiecesLoadAndPlayWithoutHarm)
{
	Text_Maker maker(20261217);
	int loaded = 0;
	for (int i = 0; i < 3000; i++) {
		std::string text = maker.piece();
		std::unique_ptr<zin::audio::MML> p;
		try {
			p = piece(text);
		}
		catch (zin::util::Error &) {
			continue; // a sample it names does not exist
		}
		loaded++;
		p->play(1.0f, i % 2 == 0);
		auto v = render(1536);
		for (float x : v) {
			ASSERT_TRUE(std::isfinite(x)) << text;
			ASSERT_LE(std::fabs(x), 1.0f) << text;
		}
		p->pause();
		p->play(0.5f, true);
		render(512);
		p->stop();
	}
	EXPECT_GT(loaded, 1000);
}

} // namespace

namespace {

class Mml_Limits : public audio_test::Render_Test {};

// `count` whole notes at tempo 1 with five dots: 20837250 frames each at 44100 Hz.
std::string longest_notes(int count)
{
	std::string text = "A t1 l1";
	for (int i = 0; i < count; i++) {
		text += " c1.....";
	}
	return text + "\n";
}

TEST_F(Mml_Limits, PiecesTooLongToCountAreRefused)
{
	// 51 such notes fit in the longest piece the loader counts (2^30 frames), 52 don't.
	auto p = piece(longest_notes(51));
	EXPECT_FALSE(p->get_tracks().empty());
	EXPECT_THROW(piece(longest_notes(52)), zin::util::LoadError);
	EXPECT_THROW(piece(longest_notes(110)), zin::util::LoadError);
}

TEST_F(Mml_Limits, TiesPlayedLongerThanLoadedStayInRange)
{
	// Ties behind a rest read their sign as a missing length when played, so each "w-8" plays a
	// whole note (l1) where the loader counted an eighth: the played rest would pass the int range.
	std::string text = "A t1 l1 r";
	for (int i = 0; i < 240; i++) {
		text += " w-8";
	}
	auto p = piece(text + " c\n");
	p->play(1.0f, false);
	auto v = render(4096);
	EXPECT_EQ(audio_test::last_loud(v, 0.0001f), -1);
	EXPECT_FALSE(p->is_done());
}

} // namespace

namespace {

TEST_F(Mml_Limits, EchoTracksOfAPieceAreBounded)
{
	// Forty reverbs of 32 echoes on each of two tracks would make 2560 echo tracks.
	std::string text, marks;
	for (int r = 0; r < 40; r++) {
		text += "@R" + std::to_string(r) + " {32 0 500 255 100}\n";
		marks += " @R" + std::to_string(r);
	}
	text += "A" + marks + " c8" + marks + "\nB" + marks + " e8" + marks + "\n";
	auto p = piece(text);
	p->play(1.0f, true);
	ASSERT_EQ(p->get_extra_tracks().size(), zin::audio::internal::max_echo_tracks);
	for (auto *echo : p->get_extra_tracks()) {
		ASSERT_FLOAT_EQ(echo->get_master_volume_real(), 1.0f / float(zin::audio::internal::max_echo_tracks));
	}
	// The passes of a loop keep within the bound too.
	auto v = render(44100);
	EXPECT_LE(p->get_extra_tracks().size(), zin::audio::internal::max_echo_tracks);
	EXPECT_GT(audio_test::last_loud(v, 0.001f), 0);
}

} // namespace
