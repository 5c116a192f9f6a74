#pragma once

#include <QString>

class QTextStream;
class SimApp;

// Where the layout pictures go, relative to the working directory.
QString layoutDirectory(const QString& appSlug);

// True when the lower-cased text contains a legacy product name.
bool showsLegacyName(const QString& text);

// Checks the window as it is laid out now: the whole OLED panel fits its view, the time controls
// and the animations checkbox are hidden, ENTER and RESET are not cut off, and no visible text
// names a legacy product. Returns the failure message, or an empty text when all hold.
QString layoutCheckFailure(const SimApp& app);

// Drives the launched, hidden window through its three layouts, writes layout-0..2.png into
// directory and checks each. Prints the PASS line to out and returns 0, or prints the first
// failure to err and returns 1 (also when the directory or a picture cannot be written).
int exportLayoutScreenshots(SimApp& app, const QString& directory, QTextStream& out, QTextStream& err);
