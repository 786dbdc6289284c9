// Per-user folders and the small services the engine takes from the operating system: folders,
// listings, file dates, opening a document, the user's language, achievements. None of these
// throws; failures show in the result (empty text, -1, false).
#pragma once

#include <cstdint>
#include <string>

namespace zin::util {

enum Path_Type : int {
	PATH_DOCUMENTS = 1,
	PATH_APPDATA = 2,
	PATH_PROFILE = 3,
	PATH_SAVED_GAMES = 4,
};

// The standard folder of that kind, empty when it cannot be found (or for any other kind). With
// `create` the folder is made when missing.
std::string get_standard_path(Path_Type kind, bool create);

// The per-user folder: application data / organisation / game, both levels created when
// missing; or the folder given to `set_appdata_dir`. Built anew on every call.
std::string get_appdata_dir();
// Every later `get_appdata_dir` answers `folder`. With `create`, every folder named by the text
// before a slash is made first.
void set_appdata_dir(const std::string &folder, bool create);

// Creates one folder: 0, or -1 when it fails (for instance because it exists).
int mkdir(const std::string &path);

// Lists the names in a folder matching a pattern such as "data/*" ("." and ".." included when
// they match). `next` answers the empty text once the listing is over.
class List_Directory {
public:
	explicit List_Directory(const std::string &pattern);
	~List_Directory();
	List_Directory(const List_Directory &) = delete;
	List_Directory &operator=(const List_Directory &) = delete;

	std::string next();

private:
	void find_next();

	bool started = false;
	bool done = false;
	void *handle = nullptr; // the open folder
	std::string glob;
	std::string found;      // the last name found
};

// Seconds since 1970 of the file's creation (its last change where the file system keeps no
// creation time), -1 when the file cannot be examined.
int64_t file_date(const std::string &path);

// Hands a file or address to the desktop's default application. Never runs a shell.
void open_with_system(const std::string &name);
void open_url(const std::string &url);

// The user's language as a lower-case English word ("german", "french", ..., "english").
std::string get_system_language();

// The platform achievement service: nothing here; both answer false.
bool achieve(void *id);
bool show_achievements();

namespace internal {

// Forgets the folder given to `set_appdata_dir`.
void clear_appdata_override();
// `get_appdata_dir` with or without making the folders.
std::string appdata_dir(bool create);

// The language word for a user locale name such as "pt_BR.UTF-8", and for a Windows locale id.
std::string language_from_locale(const std::string &locale);
std::string language_from_lcid(uint32_t lcid);

// Called before a document is handed to the desktop; the graphics module installs one that
// minimises the window in real full screen.
extern void (*before_open_with_system)();

} // namespace internal

} // namespace zin::util
