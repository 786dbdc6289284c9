// The data archive (".cpa") or the data folder that every data file is read from.
#pragma once

namespace zin::util {

class CPA {
public:
	// Finds the first ".cpa" in the working directory, else the "data" folder; throws
	// `zin::util::Error` when there is neither.
	CPA();
	~CPA();
};

} // namespace zin::util
