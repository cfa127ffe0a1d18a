#include "Views/Main/SignIn/AuthChrome.h"

#include "Support/AppActions.h"
#include "Views/Kit/KitControls.h"
#include "Views/Main/SignIn/SignInChrome.h"

using namespace Qt::Literals::StringLiterals;

double AuthChromeTokens::shakeOffset(double travel) const { return ob::shakeOffset(travel); }

QVariantMap AuthChromeTokens::authSwap(double direction) const {
    return AnyTransitionTokens::toMap(ob::authSwap(direction));
}

QVariantMap AuthChromeTokens::stageTransition(double travel) const {
    return AnyTransitionTokens::toMap(ob::stageTransition(travel));
}

QVariantMap AuthChromeTokens::errorLineTransition() const {
    return AnyTransitionTokens::toMap(ob::errorLineTransition());
}

QVariantMap AuthChromeTokens::fieldMessageTransition() const {
    return AnyTransitionTokens::toMap(ob::fieldMessageTransition());
}

QVariantMap AuthChromeTokens::fieldsTransition() const { return AnyTransitionTokens::toMap(ob::fieldsTransition()); }

QVariantMap AuthChromeTokens::resetFieldTransition() const {
    return AnyTransitionTokens::toMap(ob::resetFieldTransition());
}

QVariantMap AuthChromeTokens::markGeometry(double size, double spread) const {
    const ob::MarkGeometry g = ob::markGeometry(size, spread);
    return {{u"back"_s, g.back},
            {u"front"_s, g.front},
            {u"gutter"_s, g.gutter},
            {u"radius"_s, g.radius},
            {u"gutterRadius"_s, g.gutterRadius}};
}

QVariantMap AuthChromeTokens::showcaseLayout(double width, double height) const {
    const ob::ShowcaseLayout l = ob::showcaseLayout({width, height});
    return {{u"slab"_s, l.slab},
            {u"slabFadeStop"_s, l.slabFadeStop},
            {u"weekWidth"_s, l.weekWidth},
            {u"weekVisible"_s, l.weekVisible},
            {u"weekOffset"_s, l.weekOffset},
            {u"assistantWidth"_s, l.assistantWidth},
            {u"assistantVisible"_s, l.assistantVisible},
            {u"assistantOffset"_s, l.assistantOffset}};
}

QVariantMap AuthChromeTokens::weekEntrance(bool reduceMotion) const {
    const ob::ShotEntrance e = ob::weekEntrance(reduceMotion);
    return {{u"slide"_s, e.slide},
            {u"delay"_s, e.delayMs},
            {u"curve"_s, QVariant::fromValue(ob::weekEntranceCurve(reduceMotion))}};
}

QVariantMap AuthChromeTokens::assistantEntrance(bool reduceMotion) const {
    const ob::ShotEntrance e = ob::assistantEntrance(reduceMotion);
    return {{u"slide"_s, e.slide},
            {u"delay"_s, e.delayMs},
            {u"curve"_s, QVariant::fromValue(ob::assistantEntranceCurve(reduceMotion))}};
}

void AppWindowActions::openMain() const { AppActions::openMainWindow(); }
