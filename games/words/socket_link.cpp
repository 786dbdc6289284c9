// POSIX sockets under the high-score protocol.
#include "words/socket_link.h"

#include "words/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lexiflip {

namespace {

constexpr int max_timeout_ms = 600000;

// Decimal digits only, within [low, high]; -1 otherwise.
int parse_bounded(const std::string &text, int low, int high)
{
	if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
		return -1;
	}
	int v = std::atoi(text.c_str());
	return v >= low && v <= high ? v : -1;
}

// Waits up to `timeout_ms` for the socket to be ready for `events`.
bool poll_ready(int fd, short events, int timeout_ms)
{
	pollfd p{fd, events, 0};
	int ready;
	do {
		ready = poll(&p, 1, timeout_ms);
	} while (ready < 0 && errno == EINTR);
	return ready > 0;
}

// Waits for the non-blocking connect to finish; true when it succeeded in time.
bool finish_connect(int fd, int timeout_ms)
{
	if (!poll_ready(fd, POLLOUT, timeout_ms)) {
		return false;
	}
	int error = 0;
	socklen_t length = sizeof error;
	return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

} // namespace

Server_Address server_address_from_env()
{
	Server_Address address;
	if (const char *server = std::getenv("LEXIFLIP_SERVER"); server && *server) {
		std::string text = server;
		size_t colon = text.rfind(':');
		std::string host = text.substr(0, colon);
		std::string port = colon == std::string::npos ? address.port : text.substr(colon + 1);
		if (host.empty() || parse_bounded(port, 1, 65535) < 0) {
			log_error("LEXIFLIP_SERVER is not host:port; using %s:%s\n", address.host.c_str(), address.port.c_str());
		} else {
			address.host = host;
			address.port = port;
		}
	}
	if (const char *timeout = std::getenv("LEXIFLIP_SERVER_TIMEOUT_MS"); timeout && *timeout) {
		int ms = parse_bounded(timeout, 1, max_timeout_ms);
		if (ms < 0) {
			log_error("LEXIFLIP_SERVER_TIMEOUT_MS is not a number of milliseconds; using %d\n", address.timeout_ms);
		} else {
			address.timeout_ms = ms;
		}
	}
	return address;
}

bool Socket_Link::connect()
{
	// There is never more than one connection.
	end();
	addrinfo hints{};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
	addrinfo *found = nullptr;
	if (getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0 || !found) {
		return false;
	}
	// Only the first address is tried.
	fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol);
	if (fd < 0) {
		freeaddrinfo(found);
		return false;
	}
	int result = ::connect(fd, found->ai_addr, found->ai_addrlen);
	freeaddrinfo(found);
	bool connected = result == 0 || (errno == EINPROGRESS && finish_connect(fd, address.timeout_ms));
	// The socket stays non-blocking: every byte waits in `wait_ready`, which bounds it by the
	// time-out and by the exchange's deadline. A request goes out a byte per send; each should
	// leave at once, not wait for the acknowledgement of the one before.
	int no_delay = 1;
	if (!connected || setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay) != 0) {
		close(fd);
		fd = -1;
		return false;
	}
	// A reply read before any request is bounded as an exchange of its own.
	sending = false;
	deadline = Clock::now() + std::chrono::milliseconds(address.exchange_deadline_ms());
	return true;
}

bool Socket_Link::wait_ready(short events) const
{
	auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
	if (left <= 0) {
		return false;
	}
	return poll_ready(fd, events, int(std::min<long long>(left, address.timeout_ms)));
}

bool Socket_Link::send_byte(unsigned char byte)
{
	if (fd < 0) {
		return false;
	}
	if (!sending) {
		sending = true;
		deadline = Clock::now() + std::chrono::milliseconds(address.exchange_deadline_ms());
	}
	if (!wait_ready(POLLOUT)) {
		return false;
	}
	ssize_t sent;
	do {
		// A server that has gone away must cost a failed send, not the process (SIGPIPE).
		sent = send(fd, &byte, 1, MSG_NOSIGNAL);
	} while (sent < 0 && errno == EINTR);
	return sent == 1;
}

int Socket_Link::receive_byte()
{
	if (fd < 0) {
		return -1;
	}
	sending = false;
	unsigned char byte;
	ssize_t got = -1;
	if (wait_ready(POLLIN)) {
		do {
			got = recv(fd, &byte, 1, 0);
		} while (got < 0 && errno == EINTR);
	}
	// Closed, broken, timed out or past the deadline alike.
	return got == 1 ? byte : -1;
}

void Socket_Link::end()
{
	if (fd < 0) {
		return;
	}
	shutdown(fd, SHUT_RDWR);
	close(fd);
	fd = -1;
}

} // namespace lexiflip
