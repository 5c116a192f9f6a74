/*
 * Holds the one quickTx object; resetting assigns a freshly built machine.
 */
#include "device/messaging/DeviceQuickTx.h"

namespace kibbus {

QuickTx<MeshMessages> quickTx{};

void resetQuickTx() {
    quickTx = QuickTx<MeshMessages>{};
}

}  // namespace kibbus
