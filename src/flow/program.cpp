#include "flow/program.h"

#include "console/text_screen.h"
#include "entry/entry_field.h"
#include "flow/cost_model.h"
#include "flow/entry_form.h"
#include "flow/result_stage.h"

void run_program() {
  clear_screen();
  for (;;) run_calculation();
}

void run_calculation() {
  draw_entry_form();
  // Each entry reaches the cost model before the next field opens.
  for (int k = 1; k <= 5; ++k) apply_entry(k, read_entry(entry_rows[k - 1]));
  finish_calculation();
}
