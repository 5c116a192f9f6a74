#include "desktop/kit/WindowCommands.h"

#include "desktop/kit/Language.h"

#include <QAction>
#include <QMenu>

#include <cstddef>
#include <iterator>

namespace {

constexpr unsigned both = singleWindow | meshWindow;

constexpr WindowCommandRow rows[] = {
    {WindowCommand::Reset, "RESET (Einstellungen erhalten)", "RESET (Ger\u00e4t mit Fokus)", "Ctrl+R", WindowMenu::Main, both},
    {WindowCommand::Gif, "GIF", "GIF (Ger\u00e4t mit Fokus)", "F8", WindowMenu::Main, both},
    {WindowCommand::Record, "Aufnahme", nullptr, "F9", WindowMenu::Main, both},
    {WindowCommand::Snapshot, "Schnappschuss", nullptr, "F10", WindowMenu::Main, singleWindow},
    {WindowCommand::OpenMesh, "Mesh \u00f6ffnen\u2026", nullptr, "", WindowMenu::Main, singleWindow},
    {WindowCommand::NextDevice, "N\u00e4chstes Ger\u00e4t", nullptr, "Tab", WindowMenu::Main, meshWindow},
    {WindowCommand::PreviousDevice, "Voriges Ger\u00e4t", nullptr, "Shift+Backtab", WindowMenu::Main, meshWindow},
    // Ctrl+0, as viewers fit a picture to the window: the mesh window has no 1:1 view to clash with.
    {WindowCommand::FitMap, "Karte einpassen", nullptr, "Ctrl+0", WindowMenu::Main, meshWindow},
    {WindowCommand::FindNode, "Knoten suchen", nullptr, "Ctrl+F", WindowMenu::Main, meshWindow},
    {WindowCommand::RadioLog, "Funkprotokoll speichern\u2026", nullptr, "", WindowMenu::Main, meshWindow},
    {WindowCommand::Close, "Schlie\u00dfen", nullptr, "Ctrl+W", WindowMenu::Main, meshWindow | replayWindow},
    {WindowCommand::Quit, "Beenden", nullptr, "Ctrl+Q", WindowMenu::Main, both | replayWindow},
    {WindowCommand::Tick, "Pausiert: +1 ms (ein Tick)", nullptr, "F6", WindowMenu::Time, both},
    {WindowCommand::LongStep, "Pausiert: +100 ms", nullptr, "F7", WindowMenu::Time, both},
    {WindowCommand::Pause, "Pause", nullptr, "Space", WindowMenu::Time, both},
    {WindowCommand::TestEvents, "Testereignis\u2026", nullptr, "Ctrl+K", WindowMenu::Main, both},
    {WindowCommand::PageBands, "Seitenb\u00e4nder", nullptr, "Ctrl+B", WindowMenu::View, both},
    {WindowCommand::ChangedPages, "Ge\u00e4nderte Seiten markieren", nullptr, "Ctrl+Shift+B", WindowMenu::View, singleWindow},
    {WindowCommand::PanelWhite, "Panel wei\u00df", nullptr, "Ctrl+1", WindowMenu::View, both},
    {WindowCommand::PanelBlue, "Panel blau", nullptr, "Ctrl+2", WindowMenu::View, both},
    {WindowCommand::PanelYellowBlue, "Panel zweifarbig (gelb/blau)", nullptr, "Ctrl+3", WindowMenu::View, both},
    {WindowCommand::Glow, "Weiches Leuchten", nullptr, "Ctrl+L", WindowMenu::View, both},
    {WindowCommand::PhysicalSize, "1:1 physisch", nullptr, "Ctrl+0", WindowMenu::View, singleWindow},
    {WindowCommand::KeepFrame, "Frame merken", "Frame merken (Ger\u00e4t mit Fokus)", "Ctrl+M", WindowMenu::Frame, both},
    {WindowCommand::CopyCPages, "C-Array, Seitenreihenfolge", nullptr, "Ctrl+Shift+C", WindowMenu::Frame, singleWindow},
    {WindowCommand::Rebuild, "Jetzt neu bauen", nullptr, "F5", WindowMenu::Live, both},
    {WindowCommand::KeyHelp, "Tastenk\u00fcrzel", nullptr, "F1", WindowMenu::Help, both},
    // The replay window has no menu bar: its ways out are keys of their own.
    {WindowCommand::LeaveReplay, "Schlie\u00dfen", nullptr, "Escape", WindowMenu::None, replayWindow},
};

constexpr bool inCommandOrder() {
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].id != WindowCommand(i)) return false;
    }
    return true;
}
static_assert(inCommandOrder(), "a command finds its row by its value");

}  // namespace

std::span<const WindowCommandRow> windowCommands() { return rows; }

const WindowCommandRow& windowCommand(WindowCommand id) { return rows[std::size_t(id)]; }

QKeySequence shortcutOf(WindowCommand id) {
    return QKeySequence::fromString(QString::fromLatin1(windowCommand(id).shortcut), QKeySequence::PortableText);
}

QString shortcutText(WindowCommand id) { return shortcutOf(id).toString(QKeySequence::NativeText); }

QString commandTitle(WindowCommand id, WindowKind window) {
    const WindowCommandRow& row = windowCommand(id);
    return labTr(window == meshWindow && row.meshTitle ? row.meshTitle : row.title);
}

QAction* addCommand(QMenu& menu, WindowCommand id, WindowKind window) {
    QAction* action = menu.addAction(commandTitle(id, window));
    action->setShortcut(shortcutOf(id));
    action->setAutoRepeat(false);
    return action;
}
