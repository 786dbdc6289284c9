// Writing through a synced temporary file and a rename (see safe_write.h).
#include "core/safe_write.h"

#include "core/error.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zin::util {

namespace {

std::atomic<unsigned> temp_counter{0};

bool write_all(int fd, const unsigned char *p, size_t size)
{
	while (size > 0) {
		const ssize_t n = ::write(fd, p, size);
		if (n < 0 && errno == EINTR) {
			continue;
		}
		if (n <= 0) {
			return false;
		}
		p += n;
		size -= size_t(n);
	}
	return true;
}

// A new file beside `path` that no other writer has: its descriptor, or -1.
int create_temp(const std::string &path, std::string &temp)
{
	for (int attempt = 0; attempt < 100; attempt++) {
		temp = path + "." + std::to_string(getpid()) + "." + std::to_string(temp_counter++) + ".tmp";
		const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST) {
			return fd;
		}
	}
	return -1;
}

// The rename reaches the disk with the folder's entries; a folder that cannot be synced changes
// nothing about the file, which is in place.
void sync_folder(const std::string &path)
{
	std::filesystem::path folder = std::filesystem::path(path).parent_path();
	const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		fsync(fd);
		close(fd);
	}
}

// The process id in a temporary file's name of `file` ("<file>.<pid>.<n>.tmp"), or 0 when the
// name is not one of those.
pid_t temp_owner(const std::string &name, const std::string &file)
{
	const std::string suffix = ".tmp";
	if (name.size() <= file.size() + 1 + suffix.size() || name.compare(0, file.size(), file) != 0 ||
		name[file.size()] != '.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
		return 0;
	}
	const std::string middle = name.substr(file.size() + 1, name.size() - file.size() - 1 - suffix.size());
	const size_t dot = middle.find('.');
	if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() ||
		middle.find_first_not_of("0123456789.") != std::string::npos || middle.find('.', dot + 1) != std::string::npos ||
		dot > 9) {
		return 0;
	}
	return pid_t(std::atol(middle.substr(0, dot).c_str()));
}

// Removes the temporary files beside `path` that writers which are gone left behind.
void remove_stale_temps(const std::string &path)
{
	const std::filesystem::path target(path);
	const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
	const std::string file = target.filename().string();
	std::error_code error;
	std::filesystem::directory_iterator entries(parent, error);
	for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
		const pid_t owner = temp_owner(entries->path().filename().string(), file);
		if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH) {
			std::error_code ignored;
			std::filesystem::remove(entries->path(), ignored);
		}
	}
}

} // namespace

void safe_write(const std::string &path, const void *data, size_t size)
{
	std::string temp;
	const int fd = create_temp(path, temp);
	if (fd < 0) {
		throw Error("Couldn't open " + path + " for writing");
	}
	bool ok = write_all(fd, static_cast<const unsigned char *>(data), size) && fsync(fd) == 0;
	ok = close(fd) == 0 && ok;
	ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
	if (!ok) {
		// errno tells callers why, whatever the clean-up does to it.
		const int reason = errno;
		unlink(temp.c_str());
		errno = reason;
		throw Error("Write error writing to " + path);
	}
	sync_folder(path);
	// errno is the caller's again: nothing failed.
	const int saved = errno;
	remove_stale_temps(path);
	errno = saved;
}

void safe_write(const std::string &path, const std::vector<unsigned char> &bytes)
{
	safe_write(path, bytes.data(), bytes.size());
}

void safe_write(const std::string &path, const std::string &bytes)
{
	safe_write(path, bytes.data(), bytes.size());
}

bool try_safe_write(const std::string &path, const std::string &bytes)
{
	try {
		safe_write(path, bytes);
		return true;
	}
	catch (Error &) {
		return false;
	}
}

std::string set_aside(const std::string &path)
{
	for (int n = 0; n < 10000; n++) {
		const std::string kept = n == 0 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
		// A hard link never replaces a name that exists; the player's file keeps its place until
		// the copy has its own.
		if (::link(path.c_str(), kept.c_str()) == 0) {
			::unlink(path.c_str());
			return kept;
		}
		if (errno == EEXIST) {
			continue;
		}
		// A file system without hard links: a rename to a name checked free.
		std::error_code error;
		if (!std::filesystem::exists(kept, error) && !error) {
			return std::rename(path.c_str(), kept.c_str()) == 0 ? kept : std::string();
		}
	}
	errno = EEXIST;
	return std::string();
}

} // namespace zin::util
