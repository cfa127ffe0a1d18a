/*
 * Hands the plain rules of the ob namespace to QML: the chrome's methods call their namesakes
 * there and repack the results as value types, adding no numbers of their own. Neither object
 * keeps state, so calls may come in any order.
 */
#include "Views/Main/SignIn/AuthChrome.h"

#include "Support/AppActions.h"
#include "Views/Kit/KitControls.h"
#include "Views/Main/SignIn/SignInChrome.h"

using namespace Qt::Literals::StringLiterals;

double AuthChromeTokens::shakeOffset(double travel) const { return ob::shakeOffset(travel); }

KitTransition AuthChromeTokens::authSwap(double direction) const {
    return AnyTransitionTokens::toValue(ob::authSwap(direction));
}

KitTransition AuthChromeTokens::stageTransition(double travel) const {
    return AnyTransitionTokens::toValue(ob::stageTransition(travel));
}

KitTransition AuthChromeTokens::errorLineTransition() const {
    return AnyTransitionTokens::toValue(ob::errorLineTransition());
}

KitTransition AuthChromeTokens::fieldMessageTransition() const {
    return AnyTransitionTokens::toValue(ob::fieldMessageTransition());
}

KitTransition AuthChromeTokens::fieldsTransition() const {
    return AnyTransitionTokens::toValue(ob::fieldsTransition());
}

KitTransition AuthChromeTokens::resetFieldTransition() const {
    return AnyTransitionTokens::toValue(ob::resetFieldTransition());
}

AuthMarkGeometry AuthChromeTokens::markGeometry(double size, double spread) const {
    const ob::MarkGeometry g = ob::markGeometry(size, spread);
    // Filled by position, so this list must follow the field order of AuthMarkGeometry: the
    // rectangles share one type and the radii another, and a swap would still compile.
    return {g.back, g.front, g.gutter, g.radius, g.gutterRadius};
}

AuthShowcaseLayout AuthChromeTokens::showcaseLayout(double width, double height) const {
    const ob::ShowcaseLayout l = ob::showcaseLayout({width, height});
    return {l.slab,       l.slabFadeStop,   l.weekWidth,        l.weekVisible,
            l.weekOffset, l.assistantWidth, l.assistantVisible, l.assistantOffset};
}

AuthShotEntrance AuthChromeTokens::weekEntrance(bool reduceMotion) const {
    const ob::ShotEntrance e = ob::weekEntrance(reduceMotion);
    // Distance and delay come from one rule and the curve from another. Both need the same flag,
    // or a reduced entrance would stand still yet keep the full curve.
    return {e.slide, e.delayMs, ob::weekEntranceCurve(reduceMotion)};
}

AuthShotEntrance AuthChromeTokens::assistantEntrance(bool reduceMotion) const {
    const ob::ShotEntrance e = ob::assistantEntrance(reduceMotion);
    return {e.slide, e.delayMs, ob::assistantEntranceCurve(reduceMotion)};
}

void AppWindowActions::openMain() const { AppActions::openMainWindow(); }
