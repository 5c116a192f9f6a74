#pragma once

#include <QImage>

class NodeGrid;

namespace scenario {
class MeshPlay;
}

// Every device of the grid in the grid's columns, each frame at twice its size under its name, as
// one picture ("PNG", "Alle Geräte…").
QImage meshPicture(const NodeGrid& grid, scenario::MeshPlay& play);
