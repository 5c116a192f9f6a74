#include "desktop/oled/ViewMenu.h"

#include "desktop/oled/OLEDView.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QScreen>

namespace {

struct ColourChoice {
    PanelColour colour;
    const char* title;
    Qt::Key key;
};

constexpr ColourChoice colourChoices[] = {
    {PanelColour::White, "Panel wei\u00df", Qt::Key_1},
    {PanelColour::Blue, "Panel blau", Qt::Key_2},
    {PanelColour::YellowBlue, "Panel zweifarbig (gelb/blau)", Qt::Key_3},
};

} // namespace

ViewMenu::ViewMenu(QMenuBar& bar, OLEDView& view, bool remember)
    : QObject(&view), view_(view), remember_(remember) {
    menu_ = bar.addMenu(QStringLiteral("Ansicht"));
    bands_ = toggle(QStringLiteral("Seitenb\u00e4nder"), QKeySequence(Qt::CTRL | Qt::Key_B), Preferences::pageBands);
    marks_ = toggle(QStringLiteral("Ge\u00e4nderte Seiten markieren"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
                    Preferences::changedPages);
    menu_->addSeparator();

    auto* group = new QActionGroup(this);
    const std::optional<int> stored = remember_ ? preferences_.integer(Preferences::panelColour) : std::nullopt;
    for (int i = 0; i < int(std::size(colourChoices)); ++i) {
        QAction* choice = menu_->addAction(QString::fromUtf8(colourChoices[i].title));
        choice->setShortcut(QKeySequence(Qt::CTRL | colourChoices[i].key));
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
    glow_ = toggle(QStringLiteral("Weiches Leuchten"), QKeySequence(Qt::CTRL | Qt::Key_L), Preferences::glow);
    menu_->addSeparator();
    physical_ = toggle(QStringLiteral("1:1 physisch"), QKeySequence(Qt::CTRL | Qt::Key_0), Preferences::physicalSize);
    apply();
}

QAction* ViewMenu::toggle(const QString& title, const QKeySequence& shortcut, const char* key) {
    QAction* action = menu_->addAction(title);
    action->setShortcut(shortcut);
    action->setCheckable(true);
    if (remember_) action->setChecked(preferences_.boolean(key).value_or(false));
    connect(action, &QAction::triggered, this, [this, key](bool on) {
        if (remember_) preferences_.setBoolean(key, on);
        apply();
    });
    return action;
}

void ViewMenu::apply() {
    view_.pageBands = bands_->isChecked();
    view_.markChangedPages = marks_->isChecked();
    for (int i = 0; i < colours_.size(); ++i) {
        if (colours_[i]->isChecked()) view_.colour = colourChoices[i].colour;
    }
    view_.glow = glow_->isChecked();
    view_.physicalSize = physical_->isChecked();
    if (view_.physicalSize && view_.screen()) view_.dotsPerInch = view_.screen()->physicalDotsPerInch();
    view_.update();
    emit viewChanged();
}
