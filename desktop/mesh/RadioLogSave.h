#pragma once

#include <QString>

namespace scenario {
class MeshPlay;
}

// "Funkprotokoll speichern…": the mesh's radio log so far in the lines --run writes to its
// radio-log.jsonl, and the timeline of the whole run as SVG beside it, as the report draws it.

// The timeline's file beside a radio log's: radio-log.jsonl → radio-log.svg.
QString timelinePathBeside(const QString& radioLogPath);

// Both files written, each in place only when complete; "" or why not, naming the file.
QString saveRadioLog(const scenario::MeshPlay& play, const QString& radioLogPath);
