#include "desktop/live/LiveHandover.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray handoverJson(const LiveHandover& handover) {
    QJsonArray pins;
    for (const std::optional<QPoint>& pin : {handover.pins.first(), handover.pins.second()})
        if (pin) pins.append(QJsonArray{pin->x(), pin->y()});
    const QJsonObject object{
        {QStringLiteral("session"), handover.sessionFile},
        {QStringLiteral("sessionMs"), double(handover.sessionMs)},
        {QStringLiteral("geometry"), QJsonArray{handover.geometry.x(), handover.geometry.y(), handover.geometry.width(),
                                                handover.geometry.height()}},
        {QStringLiteral("zoom"), handover.view.zoom},
        {QStringLiteral("rate"), handover.view.rate},
        {QStringLiteral("grid"), handover.view.grid},
        {QStringLiteral("paused"), handover.view.paused},
        {QStringLiteral("pins"), pins},
        {QStringLiteral("frame"), QString::fromLatin1(handover.frame.toBase64())},
        {QStringLiteral("buildSeconds"), handover.buildSeconds},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LiveHandover> readHandover(const QByteArray& json, QString* problem) {
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError || object.isEmpty()) {
        *problem = QStringLiteral("not a handover file: %1").arg(error.errorString());
        return std::nullopt;
    }
    LiveHandover handover;
    handover.sessionFile = object.value(QStringLiteral("session")).toString();
    handover.sessionMs = uint64_t(object.value(QStringLiteral("sessionMs")).toDouble());
    const QJsonArray geometry = object.value(QStringLiteral("geometry")).toArray();
    handover.geometry = QRect(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(), geometry.at(3).toInt());
    handover.view = {object.value(QStringLiteral("zoom")).toInt(), object.value(QStringLiteral("rate")).toInt(),
                     object.value(QStringLiteral("grid")).toBool(), object.value(QStringLiteral("paused")).toBool()};
    // Pinned in their order, as the clicks that made them.
    for (const QJsonValue& value : object.value(QStringLiteral("pins")).toArray())
        handover.pins.click(QPoint(value.toArray().at(0).toInt(), value.toArray().at(1).toInt()));
    handover.frame = QByteArray::fromBase64(object.value(QStringLiteral("frame")).toString().toLatin1());
    handover.buildSeconds = object.value(QStringLiteral("buildSeconds")).toDouble();
    if (handover.sessionFile.isEmpty()) {
        *problem = QStringLiteral("the handover file names no session file");
        return std::nullopt;
    }
    if (handover.frame.isEmpty() || handover.frame.size() % 1024 != 0) {
        *problem = QStringLiteral("the handover file holds no frames of 1024 bytes");
        return std::nullopt;
    }
    return handover;
}
