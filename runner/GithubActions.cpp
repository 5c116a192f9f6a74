#include "runner/GithubActions.h"

#include "runner/Reports.h"

#include <cerrno>
#include <cstring>

namespace runner {

namespace {

// A workflow command's message: %, CR and LF escaped; a property's value also : and ,.
std::string escaped(const std::string& text, bool property) {
    std::string result;
    for (const char c : text) {
        if (c == '%') result += "%25";
        else if (c == '\r') result += "%0D";
        else if (c == '\n') result += "%0A";
        else if (property && c == ':') result += "%3A";
        else if (property && c == ',') result += "%2C";
        else result += c;
    }
    return result;
}

// "file:12: message" or "file:12:3: message": the line, or 0 when the failure names none.
int lineOf(const std::string& failure, const std::string& file) {
    if (!failure.starts_with(file + ":")) return 0;
    int line = 0;
    for (size_t at = file.size() + 1; at < failure.size() && failure[at] >= '0' && failure[at] <= '9'; ++at)
        line = line * 10 + (failure[at] - '0');
    return line;
}

std::string tableCell(const std::string& text) {
    std::string cell;
    for (const char c : text) cell += c == '|' ? std::string("\\|") : c == '\n' ? std::string("<br>") : std::string(1, c);
    return cell;
}

}  // namespace

std::string githubAnnotations(const std::vector<ScenarioRecord>& records) {
    std::string text;
    for (const ScenarioRecord& record : records) {
        if (record.passed || record.notPlayed) continue;
        for (const std::string& failure : record.failures) {
            const int line = lineOf(failure, record.file);
            text += "::error file=" + escaped(record.file, true) + (line > 0 ? ",line=" + std::to_string(line) : "") +
                    ",title=scenario failed::" + escaped(failure, false) + "\n";
        }
    }
    return text;
}

std::string githubStepSummary(const std::vector<ScenarioRecord>& records) {
    std::string summary = summaryLines(records);
    std::string markdown = "### Scenarios: " + summary.substr(0, summary.find('\n')) + "\n\n";
    std::string rows;
    for (const ScenarioRecord& record : records) {
        if (record.passed) continue;
        rows += "| " + tableCell(record.file) + " | " + (record.notPlayed ? "not played" : "failed") + " | " +
                tableCell(record.failures.empty() ? "" : record.failures.front()) + " |\n";
    }
    if (!rows.empty()) markdown += "| file | outcome | first failure |\n| --- | --- | --- |\n" + rows + "\n";
    return markdown;
}

void reportToGithub(const std::vector<ScenarioRecord>& records, bool onGithub, const std::string& summaryFile, FILE* out) {
    if (!onGithub) return;
    std::fputs(githubAnnotations(records).c_str(), out);
    if (summaryFile.empty()) return;
    const std::string markdown = githubStepSummary(records);
    FILE* file = std::fopen(summaryFile.c_str(), "a");
    const bool written = file && std::fwrite(markdown.data(), 1, markdown.size(), file) == markdown.size();
    const int error = errno;
    if (file && std::fclose(file) != 0 && written) {
        std::fprintf(out, "cannot write the job summary %s: %s\n", summaryFile.c_str(), std::strerror(errno));
    } else if (!written) {
        std::fprintf(out, "cannot write the job summary %s: %s\n", summaryFile.c_str(), std::strerror(error));
    }
}

}  // namespace runner
