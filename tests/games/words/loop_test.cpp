// The main loop's accounting: updates per pass, drawing only with an empty queue, and quitting on
// a window-close event with other events still queued.
#include "words/loop.h"

#include <gtest/gtest.h>

#include <deque>

using namespace lexiflip;

namespace {

class Scripted_Host final : public Loop_Host {
public:
	std::deque<Loop_Event> queue;
	// Events that arrive while the pass updates (a blocking step queues ticks meanwhile).
	std::deque<Loop_Event> arriving_during_update;
	int updates = 0;
	int draws = 0;
	int dispatched = 0;
	int rests = 0;

	bool take_event(Loop_Event &kind) override
	{
		if (queue.empty()) {
			return false;
		}
		kind = queue.front();
		queue.pop_front();
		return true;
	}
	void dispatch() override { dispatched++; }
	bool queue_empty() override { return queue.empty(); }
	void update() override
	{
		updates++;
		while (!arriving_during_update.empty()) {
			queue.push_back(arriving_during_update.front());
			arriving_during_update.pop_front();
		}
	}
	void draw_frame() override { draws++; }
	void rest() override { rests++; }
};

} // namespace

TEST(Lexiflip_Loop, FirstPassUpdatesAndDrawsBeforeAnyTick)
{
	Scripted_Host host;
	EXPECT_FALSE(run_pass(host, true));
	EXPECT_EQ(host.updates, 1);
	EXPECT_EQ(host.draws, 1);
	EXPECT_EQ(host.rests, 1);
	EXPECT_FALSE(run_pass(host, false));
	EXPECT_EQ(host.updates, 1); // no tick, nothing to do but rest
	EXPECT_EQ(host.draws, 1);
	EXPECT_EQ(host.rests, 2);
}

TEST(Lexiflip_Loop, PiledUpTicksRunAtMostTenUpdates)
{
	Scripted_Host host;
	host.queue.assign(30, Loop_Event::timer); // a second of ticks queued behind a fade
	run_pass(host, false);
	EXPECT_EQ(host.updates, 10);
	EXPECT_EQ(host.draws, 1);
	host.queue.assign(3, Loop_Event::timer);
	run_pass(host, false);
	EXPECT_EQ(host.updates, 13);
}

TEST(Lexiflip_Loop, EventsGoToTheScreenAndDrawingWaitsForAnEmptyQueue)
{
	Scripted_Host host;
	host.queue = {Loop_Event::other, Loop_Event::timer, Loop_Event::other};
	host.arriving_during_update = {Loop_Event::other};
	run_pass(host, false);
	EXPECT_EQ(host.dispatched, 2);
	EXPECT_EQ(host.updates, 1);
	EXPECT_EQ(host.draws, 0);
	run_pass(host, false);
	EXPECT_EQ(host.dispatched, 3);
}

TEST(Lexiflip_Loop, CloseStopsTheDrainAndEndsTheLoopAfterThePass)
{
	Scripted_Host host;
	host.queue = {Loop_Event::timer, Loop_Event::close, Loop_Event::other, Loop_Event::timer};
	run_loop(host);
	EXPECT_EQ(host.updates, 2); // the first pass's own update and the tick before the close
	EXPECT_EQ(host.dispatched, 0);
	EXPECT_EQ(host.queue.size(), 2u);
	EXPECT_EQ(host.draws, 0); // events still wait
}
