#include "desktop/oled/ViewControls.h"

#include <QAbstractButton>
#include <QComboBox>

view_choices::ViewState ViewControls::state() const {
    return {zoom->currentIndex(), rate->currentIndex(), grid->isChecked(), paused->isChecked()};
}

void ViewControls::show(const view_choices::ViewState& view) const {
    zoom->setCurrentIndex(view.zoom);
    rate->setCurrentIndex(view.rate);
    grid->setChecked(view.grid);
    paused->setChecked(view.paused);
}
