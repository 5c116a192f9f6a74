#include "tests/desktop/DesktopTests.h"

#include "desktop/mesh/NodeReadout.h"

#include <QtTest>

// The map's readout for the node under the mouse: its traffic and, with a duty cycle, its share.
class NodeReadoutTest : public QObject {
    Q_OBJECT

private slots:
    void namesTrafficAndAirTime() {
        mesh::MeshSetup setup;
        setup.hopLimit = 0;
        setup.radio.frequencyMhz = 869.0;
        setup.dutyCycle = {mesh::Region::Eu868, mesh::DutyCycleMode::Warn};
        mesh::NodeSetup anna;
        anna.name = "Anna";
        anna.channels = {"#Public"};
        mesh::NodeSetup hill;
        hill.name = "Hill";
        hill.kind = mesh::NodeKind::Relay;
        hill.at = {500, 0};
        hill.chatter = mesh::NodeSetup::Chatter{10000, "#Public", "hallo"};
        hill.jitterPpm = 100000;
        setup.nodes = {anna, hill};
        mesh::Mesh mesh(setup);
        QCOMPARE(QString::fromStdString(channelReadout(mesh, 1)),
                 QStringLiteral(" · Jitter 10 % · Sendezeit 0,00 % der letzten Stunde (Grenze 0,1 %)"));
        mesh.advance(60000, std::nullopt);
        const QString later = QString::fromStdString(channelReadout(mesh, 1));
        QVERIFY2(!later.contains(QStringLiteral("Sendezeit 0,00 %")), qPrintable(later));
        QCOMPARE(QString::fromStdString(channelReadout(mesh, 0)),
                 QStringLiteral(" · Sendezeit 0,00 % der letzten Stunde (Grenze 0,1 %)"));
        setup.dutyCycle = {};
        setup.nodes[1].trafficPattern = mesh::TrafficPattern::Poisson;
        mesh::Mesh plain(setup);
        QCOMPARE(QString::fromStdString(channelReadout(plain, 1)), QStringLiteral(" · Poisson"));
        QCOMPARE(QString::fromStdString(channelReadout(plain, 0)), QString());
    }
};

DESKTOP_TEST(NodeReadoutTest)
#include "NodeReadoutTest.moc"
