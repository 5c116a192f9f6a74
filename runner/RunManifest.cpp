#include "runner/RunManifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace runner {

namespace {

namespace fs = std::filesystem;

fs::path manifestPath(const std::string& folder) { return fs::path(folder) / runManifestName; }

// A listed name that stays inside the folder: relative, with no "." or ".." part, and on one line
// (a line feed in a name would list two other names).
bool staysInside(const std::string& name) {
    const fs::path path(name);
    const bool control = std::any_of(name.begin(), name.end(), isControlCharacter);
    if (name.empty() || path.is_absolute() || control) return false;
    for (const fs::path& part : path) {
        if (part == "." || part == ".." || part.empty()) return false;
    }
    return true;
}

// The complete lines of the folder's manifest; listed is false when it has none.
std::set<std::string> listedNames(const std::string& folder, bool& listed) {
    std::ifstream in(manifestPath(folder), std::ios::binary);
    listed = static_cast<bool>(in);
    std::set<std::string> names;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = text.substr(start, end - start);
        const bool folder = !name.empty() && name.back() == '/';
        if (staysInside(folder ? name.substr(0, name.size() - 1) : name)) names.insert(std::move(name));
    }
    return names;
}

}  // namespace

EarlierRun removeEarlierRun(const std::string& folder) {
    EarlierRun earlier;
    const std::set<std::string> names = listedNames(folder, earlier.listed);
    std::error_code error;
    std::vector<fs::path> folders;
    for (const std::string& name : names) {
        const fs::path path = fs::path(folder) / name;
        if (name.back() == '/') {
            folders.push_back(path.parent_path());
            continue;
        }
        // Only files: a folder of that name is something else now. A symbolic link goes itself, never
        // what it points to.
        const fs::file_status status = fs::symlink_status(path, error);
        if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
        if (fs::remove(path, error)) ++earlier.removed;
    }
    // Only when empty: what a person put there keeps its folder.
    for (const fs::path& made : folders) {
        if (fs::is_directory(fs::symlink_status(made, error)) && fs::is_empty(made, error)) fs::remove(made, error);
    }
    fs::remove(manifestPath(folder), error);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        earlier.leftAlone.push_back(it->path().filename().string());
    }
    std::sort(earlier.leftAlone.begin(), earlier.leftAlone.end());
    return earlier;
}

bool listedInManifest(const std::string& folder, const std::string& name) {
    bool listed = false;
    return listedNames(folder, listed).contains(name);
}

bool listInManifest(const std::string& runFolder, const std::string& path, bool isFolder) {
    if (runFolder.empty()) return true;
    const std::string name = fs::path(path).lexically_relative(runFolder).generic_string();
    if (!staysInside(name)) return false;
    const std::string line = name + (isFolder ? "/\n" : "\n");
    const int fd = open(manifestPath(runFolder).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ssize_t wrote;
    while ((wrote = write(fd, line.data(), line.size())) < 0 && errno == EINTR) {
    }
    const bool listed = wrote == static_cast<ssize_t>(line.size());
    // A full disk leaves no empty manifest behind (the file it would list is not written either).
    struct stat made {};
    if (!listed && fstat(fd, &made) == 0 && made.st_size == 0) unlink(manifestPath(runFolder).c_str());
    return close(fd) == 0 && listed;
}

std::string leftAloneNote(const std::string& folder, const EarlierRun& earlier) {
    if (earlier.listed || earlier.leftAlone.empty()) return "";
    std::string names;
    for (size_t i = 0; i < earlier.leftAlone.size() && i < 3; ++i) names += (i == 0 ? "" : ", ") + earlier.leftAlone[i];
    if (earlier.leftAlone.size() > 3) names += ", ...";
    return "note: " + folder + " holds " + std::to_string(earlier.leftAlone.size()) +
           (earlier.leftAlone.size() == 1 ? " entry" : " entries") + " that no run listed in " + runManifestName + " (" +
           names + "); the run leaves them alone\n";
}

}  // namespace runner
