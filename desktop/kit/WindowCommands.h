#pragma once

#include <QKeySequence>
#include <QString>

#include <span>

class QAction;
class QMenu;

// The windows' commands, one row each: its German title, its shortcut, the menu it sits in and the
// windows that offer it. Both windows build their menus from these rows, the shortcut help lists
// them from the menus, and tooltips name a key by its row, so that a shortcut is written here only.
// (The device's own keys, arrows, Return and Escape, are the simulator's key names: KeyboardMonitor.)
enum class WindowCommand {
    Reset,
    Gif,
    Record,
    Snapshot,
    OpenMesh,
    NextDevice,
    PreviousDevice,
    FitMap,
    FindNode,
    RadioLog,
    Close,
    Quit,
    Tick,
    LongStep,
    Pause,
    TestEvents,
    PageBands,
    ChangedPages,
    PanelWhite,
    PanelBlue,
    PanelYellowBlue,
    Glow,
    PhysicalSize,
    KeepFrame,
    CopyCPages,
    Rebuild,
    KeyHelp,
    LeaveReplay,
};

// The menus, by their place in the menu bar; Main is the app's menu in the single window and
// "Mesh" in the mesh window.
enum class WindowMenu { Main, Time, View, Frame, Live, Help, None };

// Which windows offer a command (bits of WindowCommandRow::windows).
enum WindowKind : unsigned { singleWindow = 1, meshWindow = 2, replayWindow = 4 };

struct WindowCommandRow {
    WindowCommand id;
    const char* title;      // as the single window names it
    const char* meshTitle;  // as the mesh window names it, when it says more; nullptr: title
    const char* shortcut;   // portable key text ("Ctrl+R"), empty for none
    WindowMenu menu;
    unsigned windows;
};

std::span<const WindowCommandRow> windowCommands();
const WindowCommandRow& windowCommand(WindowCommand id);

QKeySequence shortcutOf(WindowCommand id);
// The key as the person reads it ("F9", "Strg+R" on a German desktop).
QString shortcutText(WindowCommand id);
// The command's title as the given window shows it.
QString commandTitle(WindowCommand id, WindowKind window);

// Adds the command to menu as the window names it, with its shortcut; a held shortcut does it once.
QAction* addCommand(QMenu& menu, WindowCommand id, WindowKind window);
