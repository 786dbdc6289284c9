// Replacing a file the player owns without ever leaving it half written: the bytes go to a new
// temporary file in the same folder, which is synced and then renamed over the old file. Until
// that rename the old file is untouched, so a full disk, a crash or a failed write keeps it.
#pragma once

#include <string>

namespace trestle {

// False (the old file as it was, no temporary file left) when any step fails.
bool write_file_safely(const std::string &path, const std::string &bytes);

} // namespace trestle
