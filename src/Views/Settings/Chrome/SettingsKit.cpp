/*
 * Lets QML use the settings rules: key caps are wrapped one by one, in order, as SettingsCap
 * variants, and a font is reduced to its pixel size, from which the rules work out the line
 * height.
 */
#include "Views/Settings/Chrome/SettingsKit.h"

#include "Support/Kit/Fonts.h"
#include "Views/Settings/Window/SettingsRules.h"

using namespace Qt::StringLiterals;

namespace {

QVariantList capList(const QList<settingsRules::KeyCap>& caps) {
    QVariantList list;
    for (const settingsRules::KeyCap& cap : caps) list << QVariant::fromValue(SettingsCap{cap.text, cap.systemFont});
    return list;
}

}  // namespace

QVariantList SettingsKit::keyCaps(const QString& glyphs) const { return capList(settingsRules::keyCaps(glyphs)); }

QVariantList SettingsKit::capsOf(const QStringList& caps) const { return capList(settingsRules::keyCaps(caps)); }

double SettingsKit::lineHeight(const QFont& font) const {
    return settingsRules::lineHeight(kit::Font::pixelSize(font));
}
