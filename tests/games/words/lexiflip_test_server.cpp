// The test server's connection handling, its game judge and its table.
#include "lexiflip_test_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lexiflip_test {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait in poll, after which run and serve look at stopping and their deadline
// again.
constexpr int poll_ms = 20;
constexpr int slot_count = 7;
constexpr int max_skips = 10;

// The server's own rules: a word's slots, which slots each word digit may fill (slot 4 always
// comes with "1"), and what each letter is worth.
constexpr int word_slots[3][3] = {{0, 2, 4}, {4, 5, 6}, {1, 3, 6}};
// Slots are tried from left to right, and -1 pads the row for "0", which has only two.
constexpr int digit_slots[3][3] = {{0, 2, -1}, {4, 5, 6}, {1, 3, 6}};
constexpr const char *tiers[6] = {"AEO", "DINRTU", "BGLMPSWY", "CFH", "JKVX", "QZ"};

// The value is the tier's index plus one, so CAT is worth 4 + 1 + 2 = 7. A character in no tier is
// worth 0.
int value_of(char c)
{
	for (int t = 0; t < 6; t++) {
		for (const char *p = tiers[t]; *p; p++) {
			if (*p == c) {
				return t + 1;
			}
		}
	}
	return 0;
}

bool is_name(const std::string &line)
{
	if (line.size() != 5) {
		return false;
	}
	for (char c : line) {
		if (c < 'A' || c > 'Z') {
			return false;
		}
	}
	return true;
}

// A send may take only part of the bytes, so this loops until all are taken or the connection
// fails. MSG_NOSIGNAL keeps a client that has gone from killing the test process with SIGPIPE.
void send_all(int fd, const std::string &bytes)
{
	size_t done = 0;
	while (done < bytes.size()) {
		ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
		if (n <= 0 && errno != EINTR) {
			return;
		}
		done += n > 0 ? size_t(n) : 0;
	}
}

} // namespace

// One client's game, kept by serve for the length of its connection. A zero in board marks an
// empty slot.
struct Test_Server::Game_State {
	bool playing = false;
	char board[slot_count] = {};
	int placed = 0;
	int skips = 0;
	char letter = 0;
	size_t dealt = 0; // letters of the sequence dealt in this game
	int qualified_total = -1; // a finished game's total waiting for its name
	bool silent = false;
};

// The kernel picks the port, and getsockname reads it back for address(). The thread starts last,
// once the socket and port it relies on are set. A throwing constructor gets no destructor call,
// so the socket is closed here on failure.
Test_Server::Test_Server(Server_Config config) : config(std::move(config))
{
	listen_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in at{};
	at.sin_family = AF_INET;
	at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	at.sin_port = 0; // any free port
	socklen_t length = sizeof at;
	if (listen_fd < 0 || bind(listen_fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || listen(listen_fd, 8) != 0 ||
	    getsockname(listen_fd, reinterpret_cast<sockaddr *>(&at), &length) != 0) {
		if (listen_fd >= 0) {
			close(listen_fd);
		}
		throw std::runtime_error("the test server cannot listen on 127.0.0.1");
	}
	bound_port = ntohs(at.sin_port);
	thread = std::thread([this] { run(); });
}

Test_Server::~Test_Server()
{
	stop();
}

// The thread is joined before the socket is closed because run still polls it. Setting listen_fd
// to -1 lets the destructor call this again after an explicit stop.
void Test_Server::stop()
{
	stopping = true;
	if (thread.joinable()) {
		thread.join();
	}
	if (listen_fd >= 0) {
		close(listen_fd);
		listen_fd = -1;
	}
}

std::string Test_Server::address() const
{
	return "127.0.0.1:" + std::to_string(bound_port);
}

std::vector<std::string> Test_Server::transcript() const
{
	std::lock_guard<std::mutex> lock(mutex);
	return received;
}

std::array<Table_Row, 5> Test_Server::table() const
{
	std::lock_guard<std::mutex> lock(mutex);
	return config.table;
}

// Waits until count connections have been closed, and returns false if the time runs out first.
bool Test_Server::wait_ended(int count, int timeout_ms) const
{
	std::unique_lock<std::mutex> lock(mutex);
	return changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return ended >= count; });
}

// Clients are served one at a time; a second one waits in the listen queue until the first is
// done.
void Test_Server::run()
{
	const auto deadline = Clock::now() + std::chrono::milliseconds(config.lifetime_ms);
	int index = 0;
	while (!stopping && Clock::now() < deadline) {
		pollfd p{listen_fd, POLLIN, 0};
		if (poll(&p, 1, poll_ms) <= 0) {
			continue;
		}
		int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
		if (fd < 0) {
			continue;
		}
		{
			// The entry is added even for a connection about to be dropped, so index matches the
			// position in received.
			std::lock_guard<std::mutex> lock(mutex);
			received.emplace_back();
		}
		if (!config.close_on_accept.count(index)) {
			serve(fd, index);
		}
		close(fd);
		{
			std::lock_guard<std::mutex> lock(mutex);
			ended++;
		}
		changed.notify_all();
		index++;
	}
}

// Bytes gather in line until a newline, so a request may arrive in pieces or several may come in
// one read.
void Test_Server::serve(int fd, int index)
{
	const auto deadline = Clock::now() + std::chrono::milliseconds(config.lifetime_ms);
	Game_State game;
	std::string line;
	while (!stopping && Clock::now() < deadline) {
		pollfd p{fd, POLLIN, 0};
		if (poll(&p, 1, poll_ms) <= 0) {
			continue;
		}
		char bytes[256];
		ssize_t n = recv(fd, bytes, sizeof bytes, 0);
		if (n <= 0) {
			return; // the client closed
		}
		for (ssize_t i = 0; i < n; i++) {
			{
				std::lock_guard<std::mutex> lock(mutex);
				received[index] += bytes[i];
			}
			if (bytes[i] != '\n') {
				line += bytes[i];
				continue;
			}
			// A silent connection stays open and its bytes are still recorded, but its requests no
			// longer count as steps.
			if (game.silent) {
				line.clear();
				continue;
			}
			int this_step;
			std::string reply;
			{
				std::lock_guard<std::mutex> lock(mutex);
				// Steps count requests across connections, not per client. The request is carried
				// out before its fault is looked up, so a letter is placed even when the reply is
				// then lost.
				this_step = step++;
				reply = answer(line, game);
			}
			line.clear();
			auto fault = config.faults.find(this_step);
			if (fault == config.faults.end()) {
				send_all(fd, reply);
				continue;
			}
			switch (fault->second.kind) {
				case Fault::reply: send_all(fd, fault->second.bytes); break;
				case Fault::close_now: return;
				case Fault::close_after: send_all(fd, reply.substr(0, fault->second.cut)); return;
				case Fault::silence: game.silent = true; break;
				case Fault::trickle:
					if (!send_slowly(fd, reply, fault->second.interval_ms)) {
						return;
					}
					break;
			}
		}
	}
}

// Waits before every byte, the first included, in short sleeps so that stop() isn't held up. The
// added millisecond keeps a remainder cut down to zero from spinning the loop.
bool Test_Server::send_slowly(int fd, const std::string &bytes, int interval_ms) const
{
	for (char byte : bytes) {
		const auto due = Clock::now() + std::chrono::milliseconds(interval_ms);
		while (Clock::now() < due) {
			if (stopping) {
				return false;
			}
			std::this_thread::sleep_for(std::min(std::chrono::milliseconds(poll_ms),
				std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()) + std::chrono::milliseconds(1)));
		}
		if (send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
			return false;
		}
	}
	return true;
}

// Carries out one request, given without its newline. The caller holds the mutex, since a name
// changes config.table.
std::string Test_Server::answer(const std::string &line, Game_State &game)
{
	auto deal = [&] {
		// The letters repeat once used up, and a new game starts them again from the first.
		game.letter = config.letters.empty() ? 'A' : config.letters[game.dealt++ % config.letters.size()];
		return std::string("OK") + game.letter;
	};
	if (line == "w") {
		std::string reply = "OK" + std::to_string(config.words.size()) + ",";
		for (const auto &word : config.words) {
			reply += word + ",";
		}
		return reply;
	}
	if (line == "g") {
		game = Game_State{};
		game.playing = true;
		return deal();
	}
	if (line == "0" || line == "1" || line == "2") {
		if (!game.playing) {
			return "NO";
		}
		int slot = -1;
		// The client names a word, not a slot: the letter goes to the first free slot in that
		// digit's row, and a full row is refused.
		for (int s : digit_slots[line[0] - '0']) {
			if (s >= 0 && !game.board[s]) {
				slot = s;
				break;
			}
		}
		if (slot < 0) {
			return "NO";
		}
		game.board[slot] = game.letter;
		if (++game.placed < slot_count) {
			return deal();
		}
		game.playing = false;
		int total = 0;
		for (const auto &slots : word_slots) {
			std::string word = {game.board[slots[0]], game.board[slots[1]], game.board[slots[2]]};
			// Stopping at the first match counts a word once even if the list repeats it. Slots 4
			// and 6 each belong to two words and score in both.
			for (const auto &known : config.words) {
				if (known == word) {
					total += value_of(word[0]) + value_of(word[1]) + value_of(word[2]);
					break;
				}
			}
		}
		// Equalling the last row's score is enough to enter.
		bool enters = total >= config.table.back().score;
		game.qualified_total = enters ? total : -1;
		// The byte after the verdict carries nothing.
		return "OK" + std::to_string(total) + "," + (enters ? "H" : "L") + ".";
	}
	if (line == "3") {
		// The skips left must be at least the empty slots. On an empty board 10 - 3 = 7 still
		// allows a fourth skip, 10 - 4 = 6 refuses a fifth, and each placed letter allows one
		// more.
		if (!game.playing || max_skips - game.skips < slot_count - game.placed) {
			return "NO";
		}
		game.skips++;
		return deal();
	}
	if (line == "s") {
		std::string reply = "OK";
		for (const auto &row : config.table) {
			reply += row.name + "," + std::to_string(row.score) + ",";
		}
		// The fields after the table carry nothing yet.
		return reply + std::string(18, ',');
	}
	if (is_name(line) && game.qualified_total >= 0) {
		auto &rows = config.table;
		size_t rank = 0;
		// Stops at the first row that isn't higher, so a new name goes above older ones with the
		// same score.
		while (rank < rows.size() && rows[rank].score > game.qualified_total) {
			rank++;
		}
		// Rows move down from the bottom up so none is overwritten before it is copied; the last
		// one drops out.
		for (size_t i = rows.size() - 1; i > rank; i--) {
			rows[i] = rows[i - 1];
		}
		if (rank < rows.size()) {
			rows[rank] = {line, game.qualified_total};
		}
		// Each finished game can enter one name; a second is refused.
		game.qualified_total = -1;
		return "OK";
	}
	return "NO";
}

} // namespace lexiflip_test
