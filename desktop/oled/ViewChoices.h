#pragma once

#include <QStringList>

#include "simulator/FrontEndSession.h"

#include <algorithm>
#include <iterator>

// The zoom and refresh-rate choices both windows offer, in the order of their pop-ups.
namespace view_choices {

constexpr int zoomChoices[] = {0, 4, 8, 12};  // 0: automatic
using ::refreshRates;
constexpr int defaultRateIndex = int(std::find(std::begin(refreshRates), std::end(refreshRates), defaultRefreshRate) -
                                     std::begin(refreshRates));
// The windows' timer: the whole milliseconds nearest 1/60 s, which still paint at the fastest rate.
constexpr int tickMilliseconds = 17;

// What a window's view controls say, as one value: a new build takes it over as it is.
struct ViewState {
    int zoom = 0;  // the zoom and refresh pop-ups' indexes
    int rate = defaultRateIndex;
    bool grid = false;
    bool paused = false;
};

inline int refreshRateHz(int index) {
    return index >= 0 && index < int(std::size(refreshRates)) ? refreshRates[index] : refreshRates[defaultRateIndex];
}

inline int zoomChoice(int index) {
    return index >= 0 && index < int(std::size(zoomChoices)) ? zoomChoices[index] : 0;
}

inline QStringList zoomTitles() {
    return {QStringLiteral("Auto"), QStringLiteral("max. 4\u00d7"), QStringLiteral("max. 8\u00d7"),
            QStringLiteral("max. 12\u00d7")};
}

inline QStringList rateTitles() {
    QStringList titles;
    for (const int rate : refreshRates) titles << QStringLiteral("%1 Hz").arg(rate);
    return titles;
}

}  // namespace view_choices
