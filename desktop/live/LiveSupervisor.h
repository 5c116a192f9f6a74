#pragma once

#include <functional>

// Keeps the terminal for a chain of live windows: each new build's window outlives the one that
// started it, so the first process waits, as the adopter of the orphans, until the last window has
// ended, and returns that window's exit status (128 + the signal for one that was killed).
int superviseLiveWindows(const std::function<int()>& firstWindow);
