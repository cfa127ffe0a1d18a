#include "Support/Kit/IconNames.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace IconNames {

bool isValid(QStringView name) {
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-')) return false;
    }
    return true;
}

std::optional<QString> lucideFile(QStringView name) {
    if (!isValid(name)) return std::nullopt;
    // Icons the views know by an older name.
    static const QHash<QString, QString> aliases{
        {u"history"_s, u"rotate-ccw-clock"_s},
        {u"trash-2"_s, u"trash"_s},
        {u"triangle-alert"_s, u"triangle-exclamation-point"_s},
    };
    const QString key = name.toString();
    return aliases.value(key, key);
}

std::optional<QString> lucidePath(QStringView name) {
    // The icon set names a brand's mark among its icons; it is drawn from the brand's file.
    if (name == u"gh-mark") return brandPath(u"brand-github");
    const auto file = lucideFile(name);
    if (!file) return std::nullopt;
    return u":/plenwick/kit/icons/lucide/"_s + *file + u".svg"_s;
}

std::optional<QString> brandPath(QStringView asset) {
    if (!isValid(asset)) return std::nullopt;
    return u":/plenwick/kit/brands/"_s + asset.toString() + u".svg"_s;
}

}  // namespace IconNames
