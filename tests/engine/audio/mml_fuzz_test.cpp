// Random MML, from plausible commands with wild numbers to plain noise, loaded and played for a
// few buffers: nothing may crash, hang or read out of bounds (the sanitizer build checks the
// last). The only failure a piece may report is the engine's own error.
#include "audio_fixture.h"

#include "core/error.h"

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
