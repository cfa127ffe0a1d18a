#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The calendar page's view; its raw text is its identity.
enum class CalendarMode { day, week, month };

constexpr auto jsonRawValues(CalendarMode) {
    using E = CalendarMode;
    return std::array{json::Raw<E>{E::day, "day"}, json::Raw<E>{E::week, "week"}, json::Raw<E>{E::month, "month"}};
}

// The modes for QML: `Store.navigation.calendarMode === CalendarModes.Day`.
class CalendarModes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CalendarModes holds the modes of the calendar page only")

public:
    enum Mode {
        Day = int(CalendarMode::day),
        Week = int(CalendarMode::week),
        Month = int(CalendarMode::month),
    };
    Q_ENUM(Mode)
};

// The mode a number from QML names; none for a number that is no mode.
inline std::optional<CalendarMode> calendarModeOf(int value) {
    switch (CalendarMode(value)) {
    case CalendarMode::day:
    case CalendarMode::week:
    case CalendarMode::month: return CalendarMode(value);
    }
    return std::nullopt;
}

inline size_t qHash(CalendarMode m, size_t seed = 0) { return qHash(int(m), seed); }
