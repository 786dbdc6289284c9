// Safe replacement of player files (see safe_write.h), on POSIX calls: a file created new (never
// one that exists), written whole, fsync'ed, renamed, and the folder synced so that the rename
// itself is kept.
#include "rpg_framework/safe_write.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace trestle {

namespace {

bool write_all(int fd, const std::string &bytes)
{
	size_t done = 0;
	while (done < bytes.size()) {
		ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
		if (n < 0 && errno == EINTR) {
			continue;
		}
		if (n <= 0) {
			return false;
		}
		done += size_t(n);
	}
	return true;
}

std::string folder_of(const std::string &path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos) {
		return ".";
	}
	return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens a new temporary file beside `path`; the name is unique to this process and call, so
// two threads saving at once never share one.
int create_temporary(const std::string &path, std::string &temp)
{
	static std::atomic<unsigned> counter{0};
	for (int attempt = 0; attempt < 16; attempt++) {
		temp = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
		int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST) {
			return fd;
		}
	}
	return -1;
}

} // namespace

bool write_file_safely(const std::string &path, const std::string &bytes)
{
	std::string temp;
	int fd = create_temporary(path, temp);
	if (fd < 0) {
		return false;
	}
	bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
	ok = ::close(fd) == 0 && ok;
	if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
		std::remove(temp.c_str());
		return false;
	}
	int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folder >= 0) {
		::fsync(folder);
		::close(folder);
	}
	return true;
}

} // namespace trestle
