#include "desktop/mesh/PacketDetails.h"

#include "desktop/kit/Language.h"

#include <QLocale>
#include <QStringList>

namespace {

QString seconds(uint64_t micros) { return QLocale(QLocale::German).toString(double(micros) / 1e6, 'f', 3); }

QString name(const std::vector<std::string>& names, uint32_t node) { return QString::fromStdString(names[node]); }

// "SNR 7,3 dB": signal over noise and interference, as the radio log has it, to a tenth.
QString snrText(const mesh::Reception& r) {
    return QStringLiteral("SNR %1 dB").arg(QLocale(QLocale::German).toString(double(r.snrCentiDb) / 100.0, 'f', 1));
}

}  // namespace

QString outcomeText(mesh::Outcome outcome) {
    switch (outcome) {
    case mesh::Outcome::Received: return labTr("geh\u00f6rt");
    case mesh::Outcome::Collision: return labTr("Kollision");
    case mesh::Outcome::HalfDuplex: return labTr("sendete selbst");
    case mesh::Outcome::Lost: return labTr("verloren");
    }
    return {};
}

QString packetDetails(const mesh::RadioLog& log, const std::vector<std::string>& names, uint32_t transmission,
                      uint64_t nowMicros) {
    const mesh::Transmission& t = log.transmissions[transmission];
    const mesh::Packet& packet = t.packet;
    QStringList parts;
    parts << labTr("Paket %1 Nr. %2").arg(name(names, packet.id.origin)).arg(packet.id.number);
    parts << labTr("Sprung %1").arg(packet.hops);
    parts << labTr("gesendet von %1, %2\u2013%3 s").arg(name(names, t.node), seconds(t.startMicros),
                                                                  seconds(t.endMicros));
    if (packet.advert()) {
        parts << labTr("Ank\u00fcndigung");
    } else if (packet.kind == mesh::PacketKind::Discovery) {
        parts << labTr("Discovery-Anfrage");
    } else {
        parts << QStringLiteral("%1: \u201e%2\u201c").arg(QString::fromStdString(packet.channel),
                                                           QString::fromStdString(packet.text));
    }
    if (packet.answers)
        parts << labTr("Antwort auf %1 Nr. %2").arg(name(names, packet.answers->origin)).arg(packet.answers->number);
    QStringList heard;
    QStringList lost;
    for (const mesh::Reception& r : log.receptions) {
        if (r.transmission != transmission) continue;
        if (r.outcome == mesh::Outcome::Received) {
            heard << QStringLiteral("%1 (%2%3)").arg(name(names, r.node), r.fresh ? QString() : labTr("Kopie, "),
                                                    snrText(r));
        } else {
            lost << QStringLiteral("%1 (%2, %3)").arg(name(names, r.node), outcomeText(r.outcome), snrText(r));
        }
    }
    if (t.endMicros > nowMicros) {
        parts << labTr("noch in der Luft");
        return parts.join(QStringLiteral(" \u00b7 "));
    }
    parts << labTr("geh\u00f6rt: %1").arg(heard.isEmpty() ? labTr("niemand") : heard.join(QStringLiteral(", ")));
    if (!lost.isEmpty()) parts << labTr("verloren: %1").arg(lost.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(" \u00b7 "));
}
