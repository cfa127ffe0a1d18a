#include "Views/Settings/Chrome/SettingsKit.h"

#include "Support/Kit/Fonts.h"
#include "Views/Settings/Window/SettingsRules.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

QVariantList capList(const QList<settingsRules::KeyCap>& caps) {
    QVariantList list;
    for (const settingsRules::KeyCap& cap : caps)
        list << QVariantMap{{u"text"_s, cap.text}, {u"systemFont"_s, cap.systemFont}};
    return list;
}

}  // namespace

QVariantList SettingsKit::keyCaps(const QString& glyphs) const { return capList(settingsRules::keyCaps(glyphs)); }

QVariantList SettingsKit::capsOf(const QStringList& caps) const { return capList(settingsRules::keyCaps(caps)); }

double SettingsKit::lineHeight(const QFont& font) const {
    return settingsRules::lineHeight(kit::Font::pixelSize(font));
}
