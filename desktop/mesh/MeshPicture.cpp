#include "desktop/mesh/MeshPicture.h"

#include "desktop/kit/LabLook.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/oled/PanelLook.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Simulator.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int pictureFactor = 2;
constexpr int pictureGap = 8;
constexpr int pictureTitle = 18;

}  // namespace

QImage meshPicture(const NodeGrid& grid, scenario::MeshPlay& play) {
    const std::vector<uint32_t>& devices = grid.nodes();
    const int columns = std::max(grid.columns(), 1);
    const int rows = (int(devices.size()) + columns - 1) / columns;
    const int cellWidth = 128 * pictureFactor;
    const int cellHeight = 64 * pictureFactor + pictureTitle;
    QImage picture(pictureGap + columns * (cellWidth + pictureGap), pictureGap + rows * (cellHeight + pictureGap),
                   QImage::Format_RGB32);
    picture.fill(QColor(38, 38, 38));
    QPainter painter(&picture);
    painter.setFont(lab::font(12));
    painter.setPen(Qt::white);
    for (size_t i = 0; i < devices.size(); ++i) {
        const int x = pictureGap + int(i) % columns * (cellWidth + pictureGap);
        const int y = pictureGap + int(i) / columns * (cellHeight + pictureGap);
        Simulator& device = play.device(devices[i]);
        device.render();
        painter.drawText(QRect(x, y, cellWidth, pictureTitle), Qt::AlignCenter,
                         QString::fromStdString(play.mesh().node(devices[i]).name));
        painter.drawImage(QRect(x, y + pictureTitle, cellWidth, 64 * pictureFactor), panelImage(device.buffer(), PanelColour::White));
    }
    return picture;
}
