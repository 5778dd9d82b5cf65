#pragma once

// The whole program: clears the screen, then runs calculations until the
// user ends it (through end_program, which never returns).
void run_program();

// One calculation: the form, the five entries, the result stage.
void run_calculation();
