#pragma once

#include <string>

namespace selftest {

inline constexpr const char* referenceListVariable = "VARNEL_REFERENCE_LIST";

// The places the reference list can come from; empty means "not given" / "not known".
struct ReferenceListPlaces {
    std::string option;         // --reference-list FILE
    std::string environment;    // $VARNEL_REFERENCE_LIST
    std::string executableDir;  // the folder of the running program
    std::string sourceDir;      // the source tree the program was built from
};

// The list the self-test reads or blesses, whatever the working directory, first of:
//   1. the --reference-list option,
//   2. the VARNEL_REFERENCE_LIST environment variable,
//   3. <executable dir>/../share/varnel-oled-lab/V2-REFERENCE-SHA256SUMS, when it exists (installed),
//   4. <source dir>/simulator/V2-REFERENCE-SHA256SUMS (the build's own tree; also where a bless creates it).
std::string findReferenceList(const ReferenceListPlaces& places);

// The places of this process: the given option, its environment, /proc/self/exe and the source tree.
ReferenceListPlaces referenceListPlaces(const std::string& option);

}  // namespace selftest
