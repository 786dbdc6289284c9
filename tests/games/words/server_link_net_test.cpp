// The socket link against the test server on 127.0.0.1: the word list byte by byte, every way a
// word-list reply can go wrong, the table's two failure points, and the time-outs and closed
// peers that must cost a failed exchange, never a frozen game or a dead process.
#include "words/built_in_words.h"
#include "words/socket_link.h"

#include "lexiflip_test_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace lexiflip;
using namespace lexiflip_test;

namespace {

constexpr int test_timeout_ms = 300;

// Asks the server for its port, so it must be called while the server exists. The address may be
// used afterwards, as NoServerListeningIsNoRefusal does to reach a port nobody listens on.
Server_Address address_of(const Test_Server &server, int timeout_ms = test_timeout_ms)
{
	return {"127.0.0.1", std::to_string(server.port()), timeout_ms};
}

// The steady clock never jumps when the system time is set, so the time bounds below measure
// waiting alone.
double seconds_since(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What one fetch gave back: the words, the refusal flag, and in dots the numbers handed to the
// progress callback, in the order of the calls.
struct Word_List_Result {
	std::vector<std::string> words;
	bool refused = false;
	std::vector<int> dots;
};

// Runs one whole fetch on a link of its own. There is no connect or end here because
// fetch_word_list does both itself.
Word_List_Result fetch_from(const Test_Server &server, int timeout_ms = test_timeout_ms)
{
	Socket_Link link(address_of(server, timeout_ms));
	Word_List_Result result;
	// The lambda captures nothing, so it can be passed as a plain function pointer; its vector
	// travels through the void pointer. The cast must match the type of the &result.dots passed
	// below.
	auto progress = [](int n, void *data) { static_cast<std::vector<int> *>(data)->push_back(n); };
	result.words = fetch_word_list(link, result.refused, progress, &result.dots);
	return result;
}

} // namespace

TEST(Lexiflip_Link, WordListArrivesWithItsProgressAndTheConnectionEnds)
{
	Server_Config config;
	config.words = {"CAT", "DOG", "ZOO"};
	Test_Server server(config);
	Word_List_Result got = fetch_from(server);
	EXPECT_EQ(got.words, config.words);
	EXPECT_FALSE(got.refused);
	EXPECT_EQ(got.dots, (std::vector<int>{1, 4, 7}));
	// Waiting for the end before reading the transcript makes sure the server has seen the whole
	// connection. The transcript holds one string per connection.
	ASSERT_TRUE(server.wait_ended(1, 2000)); // the client closed it
	EXPECT_EQ(server.transcript(), std::vector<std::string>{"w\n"});
}

TEST(Lexiflip_Link, EveryBrokenWordListIsRefusedOrUnusable)
{
	struct Case {
		const char *what;
		Fault fault;
		// True as long as OK and the whole count field have not arrived. Cut after 3 bytes,
		// "OK3,CAT,DOG,ZOO," leaves "OK3" without its comma, which is still a refusal; cut after 9
		// it leaves "OK3,CAT,D", which is only an unusable list.
		bool refused;
		std::vector<std::string> words;
	};
	// As long as a field can get: the reader stops at 999 bytes without having taken the comma
	// that follows.
	const std::string long_word(999, 'A');
	// In the last case the count of 2 is used up by the long word and the empty field before the
	// next comma, so CAT is never read. The huge count is more than a 32-bit int holds
	// (2147483647) and must not pass for a list with just one word behind it.
	const std::vector<Case> cases = {
	    {"not OK", Fault::send("OX3,CAT,DOG,ZOO,"), true, {}},
	    {"closed before the reply", Fault::close(), true, {}},
	    {"closed inside the count", Fault::cut_after(3), true, {}},
	    {"silent", Fault::silent(), true, {}},
	    {"count 0", Fault::send("OK0,"), false, {}},
	    {"no number", Fault::send("OKmany,CAT,"), false, {}},
	    {"a huge count, then the end", Fault::send("OK4000000000,CAT,"), false, {}},
	    {"closed inside the list", Fault::cut_after(9), false, {}},
	    {"a byte of 128", Fault::send("OK2,CAT,\x80OG,"), false, {}},
	    // A comma right after 999 bytes is a field of its own.
	    {"a 999-byte word", Fault::send("OK2," + long_word + ",CAT,"), false, {long_word, ""}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Server_Config config;
		config.words = {"CAT", "DOG", "ZOO"};
		// The key counts the exchanges a server answers, starting at 0, across its connections.
		// The table test below uses one per connection, EachExchangeHasADeadlineOfItsOwn three on
		// a single one. A fresh server per case starts the count again.
		config.faults[0] = c.fault;
		Test_Server server(config);
		auto start = std::chrono::steady_clock::now();
		Word_List_Result got = fetch_from(server);
		// The silent case costs a time-out of 0.3 seconds; the rest of the bound is room for a
		// loaded machine.
		EXPECT_LT(seconds_since(start), 2.0);
		EXPECT_EQ(got.refused, c.refused);
		EXPECT_EQ(got.words, c.words);
		EXPECT_TRUE(server.wait_ended(1, 2000));
		EXPECT_EQ(server.transcript(), std::vector<std::string>{"w\n"});
	}
}

TEST(Lexiflip_Link, NoServerListeningIsNoRefusal)
{
	// Held by pointer so that it can be destroyed while its address is still wanted.
	auto server = std::make_unique<Test_Server>();
	Server_Address gone = address_of(*server);
	server.reset();
	Socket_Link link(gone);
	// Starts as the wrong answer, so the check below fails unless the fetch clears it.
	bool refused = true;
	EXPECT_TRUE(fetch_word_list(link, refused, nullptr, nullptr).empty());
	EXPECT_FALSE(refused);
	// After a failed connect the link must still answer calls: sending reports false and receiving
	// -1.
	EXPECT_FALSE(link.send_byte('w'));
	EXPECT_EQ(link.receive_byte(), -1);
}

// Only a refusal leaves the game without words. A missing server, a count of 0 and a broken list
// each give the built-in list, with refused false.
TEST(Lexiflip_Link, TheGameStartsWithTheBuiltInListUnlessTheServerSendsAUsableOne)
{
	const size_t built_in = built_in_words().size();
	struct Case {
		const char *what;
		std::map<int, Fault> faults;
		bool listening;
		// The 6 of the good list are the test server's default words, since config.words is not
		// set here.
		size_t words;
		bool refused;
	};
	for (const Case &c : {Case{"a good list", {}, true, 6, false}, Case{"no server", {}, false, built_in, false},
	                      Case{"count 0", {{0, Fault::send("OK0,")}}, true, built_in, false},
	                      Case{"broken mid-list", {{0, Fault::cut_after(10)}}, true, built_in, false},
	                      Case{"refused", {{0, Fault::send("NO")}}, true, 0, true}}) {
		SCOPED_TRACE(c.what);
		Server_Config config;
		config.faults = c.faults;
		auto server = std::make_unique<Test_Server>(config);
		Socket_Link link(address_of(*server));
		// The server goes only after the link has been given its address, so the connection is
		// tried on a port that has just been closed.
		if (!c.listening) {
			server.reset();
		}
		// Set to the opposite of what is expected, so the call has to write the flag in every
		// case.
		bool refused = !c.refused;
		EXPECT_EQ(start_up_word_list(link, refused, nullptr, nullptr).size(), c.words);
		EXPECT_EQ(refused, c.refused);
	}
	// The cases compare with the list's own size and would pass with a list of any length; this
	// pins the number itself.
	EXPECT_EQ(built_in, 795u);
}

TEST(Lexiflip_Link, TableIsKeptOrReplacedByWhereItBreaks)
{
	Server_Config config;
	const std::string rows = "OKALICE,50,BOBBY,40,CAROL,30,DAVID,20,ERICA,10,";
	// Ten bytes are "OKALICE,50": the first score lacks its comma, so not all ten row fields have
	// arrived.
	config.faults[0] = Fault::cut_after(10);               // inside the second field
	// The rows text is 47 bytes with its OK, so the reply ends after byte 50. All five rows are in
	// by then, and the table is replaced although the read fails.
	config.faults[1] = Fault::cut_after(rows.size() + 3); // three of the 18 trailing fields
	Test_Server server(config);
	Socket_Link link(address_of(server));
	Internet_Scores table;
	// Unlike fetch_word_list, read_internet_table leaves connecting and ending to its caller, so
	// each read here has a connection of its own.
	ASSERT_TRUE(link.connect());
	EXPECT_EQ(read_internet_table(link, table), Table_Read::failed_before_rows);
	// The name a new Internet_Scores starts with, so the failed read changed nothing.
	EXPECT_EQ(table[0].name, "LEXIE");
	link.end();
	ASSERT_TRUE(link.connect());
	EXPECT_EQ(read_internet_table(link, table), Table_Read::failed_after_rows);
	EXPECT_EQ(table[0].name, "ALICE");
	EXPECT_EQ(table[4].score, "10");
	link.end();
	ASSERT_TRUE(link.connect());
	// Clears the rows left by the second read; otherwise CAROL would be found even if this read
	// stored nothing.
	table = {};
	EXPECT_EQ(read_internet_table(link, table), Table_Read::ok);
	EXPECT_EQ(table[2].name, "CAROL");
	link.end();
	ASSERT_TRUE(server.wait_ended(3, 2000));
	EXPECT_EQ(server.transcript(), (std::vector<std::string>{"s\n", "s\n", "s\n"}));
}

TEST(Lexiflip_Link, APeerThatClosedCostsAFailedSendNotTheProcess)
{
	Server_Config config;
	config.close_on_accept = {0};
	Test_Server server(config);
	Socket_Link link(address_of(server));
	ASSERT_TRUE(link.connect());
	// Sending starts only once the server has closed its side, so the failure below comes from a
	// closed peer.
	ASSERT_TRUE(server.wait_ended(1, 2000));
	// The first bytes may still be taken by the system; after the peer's reset a send fails,
	// and without MSG_NOSIGNAL it would raise SIGPIPE and end this test program.
	bool failed = false;
	for (int i = 0; i < 100 && !failed; i++) {
		failed = !send_line(link, "g");
		// Gives the peer's reset time to arrive; without the pause all 100 sends could be taken
		// before it.
		usleep(1000);
	}
	EXPECT_TRUE(failed);
	EXPECT_EQ(link.receive_byte(), -1);
}

TEST(Lexiflip_Link, ASilentServerCostsOneTimeOut)
{
	Server_Config config;
	config.faults[0] = Fault::silent();
	Test_Server server(config);
	Socket_Link link(address_of(server));
	ASSERT_TRUE(link.connect());
	ASSERT_TRUE(send_line(link, "g"));
	// Started after connecting and sending, so that only the wait for the reply is measured.
	auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(expect_ok(link));
	double waited = seconds_since(start);
	EXPECT_GE(waited, 0.25);
	EXPECT_LT(waited, 2.0);
	link.end();
	EXPECT_TRUE(server.wait_ended(1, 2000));
}

TEST(Lexiflip_Link, AServerTricklingItsReplyFailsTheExchangeByItsDeadline)
{
	// Each byte comes well inside the time-out (70 % of it, so that a loaded machine delivering
	// one late doesn't end the exchange by the time-out instead); the whole list would take
	// twelve seconds.
	constexpr int timeout_ms = 2 * test_timeout_ms;
	// 600 * 7 / 10 = 420 ms. Multiplying first keeps the integer division from giving 0.
	constexpr int interval_ms = timeout_ms * 7 / 10;
	Server_Config config;
	config.faults[0] = Fault::trickled(interval_ms);
	Test_Server server(config);
	const double deadline = address_of(server, timeout_ms).exchange_deadline_ms() / 1000.0;
	auto start = std::chrono::steady_clock::now();
	Word_List_Result got = fetch_from(server, timeout_ms);
	double waited = seconds_since(start);
	EXPECT_TRUE(got.words.empty());
	// No gap between bytes reaches the time-out, so it is the deadline that must end the exchange.
	// The 0.05 seconds allow for rounding and timer differences.
	EXPECT_GE(waited, deadline - 0.05);
	EXPECT_LT(waited, deadline + 0.5);
	EXPECT_TRUE(server.wait_ended(1, 2000));
}

TEST(Lexiflip_Link, EachExchangeHasADeadlineOfItsOwn)
{
	// Three slow exchanges on one connection take longer together than one deadline; each
	// ends well within its own. The bytes come 70 % of a time-out apart: a loaded machine may
	// deliver one late by a good part of a time-out without failing the exchange.
	constexpr int timeout_ms = 2 * test_timeout_ms;
	constexpr int interval_ms = timeout_ms * 7 / 10;
	Server_Config config;
	config.letters = "CAT";
	for (int step = 0; step < 3; step++) {
		config.faults[step] = Fault::trickled(interval_ms);
	}
	Test_Server server(config);
	Socket_Link link(address_of(server, timeout_ms));
	// Checks the test's own premise: three exchanges of three bytes (O, K and a letter) at 420 ms
	// make 3780 ms, which must exceed one deadline, or a deadline shared by the connection would
	// go unnoticed.
	ASSERT_GT(3 * 3 * interval_ms, address_of(server, timeout_ms).exchange_deadline_ms());
	ASSERT_TRUE(link.connect());
	std::string letters;
	for (const char *request : {"g", "0", "0"}) {
		SCOPED_TRACE(request);
		ASSERT_TRUE(send_line(link, request));
		ASSERT_TRUE(expect_ok(link));
		letters += char(receive_letter(link));
	}
	EXPECT_EQ(letters, "CAT");
	link.end();
	ASSERT_TRUE(server.wait_ended(1, 2000));
	// A single entry shows that all three requests went over the same connection.
	EXPECT_EQ(server.transcript(), std::vector<std::string>{"g\n0\n0\n"});
}

TEST(Lexiflip_Link, AConnectionThatIsNeverAcceptedTimesOut)
{
	// A listener that never accepts, its queue filled: the next handshake goes unanswered.
	int listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in at{};
	at.sin_family = AF_INET;
	at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof at;
	// The port is still 0 from the initialisation, so the system picks a free one; getsockname
	// below reads it back.
	ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
	// Even a backlog of 0 may let some connections complete, which is why the loop below tries up
	// to eight.
	ASSERT_EQ(listen(listener, 0), 0);
	ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length), 0);
	Server_Address address{"127.0.0.1", std::to_string(ntohs(at.sin_port)), test_timeout_ms};
	// Keeps the earlier links alive, so their connections stay open while the next one is tried.
	std::vector<std::unique_ptr<Socket_Link>> fillers;
	auto start = std::chrono::steady_clock::now();
	bool timed_out = false;
	for (int i = 0; i < 8 && !timed_out; i++) {
		fillers.push_back(std::make_unique<Socket_Link>(address));
		// Restarted for each attempt, so the final check times only the connect that failed.
		start = std::chrono::steady_clock::now();
		timed_out = !fillers.back()->connect();
	}
	EXPECT_TRUE(timed_out);
	EXPECT_LT(seconds_since(start), 2.0);
	close(listener);
}

TEST(Lexiflip_Link, ServerComesFromTheEnvironment)
{
	{
		// nullopt leaves the variable unset, whatever the environment of the test run holds. The
		// block ends before the cases set their own values.
		test_support::Scoped_Env server("LEXIFLIP_SERVER", std::nullopt);
		test_support::Scoped_Env timeout("LEXIFLIP_SERVER_TIMEOUT_MS", std::nullopt);
		Server_Address a = server_address_from_env();
		EXPECT_EQ(a.host, "localhost");
		EXPECT_EQ(a.port, "12345");
		EXPECT_EQ(a.timeout_ms, 5000);
	}
	struct Case {
		const char *server;
		const char *timeout;
		const char *host;
		const char *port;
		int timeout_ms;
	};
	for (const Case &c : {Case{"127.0.0.1:4000", "250", "127.0.0.1", "4000", 250}, Case{"scores.example", "x", "scores.example", "12345", 5000},
	                      Case{"127.0.0.1:0", "0", "localhost", "12345", 5000}, Case{":80", "99999999", "localhost", "12345", 5000},
	                      Case{"127.0.0.1:port", "-5", "localhost", "12345", 5000}}) {
		SCOPED_TRACE(c.server);
		test_support::Scoped_Env server("LEXIFLIP_SERVER", c.server);
		test_support::Scoped_Env timeout("LEXIFLIP_SERVER_TIMEOUT_MS", c.timeout);
		Server_Address a = server_address_from_env();
		EXPECT_EQ(a.host, c.host);
		EXPECT_EQ(a.port, c.port);
		EXPECT_EQ(a.timeout_ms, c.timeout_ms);
	}
}
