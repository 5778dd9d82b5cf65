#pragma once

// The result chart of a valid total: frame, grid, headings, the four amounts
// and shares, a second's pause, then the bars rising level by level, paced by
// the note queue. Leaves colour 8 and the cursor at row 7 column 1.
void draw_cost_chart();

// Bar i (a CostIndex) at level y, the top row of its front face.
void draw_bar_step(int i, int y);

// The outline of the top face of the bar at offset x for level y, in light
// grey; closed only diagonally at its lower right corner.
void draw_top_face_outline(int x, int y);
