/*
 * Folds the actions of one reply into single entries and batches, and works out the texts and
 * controls a batch row shows. group() builds the batches, which hold only a kind and ids; look()
 * is later given the actions themselves and takes its wording from title() and preview(). Nothing
 * here keeps state between calls, so a caller has to run look() again whenever a status, the
 * working flag or the open flag changes.
 */
#include "Views/Main/Plenwick/AssistantPanel/ActionBatch.h"

#include "Models/PlenwickPayload.h"

#include <QHash>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

// Only the first id counts, so a batch that gains or loses later actions keeps its id. Without ids
// the result is the bare prefix.
QString ActionBatch::id() const { return u"batch:"_s + (ids.isEmpty() ? QString() : ids.front()); }

QString ActionBatch::Part::id() const {
    if (const PlenwickAction* a = single()) return a->id;
    // The variant has two alternatives, so when it holds no action batch() is not null.
    return batch()->id();
}

// Covers the same two fields that operator== compares, so equal batches hash alike. Each id is
// hashed with the previous result as its seed, which makes the order of the ids count, as it does
// for equality.
size_t qHash(const ActionBatch& batch, size_t seed) {
    seed = qHashMulti(seed, PlenwickAction::wireText(batch.kind), batch.ids.size());
    for (const QString& id : batch.ids) seed = qHash(id, seed);
    return seed;
}

// Kinds a, b, a, a, a give two parts: a batch with the ids of the four a actions, then b alone.
// With one a fewer, all four actions would stay single, in their own places.
QList<ActionBatch::Part> ActionBatch::group(const QList<PlenwickAction>& actions) {
    using K = PlenwickAction::Kind;
    // Counted in a pass of its own, because whether the first action of a kind stays single
    // depends on how many follow it.
    QHash<K, int> counts;
    for (const PlenwickAction& a : actions) ++counts[a.kind];
    QSet<K> batched;
    QList<Part> parts;
    for (const PlenwickAction& a : actions) {
        if (counts.value(a.kind) < 4 || a.kind == K::replySlack || a.kind == K::unknown) {
            parts.append({a});
            continue;
        }
        // The first action of this kind has already collected the ids of all the others.
        if (batched.contains(a.kind)) continue;
        batched.insert(a.kind);
        ActionBatch batch{a.kind, {}};
        // Scans the whole list again, so the ids keep the order of the reply.
        for (const PlenwickAction& b : actions)
            if (b.kind == a.kind) batch.ids.append(b.id);
        parts.append({std::move(batch)});
    }
    return parts;
}

// With waiting set, n counts the actions still to be decided and the text says what is to come;
// otherwise n counts the whole batch and the text says what was done.
QString ActionBatch::title(PlenwickAction::Kind kind, int n, bool waiting) {
    using K = PlenwickAction::Kind;
    const QString count = QString::number(n);
    const QString events = n == 1 ? u"event"_s : u"events"_s;
    const QString tasks = n == 1 ? u"task"_s : u"tasks"_s;
    if (waiting) {
        switch (kind) {
        case K::moveEvent:
        case K::updateEvent: return count + u' ' + events + u" to change"_s;
        case K::createEvent: return count + u' ' + events + u" to add"_s;
        case K::deleteEvent: return count + u' ' + events + u" to remove"_s;
        case K::rsvp: return count + u" replies to send"_s;
        case K::updateLinearIssue:
        case K::createLinearIssue: return count + u" Linear changes"_s;
        case K::reviewGitHubPR: return n == 1 ? u"1 review to send"_s : count + u" reviews to send"_s;
        // These kinds have no waiting text of their own and leave the switch for the general one
        // below: four waiting createTask actions read "4 changes for you to OK".
        case K::holdTime:
        case K::createTask:
        case K::scheduleTask:
        case K::replySlack:
        case K::completeTask:
        case K::deleteTask:
        case K::updateTask:
        case K::unknown: break;
        }
        return count + u" changes for you to OK"_s;
    }
    switch (kind) {
    case K::holdTime: return u"Held "_s + count + u" blocks of time"_s;
    case K::createTask: return u"Added "_s + count + u' ' + tasks;
    case K::scheduleTask: return u"Scheduled "_s + count + u' ' + tasks;
    case K::moveEvent: return u"Moved "_s + count + u' ' + events;
    case K::createEvent: return u"Added "_s + count + u' ' + events;
    case K::rsvp: return u"Answered "_s + count + u" invitations"_s;
    case K::updateLinearIssue: return u"Updated "_s + count + u" Linear issues"_s;
    case K::createLinearIssue: return u"Created "_s + count + u" Linear issues"_s;
    case K::reviewGitHubPR: return u"Reviewed "_s + count + u" pull requests"_s;
    case K::completeTask: return u"Marked "_s + count + u' ' + tasks + u" done"_s;
    case K::deleteTask: return u"Deleted "_s + count + u' ' + tasks;
    case K::updateTask: return u"Updated "_s + count + u' ' + tasks;
    case K::updateEvent: return u"Updated "_s + count + u' ' + events;
    case K::deleteEvent: return u"Removed "_s + count + u' ' + events;
    case K::replySlack:
    case K::unknown: return count + u" changes"_s;
    }
    return count + u" changes"_s;
}

namespace ActionBatchRow {

QString shortName(const PlenwickAction& action) {
    QString name = payload::block(action.payload).title.value_or(action.summary);
    for (const QString& prefix : {u"Done: "_s, u"Scheduled: "_s, u"Added: "_s, u"Deleted: "_s, u"Updated: "_s})
        if (name.startsWith(prefix)) name = name.mid(prefix.size());
    // 33 or 34 characters stay whole; 35 become 32 and the ellipsis, 33 in all.
    if (name.size() > 34) name = name.left(32) + u'\u2026';
    return name;
}

// Five actions with one undone and two failed read "A, B and 3 more · 1 undone · 2 didn't go
// through", where A and B are the first two short names.
QString preview(const QList<PlenwickAction>& actions, int undone, int failed) {
    const qsizetype n = actions.size();
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, n); ++i) names << shortName(actions.at(i));
    QString line = names.join(u", "_s);
    if (n > 2) line += u" and "_s + QString::number(n - 2) + u" more"_s;
    QStringList notes;
    // Left out when all are undone, since the title from look() already says so.
    if (undone >= 1 && undone < n) notes << QString::number(undone) + u" undone"_s;
    if (failed >= 1) notes << QString::number(failed) + u" didn\u2019t go through"_s;
    if (notes.isEmpty()) return line;
    return line + u" \u00B7 "_s + notes.join(u" \u00B7 "_s);
}

// Counts the statuses first, since the glyph, title, trailing control and undo label all follow
// from the counts. The actions are taken to be of one kind: the title uses the kind of the first.
Look look(const QList<PlenwickAction>& actions, const std::function<bool(const PlenwickAction&)>& canUndoHere,
          bool working, bool open) {
    using S = PlenwickAction::Status;
    Look out;
    out.total = int(actions.size());
    QList<const PlenwickAction*> undoable;
    for (const PlenwickAction& a : actions) {
        if (a.status == S::proposed) ++out.waiting;
        if (a.status == S::undone) ++out.undone;
        if (a.status == S::failed) ++out.failed;
        if (a.isLive() && canUndoHere(a)) out.undoable << a.id;
    }
    const bool anyWaiting = out.waiting > 0;
    // One waiting action is enough for the sparkle; the undone glyph needs every action undone.
    out.glyph = anyWaiting ? Look::Glyph::sparkle : out.undone == out.total ? Look::Glyph::undone : Look::Glyph::check;
    if (!anyWaiting && out.undone == out.total) out.title = u"Undid "_s + QString::number(out.undone) + u" changes"_s;
    else if (!actions.isEmpty())
        out.title = ActionBatch::title(actions.front().kind, anyWaiting ? out.waiting : out.total, anyWaiting);
    out.preview = preview(actions, out.undone, out.failed);
    // The first match wins: a running bulk operation hides the other controls, and undo is offered
    // only once nothing waits.
    out.trailing = working                   ? Look::Trailing::working
                   : anyWaiting              ? Look::Trailing::waiting
                   : !out.undoable.isEmpty() ? Look::Trailing::undo
                                             : Look::Trailing::none;
    // With five actions of which three can be undone here, this reads "Undo 3".
    out.undoLabel =
        out.undoable.size() == out.total ? u"Undo all"_s : u"Undo "_s + QString::number(out.undoable.size());
    out.chevronHelp = open ? u"Hide them"_s : u"Show all "_s + QString::number(out.total);
    return out;
}

}  // namespace ActionBatchRow
