#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The application's light or dark look; its raw text is its identity. Putting it
// into effect belongs to the design system.
enum class Appearance { system, light, dark };

constexpr auto jsonRawValues(Appearance) {
    using E = Appearance;
    return std::array{json::Raw<E>{E::system, "system"}, json::Raw<E>{E::light, "light"},
                      json::Raw<E>{E::dark, "dark"}};
}

inline size_t qHash(Appearance a, size_t seed = 0) { return qHash(int(a), seed); }

// The appearances for QML: `Store.settings.appearance === Appearances.Dark`.
class Appearances : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Appearances holds the appearances of the application only")

public:
    enum Choice {
        System = int(Appearance::system),
        Light = int(Appearance::light),
        Dark = int(Appearance::dark),
    };
    Q_ENUM(Choice)
};

// The appearance a number from QML names; none for a number that is no appearance.
inline std::optional<Appearance> appearanceOf(int value) {
    switch (Appearance(value)) {
    case Appearance::system:
    case Appearance::light:
    case Appearance::dark: return Appearance(value);
    }
    return std::nullopt;
}
