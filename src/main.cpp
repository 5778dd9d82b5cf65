// autokosten: the yearly running costs of a car, on a console of the old
// kind. No arguments, no files: everything happens on the screen.
#include "console/terminal/terminal_frontend.h"
#include "flow/program.h"

int main() { return run_in_terminal(run_program); }
