#pragma once

#include <memory>

class LiveSubject;
class SimApp;

// The single window as live reload sees it: one device, its session in the window's recorder, the
// zoom, refresh, grid, pause and pinned pixels, and its frame with the changed pixels marked as
// "Frame merken" marks them.
std::unique_ptr<LiveSubject> simAppLive(SimApp& app);
