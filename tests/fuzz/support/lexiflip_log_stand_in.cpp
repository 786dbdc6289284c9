// Stand-in for Lexiflip's log (log.cpp) in the fuzz targets: nearly every input is a damaged file
// or reply that the game reports with a line, and millions of them would only bury the
// sanitizers' reports. The lines are dropped; their formats are checked where the game builds.
#include "words/log.h"

namespace lexiflip {

void log_error(const char *, ...)
{
}

} // namespace lexiflip
