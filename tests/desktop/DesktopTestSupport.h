#pragma once

#include "desktop/LabButton.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

// Points every settings store of the test process at dir, away from the user's own.
inline void isolateSettings(const QTemporaryDir& dir) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
}

// The lab button under root with this title, or null.
inline LabButton* findButton(const QWidget* root, const QString& title) {
    for (LabButton* button : root->findChildren<LabButton*>()) {
        if (button->text() == title) return button;
    }
    return nullptr;
}
