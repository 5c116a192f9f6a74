#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runner/RunRecord.h"

// A run under GitHub Actions (GITHUB_ACTIONS=true): every failure also as an annotation,
// "::error file=a.yaml,line=4::message", which GitHub shows on the file's line, and the counts and
// failures as Markdown in the job's summary ($GITHUB_STEP_SUMMARY, appended to).
namespace runner {

// The annotations of the failures, one a line.
std::string githubAnnotations(const std::vector<ScenarioRecord>& records);

// The Markdown of the counts and a table of the failures.
std::string githubStepSummary(const std::vector<ScenarioRecord>& records);

// Prints the annotations and appends the summary to summaryFile (none when empty) when onGithub; a
// summary that cannot be written is named on out, and changes nothing else.
void reportToGithub(const std::vector<ScenarioRecord>& records, bool onGithub, const std::string& summaryFile, FILE* out);

}  // namespace runner
