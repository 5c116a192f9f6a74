/*
 * Shows received messages one at a time from a ring buffer, newest unread first. The unread
 * messages are the unreadCount slots ending at head: adding moves head forward, and stepping right
 * moves it back. A message added after a step therefore reuses the slot just passed and leaves
 * older unread ones alone. The screen leaves by setting homeRequested in the shared task state.
 */
#include "device/screens/MsgPreviewScreen.h"

#include "device/screens/AgeText.h"
#include "device/screens/UIColor.h"

#include <cstdio>

void MsgPreviewScreen::addEntry(const char* sender, const char* text) {
    head = (head + 1) % ringSize;
    if (unreadCount < ringSize) ++unreadCount;
    PreviewEntry& entry = entries[head];
    entry.timestamp = *clock;
    // The 48-character limit keeps the prefix and the closing colon within the 62-byte field.
    snprintf(entry.origin, sizeof entry.origin, "(D) %.48s:", sender ? sender : "");
    snprintf(entry.text, sizeof entry.text, "%s", text ? text : "");
}

int MsgPreviewScreen::render(DisplayDriver& display) {
    const PreviewEntry& entry = entries[head];
    char line[32];

    display.setCursor(0, 0);
    display.setTextSize(1);
    display.setColor(UIColor::corp_blue);
    snprintf(line, sizeof line, "Unread: %d", static_cast<int>(unreadCount));
    display.print(line);

    // Signed, so a clock set back before the entry shows a negative age.
    const int32_t age = static_cast<int32_t>(*clock - entry.timestamp);
    kibbus::formatAge(line, sizeof line, age);
    display.setCursor(display.width - display.getTextWidth(line) - 2, 0);
    display.print(line);

    display.drawRect(0, 11, display.width, 1);

    char origin[sizeof entry.origin];
    display.setColor(UIColor::secondary_txt);
    display.translateUTF8ToBlocks(origin, entry.origin, sizeof origin);
    display.drawTextEllipsized(0, 14, display.width, origin);

    char text[sizeof entry.text];
    display.setCursor(0, 25);
    display.setColor(UIColor::primary_txt);
    display.translateUTF8ToBlocks(text, entry.text, sizeof text);
    display.printWordWrap(text, display.width);
    return 1000;
}

bool MsgPreviewScreen::handleInput(char key) {
    switch (key) {
    case keyEnter:
        // Enter drops all unread messages at once, while Back leaves the count as it is.
        unreadCount = 0;
        task->homeRequested = 1;
        return true;
    case keyBack:
        task->homeRequested = 1;
        return true;
    case keyRight:
    case keyNext:
        // Adding ringSize - 1 steps back without going negative: index 0 becomes 31.
        head = (head + ringSize - 1) % ringSize;
        // Never below zero, so a screen shown without unread entries still leaves on the first step.
        if (unreadCount > 0) --unreadCount;
        if (unreadCount == 0) task->homeRequested = 1;
        return true;
    default:
        return false;
    }
}
