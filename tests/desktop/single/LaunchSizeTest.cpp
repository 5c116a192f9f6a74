#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/single/SimApp.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

// The window as it opens on a screen large enough that the minimum size does not decide it:
// its content area, below the menu bar, gets the full launch size.
class LaunchSizeTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

private slots:
    void initTestCase() {
        isolateSettings(settingsDir_);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1440, 900));
    }

    void contentAreaOpensAtTheLaunchSize() {
        SimApp app;
        app.launch();
        QCOMPARE(app.controls().content->size(), QSize(1240, 840));
        QCOMPARE(app.controls().window->pos(), QPoint(40, 40));
    }
};

// The offscreen platform's screen is set before the application exists: 1440 x 900.
int main(int argc, char** argv) {
    QTemporaryDir screens;
    QFile config(screens.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1440, "height": 900,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication application(argc, argv);
    LaunchSizeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LaunchSizeTest.moc"
