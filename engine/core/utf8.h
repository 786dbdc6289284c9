// UTF-8 text measured and cut by code points. Texts are read as NUL-terminated byte strings: a NUL
// where a code point would start ends the text. The length of a sequence is taken from its first
// byte alone and continuation bytes are not checked, so malformed text never throws; a walk never
// goes past the end of the string, and bytes past the end decode as 0.
#pragma once

#include <string>

namespace zin::util {

int utf8_len(const std::string &text);
// Bytes of the first `n` code points; -1 means all of them, any other negative n gives 0.
int utf8_len_bytes(const std::string &text, int n);
// The code point at byte `offset`, moving the offset past it. At the end of the text the result
// is 0 and the offset still advances by 1, so walkers stop on offset >= length.
unsigned int utf8_char_next(const std::string &text, int &offset);
unsigned int utf8_char_offset(const std::string &text, int offset);
// The code point with this index, or 0 past the end.
unsigned int utf8_char(const std::string &text, int index);
// The encoding of the low 21 bits of `c`; 0 gives the empty string.
std::string utf8_char_to_string(unsigned int c);
// `count` code points from code point `start` (-1 for count: all the rest; -1 for start: empty).
std::string utf8_substr(const std::string &text, int start, int count);

} // namespace zin::util
