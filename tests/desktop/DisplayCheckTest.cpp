/*
 * Checks which platform chooseDisplay picks from a described environment, and what it reports when
 * no display can be used. initTestCase builds a small world in a temporary folder: a listening
 * socket that stands for a running Wayland display and two plugin folders. Each table row names
 * entries of that world, and the test function turns them into a DisplayEnvironment and compares
 * both results.
 */
#include "desktop/DisplayCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Displays that answer and displays that do not, found before the toolkit would abort on them.
class DisplayCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Stays open from initTestCase to cleanupTestCase, because the rows that expect "wayland" need
    // a socket that still answers.
    int listener_ = -1;

    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

private slots:
    void initTestCase() {
        // A live Wayland socket and two plugin folders, with and without the Wayland plugin.
        QDir(dir_.path()).mkpath("plugins/platforms");
        QDir(dir_.path()).mkpath("bare/platforms");
        // Opening for writing creates an empty file; the rows that expect "wayland" are satisfied
        // by its presence, so it need not be a loadable library.
        QFile plugin(dir_.filePath("plugins/platforms/libqwayland-generic.so"));
        QVERIFY(plugin.open(QIODevice::WriteOnly));
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
        // null-terminated.
        path("wayland-live").copy(address.sun_path, sizeof address.sun_path - 1);
        QVERIFY(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        // Nothing here calls accept: connecting to a Unix stream socket succeeds as soon as it
        // listens and its queue has room.
        QVERIFY(listen(listener_, 4) == 0);
    }

    void cleanupTestCase() { close(listener_); }

    void choosesTheFirstDisplayThatAnswers_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("plugins");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("problem");

        const QString noX11 = "X11 display ':999' cannot be opened";
        const QString noWayland = "Wayland display 'wayland-gone' cannot be opened";
        const QString noPlugin = "the Qt Wayland platform plugin is not installed (Debian: qt6-wayland)";
        // With no variables set, only the X11 reason is reported; Wayland is not mentioned.
        QTest::newRow("nothing set") << "" << "" << "" << "" << "plugins" << "" << "DISPLAY is not set";
        QTest::newRow("stale X11 display") << "" << ":999" << "" << "" << "plugins" << "" << noX11;
        // A platform named outright is the only one tried: the live Wayland socket does not rescue
        // the stale X11 display.
        QTest::newRow("named X11, stale") << "xcb" << ":999" << "wayland-live" << "wayland" << "plugins" << ""
                                          << noX11;
        QTest::newRow("offscreen asks no display") << "offscreen" << "" << "" << "" << "plugins" << "offscreen" << "";
        QTest::newRow("wayland session answers") << "" << ":999" << "wayland-live" << "wayland" << "plugins"
                                                 << "wayland" << "";
        // When both fail, the reasons are joined with "; " in the order tried, Wayland first in a
        // Wayland session.
        QTest::newRow("wayland session, no plugin, stale X11")
            << "" << ":999" << "wayland-live" << "wayland" << "bare" << "" << noPlugin + "; " + noX11;
        QTest::newRow("wayland gone, X11 stale") << "" << ":999" << "wayland-gone" << "wayland" << "plugins" << ""
                                                 << noWayland + "; " + noX11;
        // The empty entry between the semicolons is skipped, and the failure of the first entry
        // leaves no problem text once a later one is chosen.
        QTest::newRow("named list falls through") << "wayland;;offscreen" << "" << "wayland-gone" << "" << "plugins"
                                                  << "offscreen" << "";
        QTest::newRow("wayland outside a wayland session") << "" << "" << "wayland-live" << "" << "plugins"
                                                           << "wayland" << "";
    }

    void choosesTheFirstDisplayThatAnswers() {
        QFETCH(QString, platform);
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, session);
        QFETCH(QString, plugins);
        QFETCH(QString, chosen);
        QFETCH(QString, problem);
        // The fifth value is the folder in which the bare socket names, such as wayland-live, are
        // looked up.
        const DisplayEnvironment environment{platform.toStdString(), x11.toStdString(), wayland.toStdString(),
                                             session.toStdString(), dir_.path().toStdString(),
                                             path(plugins.toUtf8().constData())};
        const DisplayChoice choice = chooseDisplay(environment);
        QCOMPARE(QString::fromStdString(choice.platform), chosen);
        QCOMPARE(QString::fromStdString(choice.problem), problem);
    }
};

// Runs without a GUI application, so the test itself needs no display or platform plugin.
QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "DisplayCheckTest.moc"
