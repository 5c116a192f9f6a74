#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/AtomicFile.h"
#include "scenario/play/MeshPlay.h"

// A mesh run's radio-log.jsonl: every line written as the run goes (full, the default), the
// totals per node at its end (summary), or no file (none). In every case the mesh writes its log
// as it grows and lets go of what it wrote, so a long run does not hold its whole log. Lines are
// gathered and written a megabyte at a time.
namespace runner {

enum class RadioLogMode { None, Summary, Full };

inline constexpr char radioLogName[] = "radio-log.jsonl";
// What an interrupted run keeps of it: every complete line up to the interruption.
inline constexpr char partialRadioLogName[] = "radio-log.partial.jsonl";
// How large a full log grows before it stops taking lines: a 48-hour city mesh could fill a disk.
inline constexpr uint64_t defaultRadioLogMaxBytes = 4ull << 30;

// "none", "summary" or "full"; nothing for another word.
std::optional<RadioLogMode> radioLogModeNamed(const std::string& word);
// "4G", "500M", "64K" or a number of bytes; nothing for another text or 0.
std::optional<uint64_t> radioLogSizeNamed(const std::string& text);
// A size for people: "4 GB", "512 MB", "100 kB", "12 bytes".
std::string sizeText(uint64_t bytes);

// A radio log kept whole (the mesh window's) written to path in the lines of a run's file, on disk
// before it takes the name: "" or why not, naming the file and the system's reason.
std::string writeRadioLog(const std::string& path, const mesh::RadioLog& log, const std::vector<std::string>& names);

// Where a scenario's radio log goes in its output folder.
std::string radioLogPath(const std::string& outputFolder);

class RadioLogFile {
public:
    // Its name is listed in runFolder's manifest before it is written ("": none). A full log stops
    // at maxBytes: a line says where, and its summary lines follow at the end. Past the first
    // simulated minute, a log that grows fast enough to reach a gigabyte, or maxBytes, in an hour is
    // named on notices with its rate.
    RadioLogFile(std::string outputFolder, RadioLogMode mode, const std::string& runFolder = "",
                 uint64_t maxBytes = defaultRadioLogMaxBytes, FILE* notices = stderr);
    // A full log written to path itself rather than into an output folder (the Python mesh's radio_log).
    static std::unique_ptr<RadioLogFile> at(const std::string& path, uint64_t maxBytes = defaultRadioLogMaxBytes, FILE* notices = stderr);

    // The file takes the mesh's log lines as it writes them; each line then goes on to also, if given
    // (the Python mesh keeps the newest ones).
    void attach(scenario::MeshPlay& mesh, std::function<void(const std::string&)> also = {});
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
    uint64_t maxBytes_;
    FILE* notices_;
    std::optional<AtomicFile> file_;
    std::string buffer_;
    uint64_t bytes_ = 0;  // the lines taken, also those already written
    bool stopped_ = false;
    bool estimated_ = false;

    void take(const std::string& line, const scenario::MeshPlay& mesh);
    void flush();
};

}  // namespace runner
