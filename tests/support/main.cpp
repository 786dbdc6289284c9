// Test main: every test program starts here. Message boxes answer themselves so that nothing ever
// waits for a click on a headless run.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
	setenv("ZIN_POPUP_ANSWER", "0", 0);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
