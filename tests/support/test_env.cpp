/*
 * Holds the helpers that let a test change what its whole process shares, such as the environment,
 * working directory and file size limit. Each scoped constructor records the old state before
 * changing it and its destructor puts that back, so nested scopes must end in reverse order. Seeds
 * travel through the environment: `take_default_seed` may set the variable `program_seed` reads,
 * so it has to run first.
 */
#include "support/test_env.h"

#include "core/seed_text.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

Temp_Dir::Temp_Dir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "zin-test-XXXXXX").string();
	// `mkdtemp` overwrites the six X's in place, so `pattern` must be writable and then holds the
	// real folder's name.
	if (mkdtemp(pattern.data()) == nullptr) {
		throw std::runtime_error("mkdtemp failed");
	}
	dir = pattern;
}

Temp_Dir::~Temp_Dir()
{
	// With an error code a failed removal doesn't throw, which in a destructor would end the
	// program.
	std::error_code ec;
	std::filesystem::remove_all(dir, ec);
}

Scoped_Env::Scoped_Env(const std::string &name, const std::optional<std::string> &value) : name(name)
{
	if (const char *old = std::getenv(name.c_str())) {
		previous = old;
	}
	if (value) {
		setenv(name.c_str(), value->c_str(), 1);
	}
	else {
		unsetenv(name.c_str());
	}
}

Scoped_Env::~Scoped_Env()
{
	if (previous) {
		setenv(name.c_str(), previous->c_str(), 1);
	}
	else {
		unsetenv(name.c_str());
	}
}

Scoped_Cwd::Scoped_Cwd(const std::filesystem::path &dir) : previous(std::filesystem::current_path())
{
	std::filesystem::current_path(dir);
}

Scoped_Cwd::~Scoped_Cwd()
{
	std::error_code ec;
	std::filesystem::current_path(previous, ec);
}

uint32_t program_seed(uint32_t fixed)
{
	const char *replay = std::getenv("ZIN_RANDOM_SEED");
	if (replay == nullptr) {
		return fixed;
	}
	const std::optional<uint32_t> seed = zin::util::seed_from_text(replay);
	if (!seed) {
		throw std::invalid_argument(zin::util::seed_refusal(replay));
	}
	return *seed;
}

std::optional<std::string> take_default_seed()
{
	const char *given = std::getenv("ZIN_TEST_DEFAULT_SEED");
	if (given == nullptr) {
		return std::nullopt;
	}
	// The final 0 keeps a value already set: given "7" while ZIN_RANDOM_SEED is "42", the answer
	// is "42".
	setenv("ZIN_RANDOM_SEED", given, 0);
	return std::string(std::getenv("ZIN_RANDOM_SEED"));
}

std::string read_file(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

void write_file(const std::filesystem::path &path, const std::string &bytes)
{
	if (path.has_parent_path()) {
		std::filesystem::create_directories(path.parent_path());
	}
	// Test programs run side by side and may lay out the same fixture at once: write a private
	// file and rename it into place, so a reader never sees a half-written one.
	std::filesystem::path temp = path;
	temp += ".tmp" + std::to_string(getpid());
	{
		// The inner block closes the stream, flushing its bytes, before the rename.
		std::ofstream out(temp, std::ios::binary);
		out.write(bytes.data(), std::streamsize(bytes.size()));
	}
	std::filesystem::rename(temp, path);
}

File_Size_Limit::File_Size_Limit(unsigned long bytes) : previous_handler(std::signal(SIGXFSZ, SIG_IGN))
{
	rlimit limit{};
	getrlimit(RLIMIT_FSIZE, &limit);
	previous_cur = limit.rlim_cur;
	// Only the soft limit drops; the hard one stays, so the destructor can raise it again without
	// privileges.
	limit.rlim_cur = bytes;
	if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
		throw std::runtime_error("setrlimit(RLIMIT_FSIZE) failed");
	}
}

File_Size_Limit::~File_Size_Limit()
{
	rlimit limit{};
	getrlimit(RLIMIT_FSIZE, &limit);
	limit.rlim_cur = previous_cur;
	setrlimit(RLIMIT_FSIZE, &limit);
	std::signal(SIGXFSZ, previous_handler);
}

} // namespace test_support
