#pragma once

// Like actions of one reply folded together (ActionBatch): four or more of one
// kind become one batch standing where the first of them stood, except Slack
// replies and unknown actions, which always stay single; the batch row's title
// and its one-line preview; and what the batch row shows from its actions'
// current states.

#include "Models/PlenwickAction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

struct ActionBatch {
    PlenwickAction::Kind kind = PlenwickAction::Kind::unknown;
    QStringList ids;

    // "batch:" and the first id.
    QString id() const;
    bool operator==(const ActionBatch&) const = default;

    // One entry of a reply's actions card: a single action or a batch.
    struct Part;

    static QList<Part> group(const QList<PlenwickAction>& actions);
    static QString title(PlenwickAction::Kind kind, int count, bool waiting);
};

struct ActionBatch::Part {
    std::variant<PlenwickAction, ActionBatch> value;
    // The action's id, or the batch's.
    QString id() const;
    const PlenwickAction* single() const { return std::get_if<PlenwickAction>(&value); }
    const ActionBatch* batch() const { return std::get_if<ActionBatch>(&value); }
};

size_t qHash(const ActionBatch& batch, size_t seed = 0);

namespace ActionBatchRow {

// The short name of one action in a preview: the payload's "title" or the
// summary, its leading "Done: ", "Scheduled: ", "Added: ", "Deleted: " and
// "Updated: " taken off in turn, cut to 32 characters and "…" past 34.
QString shortName(const PlenwickAction& action);
QString preview(const QList<PlenwickAction>& actions, int undone, int failed);

// What the batch row shows for its actions as they stand now.
struct Look {
    enum class Glyph { sparkle, undone, check };
    enum class Trailing { none, working, waiting, undo };
    int total = 0;
    int waiting = 0;
    int undone = 0;
    int failed = 0;
    // The done actions this machine can undo, in order.
    QStringList undoable;
    Glyph glyph = Glyph::check;
    QString title;
    QString preview;
    Trailing trailing = Trailing::none;
    // "Undo all" or "Undo " and the number.
    QString undoLabel;
    // "Show all " and the total, or "Hide them".
    QString chevronHelp;

    bool operator==(const Look&) const = default;
};

// `canUndoHere(a)` says whether an action can be undone from this machine now
// (undoable, and an undo recipe other than none kept here).
Look look(const QList<PlenwickAction>& actions, const std::function<bool(const PlenwickAction&)>& canUndoHere,
          bool working, bool open);

}  // namespace ActionBatchRow
