// A high-score server for Lexiflip's tests, on 127.0.0.1 at a free port: it sends its word list,
// deals a scripted letter sequence, judges finished boards against its word list, keeps a
// five-row table, records every byte each connection sent, and can break any reply on purpose.
// It serves one connection at a time on a thread of its own and stops by itself after its
// lifetime.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lexiflip_test {

// What the server does in place of the reply to one request line.
struct Fault {
	enum Kind {
		reply,        // sends `bytes` instead of the reply
		close_now,    // closes without a byte
		close_after,  // sends the first `cut` bytes of the reply, then closes
		silence,      // never answers again on this connection
		trickle,      // sends the reply a byte at a time, each `interval_ms` after the one before
	};
	Kind kind = reply;
	std::string bytes;
	size_t cut = 0;
	int interval_ms = 0;

	static Fault send(std::string bytes) { return {reply, std::move(bytes), 0}; }
	static Fault close() { return {close_now, {}, 0}; }
	static Fault cut_after(size_t cut) { return {close_after, {}, cut}; }
	static Fault silent() { return {silence, {}, 0}; }
	static Fault trickled(int interval_ms) { return {trickle, {}, 0, interval_ms}; }
};

struct Table_Row {
	std::string name;
	int score = 0;
};

struct Server_Config {
	std::vector<std::string> words = {"CAT", "DOG", "ZOO", "TOE", "ZEE", "ZAX"};
	std::string letters = "CATOEZE"; // every game deals them from the first, round and round
	// Best first; a total that reaches the last row's score enters the table, above any equal row.
	std::array<Table_Row, 5> table = {{{"ALICE", 50}, {"BOBBY", 40}, {"CAROL", 30}, {"DAVID", 20}, {"ERICA", 10}}};
	// By request line, counted from 0 over all connections.
	std::map<int, Fault> faults;
	// Connections, counted from 0, closed as soon as they are accepted.
	std::set<int> close_on_accept;
	int lifetime_ms = 60000;
};

class Test_Server {
public:
	explicit Test_Server(Server_Config config = {});
	~Test_Server();
	Test_Server(const Test_Server &) = delete;
	Test_Server &operator=(const Test_Server &) = delete;

	int port() const { return bound_port; }
	// "127.0.0.1:<port>", the form the game's LEXIFLIP_SERVER takes.
	std::string address() const;

	// The bytes each connection sent, one string per connection in order of arrival.
	std::vector<std::string> transcript() const;
	std::array<Table_Row, 5> table() const;
	// Waits until `count` connections have ended; false when that took longer than `timeout_ms`.
	bool wait_ended(int count, int timeout_ms) const;
	// Stops serving and closes everything; the destructor does it too.
	void stop();

private:
	struct Game_State;
	void run();
	void serve(int fd, int index);
	// Sends `bytes` one at a time, waiting `interval_ms` before each; false when the client
	// went away or the server is stopping.
	bool send_slowly(int fd, const std::string &bytes, int interval_ms) const;
	// The reply to one request line; advances the game and the table.
	std::string answer(const std::string &line, Game_State &game);

	Server_Config config;
	int listen_fd = -1;
	int bound_port = 0;
	std::atomic<bool> stopping = false;
	std::vector<std::string> received;
	int ended = 0;
	int step = 0;
	mutable std::mutex mutex;
	mutable std::condition_variable changed;
	std::thread thread;
};

} // namespace lexiflip_test
