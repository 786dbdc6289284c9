// The high-score server over a TCP connection: the first IPv4 address of the host, one byte per
// send and per receive, and time-outs on connecting, sending and receiving, so that a server
// that stops answering costs a failed exchange and never a frozen game.
#pragma once

#include "words/server_link.h"

#include <string>

namespace lexiflip {

struct Server_Address {
	std::string host = "localhost";
	std::string port = "12345";
	int timeout_ms = 5000; // for connecting, and for each byte sent or received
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
	Server_Address address;
	int fd = -1;
};

} // namespace lexiflip
