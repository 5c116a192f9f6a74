/*
 * Reads the whole reference file at once, splits it into a set of lines and explains a failed
 * lookup. Lines in another form are kept and counted rather than rejected, so they matter only to
 * the message when a fixture is missing. A read failure does not throw from the constructor; it is
 * stored and reported by mismatch().
 */
#include "selftest/ReferenceList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

namespace selftest {

namespace {

// What a blessed line looks like; a CRLF ending, a byte-order mark or upper-case hex falls outside.
bool inReferenceForm(const std::string& line) {
    // Static, so the pattern is compiled once and not for every line.
    static const std::regex form("[0-9a-f]{64}  [a-z0-9-]+");
    return std::regex_match(line, form);
}

// The whole file, or false with errno set.
bool readAll(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[1 << 14];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // close() may overwrite errno, which the constructor still needs.
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}

}  // namespace

std::string referenceLine(const std::string& digestHex, const std::string& fixtureName) {
    return digestHex + "  " + fixtureName;
}

ReferenceList::ReferenceList(const std::string& path) : path_(path) {
    std::string bytes;
    if (!readAll(path, bytes)) {
        // Only a missing file counts as not found; a denied one, for example, is reported as
        // unreadable.
        found_ = errno != ENOENT;
        unreadable_ = std::strerror(errno);
        return;
    }
    size_t number = 0;
    for (size_t start = 0; start < bytes.size(); ++number) {
        // A last line without a line feed ends at the file's end: "a\nb" gives "a" and "b", and
        // "a\n" gives no extra blank line.
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // Blank lines advance number too, so the reported line matches an editor's count from 1.
        // The increment is reached only for foreign lines, and only the first of them finds 0.
        if (!line.empty() && !inReferenceForm(line) && foreignLines_++ == 0) firstForeignLine_ = number + 1;
        lines_.insert(std::move(line));
    }
    // With blanks removed, a file of nothing but line feeds counts as empty.
    lines_.erase("");
}

std::string ReferenceList::mismatch(const std::string& fixtureName) const {
    // Tested first because unreadable_ is also filled when the file is missing.
    if (!found_) return "Reference list not found: " + path_;
    if (!unreadable_.empty()) return "Reference list unreadable: " + path_ + ": " + unreadable_;
    if (lines_.empty()) return "Reference list empty: " + path_;
    std::string message = "V2 pixel reference mismatch: " + fixtureName;
    if (foreignLines_ > 0) {
        message += " (" + path_ + " has " + std::to_string(foreignLines_) +
                   (foreignLines_ == 1 ? " line" : " lines") +
                   " not in the form '<64 lower-case hex digits>  <name>', the first is line " +
                   std::to_string(firstForeignLine_) + ")";
    }
    return message;
}

}  // namespace selftest
