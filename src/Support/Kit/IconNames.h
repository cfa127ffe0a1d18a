#pragma once

// Names of the bundled icons and brand marks. A name is accepted only as
// [a-z0-9-]+ so it can never reach outside the bundled set (no "..", no "/",
// no scheme), and renamed icons are reached through their old names.

#include <QString>
#include <QStringView>

#include <optional>

namespace IconNames {

// True for a non-empty name of a-z, 0-9 and "-" only.
bool isValid(QStringView name);

// The bundled file name of a Lucide icon, after aliases; none for an invalid name.
std::optional<QString> lucideFile(QStringView name);
// Resource path of a Lucide icon (":/plenwick/kit/icons/lucide/<name>.svg"), or of the GitHub mark
// for "gh-mark"; none for an invalid name.
std::optional<QString> lucidePath(QStringView name);
// Resource path of a brand mark ("brand-linear" → ":/plenwick/kit/brands/brand-linear.svg").
std::optional<QString> brandPath(QStringView asset);

// The name the assistant's own glyph is drawn under instead of an icon.
inline constexpr QStringView assistantGlyph = u"plenwick";

}  // namespace IconNames
