#pragma once

#include <QObject>

#include <memory>

// The window's Qt test classes share one program, which runs the class its first argument names;
// ctest starts it once per class, so each class still has a process of its own. One program
// instead of one per class spares the build a moc run and a link for every class.
using DesktopTestMaker = std::unique_ptr<QObject> (*)();
bool registerDesktopTest(const char* name, DesktopTestMaker make);

// In place of QTEST_MAIN(Class).
#define DESKTOP_TEST(Class)                                                                                 \
    namespace {                                                                                             \
    const bool Class##Registered =                                                                          \
        registerDesktopTest(#Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); }); \
    }
