// A window text with its English, and one whose line in the .ts file was forgotten.
QString shown() { return labTr("Paket %1") + labTr("Sprung " "%1 \u00b7 weiter"); }
