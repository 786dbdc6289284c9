// Lexiflip, the word game: places letters into three three-letter words against the clock of
// a small number of skips, with a local and an online high-score table.
#include "words/app.h"

int main()
{
	return lexiflip::run_program();
}
