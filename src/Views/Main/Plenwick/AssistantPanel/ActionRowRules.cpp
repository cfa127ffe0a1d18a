/*
 * Turns one action, together with the facts known about it here, into a Look value that the row
 * can draw without deciding anything more. look() works in passes: symbol and tone from the
 * status, then the second line, then one set of controls, and last the flags and labels that facts
 * lay over the status. The functions keep no state between calls and take the current time as an
 * argument, so the same input gives the same Look. staleDelay and completes sit beside it for the
 * waiting timer and for changes of status.
 */
#include "Views/Main/Plenwick/AssistantPanel/ActionRowRules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ActionRowRules {

using K = PlenwickAction::Kind;
using S = PlenwickAction::Status;

namespace {

// Status is asked before kind, so a declined calendar event shows the arrow and not the calendar.
// The kind decides only for pending, applied, accepted and unknown. The names returned here are
// matched by iconFor, so a new one needs a line there too, or it is drawn as the check.
QString symbolOf(const PlenwickAction& a) {
    if (a.status == S::declined || a.status == S::undone) return u"arrow.uturn.backward"_s;
    if (a.status == S::proposed) return u"sparkle"_s;
    if (a.status == S::failed) return u"exclamationmark"_s;
    switch (a.kind) {
    case K::holdTime:
    case K::moveEvent:
    case K::createEvent:
    case K::updateEvent: return u"calendar"_s;
    case K::rsvp: return u"envelope"_s;
    case K::replySlack: return u"bubble.left"_s;
    case K::updateLinearIssue:
    case K::createLinearIssue:
    case K::reviewGitHubPR: return u"link"_s;
    case K::deleteTask:
    case K::deleteEvent: return u"trash"_s;
    case K::updateTask: return u"pencil"_s;
    default: return u"checkmark"_s;
    }
}

}  // namespace

bool schedulesLater(const std::optional<QDateTime>& sendAt, const QDateTime& now) {
    // The limit itself does not count as later: 15000 ms ahead gives false, 15001 gives true. A
    // time already past is negative and a missing one gives false as well.
    return sendAt && now.msecsTo(*sendAt) > 15000;
}

Look look(const PlenwickAction& a, const Facts& f) {
    Look out;
    out.symbol = symbolOf(a);
    out.acceptLabel = a.acceptLabel();
    switch (a.status) {
    case S::pending:
    case S::proposed: out.tone = Look::Tone::accent; break;
    case S::applied:
    case S::accepted: out.tone = Look::Tone::done; break;
    case S::declined:
    case S::undone:
    case S::unknown: out.tone = Look::Tone::off; break;
    case S::failed: out.tone = Look::Tone::failed; break;
    }
    out.struck = a.status == S::declined || a.status == S::undone;

    const std::optional<PlenwickAction::Link> issue = a.createdLinearIssue();
    const std::optional<PlenwickAction::Link> review = a.sentGitHubReview();
    // A missing value leaves the line at none, while an empty but present string still makes it a
    // text line. The call also sets the line's style, so a case that wants error or link has to
    // set that afterwards.
    const auto text = [&](const std::optional<QString>& t) {
        if (!t) return;
        out.line = Look::Line::text;
        out.subline = *t;
    };
    switch (a.status) {
    case S::pending:
        text(f.needsCalendarPick ? std::optional(u"Pick the calendar it goes on"_s)
                                 : (f.targetText.isEmpty() ? a.detail : std::optional(f.targetText)));
        break;
    case S::proposed:
        // The card says what a tap does from the fields that run, never the server's words.
        // A Slack reply's draft shows where it goes, right above its Send: said once, there.
        if (!f.targetText.isEmpty() && !(a.kind == K::replySlack && !f.slackText.isEmpty())) {
            text(f.targetText);
            // Has to follow text(), which would put the style back to plain text.
            if (!f.targetResolved) out.line = Look::Line::error;
        } else if (a.kind == K::replySlack) {
            text(schedulesLater(f.slackSendAt, f.now) ? u"Nothing is scheduled until you tap Schedule"_s
                                                      : u"Nothing is sent until you tap Send"_s);
        } else {
            text(a.detail.value_or(u"Needs your OK \u2014 it touches other people"_s));
        }
        break;
    case S::applied:
    case S::accepted:
        // A created issue is taken before a sent review, and the plain detail is used only when
        // there is neither.
        if (issue) {
            text(u"Created "_s + issue->title);
            if (issue->url) out.link = *issue->url;
        } else if (review) {
            text(review->title);
            if (review->url) out.link = *review->url;
        } else {
            text(a.detail);
        }
        // The style follows the address and not the title: an issue without a URL keeps its
        // "Created" line as plain text.
        if (!out.link.isEmpty()) out.line = Look::Line::link;
        break;
    case S::declined: text(u"Skipped"_s); break;
    case S::unknown: text(u"Plenwick can't tell where this stands, so it does nothing with it"_s); break;
    case S::undone: text(u"Undone"_s); break;
    case S::failed:
        text(a.error.value_or(u"Couldn't do that."_s));
        out.line = Look::Line::error;
        break;
    }

    // The first branch that matches wins. A failed action that did not fail here falls through to
    // the undo tests, and a status that meets none of them keeps Controls::none.
    if (a.status == S::pending && !f.needsCalendarPick) {
        out.controls = Look::Controls::waiting;
        out.showsCancel = !f.performing;
        out.staleTimer = true;
    } else if (a.status == S::pending) {
        out.controls = Look::Controls::confirmCalendar;
    } else if (a.status == S::proposed) {
        // A Slack reply's buttons are in its draft.
        out.controls = a.kind == K::replySlack ? Look::Controls::none : Look::Controls::proposal;
    } else if (a.status == S::failed && f.failedHere) {
        out.controls = Look::Controls::failed;
    } else if (a.isLive() && a.isUndoable(f.now) && f.hasLocalInverse) {
        // Undo for something already done needs all three: a live action, one still undoable at
        // f.now, and an inverse held on this machine.
        out.controls = Look::Controls::undo;
    } else if (a.status == S::declined && f.skipHeld) {
        out.controls = Look::Controls::undo;
    }
    // Replaces the action's own label set at the top, but only while it is proposed; in other
    // states that label stays.
    if (!f.targetButton.isEmpty() && a.status == S::proposed) out.acceptLabel = f.targetButton;
    out.acceptOffered = f.targetResolved;
    out.buttonsEnabled = !f.performing;
    out.undoEnabled = !f.undoing;
    out.showsPicker = f.offersCalendarPick;
    // A proposal that cannot go anywhere, or a send that failed, for want of the tool.
    if (f.connectService == u"slack"_s && (a.status == S::proposed || a.status == S::failed))
        out.connectLabel = u"Connect Slack"_s;
    // The draft stays in view after sending and after a failure, and goes only when the action is
    // skipped or undone, or when there is no text.
    out.showsSlackDraft =
        a.kind == K::replySlack && !f.slackText.isEmpty() && a.status != S::declined && a.status != S::undone;
    return out;
}

QString iconFor(const QString& symbol) {
    if (symbol == u"arrow.uturn.backward"_s) return u"undo-2"_s;
    if (symbol == u"sparkle"_s) return u"sparkle"_s;
    if (symbol == u"exclamationmark"_s) return {};
    if (symbol == u"calendar"_s) return u"calendar"_s;
    if (symbol == u"envelope"_s) return u"mail"_s;
    if (symbol == u"bubble.left"_s) return u"message-square"_s;
    if (symbol == u"link"_s) return u"link"_s;
    if (symbol == u"trash"_s) return u"trash"_s;
    if (symbol == u"pencil"_s) return u"pencil"_s;
    // Takes "checkmark" and any name without a line above.
    return u"check"_s;
}

std::chrono::milliseconds staleDelay(const std::optional<QDateTime>& createdAt, const QDateTime& now) {
    if (!createdAt) return std::chrono::seconds(91);
    const qint64 ageMs = createdAt->msecsTo(now);
    // A step created 30 s ago waits 60000 + 1000 ms, so 61 s. One that is 200 s old would come out
    // negative, is held at 0 and waits just the extra second. A missing creation time counts as
    // age zero, hence the 91 s above.
    return std::chrono::milliseconds(std::max<qint64>(0, 90'000 - ageMs) + 1000);
}

bool completes(PlenwickAction::Status from, PlenwickAction::Status to) {
    // A status reported again unchanged does not count, but going from applied to accepted does,
    // since the two differ.
    return from != to && (to == S::applied || to == S::accepted);
}

}  // namespace ActionRowRules
