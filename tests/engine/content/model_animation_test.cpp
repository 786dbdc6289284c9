// Model playback: key timing at the engine's tick rate, the end callback, selecting animations
// and the registry of loaded models.
#include "content/model.h"
#include "core/plinth_state.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

using namespace zin;
using gfx::Model;
using model_test::load_x;

namespace {

// An animation "Ten" of 10 matrix keys on one bone, and "Two" of 2.
std::string keyed_model()
{
	auto keys = [](int n) {
		std::string s = "AnimationKey { 4; " + std::to_string(n) + ";\n";
		for (int i = 0; i < n; i++) {
			s += std::to_string(i) + ";16;1,0,0,0, 0,1,0,0, 0,0,1,0, " + std::to_string(i) + ",0,0,1;;" + (i + 1 < n ? ",\n" : ";\n");
		}
		return s + "}\n";
	};
	return "Frame Armature {\n Frame B {\n }\n}\n" + model_test::quad_frame("") + "AnimationSet Ten {\n Animation {\n" + keys(10) +
		"{B}\n }\n}\nAnimationSet Two {\n Animation {\n" + keys(2) + "{B}\n }\n}\n";
}

class ModelAnimation : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		plinth::logic_rate = 60;
		Model::static_start();
	}

	static void tick(int n)
	{
		for (int i = 0; i < n; i++) {
			Model::update_all();
		}
	}
};

int fired = 0;
void count_call(void *data)
{
	fired++;
	EXPECT_EQ(data, &fired);
}

} // namespace

TEST_F(ModelAnimation, TenKeysLast160MsAndTheCallbackFiresOnce)
{
	auto model = load_x(keyed_model());
	fired = 0;
	model->set_animation("Ten", count_call, &fired);
	model->start();
	EXPECT_EQ(model->get_current_frame(), 0);
	for (int i = 1; i <= 9; i++) {
		tick(1);
		// 1000 / 60 = 16 ms a tick and a key: one key per tick.
		EXPECT_EQ(model->get_instance().elapsed, 16 * i);
		EXPECT_EQ(model->get_current_frame(), i);
	}
	EXPECT_EQ(fired, 0);
	tick(1);
	EXPECT_EQ(fired, 1);
	EXPECT_EQ(model->get_instance().elapsed, 0);
	EXPECT_EQ(model->get_current_frame(), 0);
	// Without a pending callback time keeps growing and the frame wraps.
	tick(23);
	EXPECT_EQ(fired, 1);
	EXPECT_EQ(model->get_instance().elapsed, 23 * 16);
	EXPECT_EQ(model->get_current_frame(), 3);

	// Stopped instances stand still; reset starts the time again.
	model->stop();
	tick(5);
	EXPECT_EQ(model->get_instance().elapsed, 23 * 16);
	model->reset();
	EXPECT_EQ(model->get_current_frame(), 0);
}

TEST_F(ModelAnimation, KeyLengthFollowsTicksPerSecondAndLogicRate)
{
	auto model = load_x("AnimTicksPerSecond { 30; }\n" + keyed_model());
	plinth::logic_rate = 100; // 10 ms a tick, 33 ms a key: 2 keys last 66 ms
	fired = 0;
	model->set_animation("Two", count_call, &fired);
	model->start();
	tick(3);
	EXPECT_EQ(model->get_current_frame(), 0);
	tick(3);
	EXPECT_EQ(model->get_current_frame(), 1);
	EXPECT_EQ(fired, 0);
	tick(1);
	EXPECT_EQ(fired, 1);
	EXPECT_EQ(model->get_instance().elapsed, 70 % 66);
}

namespace {

struct Chain {
	Model *model;
	std::vector<std::string> calls;
};

void second(void *data)
{
	static_cast<Chain *>(data)->calls.push_back("second");
}

void first(void *data)
{
	auto chain = static_cast<Chain *>(data);
	chain->calls.push_back("first");
	// The callback is cleared before it runs, so it may install the next one.
	chain->model->set_animation("Two", second, chain);
}

} // namespace

TEST_F(ModelAnimation, CallbackMayInstallTheNextOne)
{
	auto model = load_x(keyed_model());
	Chain chain{model.get(), {}};
	model->set_animation("Ten", first, &chain);
	model->start();
	tick(10);
	EXPECT_EQ(chain.calls, (std::vector<std::string>{"first"}));
	EXPECT_EQ(model->get_current_animation(), "Two");
	tick(2);
	EXPECT_EQ(chain.calls, (std::vector<std::string>{"first", "second"}));
	tick(20);
	EXPECT_EQ(chain.calls.size(), 2u);
}

TEST_F(ModelAnimation, SelectingAnimations)
{
	auto model = load_x(keyed_model());
	// Nothing to play: start does not start.
	model->start();
	EXPECT_FALSE(model->get_instance().started);
	EXPECT_EQ(model->get_current_frame(), 0);

	fired = 0;
	model->set_animation("Ten", count_call, &fired);
	model->start();
	tick(4);

	// The same name only replaces the callback: time and bindings stay.
	model->set_animation("Ten", nullptr, nullptr);
	EXPECT_EQ(model->get_instance().elapsed, 64);
	EXPECT_EQ(model->get_instance().end_callback, nullptr);

	// An unknown name changes nothing, not even the callback.
	model->set_animation("Ten", count_call, &fired);
	model->set_animation("Run", nullptr, nullptr);
	EXPECT_EQ(model->get_current_animation(), "Ten");
	EXPECT_EQ(model->get_instance().end_callback, count_call);

	// Another known name keeps the time; the caller resets when it wants the start.
	model->set_animation("Two");
	EXPECT_EQ(model->get_instance().elapsed, 64);
	EXPECT_EQ(model->get_current_frame(), 0); // 64 / 16 = 4, modulo 2 keys
	EXPECT_TRUE(model->get_instance().started);

	// The empty name returns to the bind pose.
	model->set_animation("");
	EXPECT_EQ(model->get_current_animation(), "");
	EXPECT_EQ(model->get_current_frame(), 0);
}

TEST_F(ModelAnimation, RegistryKeepsTheLaterModelOfAName)
{
	auto earlier = load_x(keyed_model(), "gfx/models/same.x");
	auto later = load_x(keyed_model(), "gfx/models/same.x");
	ASSERT_EQ(Model::loaded_models.size(), 1u);
	EXPECT_EQ(Model::loaded_models.at("gfx/models/same.x"), &later->get_instance());
	earlier.reset();
	EXPECT_EQ(Model::loaded_models.at("gfx/models/same.x"), &later->get_instance());
	later.reset();
	EXPECT_TRUE(Model::loaded_models.empty());

	// A model made in code is never registered nor advanced.
	Model empty;
	EXPECT_TRUE(Model::loaded_models.empty());
}

namespace {

struct Doomed {
	std::unique_ptr<Model> self;
	std::unique_ptr<Model> other;
};

void destroy_both(void *data)
{
	auto d = static_cast<Doomed *>(data);
	d->self.reset();
	d->other.reset();
}

} // namespace

TEST_F(ModelAnimation, CallbackMayDestroyModels)
{
	Doomed doomed{load_x(keyed_model(), "a.x"), load_x(keyed_model(), "b.x")};
	doomed.self->set_animation("Two", destroy_both, &doomed);
	doomed.self->start();
	doomed.other->set_animation("Ten");
	doomed.other->start();
	tick(2);
	EXPECT_EQ(doomed.self, nullptr);
	EXPECT_TRUE(Model::loaded_models.empty());
	tick(2);
}
