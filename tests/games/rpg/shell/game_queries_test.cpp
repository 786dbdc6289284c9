// Game-state questions without a window: the options-and-autosave rule over a table of facts, a
// press waiting in SDL's real event queue, the settings screens on the screen stack, steps of one
// kind queued in a game mode, key names through the translation tables, and party portraits.
#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"

#include "plinth/plinth.h"
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

using namespace bramblet;

namespace {

// The facts of an idle exploration: nothing in the way of the options or an autosave.
Play_Facts idle()
{
	// Only exploring differs from a default Play_Facts, so a row of the table that changes one
	// fact from here gets its answer from that fact alone.
	Play_Facts f;
	f.exploring = true;
	return f;
}

} // namespace

TEST(Options_Rule, EachFactInTheWayAndWhatLiftsIt)
{
	// The first flag asks for waiting presses to be checked; the second leaves out the check for
	// walking. So a press waiting refuses autosave_asks but not walking_asks, and a leader between
	// tiles refuses everything, whose second flag is false, but not autosave_asks.
	const Settings_Question autosave_asks{true, true, false, false};
	const Settings_Question walking_asks{false, true, true, true};
	const Settings_Question everything{true, false, false, false};
	struct Case {
		const char *name;
		Play_Facts facts;
		Settings_Question question;
		bool answer;
	};
	// Each row gets a fresh idle() with its change applied, so no fact carries over from one row
	// to the next. The parameter is a plain function pointer, so the lambdas passed in must not
	// capture anything.
	auto with = [](void (*change)(Play_Facts &)) {
		Play_Facts f = idle();
		change(f);
		return f;
	};
	// Many rows pair an obstacle with what lifts it. presses_paused alone refuses; with battle it
	// no longer counts; with changing_areas it is lifted for walking_asks but not for
	// autosave_asks. pause_fading has no such exception here: it refuses in battle as well.
	const Case cases[] = {
		{"idle", idle(), everything, true},
		{"press waiting", with([](Play_Facts &f) { f.press_waiting = true; }), autosave_asks, false},
		{"press waiting, not checked", with([](Play_Facts &f) { f.press_waiting = true; }), walking_asks, true},
		{"no exploration", Play_Facts{}, walking_asks, false},
		{"settings screen", with([](Play_Facts &f) { f.settings_open = true; }), walking_asks, false},
		{"dialogue", with([](Play_Facts &f) { f.exploration_dialogue = true; }), autosave_asks, false},
		{"dialogue under a shop", with([](Play_Facts &f) { f.exploration_dialogue = f.shop = true; }), autosave_asks,
			true},
		{"battle", with([](Play_Facts &f) { f.battle = true; }), autosave_asks, true},
		{"battle dialogue", with([](Play_Facts &f) { f.battle = f.battle_dialogue = true; }), autosave_asks, false},
		{"presses paused", with([](Play_Facts &f) { f.presses_paused = true; }), autosave_asks, false},
		{"presses paused in battle", with([](Play_Facts &f) { f.presses_paused = f.battle = true; }), autosave_asks,
			true},
		{"presses paused, changing areas, allowed",
			with([](Play_Facts &f) { f.presses_paused = f.changing_areas = true; }), walking_asks, true},
		{"presses paused, changing areas, not allowed",
			with([](Play_Facts &f) { f.presses_paused = f.changing_areas = true; }), autosave_asks, false},
		{"presses paused, allowed, not changing areas", with([](Play_Facts &f) { f.presses_paused = true; }),
			walking_asks, false},
		{"pause fade", with([](Play_Facts &f) { f.pause_fading = true; }), walking_asks, false},
		{"pause fade in battle", with([](Play_Facts &f) { f.pause_fading = f.battle = true; }), walking_asks, false},
		{"leader between tiles, movement skipped", with([](Play_Facts &f) { f.leader_walking = true; }),
			autosave_asks, true},
		{"leader between tiles", with([](Play_Facts &f) { f.leader_walking = true; }), everything, false},
		{"follower on a path", with([](Play_Facts &f) { f.followers_on_path = true; }), everything, false},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(options_may_show(c.facts, c.question), c.answer) << c.name;
	}
}

TEST(Options_Rule, AutosavesAlsoWaitForAPendingChangeOfArea)
{
	Play_Facts f = idle();
	EXPECT_TRUE(autosave_allowed(f));
	f.leader_walking = true;
	EXPECT_TRUE(autosave_allowed(f)) << "walking does not stop an autosave";
	// leader_walking is still set from the step before, where it was accepted, so the refusal here
	// can only come from the pending change of area.
	f.area_change_pending = true;
	EXPECT_FALSE(autosave_allowed(f));
	f = idle();
	f.press_waiting = true;
	EXPECT_FALSE(autosave_allowed(f));
	f = idle();
	f.exploration_dialogue = true;
	EXPECT_FALSE(autosave_allowed(f)) << "a dialogue not yet started counts for autosaves";
}

// Works on SDL's real queue, which the whole process shares. It is emptied before and after each
// test, so that events left by one test are not taken for presses in another.
class Event_Queue : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	void TearDown() override
	{
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		SDL_QuitSubSystem(SDL_INIT_EVENTS);
	}
	// SDL_PushEvent returns 1 only when the event was really queued; 0 means an event filter
	// dropped it. Asking for exactly 1 catches both that and an error.
	static void push(Uint32 type)
	{
		SDL_Event event{};
		event.type = type;
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	}
	// With no buffer to fill, SDL_PeepEvents just counts the matching events and leaves them
	// queued, so calling this does not disturb what is being tested.
	static int queued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

TEST_F(Event_Queue, APressWaitingSaysNoWhenPressesAreChecked)
{
	EXPECT_FALSE(press_waiting());
	push(SDL_MOUSEMOTION);
	push(SDL_KEYUP);
	push(SDL_MOUSEBUTTONUP);
	EXPECT_FALSE(press_waiting()) << "releases and motion are no presses";
	// Flushing first leaves exactly two events in each round, a motion in front of the press. The
	// press must therefore be found behind another event, and a count still at 2 shows that
	// looking did not consume it.
	for (Uint32 press : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN, SDL_JOYBUTTONDOWN}) {
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		push(SDL_MOUSEMOTION);
		push(press);
		EXPECT_TRUE(press_waiting()) << press;
		EXPECT_EQ(queued(), 2) << "nothing is taken from the queue";
	}
	// The joystick press from the last round is still in the queue, and this check needs it there.
	EXPECT_TRUE(read_play_facts({true, true, false, false}).press_waiting);
	EXPECT_FALSE(read_play_facts({false, true, true, true}).press_waiting) << "looked at only when asked";
	EXPECT_FALSE(can_show_settings(true, true, false, false));
	EXPECT_FALSE(can_autosave());
}

TEST(Settings_Screens, OnlyTheMarkedScreensCount)
{
	// Options differs from Plain only by its second base, Settings_Screen, so that base is the one
	// thing that can make settings_active() answer yes.
	class Plain : public zin::gui::GUI {};
	class Options : public zin::gui::GUI, public Settings_Screen {};
	Plain title, question;
	Options options;
	zin::plinth::guis = {&title};
	EXPECT_FALSE(settings_active());
	zin::plinth::guis = {&title, &options};
	EXPECT_TRUE(settings_active()) << "a marked screen over another";
	zin::plinth::guis = {&title, &options, &question};
	EXPECT_TRUE(settings_active()) << "anywhere on the stack";
	zin::plinth::guis = {&title, &question};
	EXPECT_FALSE(settings_active()) << "a yes/no question";
	// Besides testing an empty stack, this drops the pointers to the local screens before they go
	// out of scope; the global stack would otherwise keep dangling pointers.
	zin::plinth::guis.clear();
	EXPECT_FALSE(settings_active());
}

namespace {

// A type of its own lets steps_of_kind pick these steps out from plain ones, and the id tells
// which of them came back and in what order.
class Marked_Step : public trestle::Step {
public:
	Marked_Step(int id, trestle::Task *task) : trestle::Step(task), id(id) {}
	int id;
};

} // namespace

TEST(Steps_Of_Kind, EveryStepOfTheKindQueuedOnesTooInListOrder)
{
	trestle::Game mode;
	EXPECT_TRUE(steps_of_kind<Marked_Step>(&mode).empty());
	EXPECT_TRUE(steps_of_kind<Marked_Step>(nullptr).empty());
	// Builds two systems of two tasks each. The id holds the system in the tens and the task in
	// the units, so 10 is the first task of the second system, and 0, 1, 10, 11 is system order,
	// then task order.
	for (int s = 0; s < 2; s++) {
		auto *system = new trestle::System(&mode);
		mode.get_systems().push_back(system);
		for (int t = 0; t < 2; t++) {
			auto *task = new trestle::Task(system);
			system->get_tasks().push_back(task);
			// A plain step in front, the marked one queued behind it.
			task->get_steps().push_back(new trestle::Step(task));
			task->get_steps().push_back(new Marked_Step(s * 10 + t, task));
		}
	}
	std::vector<int> ids;
	for (Marked_Step *step : steps_of_kind<Marked_Step>(&mode)) {
		ids.push_back(step->id);
	}
	EXPECT_EQ(ids, (std::vector<int>{0, 1, 10, 11}));
	EXPECT_TRUE(active_dialogues(&mode).empty());

	// A dialogue queued behind another step counts before it has started.
	trestle::Task *task = mode.get_systems().back()->get_tasks().back();
	// The last task already holds a plain and a marked step, so this dialogue stands third in
	// line.
	auto *dialogue = new Dialogue_Step("", "Hello.", trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_TOP, task, false);
	task->get_steps().push_back(dialogue);
	EXPECT_EQ(active_dialogues(&mode), (std::vector<Dialogue_Step *>{dialogue}));
}

TEST(Key_Names, SdlsNameUpperCasedAndTranslatedWhenTheEnglishTableHasIt)
{
	// The English table turns a name into a number and the other table turns that number into the
	// shown text. SDL calls the return key "Return"; upper-cased it matches entry 2, which is
	// "ENTRÉE" in French. A name without an exact match stays in upper-cased English, as "B" and
	// "LEFT" do.
	const zin::util::Translation english("1:A\n2:RETURN\n3:Space\n");
	const zin::util::Translation french("1:Á\n2:ENTRÉE\n3:Espace\n");
	EXPECT_EQ(key_name(SDLK_a, english, french), "Á");
	EXPECT_EQ(key_name(SDLK_RETURN, english, french), "ENTRÉE");
	EXPECT_EQ(key_name(SDLK_SPACE, english, french), "SPACE") << "the table holds \"Space\", not the upper-cased name";
	EXPECT_EQ(key_name(SDLK_b, english, french), "B");
	EXPECT_EQ(key_name(SDLK_LEFT, english, french), "LEFT");
	EXPECT_EQ(key_name(SDLK_UNKNOWN, english, french), "");
	EXPECT_EQ(get_key_name(SDLK_a), "A") << "without the global object's tables";
}

TEST(Profile_Pictures, SlotTwoShowsTikOrTheFourthPortrait)
{
	// Slots 0 and 1 answer with their own number. Slot 2 answers 2 only while its member is named
	// "Tik", and 3 for another name or when the party is too short to have that slot.
	std::vector<trestle::Player_Stats> party(3);
	party[0].base.set_name("Pleasant");
	party[1].base.set_name("Tom");
	party[2].base.set_name("Tik");
	EXPECT_EQ(profile_pic_index(0, party), 0);
	EXPECT_EQ(profile_pic_index(1, party), 1);
	EXPECT_EQ(profile_pic_index(2, party), 2);
	party[2].base.set_name("Wit");
	EXPECT_EQ(profile_pic_index(2, party), 3);
	party.pop_back();
	EXPECT_EQ(profile_pic_index(2, party), 3) << "nobody in slot 2";
	EXPECT_EQ(get_profile_pic_index(1), 1);
}
