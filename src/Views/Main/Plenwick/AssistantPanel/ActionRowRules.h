#pragma once

// What one action's row in the chat shows (ActionRow): the glyph's symbol and
// colours, the title struck through or not, the second line (a state, the
// detail, an error or a link to what was made), exactly the controls its state
// allows, the calendar picker and the Slack draft below it, and when a step
// that never reports back is failed. From the action and what the assistant's
// store knows of it on this machine.

#include "Models/PlenwickAction.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace ActionRowRules {

// What the store knows of the action here.
struct Facts {
    bool performing = false;
    bool failedHere = false;
    bool undoing = false;
    bool offersCalendarPick = false;
    bool needsCalendarPick = false;
    bool hasLocalInverse = false;
    // A proposal skipped here whose undo is still offered: it can be brought back.
    bool skipHeld = false;
    QString slackText;
    std::optional<QDateTime> slackSendAt;
    QDateTime now;
    // What the action does and to whom, in the program's words, and its button;
    // unresolved: where it goes could not be told, so it is not offered.
    QString targetText;
    QString targetButton;
    bool targetResolved = true;
    // The tool that must be connected first for it to go anywhere ("slack"), else empty.
    QString connectService;
};

struct Look {
    enum class Tone { accent, done, off, failed };
    enum class Line { none, text, error, link };
    enum class Controls { none, waiting, confirmCalendar, proposal, failed, undo };

    // The system symbol's name ("sparkle", "checkmark" …).
    QString symbol;
    Tone tone = Tone::accent;
    bool struck = false;
    Line line = Line::none;
    QString subline;
    QUrl link;
    Controls controls = Controls::none;
    // The × of a waiting step (hidden while it runs).
    bool showsCancel = false;
    // Skip, accept, Dismiss and Retry (off while the action runs here).
    bool buttonsEnabled = true;
    bool undoEnabled = true;
    QString acceptLabel;
    // False while the target cannot be told: the accept is not offered.
    bool acceptOffered = true;
    bool showsPicker = false;
    bool showsSlackDraft = false;
    // The button that connects the missing tool ("Connect Slack"), else empty.
    QString connectLabel;
    // A waiting step that never reports back is failed by a timer.
    bool staleTimer = false;

    bool operator==(const Look&) const = default;
};

Look look(const PlenwickAction& action, const Facts& facts);

// The symbol's name in the bundled icon set ("" for the exclamation mark, drawn as text).
QString iconFor(const QString& symbol);

// "Nothing is scheduled until you tap Schedule" past 15 s ahead, else the Send wording.
bool schedulesLater(const std::optional<QDateTime>& sendAt, const QDateTime& now);

// How long the stale timer of a waiting step waits: one second after it turns 90 s old.
std::chrono::milliseconds staleDelay(const std::optional<QDateTime>& createdAt, const QDateTime& now);

// Whether a change of status is a completion that draws the ring.
bool completes(PlenwickAction::Status from, PlenwickAction::Status to);

}  // namespace ActionRowRules
