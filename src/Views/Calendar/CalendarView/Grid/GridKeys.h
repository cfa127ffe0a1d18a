#pragma once

// Which key presses the calendar takes for itself, and the text-zoom
// indicator's scale steps.

#include <QList>
#include <QString>
#include <Qt>

namespace gridkeys {

// Ctrl+Shift and "+" (or the "=" key under them), nothing else held, in the calendar's window.
bool isZoomIn(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool inCalendarWindow);
// Backspace or Delete with no modifier, in the calendar's window, while no text is being edited.
bool isCalendarDelete(int key, Qt::KeyboardModifiers modifiers, bool inCalendarWindow, bool editingText);

// The card text scales the indicator shows: 0.8 to 1.6 in tenths.
QList<double> zoomSteps();
// "120%": the scale in percent, truncated.
QString zoomLabel(double scale);
// How one step's capsule looks against the current scale.
enum class StepKind { current, normal, other };
StepKind stepKind(double step, double scale);
struct StepSize {
    double width;
    double height;
};
StepSize stepSize(double step, double scale);

}  // namespace gridkeys
