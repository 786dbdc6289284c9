// Helpers for tests: a temporary folder removed at the end of the test, a variable or an
// environment variable set for the length of a scope, a full disk for the length of a scope, and
// whole-file reading and writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace test_support {

class Temp_Dir {
public:
	Temp_Dir();
	~Temp_Dir();
	Temp_Dir(const Temp_Dir &) = delete;
	Temp_Dir &operator=(const Temp_Dir &) = delete;

	const std::filesystem::path &path() const { return dir; }
	std::string str() const { return dir.string(); }

private:
	std::filesystem::path dir;
};

// Sets a variable (an engine setting, a hook, a clock) for the length of a scope and puts its
// value back at the end.
template <typename T>
class Scoped_Value {
public:
	Scoped_Value(T &variable, std::type_identity_t<T> value) : variable(variable), saved(std::move(variable))
	{
		variable = std::move(value);
	}
	~Scoped_Value() { variable = std::move(saved); }
	Scoped_Value(const Scoped_Value &) = delete;
	Scoped_Value &operator=(const Scoped_Value &) = delete;

private:
	T &variable;
	T saved;
};

class Scoped_Env {
public:
	// Sets `name` to `value`, or unsets it when `value` is nullopt.
	Scoped_Env(const std::string &name, const std::optional<std::string> &value);
	~Scoped_Env();
	Scoped_Env(const Scoped_Env &) = delete;
	Scoped_Env &operator=(const Scoped_Env &) = delete;

private:
	std::string name;
	std::optional<std::string> previous;
};

// Changes the working directory for the length of a scope.
class Scoped_Cwd {
public:
	explicit Scoped_Cwd(const std::filesystem::path &dir);
	~Scoped_Cwd();

private:
	std::filesystem::path previous;
};

// For the length of a scope no file of this process grows past `bytes`: a write beyond fails
// (EFBIG, SIGXFSZ ignored meanwhile) as on a full disk. Unlike folder permissions, root can't
// write past it, so tests of failed writes run as root too.
class File_Size_Limit {
public:
	explicit File_Size_Limit(unsigned long bytes);
	~File_Size_Limit();
	File_Size_Limit(const File_Size_Limit &) = delete;
	File_Size_Limit &operator=(const File_Size_Limit &) = delete;

private:
	unsigned long previous_cur = 0;
	void (*previous_handler)(int) = nullptr;
};

// The random seed the whole-program tests start the engine's games with (the engine reads it from
// ZIN_RANDOM_SEED), so that a run draws the same numbers each time: `fixed` (a test's own), unless
// the test itself runs with ZIN_RANDOM_SEED set, which then replays a run at that seed. A value the
// engine would refuse throws `std::invalid_argument` with the engine's message.
uint32_t program_seed(uint32_t fixed = 1);
// For a test program that starts the engine in its own process (a gl test): the seed CTest gives it
// in ZIN_TEST_DEFAULT_SEED becomes ZIN_RANDOM_SEED, unless that is set already (a developer's own).
// Answers the seed the engine then reads, none without ZIN_TEST_DEFAULT_SEED.
std::optional<std::string> take_default_seed();

std::string read_file(const std::filesystem::path &path);
// Creates the parent folders; the file appears whole (written aside and renamed into place).
void write_file(const std::filesystem::path &path, const std::string &bytes);

} // namespace test_support
