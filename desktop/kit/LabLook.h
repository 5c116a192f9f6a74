#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QString>

class QEvent;
class QLabel;
class QPainter;
class QWidget;

// The flat lab look shared by every button, checkbox, pop-up and segment of the window.
namespace lab {

constexpr QRgb plateNormal = qRgb(54, 54, 54);     // grey 0.21
constexpr QRgb plateActive = qRgb(41, 79, 122);    // 0.16 / 0.31 / 0.48
constexpr QRgb plateOutline = qRgb(92, 92, 92);    // grey 0.36
constexpr QRgb textColour = qRgb(255, 255, 255);
constexpr QRgb focusRing = qRgb(120, 170, 235);    // the control Tab moved the keyboard focus to

constexpr int titleSize = 12;
constexpr int checkMarkSize = 11;

// The Fusion style in the lab's dark colours, for the whole application.
void applyDarkLook();

// The system font at a size in device-independent pixels (the desktop's points).
QFont font(int pixelSize, bool bold = false);

} // namespace lab

// A row of controls centred vertically and packed from the leading edge.
QWidget* labRow(const QList<QWidget*>& children);
// A column whose children sit at the leading edge unless their size policy makes them full width.
QWidget* labColumn(const QList<QWidget*>& children, Qt::Alignment alignment = Qt::AlignLeft);

// A group's heading, as "KARTE" over the map.
QLabel* labCaption(const QString& text);

// One plate: the rectangle inset by 1, corner radius 6, filled and outlined.
void labBezel(QPainter& painter, const QRectF& rect, bool active);

// The keyboard focus around one plate (the rectangle as labBezel takes it), drawn over its outline.
void labFocusRing(QPainter& painter, const QRectF& rect);

// A lab control that Tab gave the focus keeps a plain Space for itself (it presses the control),
// so that the window's Space shortcut (Pause) does not take it: true when event was that claim.
// Arrows, Return and Escape still go to the device (KeyboardMonitor), so Tab never takes them.
bool labClaimsSpace(QEvent* event);

// White text centred in rect; wider text overhangs both sides equally.
void labText(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font);
