#include "selftest/Steps.h"

#include "selftest/Expect.h"
#include "simulator/Simulator.h"

#include <cstring>
#include <string>

namespace selftest {

int page(const char* name) {
    for (int i = 0; i < Simulator::pageCount(); ++i) {
        if (std::strcmp(name, Simulator::pageName(i)) == 0) return i;
    }
    fail(std::string("Missing page: ") + name);
}

void press(Simulator& simulator, char key) { simulator.key(static_cast<uint8_t>(key)); }

}  // namespace selftest
