#include "python/module/StaticsTurn.h"

namespace {

// The interpreter calls in from one thread at a time (it holds the GIL throughout).
StaticsTurn* current = nullptr;

}  // namespace

StaticsTurn::StaticsTurn() {
    leaveCurrent();
    current = this;
}

StaticsTurn::~StaticsTurn() {
    if (current == this) current = nullptr;
}

void StaticsTurn::leaveCurrent() {
    if (current) device_statics::save(current->image_);
    current = nullptr;
}

void StaticsTurn::take() {
    if (current == this) return;
    leaveCurrent();
    device_statics::restore(image_);
    current = this;
}
