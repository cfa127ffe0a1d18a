/*
 * Colours are resolved at read time: the getters build or fetch a light/dark pair and pick a side
 * by KitAppearance's current dark flag, so no colour is stored here. A change of appearance
 * reaches QML through appearanceChanged, the notify signal shared by the colour properties, whose
 * bindings then call the getters again.
 */
#include "Views/Main/Shell/FindTimeCard/FindTimeTokens.h"

#include "Support/Kit/ColorPair.h"
#include "Support/Kit/KeyGlyphs.h"
#include "Support/Kit/Tokens.h"
#include "Views/Kit/KitAppearance.h"

namespace {

QColor findTimePick(const kit::ColorPair& pair) { return pair.resolve(KitAppearance::instance().dark()); }

// The light side comes first and the dark side second: footerFill's (0.016, 0.02) gives
// kit::black(0.016) in a light window and kit::white(0.02) in a dark one.
kit::ColorPair findTimeTinted(double lightBlack, double darkWhite) {
    return {kit::black(lightBlack), kit::white(darkWhite)};
}

}  // namespace

FindTimeTokens::FindTimeTokens(QObject* parent) : QObject(parent) {
    // Signal to signal, with this object as receiver, so Qt drops the connection when the object
    // is destroyed.
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, &FindTimeTokens::appearanceChanged);
}

QColor FindTimeTokens::rule() const { return findTimePick(kit::V8::lineSoft()); }
QColor FindTimeTokens::footerFill() const { return findTimePick(findTimeTinted(0.016, 0.02)); }
QColor FindTimeTokens::divider() const { return findTimePick(kit::V8::line()); }
QColor FindTimeTokens::tile() const { return findTimePick(kit::V8::lineSoft()); }
QColor FindTimeTokens::highlightFill() const { return findTimePick(kit::V8::hover()); }
QColor FindTimeTokens::highlightEdge() const { return findTimePick(kit::V8::line()); }
QColor FindTimeTokens::keyFill() const { return findTimePick(kit::V8::lineSoft()); }
QColor FindTimeTokens::keyEdge() const { return findTimePick(kit::V8::line()); }
QColor FindTimeTokens::scrim() const { return findTimePick({kit::hex(u"#0F1115", 0.1), kit::black(0.35)}); }
QColor FindTimeTokens::trackFill() const { return findTimePick(findTimeTinted(0.024, 0.031)); }
QColor FindTimeTokens::busyEdge() const { return findTimePick(findTimeTinted(0.09, 0.122)); }
QColor FindTimeTokens::busyFillStart() const { return findTimePick(findTimeTinted(0.106, 0.141)); }
QColor FindTimeTokens::busyFillEnd() const { return findTimePick(findTimeTinted(0.059, 0.078)); }
QColor FindTimeTokens::shimmerLight() const { return findTimePick({kit::white(0.85), kit::white(0.1)}); }
// The one colour without a pair: it is the same in light and dark.
QColor FindTimeTokens::selfAvatar() const { return kit::hex(u"#2A2A2E"); }

QVariantList FindTimeTokens::personTints() const {
    QVariantList tints;
    for (const kit::Hue& hue : kit::V8::hues()) tints << findTimePick(hue.bar);
    return tints;
}

QStringList FindTimeText::keyCaps(const QString& shortcut) const {
    if (shortcut.isEmpty()) return {};
    return kit::KeyGlyphs::caps(shortcut);
}
