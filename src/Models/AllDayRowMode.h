#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// How the all-day row above the time grid shows all-day events.
enum class AllDayRowMode { compact, expanded, hidden };

constexpr auto jsonRawValues(AllDayRowMode) {
    using E = AllDayRowMode;
    return std::array{json::Raw<E>{E::compact, "compact"}, json::Raw<E>{E::expanded, "expanded"},
                      json::Raw<E>{E::hidden, "hidden"}};
}

// The modes for QML: `Store.settings.allDayRow === AllDayMode.Hidden`.
class AllDayMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AllDayMode holds the modes of the all-day row only")

public:
    enum Mode {
        Compact = int(AllDayRowMode::compact),
        Expanded = int(AllDayRowMode::expanded),
        Hidden = int(AllDayRowMode::hidden),
    };
    Q_ENUM(Mode)
};

// The mode a number from QML names; none for a number that is no mode.
inline std::optional<AllDayRowMode> allDayRowMode(int value) {
    switch (AllDayRowMode(value)) {
    case AllDayRowMode::compact:
    case AllDayRowMode::expanded:
    case AllDayRowMode::hidden: return AllDayRowMode(value);
    }
    return std::nullopt;
}

inline size_t qHash(AllDayRowMode m, size_t seed = 0) { return qHash(int(m), seed); }
