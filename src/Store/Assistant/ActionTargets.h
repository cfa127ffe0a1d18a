#pragma once

// What an action's card says it does, in the program's own words and from the
// very payload fields the executor reads (the user's edits merged): where a
// Slack message goes (through the name cache), which pull request a review
// lands on, which event, calendar and guests, which Linear issue. The server's
// summary, detail and choice labels play no part. When the target cannot be
// told, the card says so and the action is not offered.

#include "Models/GCalendar.h"
#include "Models/PlenwickAction.h"
#include "Models/SlackConnection.h"
#include "Store/Assistant/AssistantRules.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace assistant {

struct Target {
    // What a tap does and to whom.
    QString text;
    // The label of the button that carries it out.
    QString button;
    // False: where it goes could not be told; nothing offers to carry it out.
    bool resolved = true;
    // The tool to connect before it can be told or carried out ("slack"), else empty.
    QString connect = {};
    bool operator==(const Target&) const = default;
};

struct TargetLookups {
    OwnData own;
    QList<SlackConnection> slack;
    // A Slack channel's or person's name in a workspace (the connection's id).
    std::function<std::optional<QString>(const QString& id, const QString& workspace)> slackChannel;
    std::function<std::optional<QString>(const QString& id, const QString& workspace)> slackUser;
    QDateTime now;
    QTimeZone zone = QTimeZone::systemTimeZone();
    QLocale locale;
};

// `action` is the copy the executor would get.
Target target(const PlenwickAction& action, const TargetLookups& lookups);

// The label a choice that accepts `action` shows instead of the server's.
QString acceptChoiceLabel(const Target& target);

// What a card drew of an action, down to what decides what a tap does: the
// kind, the payload as the server sent it (the user's own edits left out), and
// the target's words, which name where it lands and who hears of it. An OK
// carries the key of the card it was given on; the action runs only while its
// current copy, read against what is known now, gives the same key.
QString shownKey(const PlenwickAction& action, const Target& target);

}  // namespace assistant
