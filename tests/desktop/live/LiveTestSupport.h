#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <cstdint>

// A save as an editor makes it in place: truncated and written.
inline void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The lit pixels in the frame's top-left width x height corner, which the live reload tests' second
// build leaves dark.
inline int litPixels(const uint8_t* frame, int width, int height) {
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lit += (frame[(y / 8) * 128 + x] >> (y % 8)) & 1;
    return lit;
}
