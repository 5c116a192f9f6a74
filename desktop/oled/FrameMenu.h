#pragma once

#include "image/FrameExport.h"

#include <QObject>
#include <QString>

#include <string>

class OLEDView;
class QMainWindow;
class Simulator;

// The "Frame" menu: keep the frame to compare with ("Frame merken"), copy it as text, save it in
// every export format or as a PNG at factor 1 to 12. Exports read the simulator's frame, never the view.
class FrameMenu : public QObject {
    Q_OBJECT
public:
    FrameMenu(QMainWindow& window, OLEDView& view, const Simulator& simulator, QObject* parent);

    // Write the current frame to path; a failed write is reported in the status label with its reason.
    void save(FrameFormat format, const QString& path);
    void savePng(int factor, const QString& path);

signals:
    // The kept frame was taken or dropped; the window refreshes its labels.
    void keptChanged();
    void saved(const QString& message);
    void failed(const QString& message);

private:
    void keep(bool on);
    void copy(FrameFormat format);
    void reportUnsaved(const QString& path, const std::string& reason);
    // The menu entry chose the format, so a name with another suffix (an XBM as frame.pbm) is
    // refused with a message instead of saved under a misleading name.
    bool suffixFits(const QString& path, const QString& format, const QString& suffix);
    std::string tableName() const;

    QMainWindow& window_;
    OLEDView& view_;
    const Simulator& simulator_;
};
