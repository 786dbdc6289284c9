// Data archive. The reader arrives with the data layer; until then no archive is found.
#include "core/cpa.h"

#include "core/error.h"

namespace zin::util {

CPA::CPA()
{
	throw Error("No data archive or data folder found.");
}

CPA::~CPA() = default;

} // namespace zin::util
