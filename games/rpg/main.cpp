// Bramblet, the role-playing game whose battles are fought with timed button sequences.
#include "rpg/play/entry.h"

int main(int argc, char **argv)
{
	return bramblet::run(argc, argv);
}
