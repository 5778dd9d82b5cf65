// The two screen modes of the console; switching is a graphics service.
#pragma once

enum class ScreenMode { TextMode, GraphicsMode };
