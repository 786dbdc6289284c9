// The high-score server over a TCP connection: the first IPv4 address of the host, one byte per
// send and per receive, time-outs on connecting and on each byte, and an overall deadline on
// each exchange, so that a server that stops answering, or trickles its reply a byte at a time,
// costs a failed exchange and never a frozen game.
#pragma once

#include "words/server_link.h"

#include <chrono>
#include <string>

namespace lexiflip {

// How many per-byte time-outs one exchange may take in all.
constexpr int timeouts_per_exchange = 6;

struct Server_Address {
	std::string host = "localhost";
	std::string port = "12345";
	int timeout_ms = 5000; // for connecting, and for each byte sent or received

	// An exchange (a request and its whole reply) fails when it has not ended by then.
	int exchange_deadline_ms() const { return timeouts_per_exchange * timeout_ms; }
};

// The server the game plays against: the defaults, or "host:port" (or just "host") from
// LEXIFLIP_SERVER and a time-out in milliseconds from LEXIFLIP_SERVER_TIMEOUT_MS. A malformed
// value is reported and the default kept.
Server_Address server_address_from_env();

class Socket_Link final : public Server_Link {
public:
	explicit Socket_Link(Server_Address address) : address(std::move(address)) {}
	~Socket_Link() override { end(); }
	Socket_Link(const Socket_Link &) = delete;
	Socket_Link &operator=(const Socket_Link &) = delete;

	bool connect() override;
	bool send_byte(unsigned char byte) override;
	int receive_byte() override;
	void end() override;

private:
	using Clock = std::chrono::steady_clock;
	// Waits until the socket is ready for `events`, for at most the time-out and never past the
	// exchange's deadline; false when it did not become ready in time.
	bool wait_ready(short events) const;

	Server_Address address;
	int fd = -1;
	// An exchange begins with the first byte sent after connecting or after a reply byte.
	bool sending = false;
	Clock::time_point deadline;
};

} // namespace lexiflip
