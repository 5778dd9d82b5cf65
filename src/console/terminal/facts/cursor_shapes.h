// How the terminal is told the cursor's shape, if at all: found when the
// session probes the terminal, used when the canvas draws the cursor.
#pragma once

enum class CursorShapes { None, Decscusr, LinuxConsole };
