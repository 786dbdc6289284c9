// The engine clock under the test's hand: while a `Test_Clock` lives, `zin::util::get_ticks`
// reads `Test_Clock::now`, which the test sets and steps.
#pragma once

#include "core/clock.h"

#include <cstdint>

namespace test_support {

class Test_Clock {
public:
	explicit Test_Clock(uint32_t start = 0)
	{
		now = start;
		zin::util::internal::tick_source = [] { return now; };
	}
	~Test_Clock() { zin::util::internal::tick_source = nullptr; }
	Test_Clock(const Test_Clock &) = delete;
	Test_Clock &operator=(const Test_Clock &) = delete;

	static inline uint32_t now = 0;
};

} // namespace test_support
