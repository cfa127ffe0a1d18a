#pragma once

// The provider of a connected calendar account.

#include "Models/JsonCodec.h"

#include <QString>
#include <QUrl>

#include <array>
#include <cstddef>
#include <optional>

enum class CalendarProvider { google, microsoft };

constexpr auto jsonRawValues(CalendarProvider) {
    return std::array{json::Raw<CalendarProvider>{CalendarProvider::google, "google"},
                      json::Raw<CalendarProvider>{CalendarProvider::microsoft, "microsoft"}};
}

inline size_t qHash(CalendarProvider provider, size_t seed = 0) { return qHash(int(provider), seed); }

// The provider's web page where the user manages the calendars of the account
// with this e-mail: Google Calendar's settings (the account chosen with
// "authuser"), or the Outlook web calendar on the personal or the work host.
// Absent only when no valid address can be made.
std::optional<QUrl> calendarSettingsURL(CalendarProvider provider, const QString& email);
