#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/single/LayoutExport.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <functional>
#include <memory>

class LayoutExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    std::unique_ptr<SimApp> app_;
    QString out_;
    QString err_;

    int exportInto(const QString& directory) {
        out_.clear();
        err_.clear();
        QTextStream out(&out_);
        QTextStream err(&err_);
        return exportLayoutScreenshots(*app_, directory, out, err);
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        app_ = std::make_unique<SimApp>(WindowClock{}, SimApp::Purpose::LayoutExport);
        app_->launch();
    }

    void cleanup() {
        app_.reset();
    }

    void writesThreeLayoutsAndPasses() {
        QCOMPARE(layoutDirectory("varnel"), QString("build/three-brands/varnel/native"));
        const QString directory = outputDir_.filePath(layoutDirectory(app_->simulator().appSlug()));
        app_->simulator().goToPage(4);

        QCOMPARE(exportInto(directory), 0);
        QCOMPARE(out_, QString("PASS: Varnel native layouts, full OLED and hardware buttons, "
                               "clean brand title and no avatar/time controls\n"));
        QVERIFY(err_.isEmpty());
        const QSize sizes[] = {{1000, 700}, {1240, 840}, {1240, 840}};
        for (int n = 0; n < 3; ++n) {
            const QImage picture(QDir(directory).filePath(QString("layout-%1.png").arg(n)));
            QCOMPARE(picture.size(), sizes[n]);
        }
        QCOMPARE(app_->simulator().pageIndex(), 0);
        QVERIFY(!app_->simulator().booting());  // three seconds ended the launch splash
        QVERIFY(!app_->controls().window->windowHandle() || !app_->controls().window->windowHandle()->isExposed());
    }

    void checksCatchWhatMustNotShow() {
        struct Case {
            const char* name;
            std::function<void(const SimApp::Controls&)> change;
            QString failure;
        };
        const Case cases[] = {
            {"as built", [](const SimApp::Controls&) {}, ""},
            {"clock row shown", [](const SimApp::Controls& ui) { ui.clockRow->show(); }, "Classic layout failed"},
            {"clock label shown", [](const SimApp::Controls& ui) { ui.clocks->show(); }, "Classic layout failed"},
            {"animations shown", [](const SimApp::Controls& ui) { ui.animate->show(); }, "Classic layout failed"},
            {"OLED view narrower than the panel", [](const SimApp::Controls& ui) {
                 ui.oled->setMinimumSize(0, 0);
                 ui.oled->resize(100, 300);
             },
             "Classic layout failed"},
            {"RESET outside the content", [](const SimApp::Controls& ui) { ui.resetButton->move(0, 5000); },
             "Classic button clipped"},
            {"ENTER outside the content", [](const SimApp::Controls& ui) { ui.enterButton->move(-5000, 0); },
             "Classic button clipped"},
            {"legacy title", [](const SimApp::Controls& ui) { ui.window->setWindowTitle("Kibbus Simulator"); },
             "Unexpected visible legacy name"},
            {"legacy status text", [](const SimApp::Controls& ui) { ui.status->setText("KUV ready"); },
             "Unexpected visible legacy name"},
            {"legacy button title", [](const SimApp::Controls& ui) { ui.resetButton->setText("kuv reset"); },
             "Unexpected visible legacy name"},
            {"legacy name inside the hidden pet pop-up",
             [](const SimApp::Controls& ui) { ui.kibbus->addItem("Kibbus"); ui.kibbus->setCurrentIndex(ui.kibbus->count() - 1); }, ""},
            {"legacy name inside the hidden clock row", [](const SimApp::Controls& ui) { ui.utcInput->setText("kibbus"); },
             ""},
        };
        for (const Case& c : cases) {
            init();
            c.change(app_->controls());
            QVERIFY2(layoutCheckFailure(*app_) == c.failure, c.name);
        }
    }

    void unwritableOutputFailsTheExport() {
        struct Case {
            const char* name;
            QString directory;
            QString message;
        };
        const QString blocker = outputDir_.filePath("not-a-directory");
        QFile(blocker).open(QIODevice::WriteOnly);
        const QString taken = outputDir_.filePath("taken");
        QVERIFY(QDir().mkpath(taken + "/layout-0.png"));
        const Case cases[] = {
            {"directory cannot be made", blocker + "/native", "Cannot create " + blocker + "/native\n"},
            {"picture cannot be written", taken, "Layout picture not written: " + taken + "/layout-0.png\n"},
        };
        for (const Case& c : cases) {
            init();
            QVERIFY2(exportInto(c.directory) == 1, c.name);
            QVERIFY2(err_ == c.message, qPrintable(err_));
            QVERIFY2(out_.isEmpty(), c.name);
        }
    }
};

DESKTOP_TEST(LayoutExportTest)
#include "LayoutExportTest.moc"
