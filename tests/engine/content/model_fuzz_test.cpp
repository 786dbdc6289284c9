// Thousands of randomly damaged model files through both readers: each must load or fail with
// the engine's Error, never crash or read out of bounds (the sanitizer build runs this too). A
// model that loads is also played, skinned, drawn and written back, and the written file must
// load again.
#include "content/model.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "model_fixtures.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <random>

using namespace zin;
using gfx::Model;

namespace {

// Fragments for damage_text to splice in: punctuation the reader has to balance, numbers at or
// past the edge of a count, an index or a float (1e39 does not fit one), and section openings, so
// that an edit often leaves nearly valid text.
const std::vector<std::string> x_pieces = {"{", "}", ";", ",", "\n", " ", "#", "//", "\"", "0", "1", "3", "-1", "5",
	"99999999", "1e39", "nan", "Frame ", "Mesh ", "MeshNormals ", "SkinWeights ", "Material ", "TextureFilename ",
	"AnimationSet ", "Animation ", "AnimationKey ", "{Bone0}", "AnimTicksPerSecond ", "template ", "4;16;", "0;4;"};

std::string damage_text(std::string s, std::mt19937 &rng)
{
	int edits = 1 + int(rng() % 4);
	for (int e = 0; e < edits && !s.empty(); e++) {
		// Characters 0 to 15 are "xof 0303txt 0032" and stay whole, so every edit lands in the
		// body instead of failing the header check.
		size_t at = 16 + rng() % (s.size() > 16 ? s.size() - 16 : 1);
		at = std::min(at, s.size());
		switch (rng() % 5) {
		case 0:
			s.insert(at, x_pieces[rng() % x_pieces.size()]);
			break;
		case 1:
			s.erase(at, 1 + rng() % 12);
			break;
		case 2:
			// A text cut back to its 16 header characters gives at == s.size(): insert and erase
			// accept that position, but a write through the index must not use it.
			if (at < s.size()) {
				s[at] = char(rng());
			}
			break;
		case 3:
			s.resize(at);
			break;
		default: {
			size_t from = rng() % s.size();
			s.insert(at, s.substr(from, 1 + rng() % 40));
		}
		}
	}
	return s;
}

std::string damage_binary(std::string s, std::mt19937 &rng)
{
	static const uint32_t words[] = {0, 1, 2, 3, 12, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xfffffffeu, 1000, 4096};
	int edits = 1 + int(rng() % 3);
	for (int e = 0; e < edits && s.size() > 4; e++) {
		// The first four bytes stay as saved; the loop ends when nothing follows them, which also
		// keeps the modulus above zero.
		size_t at = 4 + rng() % (s.size() - 4);
		switch (rng() % 4) {
		case 0:
			s[at] = char(s[at] ^ char(1 << (rng() % 8)));
			break;
		case 1: {
			uint32_t w = words[rng() % std::size(words)];
			for (int i = 0; i < 4 && at + size_t(i) < s.size(); i++) {
				s[at + size_t(i)] = char(w >> (8 * i));
			}
			break;
		}
		case 2:
			s.resize(at);
			break;
		default:
			s.erase(at, 1 + rng() % 8);
		}
	}
	return s;
}

// Everything a game may do with a model that loaded.
void exercise(Model &model, const std::string &save_path)
{
	for (auto &entry : model.get_instance().animations) {
		model.set_animation(entry.first);
		// Frame -1 lies before the first key, and frames 2 and 3 lie past the seed's two keys.
		for (int frame = -1; frame < 4; frame++) {
			model.calc_frame(entry.first, frame);
		}
		model.start();
		for (int i = 0; i < 5; i++) {
			Model::update_all();
		}
		model.prepare_draw(plinth::white, true);
	}
	model.calc_frame("", 0);
	model.prepare_draw(plinth::white, false);
	model.precalculate_animations(90);
	model.prepare_draw(plinth::white, true);
	ASSERT_TRUE(model.save_binary_model(save_path));
	// The try in fuzz covers only the first load, so an exception here fails the test.
	Model again(save_path, true);
	EXPECT_EQ(again.get_nodes().size(), model.get_nodes().size());
}

// Each round damages a fresh copy of the seed, and the fixed rng_seed makes a failing round
// repeatable by its number.
template <typename Damage> int fuzz(const std::string &seed, Damage damage, unsigned rng_seed, int rounds)
{
	test_support::Temp_Dir dir;
	std::string save_path = (dir.path() / "out.cpm").string();
	std::mt19937 rng(rng_seed);
	int loaded = 0;
	for (int i = 0; i < rounds; i++) {
		std::string bytes = damage(seed, rng);
		std::unique_ptr<Model> model;
		try {
			model = model_test::load(bytes);
		}
		catch (util::Error &) {
			continue;
		}
		loaded++;
		SCOPED_TRACE(i);
		exercise(*model, save_path);
		// A failed ASSERT only returns from exercise, so the loop has to stop by itself.
		if (::testing::Test::HasFatalFailure()) {
			return loaded;
		}
	}
	return loaded;
}

class ModelFuzz : public model_test::Quiet_Log_Test {
protected:
	void SetUp() override
	{
		Quiet_Log_Test::SetUp();
		// Equals the fixture's 60 ticks per second, so one update_all moves its playback by one
		// key.
		plinth::logic_rate = 60;
	}
};

} // namespace

TEST_F(ModelFuzz, DamagedTextLoadsOrFails)
{
	int loaded = fuzz(model_test::two_bone_model, damage_text, 1234, 4000);
	// Some damage keeps the file readable, so the loaded path is exercised too.
	EXPECT_GT(loaded, 50);
}

TEST_F(ModelFuzz, DamagedBinaryLoadsOrFails)
{
	test_support::Temp_Dir dir;
	auto path = dir.path() / "seed.cpm";
	{
		auto model = model_test::load(model_test::two_bone_model);
		// Vertices have no bones until an animation is bound, so this comes before the save.
		model->set_animation("Walk");
		ASSERT_TRUE(model->save_binary_model(path.string()));
	}
	int loaded = fuzz(test_support::read_file(path), damage_binary, 5678, 4000);
	EXPECT_GT(loaded, 50);
}
