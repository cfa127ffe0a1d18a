#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// The pages of the settings window, in their order.
enum class SettingsSection {
    general,
    appearance,
    notifications,
    shortcuts,
    calendars,
    tasks,
    integrations,
    linear,
    slack,
    github,
    account,
    updates,
    about,
};

constexpr auto jsonRawValues(SettingsSection) {
    using E = SettingsSection;
    return std::array{json::Raw{E::general, "general"},     json::Raw{E::appearance, "appearance"},
                      json::Raw{E::notifications, "notifications"}, json::Raw{E::shortcuts, "shortcuts"},
                      json::Raw{E::calendars, "calendars"}, json::Raw{E::tasks, "tasks"},
                      json::Raw{E::integrations, "integrations"}, json::Raw{E::linear, "linear"},
                      json::Raw{E::slack, "slack"},         json::Raw{E::github, "github"},
                      json::Raw{E::account, "account"},     json::Raw{E::updates, "updates"},
                      json::Raw{E::about, "about"}};
}

inline size_t qHash(SettingsSection s, size_t seed = 0) { return qHash(int(s), seed); }
