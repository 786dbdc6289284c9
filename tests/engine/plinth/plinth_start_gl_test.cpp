// The engine's first start stage and its static end with the real SDL (needs a display).
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zin;

namespace {

// The static start makes the configuration document, which the engine keeps for the rest of the
// program: the front end's state is not put back here, only the log switch.
class Plinth_Static_Start : public testing::Test {
protected:
	void SetUp() override
	{
		plinth::organisation_name = "Corvane";
		plinth::game_name = "Bramblet";
	}

	test_support::Scoped_Value<bool> logging{plinth::logging, true};
	test_support::Temp_Dir dir;
	test_support::Scoped_Env data_env{"XDG_DATA_HOME", dir.str()};
	test_support::Scoped_Env audio_env{"SDL_AUDIODRIVER", "dummy"};
};

} // namespace

TEST_F(Plinth_Static_Start, StartsAndEndsSdlWithTheEngineSubsystems)
{
	const uint32_t engine_flags = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_HAPTIC |
		SDL_INIT_GAMECONTROLLER;
	ASSERT_EQ(engine_flags, 0x3031u);
	EXPECT_TRUE(plinth::static_start_all(0));
	EXPECT_EQ(SDL_WasInit(engine_flags), engine_flags);
	SDL_EventFilter filter = nullptr;
	void *userdata = nullptr;
	ASSERT_TRUE(SDL_GetEventFilter(&filter, &userdata));
	EXPECT_EQ(filter, plinth::event_filter);
	EXPECT_EQ(SDL_GameControllerEventState(SDL_QUERY), SDL_ENABLE);
	EXPECT_NE(util::internal::log_file(), nullptr);
	EXPECT_TRUE(std::filesystem::exists(dir.path() / "Corvane" / "Bramblet" / "log.txt"));

	plinth::static_end_all();
	EXPECT_EQ(SDL_WasInit(0), 0u);
	EXPECT_EQ(util::internal::log_file(), nullptr);
}

TEST_F(Plinth_Static_Start, SdlThatCannotStartThrows)
{
	test_support::Scoped_Env driver("SDL_VIDEODRIVER", "no-such-driver");
	try {
		plinth::static_start_all(SDL_INIT_VIDEO);
		FAIL() << "no error thrown";
	}
	catch (util::Error &e) {
		EXPECT_EQ(e.error_message.rfind("SDL_Init failed: ", 0), 0u) << e.error_message;
		EXPECT_EQ(e.error_message.back(), '.');
		EXPECT_GT(e.error_message.size(), std::string("SDL_Init failed: .").size());
	}
	plinth::static_end_all();
}
