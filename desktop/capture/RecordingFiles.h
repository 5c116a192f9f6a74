#pragma once

#include <QString>
#include <QStringList>

#include "frame/Frame.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLabel;

namespace scenario {
class SessionRecording;
}

using RecordedFrame = frame::Frame;
using RecordedPictures = std::vector<std::pair<std::string, RecordedFrame>>;

// A stopped recording written to path: its snapshot pictures beside it, then the file, atomically.
// A stored picture that this recording did not write (made) is never replaced: the snapshot takes the
// next free name (end-2, end-3, ...) in the file and the folder, and renamed lists "end → end-2".
// False when a write failed.
bool writeRecording(const QString& path, scenario::SessionRecording& recording, uint64_t endMs,
                    RecordedPictures& pictures, std::set<std::string>& made, QStringList& renamed);

// The red "AUFNAHME" label, hidden until a recording starts; and its text after ms of recording.
QLabel* recordingIndicator();
QString recordingIndicatorText(uint64_t ms);

// Where a recording without a target keeps its autosave: the program's state folder under the
// user's home ($XDG_STATE_HOME/varnel-oled-lab, else ~/.local/state/varnel-oled-lab), made when missing.
QString autosaveFolder();
// Why there is no such folder to write into ("cannot make …: Read-only file system"), "" when there is.
QString whyNoAutosaveFolder();
// A new autosave there for a recording without a target: name.yaml.autosave, or name-2, name-3, …
// when another window's recording (of the same second) has that name. The file is made at once,
// empty, so that no other window takes the name meanwhile.
QString newAutosave(const QString& name);

// The recording up to endMs as its file, atomically; false when it cannot be written, with the
// reason in problem (the system's, or a length no scenario may have).
bool writeRecordingText(const QString& path, const scenario::SessionRecording& recording, uint64_t endMs,
                        QString* problem = nullptr);
