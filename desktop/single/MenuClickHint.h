#pragma once

#include <QString>

// Why the joystick and Enter do nothing right now: a MENU click window is open (clicks > 0) and
// waits for more clicks, or, with time paused, cannot close. Empty when no window is open.
QString menuClickHint(int clicks, bool paused);
