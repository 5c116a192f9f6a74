#include "desktop/oled/ViewMenu.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/WindowCommands.h"

#include <QActionGroup>
#include <QMenuBar>

namespace {

struct ColourChoice {
    PanelColour colour;
    WindowCommand command;
};

constexpr ColourChoice colourChoices[] = {
    {PanelColour::White, WindowCommand::PanelWhite},
    {PanelColour::Blue, WindowCommand::PanelBlue},
    {PanelColour::YellowBlue, WindowCommand::PanelYellowBlue},
};

} // namespace

ViewMenu::ViewMenu(QMenuBar& bar, bool remember, WindowKind window, std::function<void(const PanelAids&)> show)
    : QObject(&bar), applyTo_(std::move(show)), window_(window), remember_(remember) {
    menu_ = bar.addMenu(labTr("Ansicht"));
    bands_ = toggle(WindowCommand::PageBands, Preferences::pageBands);
    marks_ = toggle(WindowCommand::ChangedPages, Preferences::changedPages);
    menu_->addSeparator();

    auto* group = new QActionGroup(this);
    const std::optional<int> stored = remember_ ? preferences_.integer(Preferences::panelColour) : std::nullopt;
    for (int i = 0; i < int(std::size(colourChoices)); ++i) {
        QAction* choice = addCommand(*menu_, colourChoices[i].command, window_);
        choice->setCheckable(true);
        choice->setChecked(stored ? *stored == i : i == 0);
        group->addAction(choice);
        colours_ << choice;
        connect(choice, &QAction::triggered, this, [this, i] {
            if (remember_) preferences_.setInteger(Preferences::panelColour, i);
            apply();
        });
    }
    if (!group->checkedAction()) colours_.front()->setChecked(true);  // a stored number out of range
    glow_ = toggle(WindowCommand::Glow, Preferences::glow);
    menu_->addSeparator();
    physical_ = toggle(WindowCommand::PhysicalSize, Preferences::physicalSize);
    apply();
}

QAction* ViewMenu::toggle(WindowCommand command, const char* key) {
    if (!(windowCommand(command).windows & window_)) return nullptr;  // not this window's aid
    QAction* action = addCommand(*menu_, command, window_);
    action->setCheckable(true);
    if (remember_) action->setChecked(preferences_.boolean(key).value_or(false));
    connect(action, &QAction::triggered, this, [this, key](bool on) {
        if (remember_) preferences_.setBoolean(key, on);
        apply();
    });
    return action;
}

void ViewMenu::apply() {
    PanelAids aids;
    aids.pageBands = bands_->isChecked();
    aids.markChangedPages = marks_ && marks_->isChecked();
    for (int i = 0; i < colours_.size(); ++i) {
        if (colours_[i]->isChecked()) aids.colour = colourChoices[i].colour;
    }
    aids.glow = glow_->isChecked();
    aids.physicalSize = physical_ && physical_->isChecked();
    applyTo_(aids);
    emit viewChanged();
}
