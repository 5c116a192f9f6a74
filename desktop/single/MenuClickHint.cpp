#include "desktop/single/MenuClickHint.h"

#include "desktop/kit/Language.h"

QString menuClickHint(int clicks, bool paused) {
    if (clicks <= 0) return {};
    if (paused) return labTr("Pausiert \u2013 Zeit steht, MENU-Fenster schlie\u00dft erst nach dem Fortsetzen");
    return labTr("MENU: %1 %2 \u2013 wartet auf weitere (1,2 s)")
        .arg(clicks)
        .arg(clicks == 1 ? labTr("Klick") : labTr("Klicks"));
}
