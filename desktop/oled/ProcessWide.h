#pragma once

class Simulator;

// The window's one simulator; the OLED view paints from it.
extern Simulator* model;

// Set before the window exists: build it hidden, export the layout pictures, quit.
extern bool renderLayouts;
