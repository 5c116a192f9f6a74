#pragma once

#include "desktop/oled/ViewChoices.h"

class QAbstractButton;
class QComboBox;

// The view controls both windows have (zoom, refresh rate, pixel grid, pause), read and set as one
// ViewState.
struct ViewControls {
    QComboBox* zoom;
    QComboBox* rate;
    QAbstractButton* grid;
    QAbstractButton* paused;

    view_choices::ViewState state() const;
    void show(const view_choices::ViewState& view) const;
};
