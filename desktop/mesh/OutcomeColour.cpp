#include "desktop/mesh/OutcomeColour.h"

QColor outcomeColour(mesh::Outcome outcome, bool fresh) {
    switch (outcome) {
    case mesh::Outcome::Received: return fresh ? QColor(48, 209, 88) : QColor(150, 150, 150);
    case mesh::Outcome::Collision: return QColor(255, 69, 58);
    case mesh::Outcome::HalfDuplex: return QColor(255, 159, 10);
    case mesh::Outcome::Lost: return QColor(191, 90, 242);
    }
    return QColor(220, 220, 220);
}
