#pragma once

#include <QPainterPath>
#include <QPointF>

#include "mesh/MeshSetup.h"

// A node's symbol on the map, centred at `at`: a device a rounded square, a relay a triangle, a bot
// a diamond, each reaching radius from its centre.
QPainterPath nodeSymbol(mesh::NodeKind kind, QPointF at, double radius);
