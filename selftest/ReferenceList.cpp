#include "selftest/ReferenceList.h"

#include <fstream>

namespace selftest {

std::string referenceLine(const std::string& digestHex, const std::string& fixtureName) {
    return digestHex + "  " + fixtureName;
}

bool clearReferenceList() {
    std::ofstream list(referenceListPath, std::ios::binary | std::ios::trunc);
    list.close();
    return !list.fail();
}

bool appendReferenceLine(const std::string& line) {
    std::ofstream list(referenceListPath, std::ios::binary | std::ios::app);
    list << line << '\n';
    list.close();
    return !list.fail();
}

bool referenceListHas(const std::string& line) {
    std::ifstream list(referenceListPath, std::ios::binary);
    std::string candidate;
    while (std::getline(list, candidate)) {
        if (candidate == line) return true;
    }
    return false;
}

}  // namespace selftest
