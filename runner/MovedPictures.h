#pragma once

#include <string>

#include "runner/RunRecord.h"

// A scenario's pictures copied by --merge into another folder: its messages, console lines and
// steps' outcomes then name the copies, so that "expected, actual and diff in ..." points at the merged
// folder's pictures of that scenario rather than at a shard's folder or another scenario's.
namespace runner {

// Renames record.pictureFolder to to wherever the record names it as a whole path (not as part of
// a longer one: results/a is not renamed in results/a-2 or in old/results/a).
void movePictures(ScenarioRecord& record, const std::string& to);

}  // namespace runner
