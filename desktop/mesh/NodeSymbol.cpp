#include "desktop/mesh/NodeSymbol.h"

QPainterPath nodeSymbol(mesh::NodeKind kind, QPointF at, double radius) {
    const double r = radius;
    QPainterPath path;
    switch (kind) {
    case mesh::NodeKind::Device: path.addRoundedRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), 3, 3); break;
    case mesh::NodeKind::Relay:
        path.moveTo(at.x(), at.y() - r);
        path.lineTo(at.x() + r, at.y() + r * 0.8);
        path.lineTo(at.x() - r, at.y() + r * 0.8);
        path.closeSubpath();
        break;
    case mesh::NodeKind::Bot:
        path.moveTo(at.x(), at.y() - r);
        path.lineTo(at.x() + r, at.y());
        path.lineTo(at.x(), at.y() + r);
        path.lineTo(at.x() - r, at.y());
        path.closeSubpath();
        break;
    }
    return path;
}
