/*
 * Lists the settings pages and pairs each with the text that names it in JSON and in lookups by
 * id.
 */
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

// The order of this array, not the numbers of the enumerators, is what settingsSections::all() and
// position() follow. A section added to the enum but not here would have an empty id and the
// position -1, and no text would lead to it.
constexpr auto jsonRawValues(SettingsSection) {
    using E = SettingsSection;
    return std::array{json::Raw<E>{E::general, "general"},
                      json::Raw<E>{E::appearance, "appearance"},
                      json::Raw<E>{E::notifications, "notifications"},
                      json::Raw<E>{E::shortcuts, "shortcuts"},
                      json::Raw<E>{E::calendars, "calendars"},
                      json::Raw<E>{E::tasks, "tasks"},
                      json::Raw<E>{E::integrations, "integrations"},
                      json::Raw<E>{E::linear, "linear"},
                      json::Raw<E>{E::slack, "slack"},
                      json::Raw<E>{E::github, "github"},
                      json::Raw<E>{E::account, "account"},
                      json::Raw<E>{E::updates, "updates"},
                      json::Raw<E>{E::about, "about"}};
}

inline size_t qHash(SettingsSection s, size_t seed = 0) { return qHash(int(s), seed); }
