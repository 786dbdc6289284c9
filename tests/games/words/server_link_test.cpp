// The reply forms of the high-score protocol over a scripted connection: "OK", letters, fields
// of at most 999 bytes, the table and the word list.
#include "words/server_link.h"

#include <gtest/gtest.h>

using namespace lexiflip;

namespace {

// Plays the server from a string: each receive takes the next byte of reply, and sent collects
// what the client wrote. Receiving doesn't look at open, so tests that only read need no connect.
class Script final : public Server_Link {
public:
	explicit Script(std::string reply, bool reachable = true) : reply(std::move(reply)), reachable(reachable) {}
	std::string reply;
	std::string sent;
	bool reachable;
	bool open = false;

	bool connect() override { return open = reachable; }
	bool send_byte(unsigned char b) override
	{
		// Recorded even while closed; only the return value tells the caller that the link is not
		// open.
		sent += char(b);
		return open;
	}
	int receive_byte() override
	{
		if (reply.empty()) {
			return -1;
		}
		// Through unsigned char a byte of 128 or more stays positive and can't be mistaken for the
		// -1 that means closed.
		int b = (unsigned char)reply[0];
		reply.erase(0, 1);
		return b;
	}
	void end() override { open = false; }
};

} // namespace

TEST(Lexiflip_Protocol, OkLettersAndBytes)
{
	Script ok("OK");
	EXPECT_TRUE(expect_ok(ok));
	Script ox("OX");
	EXPECT_FALSE(expect_ok(ox));
	Script short_ok("O");
	EXPECT_FALSE(expect_ok(short_ok));

	// The literal is split because "\x80a" would be read as one longer hex escape. The length of 4
	// keeps the final NUL in the string.
	Script bytes(std::string("Z\x80" "a\0", 4));
	EXPECT_EQ(receive_letter(bytes), 'Z');
	EXPECT_EQ(receive_letter(bytes), -1); // 128 and above never reads
	EXPECT_EQ(receive_letter(bytes), -1); // lower case is no letter of the game
	EXPECT_EQ(receive_letter(bytes), -1);
	EXPECT_EQ(receive_letter(bytes), -1); // closed
}

TEST(Lexiflip_Protocol, FieldsEndAtACommaOrAfter999Bytes)
{
	// The 1000 y come back as 999 and then a single "y", which the comma ends.
	Script s("CAT,," + std::string(999, 'x') + "," + std::string(1000, 'y') + ",NUL\0X,tail");
	// Appending a C string stops at its first NUL, so the script so far ends with "NUL"; this adds
	// the zero byte itself.
	s.reply += std::string("\0", 1);
	std::string f = "unchanged";
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, "CAT");
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, "");
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, std::string(999, 'x'));
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, ""); // the comma after exactly 999 bytes is a field of its own
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, std::string(999, 'y'));
	ASSERT_TRUE(receive_field(s, f));
	EXPECT_EQ(f, "y");
	f = "unchanged";
	EXPECT_FALSE(receive_field(s, f)); // "NUL" then the line ends without a comma
	EXPECT_EQ(f, "unchanged");

	Script sent("");
	// send_byte reports open, so send_line can succeed only between connect and end.
	sent.connect();
	EXPECT_TRUE(send_line(sent, "ABCDE"));
	EXPECT_EQ(sent.sent, "ABCDE\n");
	sent.end();
	EXPECT_FALSE(send_line(sent, "s"));
}

TEST(Lexiflip_Protocol, TableIsReplacedOnlyWhenAllTenFieldsArrived)
{
	const std::string rows = "A,1,B,2,C,3,D,4,E,5,";
	Internet_Scores table;
	// The 18 commas are 18 empty trailing fields, which a complete reply has after the rows.
	Script good("OK" + rows + std::string(18, ','));
	good.connect();
	EXPECT_EQ(read_internet_table(good, table), Table_Read::ok);
	EXPECT_EQ(good.sent, "s\n");
	EXPECT_EQ(table[4].name, "E");
	EXPECT_EQ(table[4].score, "5");

	Internet_Scores kept;
	// The fifth field has no comma, so the defaults stay. This script and the next are never
	// connected: their sends report false, and the result follows from the reply alone.
	Script early("OKA,1,B,2,C");
	EXPECT_EQ(read_internet_table(early, kept), Table_Read::failed_before_rows);
	EXPECT_EQ(kept[0].name, "LEXIE");
	Script late("OK" + rows + ",,,");
	EXPECT_EQ(read_internet_table(late, kept), Table_Read::failed_after_rows);
	EXPECT_EQ(kept[0].name, "A");
	Script refused("NO");
	EXPECT_EQ(read_internet_table(refused, kept), Table_Read::failed_before_rows);
}

TEST(Lexiflip_Protocol, WordListFallsBackToNothingOnAnyFault)
{
	bool refused = true;
	// Can't be reached, which is no refusal: the flag set above must be cleared.
	Script none("", false);
	EXPECT_TRUE(fetch_word_list(none, refused, nullptr, nullptr).empty());
	EXPECT_FALSE(refused);

	std::vector<int> dots;
	auto progress = [](int n, void *data) { static_cast<std::vector<int> *>(data)->push_back(n); };
	Script good("OK3,CAT,DOG,ZOO,");
	EXPECT_EQ(fetch_word_list(good, refused, progress, &dots), (std::vector<std::string>{"CAT", "DOG", "ZOO"}));
	EXPECT_EQ(good.sent, "w\n");
	// The fetch opened the connection itself and has to end it too.
	EXPECT_FALSE(good.open);
	EXPECT_EQ(dots, (std::vector<int>{1, 4, 7}));

	Script no("NO");
	EXPECT_TRUE(fetch_word_list(no, refused, nullptr, nullptr).empty());
	EXPECT_TRUE(refused);
	// The flag is still true from the refusal before, so this also shows that a count of 0 resets
	// it.
	Script zero("OK0,");
	EXPECT_TRUE(fetch_word_list(zero, refused, nullptr, nullptr).empty());
	EXPECT_FALSE(refused);
	// DOG lacks its comma, and the complete CAT before it is dropped as well.
	Script broken("OK3,CAT,DOG");
	EXPECT_TRUE(fetch_word_list(broken, refused, nullptr, nullptr).empty());
	Script huge("OK4000000000,CAT,");
	EXPECT_TRUE(fetch_word_list(huge, refused, nullptr, nullptr).empty());
}
