// The exception family: each subclass's prefix, and one handler catching them all.
#include "core/error.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zin::util;

// Throws each error by value and catches it as Error&, so a subclass that did not derive from
// Error would escape the handler and fail the test. Messages are compared whole, and a case that
// throws nothing is reported by the line after the call.
TEST(Error, PrefixesAndOneHandlerForTheFamily)
{
	struct Case {
		std::function<void()> raise;
		const char *expected;
	} cases[] = {
		{[] { throw Error(); }, ""},
		{[] { throw Error("whole text"); }, "whole text"},
		{[] { throw MemoryError("vertices"); }, "Memory error: vertices"},
		{[] { throw LoadError("map.tm3"); }, "Load error: map.tm3"},
		{[] { throw FileNotFoundError("gfx/a.tga"); }, "File not found: gfx/a.tga"},
		{[] { throw ParseError("line 3"); }, "Parse error: line 3"},
		{[] { throw GLError("texture"); }, "OpenGL error: texture"},
	};
	for (auto &c : cases) {
		try {
			c.raise();
			ADD_FAILURE() << "nothing thrown";
		}
		catch (Error &e) {
			EXPECT_EQ(e.error_message, c.expected);
		}
	}
}
