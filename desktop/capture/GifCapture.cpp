#include "desktop/capture/GifCapture.h"

#include "desktop/kit/Language.h"

#include "desktop/kit/SaveDialog.h"
#include "image/Gif.h"
#include "simulator/Simulator.h"

#include <QDateTime>
#include <QWidget>

GifCapture::GifCapture(Device device, QWidget* window, QObject* parent)
    : QObject(parent), device_(std::move(device)), window_(window) {}

void GifCapture::toggle() {
    if (active_) stop();
    else start();
}

void GifCapture::start() {
    sequence_ = FrameSequence();
    elapsedMs_ = 0;
    active_ = true;
    device_().render();
    rendered();
    emit activeChanged(true);
}

void GifCapture::stop() {
    stopped_ = sequence_.finish(elapsedMs_);
    sequence_ = FrameSequence();
    active_ = false;
    emit activeChanged(false);
    openSaveDialog(window_, defaultFileName(), [this](const QString& path) { save(path); });
}

void GifCapture::advanced(uint32_t ms) {
    if (!active_) return;
    elapsedMs_ += ms;
    device_().render();
    rendered();
    if (elapsedMs_ < maxLengthMs) return;
    emit lengthLimitReached(labTr("SIMULATION: GIF nach %1 Minuten angehalten (l\u00e4ngste Aufnahme); bitte speichern")
                                .arg(maxLengthMs / 60000));
    stop();
}

void GifCapture::rendered() {
    if (active_) sequence_.show(device_().buffer(), elapsedMs_);
}

void GifCapture::save(const QString& path) {
    if (!writeGif(stopped_, path.toStdString(), factor)) return emit saveFailed(path);
    emit saved(labTr("SIMULATION: GIF gespeichert: %1").arg(path));
}

QString GifCapture::defaultFileName() {
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QStringLiteral("%1-%2.gif").arg(QString::fromUtf8(Simulator::appSlug()), now);
}
