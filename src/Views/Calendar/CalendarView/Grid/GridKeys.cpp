/*
 * Answers yes or no for the calendar's own shortcuts and describes the steps of the zoom
 * indicator. All functions are pure, and stepSize builds on stepKind.
 */
#include "GridKeys.h"

#include <cmath>

namespace gridkeys {

namespace {
constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
}

bool isZoomIn(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool inCalendarWindow) {
    if (!inCalendarWindow) return false;
    // Only the four chord modifiers are compared, so the keypad flag does not spoil the match.
    if ((modifiers & kChordModifiers) != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    if (text == QStringLiteral("+")) return true;
    return key == Qt::Key_Plus || key == Qt::Key_Equal;
}

bool isCalendarDelete(int key, Qt::KeyboardModifiers modifiers, bool inCalendarWindow, bool editingText) {
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
    if (modifiers & (kChordModifiers | Qt::KeypadModifier | Qt::GroupSwitchModifier)) return false;
    if (!inCalendarWindow) return false;
    return !editingText;
}

QList<double> zoomSteps() {
    QList<double> steps;
    // Adding 0.1 repeatedly drifts, so the bound has some slack to keep 1.6 and each value is
    // rounded to a tenth.
    for (double v = 0.8; v <= 1.6001; v += 0.1) steps.append(std::round(v / 0.1) * 0.1);
    return steps;
}

// The small addend offsets binary error: 1.15 * 100 falls just under 115 and would otherwise read
// 114%.
QString zoomLabel(double scale) { return QString::number(qint64(scale * 100 + 1e-9)) + QLatin1Char('%'); }

StepKind stepKind(double step, double scale) {
    // Tested first, so step 1 at scale 1 counts as current.
    if (std::abs(step - scale) < 0.001) return StepKind::current;
    if (std::abs(step - 1) < 0.001) return StepKind::normal;
    return StepKind::other;
}

StepSize stepSize(double step, double scale) {
    const bool normal = std::abs(step - 1) < 0.001;
    switch (stepKind(step, scale)) {
    case StepKind::current: return {5, normal ? 10.0 : 7.0};
    case StepKind::normal: return {2.5, 10};
    case StepKind::other: break;
    }
    return {2.5, 7};
}

}  // namespace gridkeys
