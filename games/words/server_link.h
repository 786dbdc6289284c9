// The high-score server as the game sees it: one connection at a time carrying bytes, and the
// request and reply forms on top of it (lines out; "OK", single bytes and comma-ended fields in).
// The connection itself sits behind `Server_Link`, so the game's paths run against any transport.
#pragma once

#include "words/scores.h"

#include <string>
#include <vector>

namespace lexiflip {

class Server_Link {
public:
	virtual ~Server_Link() = default;
	// Opens the one connection; false when the server cannot be reached.
	virtual bool connect() = 0;
	// Sends one byte; false when it could not be sent.
	virtual bool send_byte(unsigned char byte) = 0;
	// One byte of the reply (0 to 255), or -1 when the connection failed or closed.
	virtual int receive_byte() = 0;
	// Ends the connection; does nothing when none is open.
	virtual void end() = 0;
};

// A server that is never there: every game runs locally.
class No_Server final : public Server_Link {
public:
	bool connect() override { return false; }
	bool send_byte(unsigned char) override { return false; }
	int receive_byte() override { return -1; }
	void end() override {}
};

constexpr int max_field_length = 999;

// Sends the text and a line feed; false as soon as a byte fails.
bool send_line(Server_Link &link, const std::string &text);
// A reply byte below 128, or -1.
int receive_char(Server_Link &link);
// A letter "A" to "Z", or -1 for anything else (a failed read included).
int receive_letter(Server_Link &link);
bool expect_ok(Server_Link &link);
// The bytes up to a comma (not kept) or 999 bytes; `out` is unchanged when a read fails.
bool receive_field(Server_Link &link, std::string &out);

enum class Table_Read { ok, failed_before_rows, failed_after_rows };
// Sends "s" and reads the reply: "OK", five name and score pairs, 18 fields that are dropped.
// The rows are replaced only when all ten fields were read.
Table_Read read_internet_table(Server_Link &link, Internet_Scores &rows);

// The word list from the server on a new connection; empty when no usable list came (no
// server, a refusal, a broken or oversized list). `refused` tells a server that answered but
// did not send "OK".
std::vector<std::string> fetch_word_list(Server_Link &link, bool &refused, void (*progress)(int dots, void *data), void *data);

} // namespace lexiflip
