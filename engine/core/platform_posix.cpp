// Per-user folders and system services on Linux: the XDG data folder stands for the
// application-data folder, xdg-open for the shell's default application, the locale variables for
// the user's language.
#include "core/platform.h"

#include "core/crashdump.h"
#include "core/log.h"
#include "core/plinth_state.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zin::util {

namespace {

// Module state: the folder given to `set_appdata_dir`, when one was.
std::string appdata_override;
bool appdata_override_set = false;

std::string env(const char *name)
{
	const char *value = std::getenv(name);
	return value ? value : "";
}

// An XDG base folder variable counts only when it holds an absolute path.
std::string xdg_dir(const char *name, const char *below_home)
{
	std::string value = env(name);
	if (!value.empty() && value[0] == '/') {
		return value;
	}
	std::string home = env("HOME");
	return home.empty() ? std::string() : home + below_home;
}

void make_folders(const std::string &path)
{
	std::error_code ec;
	std::filesystem::create_directories(path, ec);
}

// The documents folder named in the desktop's user-dirs file, else ~/Documents.
std::string documents_dir()
{
	std::string home = env("HOME");
	std::string config = xdg_dir("XDG_CONFIG_HOME", "/.config");
	if (!config.empty()) {
		std::ifstream in(config + "/user-dirs.dirs");
		std::string line;
		const std::string key = "XDG_DOCUMENTS_DIR=";
		while (std::getline(in, line)) {
			if (line.compare(0, key.size(), key) != 0) {
				continue;
			}
			std::string value = line.substr(key.size());
			if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
				value = value.substr(1, value.size() - 2);
			}
			if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) {
				value = home + value.substr(5);
			}
			if (!value.empty() && value[0] == '/') {
				return value;
			}
		}
	}
	return home.empty() ? std::string() : home + "/Documents";
}

} // namespace

std::string get_standard_path(Path_Type kind, bool create)
{
	std::string path;
	switch (kind) {
		case PATH_DOCUMENTS: path = documents_dir(); break;
		case PATH_APPDATA: path = xdg_dir("XDG_DATA_HOME", "/.local/share"); break;
		case PATH_PROFILE: return env("HOME");
		case PATH_SAVED_GAMES: {
			std::string base = xdg_dir("XDG_DATA_HOME", "/.local/share");
			path = base.empty() ? base : base + "/saved-games";
			break;
		}
		default: return {};
	}
	if (create && !path.empty()) {
		make_folders(path);
	}
	return path;
}

std::string get_appdata_dir()
{
	return internal::appdata_dir(true);
}

void set_appdata_dir(const std::string &folder, bool create)
{
	if (create) {
		for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
			mkdir(folder.substr(0, slash));
		}
	}
	appdata_override = folder;
	appdata_override_set = true;
	internal::set_crashdump_folder(folder);
}

int mkdir(const std::string &path)
{
	return ::mkdir(path.c_str(), 0755) == 0 ? 0 : -1;
}

List_Directory::List_Directory(const std::string &pattern)
{
	size_t slash = pattern.rfind('/');
	std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
	glob = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
	handle = opendir(folder.c_str());
	find_next();
}

List_Directory::~List_Directory()
{
	if (handle) {
		closedir(static_cast<DIR *>(handle));
	}
}

void List_Directory::find_next()
{
	found.clear();
	if (handle == nullptr) {
		done = true;
		return;
	}
	while (dirent *entry = readdir(static_cast<DIR *>(handle))) {
		if (fnmatch(glob.c_str(), entry->d_name, 0) == 0) {
			found = entry->d_name;
			return;
		}
	}
	done = true;
}

std::string List_Directory::next()
{
	if (done) {
		return {};
	}
	if (started) {
		find_next();
		if (done) {
			return {};
		}
	}
	started = true;
	return found;
}

int64_t file_date(const std::string &path)
{
	struct statx info;
	if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
		return -1;
	}
	return (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
}

void open_with_system(const std::string &name)
{
	std::string no_open = env("ZIN_NO_OPEN");
	if (!no_open.empty() && no_open != "0") {
		return;
	}
	if (internal::before_open_with_system) {
		internal::before_open_with_system();
	}
	// A leading minus would read as an option of xdg-open.
	std::string argument = !name.empty() && name[0] == '-' ? "./" + name : name;
	const char *arg = argument.c_str();
	// The child forks the opener and leaves at once, so the game neither waits for the
	// application nor leaves a zombie behind. Between fork and exec only async-signal-safe
	// calls are made.
	pid_t child = fork();
	if (child < 0) {
		errormsg("open_with_system: fork failed: %s\n", std::strerror(errno));
		return;
	}
	if (child == 0) {
		if (fork() == 0) {
			int null_fd = open("/dev/null", O_RDWR);
			if (null_fd >= 0) {
				dup2(null_fd, 0);
				dup2(null_fd, 1);
				dup2(null_fd, 2);
			}
			close_range(3, ~0u, 0);
			execlp("xdg-open", "xdg-open", arg, static_cast<char *>(nullptr));
			_exit(127);
		}
		_exit(0);
	}
	while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
	}
}

void open_url(const std::string &)
{
}

std::string get_system_language()
{
	for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
		std::string value = env(name);
		if (!value.empty()) {
			return internal::language_from_locale(value);
		}
	}
	return "english";
}

bool achieve(void *)
{
	return false;
}

bool show_achievements()
{
	return false;
}

namespace internal {

void (*before_open_with_system)() = nullptr;

void clear_appdata_override()
{
	appdata_override.clear();
	appdata_override_set = false;
}

std::string appdata_dir(bool create)
{
	if (appdata_override_set) {
		return appdata_override;
	}
	std::string path = get_standard_path(PATH_APPDATA, create);
	if (path.empty()) {
		// Without HOME there is no per-user folder; never build one at the file-system root.
		static bool told = false;
		std::error_code ec;
		path = std::filesystem::current_path(ec).string();
		if (path.empty()) {
			path = ".";
		}
		if (!told) {
			told = true;
			infomsg("No per-user folder (HOME is not set); using %s.\n", path.c_str());
		}
	}
	if (!plinth::organisation_name.empty()) {
		path += "/" + plinth::organisation_name;
		if (create) {
			mkdir(path);
		}
	}
	path += "/" + get_game_name();
	if (create) {
		mkdir(path);
	}
	return path;
}

} // namespace internal

} // namespace zin::util
