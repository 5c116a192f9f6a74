#include "selftest/ReferenceList.h"

#include <fstream>

namespace selftest {

std::string referenceLine(const std::string& digestHex, const std::string& fixtureName) {
    return digestHex + "  " + fixtureName;
}

bool clearReferenceList(const std::string& path) {
    std::ofstream list(path, std::ios::binary | std::ios::trunc);
    list.close();
    return !list.fail();
}

bool appendReferenceLine(const std::string& path, const std::string& line) {
    std::ofstream list(path, std::ios::binary | std::ios::app);
    list << line << '\n';
    list.close();
    return !list.fail();
}

bool referenceListHas(const std::string& path, const std::string& line) {
    std::ifstream list(path, std::ios::binary);
    std::string candidate;
    while (std::getline(list, candidate)) {
        if (candidate == line) return true;
    }
    return false;
}

}  // namespace selftest
