// An argument list built from strings, for code that reads `argc`/`argv` style switches.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct Args {
	std::vector<std::string> storage;
	std::vector<char *> ptrs;
	explicit Args(std::vector<std::string> list) : storage(std::move(list))
	{
		for (auto &s : storage) {
			ptrs.push_back(s.data());
		}
	}
	Args(const Args &) = delete;
	Args &operator=(const Args &) = delete;
	int argc() const { return int(ptrs.size()); }
	char **argv() { return ptrs.data(); }
};

} // namespace test_support
