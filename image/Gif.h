#pragma once

#include <string>
#include <vector>

#include "image/AtomicFile.h"
#include "image/FrameSequence.h"

// Writes frames as an animated GIF that loops forever: two colours (lit white, dark black), every
// pixel a factor x factor square, each frame shown for its delay. factor must be 1..12 and there must
// be at least one frame. After the first frame only the rectangle that changed is stored, which keeps
// a page tour small. The file appears at path only when complete; on any failure the result is false,
// nothing is left at path and failure (when given) gets the system's reason.
bool writeGif(const std::vector<FrameSequence::Timed>& frames, const std::string& path, int factor,
              Durability durability = Durability::Synced, std::string* failure = nullptr);
