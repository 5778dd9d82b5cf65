#pragma once

// After the fifth entry: the graphics screen, the chart or the invalid-input
// message, and the prompt. Returns (in text mode, blank screen) when a new
// calculation is to start; ends the program on "n".
void finish_calculation();
void show_invalid_input();
void ask_new_calculation();
