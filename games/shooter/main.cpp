// Glimmerfall, the twin-stick arcade shooter.
#include "shooter/program.h"

int main(int argc, char **argv)
{
	return glimmerfall::run(argc, argv);
}
