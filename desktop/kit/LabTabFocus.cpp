#include "desktop/kit/LabTabFocus.h"

#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"

void labTabFocus(QWidget& root) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (qobject_cast<LabButton*>(child) || qobject_cast<LabPopup*>(child) || qobject_cast<LabSegments*>(child))
            child->setFocusPolicy(Qt::TabFocus);
    }
}
