#include "runner/MovedPictures.h"

namespace runner {

namespace {

bool partOfName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

std::string renamed(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) return text;
    std::string result;
    size_t done = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
        const size_t end = at + from.size();
        const bool whole = (at == 0 || (!partOfName(text[at - 1]) && text[at - 1] != '/')) &&
                           (end == text.size() || !partOfName(text[end]));
        if (!whole || at < done) continue;
        result.append(text, done, at - done).append(to);
        done = end;
    }
    return result.append(text, done, std::string::npos);
}

}  // namespace

void movePictures(ScenarioRecord& record, const std::string& to) {
    const std::string from = record.pictureFolder;
    for (std::string& failure : record.failures) failure = renamed(failure, from, to);
    record.console = renamed(record.console, from, to);
    for (RecordedStep& step : record.steps) step.message = renamed(step.message, from, to);
    record.pictureFolder = to;
}

}  // namespace runner
