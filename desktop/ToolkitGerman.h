#pragma once

class QCoreApplication;

// The toolkit's own texts in German (file dialogs: "Speichern unter", "Alle Dateien"), like the rest
// of the window, from Qt's translations (Debian: qt6-translations-l10n). False when they are not
// installed; the dialogs then stay English.
bool installToolkitGerman(QCoreApplication& application);
