#pragma once

#include "desktop/kit/LabButton.h"
#include "desktop/single/SimApp.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <memory>

// Points every settings store of the test process at dir, away from the user's own.
inline void isolateSettings(const QTemporaryDir& dir) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
}

inline QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the program's --run says of the recording at path when it fails; empty when it passed.
inline QString runFailure(const QString& path, const QString& out) {
    QProcess run;
    run.start(QString::fromLocal8Bit(qgetenv("VARNEL_PROGRAM")), {"--run", path, "--out", out});
    if (!run.waitForFinished(60000)) return "--run did not finish";
    const QString output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    return run.exitCode() == 0 && output.startsWith("PASS ") ? QString() : output + "\n" + readFile(path);
}

// The lab button under root with this title, or null.
inline LabButton* findButton(const QWidget* root, const QString& title) {
    for (LabButton* button : root->findChildren<LabButton*>()) {
        if (button->text() == title) return button;
    }
    return nullptr;
}

// The answer of a question sheet with this text, or null.
inline QAbstractButton* findButton(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// The menu command under bar with this text, in any menu or submenu, or null.
inline QAction* findAction(const QMenuBar* bar, const QString& text) {
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// Pointer events as the window system hands them to a widget, at a point in its coordinates.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void hover(QWidget* widget, QPointF at) { sendMouse(widget, QEvent::MouseMove, at); }

inline void click(QWidget* widget, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, at, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button);
}

inline void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A launched window on a steady clock that the test moves by hand.
class HandClockedWindow {
public:
    static constexpr int64_t ms = 1'000'000;

    // True once the launched window is the active one, as keys need.
    bool open() {
        app = std::make_unique<SimApp>([this] { return now; });
        app->launch();
        return QTest::qWaitForWindowActive(app->controls().window);
    }

    void close() { app.reset(); }

    // The window's timer fires at time.
    void tickAt(int64_t time) {
        now = time;
        app->tick();
    }

    // Real time passes in the uneven steps the window's 60 Hz timer fires at.
    void runFor(int64_t milliseconds) {
        const int64_t until = now + milliseconds * ms;
        while (now < until) {
            now = std::min(until, now + 16'666'667);
            app->tick();
        }
    }

    const SimApp::Controls& ui() const { return app->controls(); }
    QFileDialog* saveDialog() const { return ui().window->findChild<QFileDialog*>(); }

    int64_t now = 0;
    std::unique_ptr<SimApp> app;
};
