// The engine front end's start stages and end, with recording stand-ins for SDL and the other
// modules: the order of the calls, the failure paths, the resets, and the switches each stage reads.
#include "audio/mml.h"
#include "core/crashdump.h"
#include "core/error.h"
#include "core/log.h"
#include "core/util_start.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "plinth/plinth_modules.h"

#include "support/args.h"
#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zin;
namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

namespace {

// What the stand-ins did, and how they are to answer.
Calls recorded;
int sdl_result = 0;
bool audio_static_ok = true, gfx_static_ok = true, gfx_ok = true, input_ok = true;
enum class Archive { opens, missing, breaks } archive = Archive::missing;
// An empty optional means that the file does not mention the setting, so reading the configuration
// leaves the engine's value alone. That differs from a value of 0 or false, which is written.
std::optional<int> file_error_level;
std::optional<bool> file_debug, file_force_tablet;
int seen_error_level = -99; // the error level while the configuration was read
struct { int w, h; bool integer; int ww, wh; } gfx_args;

// Stand-in archives are addresses the stand-in "deletes" by recording them.
char archive_storage[4];
// The pointer serves as an identity and must not be dereferenced, as there is no real archive
// behind it. The index must stay within the storage, 0 to 3.
util::CPA *archive_at(int i)
{
	return reinterpret_cast<util::CPA *>(&archive_storage[i]);
}
int next_archive = 1;

plinth::internal::Module_Calls recording_calls()
{
	plinth::internal::Module_Calls c;
	c.sdl_init = [](uint32_t flags) {
		recorded.push_back("SDL_Init " + std::to_string(flags));
		if (sdl_result != 0) {
			// The engine puts this text into its own message, which a test below compares whole.
			SDL_SetError("no display here");
		}
		return sdl_result;
	};
	c.sdl_quit = [] { recorded.push_back("SDL_Quit"); };
	c.audio_static_start = [] { recorded.push_back("audio::static_start"); return audio_static_ok; };
	// Answers false in every test here, and the start still succeeds: a machine without sound can
	// run the engine.
	c.audio_start = [] { recorded.push_back("audio::start"); return false; };
	c.audio_end = [] { recorded.push_back("audio::end"); };
	c.gfx_static_start = [] { recorded.push_back("gfx::static_start"); return gfx_static_ok; };
	c.gfx_start = [](int w, int h, bool integer, int ww, int wh) {
		recorded.push_back("gfx::start");
		gfx_args = {w, h, integer, ww, wh};
		return gfx_ok;
	};
	c.gfx_end = [] { recorded.push_back("gfx::end"); };
	c.gfx_static_end = [] { recorded.push_back("gfx::static_end"); };
	c.input_start = [] { recorded.push_back("input::start"); return input_ok; };
	c.input_end = [] { recorded.push_back("input::end"); };
	// The return type is written out because the pointer and nullptr would give a lambda two
	// different deduced types.
	c.new_cpa = []() -> util::CPA * {
		recorded.push_back("new CPA");
		switch (archive) {
			case Archive::opens: return archive_at(next_archive++);
			case Archive::missing: throw util::Error("No data found.");
			case Archive::breaks: throw std::runtime_error("out of memory");
		}
		return nullptr;
	};
	c.delete_cpa = [](util::CPA *cpa) {
		// The distance from the storage's start turns the address back into its index, so
		// archive_at(3) is recorded as "delete CPA 3".
		recorded.push_back("delete CPA " + std::to_string(reinterpret_cast<char *>(cpa) - archive_storage));
	};
	c.read_configuration = [] {
		recorded.push_back("read_configuration");
		// Taken before the file's value is written, so it shows whether the command line's switch
		// was already in force when reading began.
		seen_error_level = plinth::error_level;
		if (file_error_level) {
			plinth::error_level = *file_error_level;
		}
		if (file_debug) {
			plinth::debug = *file_debug;
		}
		if (file_force_tablet) {
			plinth::force_tablet = *file_force_tablet;
		}
	};
	// Fails unless a test swaps it, so most starts here run without a widget sound. A body that
	// just throws would deduce void, hence the written return type.
	c.new_widget_sfx = []() -> audio::MML * {
		recorded.push_back("widget sound");
		throw util::LoadError("Error loading MML");
	};
	return c;
}

// A screen that counts its deletions; one may push another screen while being deleted.
int screens_deleted = 0;
class Counting_Screen : public gui::GUI {
public:
	explicit Counting_Screen(bool push_on_delete = false) : push_on_delete(push_on_delete) {}
	~Counting_Screen() override
	{
		screens_deleted++;
		// Grows the stack in the middle of its deletion. The new screen has the default of false,
		// so the chain ends after one.
		if (push_on_delete) {
			plinth::guis.push_back(new Counting_Screen());
		}
	}
	bool push_on_delete;
};

class Plinth_Start : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		recorded.clear();
		sdl_result = 0;
		audio_static_ok = gfx_static_ok = gfx_ok = input_ok = true;
		archive = Archive::missing;
		file_error_level.reset();
		file_debug.reset();
		file_force_tablet.reset();
		next_archive = 1;
		screens_deleted = 0;
		plinth::internal::module_calls = recording_calls();
		plinth::organisation_name = "Corvane";
		plinth::game_name = "Bramblet";
		plinth::logging = false;
		plinth::error_level = 1;
		plinth::debug = false;
		plinth::force_tablet = false;
		plinth::cpa = nullptr;
		plinth::timer_event_id = -1;
		set_args({"game"});
	}
	void TearDown() override
	{
		util::static_end();
		plinth::internal::module_calls = plinth::internal::default_module_calls();
		// After an end or a failed start both pointers are null, and deleting null does nothing.
		delete plinth::lattice_event;
		delete plinth::focus_event;
	}
	// The whole argument list, program name first.
	void set_args(std::vector<std::string> list)
	{
		// Kept in a member because the engine holds on to argv after this returns. A second call
		// destroys the previous list, so argc and argv are set again straight away.
		args = std::make_unique<test_support::Args>(std::move(list));
		plinth::argc = args->argc();
		plinth::argv = args->argv();
	}

	// Declared before the environment variable, whose initializer reads the folder's path.
	test_support::Temp_Dir dir;
	test_support::Scoped_Env data_env{"XDG_DATA_HOME", dir.str()};
	std::unique_ptr<test_support::Args> args;
};

// The complete run when no archive is found: the attempt is listed although it throws, and the
// stages after it still follow. No deletion appears, since no earlier archive was replaced.
const Calls static_stages = {"SDL_Init 12337", "new CPA", "read_configuration", "audio::static_start",
	"gfx::static_start"};

} // namespace

TEST_F(Plinth_Start, StaticStartRunsTheStagesInOrder)
{
	struct Case {
		int flags;
		std::string sdl_call;
	} cases[] = {
		{0, "SDL_Init 12337"}, // 0x3031: timer, audio, video, haptic, game controller
		{0x20, "SDL_Init 32"},
	};
	// Flags of 0 select the engine's own set, while others go to SDL unchanged, as 0x20 arrives as
	// 32. The second pass also shows that a static start can be repeated without an end between.
	for (auto &c : cases) {
		recorded.clear();
		EXPECT_TRUE(plinth::static_start_all(c.flags));
		Calls expected = static_stages;
		expected[0] = c.sdl_call;
		EXPECT_EQ(recorded, expected);
	}
	SDL_EventFilter filter = nullptr;
	// Starts out non-null, so the null found below must have come from SDL's answer and not from
	// this line.
	void *userdata = &filter;
	ASSERT_TRUE(SDL_GetEventFilter(&filter, &userdata));
	EXPECT_EQ(filter, plinth::event_filter);
	EXPECT_EQ(userdata, nullptr);
	// SDL keeps an event when its filter returns 1. The call also shows that this filter does not
	// read its arguments.
	EXPECT_EQ(plinth::event_filter(nullptr, nullptr), 1);
}

TEST_F(Plinth_Start, StaticStartStopsAtTheFirstFailingStage)
{
	audio_static_ok = false;
	EXPECT_FALSE(plinth::static_start_all(0));
	// Audio being the last entry means that the graphics stage was not tried.
	EXPECT_EQ(recorded.back(), "audio::static_start");
	recorded.clear();
	audio_static_ok = true;
	gfx_static_ok = false;
	EXPECT_FALSE(plinth::static_start_all(0));
	// Graphics is the last stage, so the list is as long as after a success and just the returned
	// false tells them apart.
	EXPECT_EQ(recorded, static_stages);
}

TEST_F(Plinth_Start, SdlFailureThrowsWithTheHandlerAndLevelInPlace)
{
	set_args({"game", "+error-level", "3"});
	sdl_result = -1;
	try {
		plinth::static_start_all(0);
		FAIL() << "no error thrown";
	}
	catch (util::Error &e) {
		EXPECT_EQ(e.error_message, "SDL_Init failed: no display here.");
	}
	// The error leaves before the archive and the configuration are touched, and no SDL_Quit is
	// recorded.
	EXPECT_EQ(recorded, Calls{"SDL_Init 12337"});
	// The switch took effect before SDL was started, so a failure there is already reported at the
	// level the user asked for.
	EXPECT_EQ(plinth::error_level, 3);
	struct sigaction action{};
	// A null new action makes this a query that leaves the installed handler in place.
	sigaction(SIGSEGV, nullptr, &action);
	EXPECT_TRUE(action.sa_flags & SA_SIGINFO) << "the crash handler is installed";
}

TEST_F(Plinth_Start, ArchiveOutcomes)
{
	plinth::error_level = 2;
	// Missing data: logged, and the previous archive stays.
	archive = Archive::missing;
	// Number 3 is one the counter does not reach in this test, so the deletion recorded further
	// down can mean just this archive.
	plinth::cpa = archive_at(3);
	testing::internal::CaptureStdout();
	EXPECT_TRUE(plinth::static_start_all(0));
	EXPECT_NE(testing::internal::GetCapturedStdout().find("No data found.\n"), std::string::npos);
	EXPECT_EQ(plinth::cpa, archive_at(3));

	// A new archive replaces the previous one, which is deleted.
	archive = Archive::opens;
	recorded.clear();
	EXPECT_TRUE(plinth::static_start_all(0));
	EXPECT_EQ(plinth::cpa, archive_at(1));
	EXPECT_EQ(recorded[1], "new CPA");
	// The old archive goes after the new one has opened. In the other order a failed opening would
	// leave the engine with none, and the case above could not keep its archive.
	EXPECT_EQ(recorded[2], "delete CPA 3");

	// Anything but the engine's own error reaches the game.
	archive = Archive::breaks;
	EXPECT_THROW(plinth::static_start_all(0), std::runtime_error);
	// The exception came before the replacement, so the archive from the step before is still in
	// place.
	EXPECT_EQ(plinth::cpa, archive_at(1));
}

TEST_F(Plinth_Start, StaticStartResetsTheFrontEndState)
{
	// The test keeps its own pointer, because the static start drops the stack's pointers without
	// freeing them and the test must delete the screen itself.
	Counting_Screen *screen = new Counting_Screen();
	plinth::guis = {screen};
	plinth::pushed_events.resize(3);
	// A local object, so the static start must forget the pointer without deleting it. If the
	// pointer stayed, TearDown would delete something that was not made with new.
	Lattice_Event kept_event;
	plinth::lattice_event = &kept_event;
	plinth::waiting_for_fullscreen_change = plinth::waiting_for_resize = plinth::quitting = true;
	plinth::joystick_was_connected = true;
	plinth::black_bar_percent = plinth::z_add = 5.0f;
	plinth::refresh_rate = plinth::adapter = 2;
	plinth::font_size = 30;
	plinth::font_name = "other.ttf";
	plinth::cursor_hotspot = util::Point<int>(4, 5);
	// Values that differ from the defaults are put in place first, because a reset of a field that
	// already held its default would prove nothing.
	plinth::timer_event_id = 77;
	plinth::cpa_data_size = plinth::cpa_extra_bytes_after_exe_data = 9;
	plinth::key_l = plinth::key_r = plinth::key_u = plinth::key_d = SDLK_a;
	plinth::dpad_below = true;
	plinth::joystick_disconnect_callback = [] {};
	plinth::get_way_points = [](util::Point<int>) { return std::vector<util::Way_Point>(); };

	EXPECT_TRUE(plinth::static_start_all(0));

	EXPECT_TRUE(plinth::guis.empty());
	EXPECT_EQ(screens_deleted, 0) << "the stack is emptied without deleting its screens";
	delete screen;
	EXPECT_TRUE(plinth::pushed_events.empty());
	EXPECT_EQ(plinth::lattice_event, nullptr);
	EXPECT_FALSE(plinth::waiting_for_fullscreen_change || plinth::waiting_for_resize || plinth::quitting);
	EXPECT_FALSE(plinth::joystick_was_connected);
	EXPECT_EQ(plinth::black_bar_percent, 0.0f);
	EXPECT_EQ(plinth::z_add, 0.0f);
	EXPECT_EQ(plinth::refresh_rate, 0);
	EXPECT_EQ(plinth::adapter, 0);
	EXPECT_EQ(plinth::font_size, 8);
	EXPECT_EQ(plinth::font_name, "font.ttf");
	EXPECT_EQ(plinth::cursor_hotspot, util::Point<int>(0, 0));
	EXPECT_EQ(plinth::timer_event_id, -1);
	EXPECT_EQ(plinth::cpa_data_size, 0);
	EXPECT_EQ(plinth::cpa_extra_bytes_after_exe_data, 0);
	EXPECT_EQ(plinth::key_l, SDLK_LEFT);
	EXPECT_EQ(plinth::key_r, SDLK_RIGHT);
	EXPECT_EQ(plinth::key_u, SDLK_UP);
	EXPECT_EQ(plinth::key_d, SDLK_DOWN);
	EXPECT_FALSE(plinth::dpad_below);
	EXPECT_EQ(plinth::joystick_disconnect_callback, nullptr);
	EXPECT_EQ(plinth::get_way_points, nullptr);
}

TEST_F(Plinth_Start, LogFileAndCrashDumpGoToThePerUserFolder)
{
	plinth::logging = true;
	plinth::log_tags = true;
	EXPECT_TRUE(plinth::static_start_all(0));
	fs::path folder = dir.path() / "Corvane" / "Bramblet";
	EXPECT_EQ(util::internal::crashdump_path(), (folder / "crashdump.dmp").string());
	util::infomsg("started\n");
	plinth::log_tags = false;
	// Ends before the file is read, since that closes the log and brings its text to disk.
	plinth::static_end_all();
	EXPECT_EQ(test_support::read_file(folder / "log.txt"), "Bramblet (INFO): started\n");
	EXPECT_EQ(util::internal::log_file(), nullptr);
	// SDL quits last, after the graphics module's static end, which may still need it.
	EXPECT_EQ(recorded.back(), "SDL_Quit");
	EXPECT_EQ(recorded[recorded.size() - 2], "gfx::static_end");
}

TEST_F(Plinth_Start, StartAllOrderAndFailurePaths)
{
	// When a stage fails, the ones before it are undone: a failed input start ends graphics, then
	// audio, then deletes the archive. The failed stage itself gets no end call, except that
	// audio::end runs although audio::start answered false.
	struct Case {
		bool gfx_ok, input_ok;
		Calls calls;
		std::string error;
	} cases[] = {
		{true, true, {"audio::start", "widget sound", "gfx::start", "input::start"}, ""},
		{false, true, {"audio::start", "widget sound", "gfx::start", "audio::end", "delete CPA 1"}, "gfx::start failed."},
		{true, false,
			{"audio::start", "widget sound", "gfx::start", "input::start", "gfx::end", "audio::end", "delete CPA 1"},
			"input::start failed."},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.error);
		archive = Archive::opens;
		// Reset so that the archive is number 1 in every case and the expected lists can name it.
		next_archive = 1;
		ASSERT_TRUE(plinth::static_start_all(0));
		// Drops the static stages, leaving just the calls of start_all to compare.
		recorded.clear();
		gfx_ok = c.gfx_ok;
		input_ok = c.input_ok;
		std::string error;
		try {
			EXPECT_TRUE(plinth::start_all(320, 180, true, 640, 360));
		}
		catch (util::Error &e) {
			error = e.error_message;
		}
		EXPECT_EQ(recorded, c.calls);
		EXPECT_EQ(error, c.error);
		EXPECT_EQ(gfx_args.w, 320);
		EXPECT_EQ(gfx_args.h, 180);
		EXPECT_TRUE(gfx_args.integer);
		EXPECT_EQ(gfx_args.ww, 640);
		EXPECT_EQ(gfx_args.wh, 360);
		if (c.error.empty()) {
			EXPECT_NE(plinth::lattice_event, nullptr);
			ASSERT_NE(plinth::focus_event, nullptr);
			EXPECT_EQ(plinth::focus_event->type, EVENT_FOCUS);
			EXPECT_EQ(plinth::cpa, archive_at(1));
			recorded.clear();
			plinth::end_all();
			// A normal end deletes the archive before it ends audio, the reverse of the order
			// after a failed start.
			EXPECT_EQ(recorded, (Calls{"input::end", "gfx::end", "delete CPA 1", "audio::end"}));
		}
		else {
			// Nothing of the start outlives the error.
			EXPECT_EQ(plinth::cpa, nullptr);
			EXPECT_EQ(plinth::lattice_event, nullptr);
			EXPECT_EQ(plinth::focus_event, nullptr);
		}
	}
}

TEST_F(Plinth_Start, TickEventTypeIsRegisteredOncePerStaticStart)
{
	ASSERT_TRUE(plinth::static_start_all(0));
	EXPECT_EQ(plinth::timer_event_id, -1);
	plinth::start_all(320, 180, false, 640, 360);
	int first = plinth::timer_event_id;
	EXPECT_NE(first, -1);
	plinth::end_all();
	plinth::start_all(320, 180, false, 640, 360);
	// The end keeps the id, so the second start finds it and registers nothing.
	EXPECT_EQ(plinth::timer_event_id, first);
	plinth::end_all();

	ASSERT_TRUE(plinth::static_start_all(0));
	EXPECT_EQ(plinth::timer_event_id, -1);
	plinth::start_all(320, 180, false, 640, 360);
	EXPECT_NE(plinth::timer_event_id, -1);
	EXPECT_NE(plinth::timer_event_id, first);
	plinth::end_all();
}

TEST_F(Plinth_Start, EndDeletesEveryScreenOnceAndEmptiesTheStack)
{
	ASSERT_TRUE(plinth::static_start_all(0));
	plinth::start_all(320, 180, false, 640, 360);
	// The null entry has to be skipped, and the third screen pushes a new one from its destructor.
	// A loop over a fixed count or saved iterators would miss that one or break when the vector
	// grows.
	plinth::guis = {new Counting_Screen(), nullptr, new Counting_Screen(true), new Counting_Screen()};
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	plinth::end_all();
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(screens_deleted, 4) << "three screens and the one pushed while deleting";
	EXPECT_TRUE(plinth::guis.empty());
	EXPECT_NE(out.find("0 unfreed images.\n"), std::string::npos) << out;
	EXPECT_EQ(plinth::lattice_event, nullptr);
	EXPECT_EQ(plinth::focus_event, nullptr);
	EXPECT_EQ(plinth::widget_sfx, nullptr);
}

TEST_F(Plinth_Start, TheWidgetSoundKeepsPlayingWhenTheGameSoundsPause)
{
	// Static for two reasons: SDL reads this memory in place without copying it, so it must
	// outlive the pieces, and the lambda below can use it without a capture.
	static const std::string blip = "A t180 l32 o6 c g\n";
	auto piece = [] { return new audio::MML(SDL_RWFromConstMem(blip.data(), int(blip.size())), false); };
	plinth::internal::module_calls.new_widget_sfx = piece;
	ASSERT_TRUE(plinth::static_start_all(0));
	ASSERT_TRUE(plinth::start_all(320, 180, false, 640, 360));
	ASSERT_NE(plinth::widget_sfx, nullptr);
	// Every piece pauses with the game's sounds unless told otherwise.
	std::unique_ptr<audio::MML> other(piece());
	EXPECT_TRUE(other->get_pause_with_sfx());
	EXPECT_FALSE(plinth::widget_sfx->get_pause_with_sfx());
	// Freed while audio is still up, before end_all shuts it down.
	other.reset();
	plinth::end_all();
}

TEST_F(Plinth_Start, MissingWidgetSoundIsLoggedAndTheStartGoesOn)
{
	ASSERT_TRUE(plinth::static_start_all(0));
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	EXPECT_TRUE(plinth::start_all(320, 180, false, 640, 360));
	EXPECT_NE(testing::internal::GetCapturedStdout().find("Load error: Error loading MML\n"), std::string::npos);
	// The load error is caught inside the start, so code that plays this sound must expect a null
	// pointer.
	EXPECT_EQ(plinth::widget_sfx, nullptr);
	plinth::end_all();
}

TEST_F(Plinth_Start, ErrorLevelSwitchAgainstTheConfiguration)
{
	// The switch is applied twice, before the configuration is read and again in start_all. With
	// "+error-level 3" and a file value of 0 the level is 3 while reading, 0 after the static
	// start and 3 after the start. Text that is not a number counts as 0.
	struct Case {
		std::vector<std::string> args;
		std::optional<int> file_level;
		int while_reading, after_static_start, after_start;
	} cases[] = {
		{{"game", "+error-level"}, std::nullopt, 1, 1, 1},          // no value follows: unchanged
		{{"game", "+error-level"}, 2, 1, 2, 2},
		{{"game", "+error-level", "3"}, std::nullopt, 3, 3, 3},
		{{"game", "+error-level", "3"}, 0, 3, 0, 3},                 // the switch overrides the file at start
		{{"game"}, 2, 1, 2, 2},
		{{"game", "+error-level", "4", "+error-level", "0"}, 2, 4, 2, 4}, // the first one counts
		{{"+error-level", "3"}, std::nullopt, 1, 1, 1},                  // the program is never a switch
		{{"game", "+error-level", "junk"}, 2, 0, 2, 0},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.args.back());
		set_args(c.args);
		// The case before leaves its own level behind, and the rows without a usable switch expect
		// to begin at 1.
		plinth::error_level = 1;
		file_error_level = c.file_level;
		ASSERT_TRUE(plinth::static_start_all(0));
		EXPECT_EQ(seen_error_level, c.while_reading);
		EXPECT_EQ(plinth::error_level, c.after_static_start);
		plinth::start_all(320, 180, false, 640, 360);
		EXPECT_EQ(plinth::error_level, c.after_start);
		plinth::end_all();
	}
}

TEST_F(Plinth_Start, OnOffSwitchesCannotTurnOffWhatTheConfigurationTurnedOn)
{
	// A plus turns the setting on wherever it stands in the list, even before a minus for the same
	// name. A minus alone leaves the file's value as it is, and a name without a sign is ignored.
	struct Case {
		std::vector<std::string> args;
		bool file_value;
		bool expected;
	} cases[] = {
		{{"game", "-NAME"}, true, true},
		{{"game", "+NAME", "-NAME"}, false, false},
		{{"game", "-NAME", "+NAME"}, false, true},
		{{"game", "NAME"}, false, false},
		{{"game"}, false, false},
		{{"game"}, true, true},
	};
	for (const char *name : {"debug", "force-tablet"}) {
		for (auto &c : cases) {
			std::vector<std::string> list;
			// Copied on purpose: replace() changes the string, and the same table is used again
			// for the second name. For "debug" the entry "+NAME" becomes "+debug".
			for (auto arg : c.args) {
				size_t at = arg.find("NAME");
				list.push_back(at == std::string::npos ? arg : arg.replace(at, 4, name));
			}
			SCOPED_TRACE(list.back());
			set_args(list);
			bool debug_switch = std::string(name) == "debug";
			// Both settings get a value, not an empty optional, so reading the configuration also
			// overwrites what the previous case left. The one not under test is false, which lets
			// the last check show that a switch does not touch the other setting.
			file_debug = debug_switch ? c.file_value : false;
			file_force_tablet = debug_switch ? false : c.file_value;
			ASSERT_TRUE(plinth::static_start_all(0));
			plinth::start_all(320, 180, false, 640, 360);
			EXPECT_EQ(debug_switch ? plinth::debug : plinth::force_tablet, c.expected);
			EXPECT_FALSE(debug_switch ? plinth::force_tablet : plinth::debug);
			plinth::end_all();
		}
	}
}
