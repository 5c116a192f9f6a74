#pragma once

class DisplayDriver;

namespace kibbus {

struct QuickTxRecord;

// Draws the open Quick TX state as text lines in the body of the Messages page; nothing while Idle.
void renderQuickTx(DisplayDriver& display, const QuickTxRecord& tx);

}  // namespace kibbus
