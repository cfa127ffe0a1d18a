/*
 * Computes where a tool tip goes beside its control and writes the style sheet for widget menus.
 * The placement is plain geometry in window coordinates, choosing the vertical side first and then
 * the horizontal position. The style sheet resolves the kit's colours for light or dark at the
 * time of the call, so a theme change needs a new text.
 */
#include "Support/Kit/Menus.h"

#include "Support/Kit/Tokens.h"

#include <algorithm>

namespace kit::Menus {

QPointF toolTipPosition(const QRectF& anchor, const QSizeF& tip, const QSizeF& window) {
    // The lowest top edge that keeps the bottom margin. In a window 600 high a tip of 30 may start
    // at 562 at most; under a control from 550 to 580 it would start at 586, so it goes over, at
    // 514.
    const double lowest = window.height() - kToolTipMargin - tip.height();
    const double under = anchor.bottom() + kToolTipGap;
    const double over = anchor.top() - kToolTipGap - tip.height();
    double y;
    if (under <= lowest) y = under;
    else if (over >= kToolTipMargin) y = over;
    else y = window.height() - anchor.bottom() >= anchor.top() ? lowest : kToolTipMargin;

    // With a window 200 wide and a tip of 120 this is 72, so a tip centred at 180, which would
    // start at 120, is pulled back to 72.
    const double rightmost = window.width() - kToolTipMargin - tip.width();
    const double centred = anchor.center().x() - tip.width() / 2;
    // A tip wider than the window starts at the left margin.
    const double x = std::max(kToolTipMargin, std::min(centred, rightmost));
    return {x, y};
}

namespace {

// The alpha is written as an integer from 0 to 255, which Qt's style sheets take, unlike the 0 to
// 1 of CSS on the web.
QString css(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

}  // namespace

QString styleSheet(bool dark) {
    // The five colours go in through one arg() call in the order of their numbers; %2 appears
    // twice and both places get the line colour.
    return QStringLiteral(
               "QMenu { background: %1; border: 1px solid %2; padding: 5px; font-size: 13px; }"
               "QMenu::item { color: %3; background: transparent; padding: 5px 12px 5px 28px; border-radius: 5px; }"
               "QMenu::item:selected { background: %4; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::separator { height: 1px; background: %2; margin: 4px 6px; }")
        .arg(css(V8::raised().resolve(dark)), css(V8::line().resolve(dark)), css(V8::ink().resolve(dark)),
             css(V8::hover().resolve(dark)), css(V8::ink3().resolve(dark)));
}

}  // namespace kit::Menus
