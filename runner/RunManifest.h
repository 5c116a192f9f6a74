#pragma once

#include <string>
#include <vector>

// The files a run writes into its output folder, listed in the folder (run-files.txt) before each
// is written, so that the next run into the folder removes exactly those and never a file that a
// person or another program put there. Paths are relative to the folder, one a line (a folder the
// run made ends with "/" and goes when it is empty); a line cut short by a killed run is ignored,
// and a line that would leave the folder is never followed.
namespace runner {

inline constexpr char runManifestName[] = "run-files.txt";

// A byte below space: a name holding one cannot be one line of the manifest (nor of the console).
inline bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20; }

struct EarlierRun {
    bool listed = false;                 // the folder had a manifest
    size_t removed = 0;                  // files of it removed
    std::vector<std::string> leftAlone;  // names in the folder that no run listed, in name order
};

// Removes the files the folder's manifest lists, then the manifest itself, and names what else the
// folder holds. A folder that does not exist has nothing of an earlier run.
EarlierRun removeEarlierRun(const std::string& folder);

// True when the folder's manifest lists name (relative to the folder).
bool listedInManifest(const std::string& folder, const std::string& name);

// Adds path, a file inside runFolder (or, with isFolder, a folder the run is about to make), to
// runFolder's manifest before it is written. Several processes
// of one run (--jobs) add to it at once: each line is one append. A runFolder of "" lists nothing
// (a scenario played outside a run, by a benchmark). False when the line could not be added.
bool listInManifest(const std::string& runFolder, const std::string& path, bool isFolder = false);

// The console's words for what removeEarlierRun left alone ("" when nothing, or when the
// folder had a manifest and so is a run's own).
std::string leftAloneNote(const std::string& folder, const EarlierRun& earlier);

}  // namespace runner
