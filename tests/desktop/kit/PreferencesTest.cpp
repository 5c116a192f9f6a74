#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/Preferences.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"

#include <QFile>
#include <QtTest>

#include <memory>

class PreferencesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    QString storePath() const { return dir_->filePath(QString(Preferences::suiteName) + ".conf"); }

    QVariant stored(const char* key) const {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, Preferences::suiteName);
        return store.value(key);
    }

    void writeStore(const QByteArray& contents) const {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        isolateSettings(*dir_);
    }

    void settingsSurviveARestart() {
        {
            SimApp app;
            app.launch();
            app.simulator().setLuxembourg(false);
            app.simulator().setSoundEnabled(true);
            app.simulator().setAnimations(false);
            app.sync();
        }
        QVERIFY(QFile::exists(storePath()));
        QCOMPARE(stored(Preferences::pet), QVariant(QString("0")));
        SimApp app;
        app.launch();
        QCOMPARE(app.simulator().luxembourg(), false);
        QCOMPARE(app.simulator().soundEnabled(), true);
        QCOMPARE(app.simulator().animations(), false);
    }

    void launchWritesNothingUntilASettingChanges() {
        {
            SimApp app;
            app.launch();
            app.sync();
        }
        QVERIFY(!QFile::exists(storePath()));
    }

    void soundToggledOnTheDeviceIsStored() {
        SimApp app;
        app.launch();
        app.simulator().goToPage(0);
        app.simulator().key(27);
        app.simulator().advance(40);
        app.simulator().key(27);
        app.simulator().advance(1300);  // the double click's window closes: sound on
        app.sync();
        QCOMPARE(stored(Preferences::soundEnabled).toString(), QString("true"));
    }

    void valuesThatAreNotBooleansKeepTheDefaults() {
        struct Case {
            const char* name;
            QByteArray contents;
            bool luxembourg;
            bool sound;
            bool animations;
        };
        const Case cases[] = {
            {"words", "[General]\ntimezoneLux=false\nsoundEnabled=true\nanimations=false\n", false, true, false},
            {"wrong types", "[General]\ntimezoneLux=banana\nsoundEnabled=3\nanimations=@Variant(garbage)\n", true, false, true},
            {"binary junk", QByteArray("\x00\xff\x13[[[=\n\x01", 10), true, false, true},
        };
        for (const Case& c : cases) {
            init();
            writeStore(c.contents);
            SimApp app;
            app.launch();
            QVERIFY2(app.simulator().luxembourg() == c.luxembourg, c.name);
            QVERIFY2(app.simulator().soundEnabled() == c.sound, c.name);
            QVERIFY2(app.simulator().animations() == c.animations, c.name);
        }
    }

    void layoutExportNeitherReadsNorWrites() {
        writeStore("[General]\ntimezoneLux=false\n");
        {
            SimApp app({}, SimApp::Purpose::LayoutExport);
            app.launch();
            QCOMPARE(app.simulator().luxembourg(), true);
            app.simulator().setSoundEnabled(true);
            app.sync();
        }
        QVERIFY(!stored(Preferences::soundEnabled).isValid());
    }
};

DESKTOP_TEST(PreferencesTest)
#include "PreferencesTest.moc"
