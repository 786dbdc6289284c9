// Engine configuration. The JSON reader and the key table arrive with the data layer; until then
// every variable keeps the value the program started with.
#include "core/config.h"

namespace zin::plinth::internal {

void read_configuration()
{
}

} // namespace zin::plinth::internal
