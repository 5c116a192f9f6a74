#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image/AtomicFile.h"
#include "scenario/play/MeshPlay.h"

// A mesh run's radio-log.jsonl: every line written as the run goes (full, the default), the
// totals per node at its end (summary), or no file (none). In every case the mesh writes its log
// as it grows and lets go of what it wrote, so a long run does not hold its whole log.
namespace runner {

enum class RadioLogMode { None, Summary, Full };

inline constexpr char radioLogName[] = "radio-log.jsonl";
// What an interrupted run keeps of it: every complete line up to the interruption.
inline constexpr char partialRadioLogName[] = "radio-log.partial.jsonl";

// "none", "summary" or "full"; nothing for another word.
std::optional<RadioLogMode> radioLogModeNamed(const std::string& word);

// A radio log kept whole (the mesh window's) written to path in the lines of a run's file, on disk
// before it takes the name: "" or why not, naming the file and the system's reason.
std::string writeRadioLog(const std::string& path, const mesh::RadioLog& log, const std::vector<std::string>& names);

// Where a scenario's radio log goes in its output folder.
std::string radioLogPath(const std::string& outputFolder);

class RadioLogFile {
public:
    // Its name is listed in runFolder's manifest before it is written ("": none).
    RadioLogFile(std::string outputFolder, RadioLogMode mode, const std::string& runFolder = "");

    void attach(scenario::MeshPlay& mesh);
    // The rest written and the file in place; "" or why not, naming the file and the system's reason.
    // An interrupted run's log goes to partialRadioLogName instead, with what the mesh sent so far.
    std::string finish(scenario::MeshPlay& mesh, bool interrupted = false);
    // Where finish put it.
    const std::string& path() const { return path_; }
    // What the file holds, in the report's words.
    std::string contents() const;

private:
    std::string path_;
    std::string runFolder_;
    bool interrupted_ = false;
    RadioLogMode mode_;
    std::optional<AtomicFile> file_;
};

}  // namespace runner
