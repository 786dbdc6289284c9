// Writing through a synced temporary file and a rename (see safe_write.h).
#include "core/safe_write.h"

#include "core/error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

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

} // namespace zin::util
