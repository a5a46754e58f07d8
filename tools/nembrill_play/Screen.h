// The window nembrill_play presents into, and the screen read back from it into a BMP file.
#ifndef NEMBRILL_PLAY_SCREEN_H
#define NEMBRILL_PLAY_SCREEN_H

#include <windows.h>

// A visible window with a client area of the given size; NULL on failure.
HWND OpenPlayerWindow(int clientWidth, int clientHeight);

// Handles pending window messages; false once the window was closed.
bool PumpPlayerMessages();

// Writes what the screen shows over the window's client area as a 24-bit BMP file.
bool SaveClientAreaAsBmp(HWND window, const char* path);

#endif
