/*
 * Gives QML the card colour for the current appearance and forwards KitAppearance changes as the
 * signal cardFill names in NOTIFY, so that bindings read the colour again; the caret arithmetic is
 * passed straight through.
 */
#include "Views/Main/NewEventSheet/ComposerTokens.h"

#include "Support/Kit/ColorPair.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Main/NewEventSheet/ComposerRules.h"

ComposerTokens::ComposerTokens(QObject* parent) : QObject(parent) {
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, &ComposerTokens::appearanceChanged);
}

QColor ComposerTokens::cardFill() const {
    return kit::ColorPair{kit::hex(u"#F6F6F8"), kit::hex(u"#252528")}.resolve(KitAppearance::instance().dark());
}

double ComposerTokens::caretScroll(double offset, double viewport, double caretStart, double caretLength,
                                   double content) const {
    return composer::caretScroll(offset, viewport, caretStart, caretLength, content);
}
