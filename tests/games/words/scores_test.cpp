// Local ranking and insertion, and the name-entry keyboard's keys.
#include "words/scores.h"

#include <gtest/gtest.h>

using namespace lexiflip;

namespace {

// Each row is named after its starting position, so a test can tell which row moved where. Rows
// are written by index and nothing grows the table, so the list must not be longer than it.
Local_Scores rows(std::initializer_list<int> scores)
{
	Local_Scores r;
	int i = 0;
	for (int s : scores) {
		r[size_t(i)] = {"ROW" + std::to_string(i), s};
		i++;
	}
	return r;
}

} // namespace

TEST(Lexiflip_Local_Scores, RankIsTheFirstRowTheTotalReaches)
{
	Local_Scores d = default_local_scores();
	EXPECT_EQ(d[4].name, "Lexie");
	EXPECT_EQ(d[4].score, 4);
	// A total of 4 ties with the first default row and takes rank 0; 3 reaches no row, which is
	// reported as -1.
	EXPECT_EQ(local_rank(d, 4), 0);
	EXPECT_EQ(local_rank(d, 3), -1);
	Local_Scores r = rows({30, 20, 15, 10, 5});
	EXPECT_EQ(local_rank(r, 31), 0);
	EXPECT_EQ(local_rank(r, 15), 2); // a tie ranks above
	EXPECT_EQ(local_rank(r, 14), 3);
	EXPECT_EQ(local_rank(r, 5), 4);
	EXPECT_EQ(local_rank(r, 4), -1);
}

TEST(Lexiflip_Local_Scores, InsertionPushesRowsDownAndTheLastOneOut)
{
	Local_Scores r = rows({30, 20, 15, 10, 5});
	// 15 ties with ROW2 and takes index 2; ROW2 and ROW3 move down one and ROW4 falls out.
	insert_local_score(r, "NEWER", 15);
	EXPECT_EQ(r[0].name, "ROW0");
	EXPECT_EQ(r[1].name, "ROW1");
	EXPECT_EQ(r[2].name, "NEWER");
	EXPECT_EQ(r[2].score, 15);
	EXPECT_EQ(r[3].name, "ROW2");
	EXPECT_EQ(r[4].name, "ROW3");

	Local_Scores d = default_local_scores();
	insert_local_score(d, "FIRST", 4);
	EXPECT_EQ(d[0].name, "FIRST");
	EXPECT_EQ(d[4].name, "Lexie");

	Local_Scores low = rows({30, 20, 15, 10, 5});
	// 4 is below the last row, so the call must leave the table alone; 5 ties with ROW4 and
	// replaces just that row.
	insert_local_score(low, "NOPE", 4);
	EXPECT_EQ(low[4].name, "ROW4");
	insert_local_score(low, "LAST", 5);
	EXPECT_EQ(low[4].name, "LAST");
	EXPECT_EQ(low[3].name, "ROW3");
}

TEST(Lexiflip_Keyboard, TwentySevenKeysFiveToARowEndingAtTheBottom)
{
	Keys keys = make_keys();
	EXPECT_EQ(keys[0].label, "A");
	EXPECT_EQ(keys[0].x, 35);
	EXPECT_EQ(keys[0].y, 180);
	EXPECT_EQ(keys[4].label, "E");
	EXPECT_EQ(keys[4].x, 235);
	// Index 25 is row 5, column 0: x is 35 and y is 180 + 5 * 50 = 430.
	EXPECT_EQ(keys[25].label, "Z");
	EXPECT_EQ(keys[25].x, 35);
	EXPECT_EQ(keys[25].y, 430);
	EXPECT_EQ(keys[26].label, "<");
	EXPECT_EQ(keys[26].x, 85);
	EXPECT_EQ(keys[26].y + keys[26].h, 480);
	for (const Key &k : keys) {
		EXPECT_TRUE(k.boxed);
		EXPECT_EQ(k.w, 50);
	}
	// A shared edge belongs to the key on the right or below.
	EXPECT_EQ(key_at(keys, 85, 200), 1);
	EXPECT_EQ(key_at(keys, 84, 200), 0);
	EXPECT_EQ(key_at(keys, 60, 230), 5);
	EXPECT_EQ(key_at(keys, 34, 200), -1);
	EXPECT_EQ(key_at(keys, 150, 450), -1); // right of "<"
	EXPECT_EQ(key_at(keys, 100, 479), 26);
}
