#pragma once

#include <memory>

class LiveSubject;
class WindowController;

// A window as live reload sees it, through the one interface of its controller: its place and
// status line, banner, held time, inputs, the session, place and view handed over, and its frames
// with the changed pixels marked.
std::unique_ptr<LiveSubject> appLive(WindowController& app);
