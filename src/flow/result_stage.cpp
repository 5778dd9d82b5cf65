#include "flow/result_stage.h"

#include "chart/cost_chart.h"
#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/text_screen.h"
#include "flow/cost_model.h"

void finish_calculation() {
  // The switch comes first, so an invalid total is reported on the graphics screen too.
  set_screen_mode(ScreenMode::GraphicsMode);
  if (compute_total())
    draw_cost_chart();
  else
    show_invalid_input();
  ask_new_calculation();
}

void show_invalid_input() {
  // Written in the colour the mode switch left: bright white.
  locate(7, 31);
  print_text("Ung\x81ltige Eingabe!");
  end_line();
}

void ask_new_calculation() {
  set_color(4);
  locate(9, 29);
  print_text("Neue Berechnung <J/N>?");
  end_line();
  set_color(7);
  // Only the lowercase answers count; every other key is dropped.
  for (;;) {
    const std::string key_text = poll_key();
    if (key_text == "n") end_program();
    if (key_text == "j") break;
  }
  set_screen_mode(ScreenMode::TextMode);
}
