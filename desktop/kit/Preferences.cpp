#include "desktop/kit/Preferences.h"

Preferences::Preferences() : store_(QSettings::NativeFormat, QSettings::UserScope, suiteName) {}

std::optional<bool> Preferences::boolean(const char* key) const {
    const QVariant value = store_.value(key);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // Text-based stores hand booleans back as words; anything else is not ours and is ignored.
    if (value.typeId() == QMetaType::QString) {
        const QString word = value.toString();
        if (word == QLatin1String("true")) return true;
        if (word == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

std::optional<int> Preferences::integer(const char* key) const {
    const QVariant value = store_.value(key);
    if (value.typeId() == QMetaType::Int) return value.toInt();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        if (ok) return number;
    }
    return std::nullopt;
}

void Preferences::setBoolean(const char* key, bool value) { store_.setValue(key, value); }

void Preferences::setInteger(const char* key, int value) { store_.setValue(key, value); }
