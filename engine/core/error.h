// The exception family every engine failure is thrown as. Catch sites read `error_message`
// directly; catching `zin::util::Error&` catches every subclass.
#pragma once

#include <string>

namespace zin::util {

class Error {
public:
	Error() = default;
	explicit Error(std::string text) : error_message(std::move(text)) {}
	virtual ~Error() = default;

	std::string error_message;
};

class MemoryError : public Error {
public:
	explicit MemoryError(const std::string &text) : Error("Memory error: " + text) {}
};

class LoadError : public Error {
public:
	explicit LoadError(const std::string &text) : Error("Load error: " + text) {}
};

class FileNotFoundError : public Error {
public:
	explicit FileNotFoundError(const std::string &text) : Error("File not found: " + text) {}
};

class ParseError : public Error {
public:
	explicit ParseError(const std::string &text) : Error("Parse error: " + text) {}
};

class GLError : public Error {
public:
	explicit GLError(const std::string &text) : Error("OpenGL error: " + text) {}
};

} // namespace zin::util
