// autokosten in a web page: the same program, on a canvas.
#include "console/web/page_frontend.h"
#include "flow/program.h"

int main() { return run_in_page(run_program); }
