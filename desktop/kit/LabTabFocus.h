#pragma once

class QWidget;

// Lets Tab reach every lab control under root (buttons, checkboxes, pop-ups, segments), in a window
// where Tab is free (the single window; the mesh window's Tab hands the keys to the next device).
// A click still leaves the focus where it was, and the focused control wears labFocusRing.
void labTabFocus(QWidget& root);
