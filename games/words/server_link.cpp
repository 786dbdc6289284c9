// Request and reply forms of the high-score protocol over any `Server_Link`.
#include "words/server_link.h"

#include "words/config_file.h"

namespace lexiflip {

namespace {

// A list far longer than any word list would only be a broken or hostile reply.
constexpr int max_word_count = 100000;
constexpr int ignored_table_fields = 18;

} // namespace

bool send_line(Server_Link &link, const std::string &text)
{
	for (char c : text) {
		// The cast keeps characters above 127 from turning negative where `char` is signed.
		if (!link.send_byte((unsigned char)c)) {
			return false;
		}
	}
	return link.send_byte('\n');
}

int receive_char(Server_Link &link)
{
	int b = link.receive_byte();
	return b < 0 || b >= 128 ? -1 : b;
}

int receive_letter(Server_Link &link)
{
	int c = receive_char(link);
	return c >= 'A' && c <= 'Z' ? c : -1;
}

bool expect_ok(Server_Link &link)
{
	int o = receive_char(link);
	if (o < 0) {
		return false;
	}
	// The second byte is read even when the first is not "O", so a two-byte refusal is taken off
	// the stream whole.
	int k = receive_char(link);
	return k >= 0 && o == 'O' && k == 'K';
}

bool receive_field(Server_Link &link, std::string &out)
{
	std::string text;
	// At the limit the loop stops without looking for the comma; if that comes next, the following
	// call reads it as an empty field.
	for (int i = 0; i < max_field_length; i++) {
		int c = receive_char(link);
		if (c < 0) {
			return false;
		}
		if (c == ',') {
			break;
		}
		text += char(c);
	}
	// Cuts the text at its first zero byte; without one, `find` gives `npos` and the whole text is
	// kept.
	out = text.substr(0, text.find('\0'));
	return true;
}

Table_Read read_internet_table(Server_Link &link, Internet_Scores &rows)
{
	// The result is not checked; the reply alone decides.
	send_line(link, "s");
	if (!expect_ok(link)) {
		return Table_Read::failed_before_rows;
	}
	Internet_Scores read;
	for (auto &row : read) {
		if (!receive_field(link, row.name) || !receive_field(link, row.score)) {
			return Table_Read::failed_before_rows;
		}
	}
	rows = read;
	std::string ignored;
	for (int i = 0; i < ignored_table_fields; i++) {
		if (!receive_field(link, ignored)) {
			return Table_Read::failed_after_rows;
		}
	}
	return Table_Read::ok;
}

std::vector<std::string> fetch_word_list(Server_Link &link, bool &refused, void (*progress)(int dots, void *data), void *data)
{
	refused = false;
	std::vector<std::string> words;
	if (!link.connect()) {
		return words;
	}
	std::string count_text;
	// Any failure from here to the count sets `refused`, a lost connection included; a failed
	// connect leaves it false.
	if (!send_line(link, "w") || !expect_ok(link) || !receive_field(link, count_text)) {
		refused = true;
		link.end();
		return words;
	}
	int n = read_number(count_text);
	if (n > max_word_count) {
		n = 0;
	}
	int dots_drawn = 0;
	for (int i = 0; i < n; i++) {
		std::string word;
		if (!receive_field(link, word)) {
			words.clear();
			break;
		}
		words.push_back(word);
		// Gives 1 to 10, and `progress` runs only when the number grows. With 25 words, indexes 0
		// to 2 give 1, index 3 gives 2 and index 24 gives 10.
		int dots = 10 * i / n + 1;
		if (dots > dots_drawn && progress) {
			progress(dots, data);
			dots_drawn = dots;
		}
	}
	link.end();
	return words;
}

} // namespace lexiflip
