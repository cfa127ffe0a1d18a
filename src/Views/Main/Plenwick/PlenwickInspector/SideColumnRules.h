#pragma once

// The assistant side column's plain rules: how the needs-you entries gather
// into stacks and what the list's label says; the parts of a triage item's
// one-line description (who it is from, where it is); a card's meta row,
// title, context lines, buttons and menu; the accept and celebrate sequences
// on an elapsed-time clock; the done list's rows and texts; the live pill; the
// proposal ghosts' frames in a day column, the record of ghosts that just left,
// and the glimmer's sweeping band. Every function reads only its arguments.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickTriage.h"
#include "Store/Assistant/ActionTargets.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Support/Kit/Entrances.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace side {

// ---- triage display parts -----------------------------------------------------------------------

// The trimmed, non-empty pieces of the item's meta line, split at " · ".
QStringList metaParts(const PlenwickTriageItem& item);
// Who the item is from: a name made from an e-mail address's local part, or,
// for Slack, the first piece that is neither the source word nor a channel.
std::optional<QString> person(const PlenwickTriageItem& item);
// The pieces that say where the item is: neither a source word nor the person.
QStringList placeParts(const PlenwickTriageItem& item);

// ---- the list's groups --------------------------------------------------------------------------

// "source:slack" for a triage item, "proposal:" and the id for a proposal.
QString stackKey(const PlenwickNeedsEntry& entry);
// "Slack", "Invitation", "Clash", "Plenwick" …
QString sourceName(PlenwickTriageSource source);
QString sourceName(const PlenwickNeedsEntry& entry);

struct CardGroup {
    QString key;
    QList<PlenwickNeedsEntry> entries;
};
// Entries of one stack key together, groups in the order of their first entry.
QList<CardGroup> groups(const QList<PlenwickNeedsEntry>& entries);

// "New since 9:05" for the earliest entry dated today, else "Waiting on your OK".
QString sectionLabel(const QList<PlenwickNeedsEntry>& entries, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale);
// The closed stack's texts for a group of `n`.
QString stackHint(int n);                     // "1 more from the same place; click to show them"
QString peekTip(int more);                    // "Show all 2"
QString peekCount(int more);                  // "+1"
QString stackHeader(const CardGroup& group);  // "Slack · 3"

// Where card k of an opening group starts and how late: offset y and delay in seconds.
struct FanIn {
    double y = 0;
    double delay = 0;
};
FanIn fanIn(int k);
// How late the header of an open group of n lands.
double headerDelay(int n);

// ---- the card's meta row ------------------------------------------------------------------------

QString metaIcon(const PlenwickNeedsEntry& entry);
QString tileHelp(const PlenwickNeedsEntry& entry);
QString metaLine(const PlenwickNeedsEntry& entry);
// "now", "5m", "3h", then the kit's clock text.
QString ago(const QDateTime& date, const QDateTime& now, const QTimeZone& zone, const QLocale& locale);
std::optional<QString> when(const PlenwickNeedsEntry& entry, const QDateTime& now, const QTimeZone& zone,
                            const QLocale& locale);

// ---- the card's content -------------------------------------------------------------------------

// What the card looks up in the assistant store.
struct CardLookups {
    std::function<std::optional<PlenwickAction>(const QString& id)> action;
    std::function<QString(const PlenwickAction&)> blockLabel;
    std::function<std::optional<QDateTime>(const PlenwickAction&)> slackSendAt;
    std::function<QString(const PlenwickAction&)> slackText;
    // What carrying the action out does, from the fields the executor uses.
    std::function<assistant::Target(const PlenwickAction&)> target;
    // Whether an OK on the action met a copy other than the one it was given on.
    std::function<bool(const QString& id)> askedAgain;
    QDateTime now;
};

// "triage-" / "proposal-" and the id: which card holds the calendar hover.
QString cardID(const PlenwickNeedsEntry& entry);
// The first choice that names an action, and that action when the store has it.
std::optional<PlenwickTriageItem::Choice> linkedChoice(const PlenwickTriageItem& item);
std::optional<PlenwickAction> linkedAction(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
// A triage item's linked action when it holds time for a work item.
std::optional<PlenwickAction> workAction(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
// The proposal's id when it is drawn on the calendar, else an existing event's key.
std::optional<QString> calendarTarget(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
// The id whose performing disables the card's buttons.
std::optional<QString> performedID(const PlenwickNeedsEntry& entry);
bool isSlackDraft(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
// A Slack item from a person reads as a quote.
QString headTitle(const PlenwickNeedsEntry& entry);
// The edit to keep for a reply's draft: none when empty or back to the proposal.
std::optional<QString> committedDraft(const PlenwickAction& action, const QString& text);

struct ContextLine {
    enum class Tone { ink2, danger, washed };
    QString icon;
    QString text;
    Tone tone = Tone::ink2;
    // The line ends with the another-time button for this action.
    bool anotherTime = false;
};
// "Today 2 – 3 PM", "Tomorrow …", else the short weekday.
QString spanText(const PlenwickAction::Span& span, const QDateTime& now, const QTimeZone& zone, const QLocale& locale);
QList<ContextLine> contextLines(const PlenwickNeedsEntry& entry, bool accepting, const CardLookups& lookups,
                                const QTimeZone& zone, const QLocale& locale);

// ---- the card's actions -------------------------------------------------------------------------

struct CardAction {
    enum class Kind { accept, reply, open, dismiss, join, acceptProposal, gotIt };
    QString label;
    Kind kind = Kind::accept;
    std::optional<PlenwickTriageItem::Choice> choice;

    static CardAction of(const PlenwickTriageItem::Choice& choice);
};
QString kindName(CardAction::Kind kind);

bool isInvite(const PlenwickNeedsEntry& entry);
CardAction labelled(const PlenwickTriageItem::Choice& choice, const PlenwickNeedsEntry& entry,
                    const CardLookups& lookups);
std::optional<CardAction> primary(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
std::optional<CardAction> secondary(const PlenwickNeedsEntry& entry);
QList<CardAction> extraAccepts(const PlenwickNeedsEntry& entry, const CardLookups& lookups);
QList<CardAction> rsvpChoices(const PlenwickNeedsEntry& entry, const CardLookups& lookups);

// One control of the button row.
struct CardButton {
    enum class Style { ink, ghost, text };
    enum class Does { run, editDraft, skip };
    QString label;
    Style style = Style::ink;
    Does does = Does::run;
    std::optional<CardAction> action;
    // Disabled while an accept or a perform runs, and while a chat turn runs.
    bool waitsForAccept = true;
    bool waitsForPerform = true;
    bool waitsForTurn = false;
};
QList<CardButton> buttons(const PlenwickNeedsEntry& entry, bool editingDraft, const CardLookups& lookups);

struct MenuItem {
    enum class Does { run, openLink, divider, skip, ignore, showOnCalendar, ask };
    QString label;
    Does does = Does::run;
    std::optional<CardAction> action;
};
QList<MenuItem> menuItems(const PlenwickNeedsEntry& entry);
// `About "…": ` — what "Ask Plenwick about this" puts into the composer.
QString askPrompt(const PlenwickAction& action);

// ---- accept and celebrate -----------------------------------------------------------------------

// The card's overlay states through an accept or a celebration, moved by the
// card's events and by the time since the celebration started.
class AcceptFlow {
public:
    enum class Phase { idle, acceptRunning, acceptSucceeded, celebrating, stillWorking };
    // What a step of the flow asks the card to do beside the new state.
    enum class Step { none, runWork };

    Phase phase() const { return m_phase; }
    bool accepting() const { return m_phase != Phase::idle; }
    bool stillWorking() const { return m_phase == Phase::acceptRunning || m_phase == Phase::stillWorking; }
    double check() const { return m_phase == Phase::idle || m_phase == Phase::acceptRunning ? 0.0 : 1.0; }

    void beginAccept();
    void acceptSucceeded();
    void acceptFailed();
    // With reduce motion the work runs at once and no state changes.
    Step beginCelebrate(bool reduceMotion);
    // The celebration `elapsedMs` after it began: the work at 420 ms, the
    // still-working state 900 ms later.
    Step advance(qint64 elapsedMs);

    static constexpr qint64 kWorkDelay = 420;
    static constexpr qint64 kStillWorkingDelay = 420 + 900;

private:
    Phase m_phase = Phase::idle;
    bool m_celebrating = false;
    bool m_workRan = false;
};

// ---- the done list ------------------------------------------------------------------------------

struct DoneRow {
    enum class Kind { action, batch, handled };
    Kind kind = Kind::action;
    QString id;
    // The action, the batch's actions, or none.
    QList<PlenwickAction> actions;
    std::optional<PlenwickTriageItem> item;
};
QList<DoneRow> doneRows(const QList<PlenwickAction>& done, const QList<PlenwickTriageItem>& handled);
constexpr int kDoneRowsShown = 7;
// "Show 3 more" / "Show fewer"; empty with 7 rows or fewer.
QString showMoreLabel(int rows, bool showingAll);

QString handledIcon(PlenwickAction::Kind kind);
QString handledSourceIcon(PlenwickTriageSource source);
QString showHelp(PlenwickTriageSource source);
// The row's icon by status, and whether it is tinted as a failure.
QString doneIcon(const PlenwickAction& action);
QString doneMeta(const PlenwickAction& action, const QTimeZone& zone, const QLocale& locale);
QString handledMeta(const PlenwickTriageItem& item, const QTimeZone& zone, const QLocale& locale);
// "Undo", "Retry" or nothing.
QString doneWord(const PlenwickAction& action, bool hasLocalInverse, bool failedHere, const QDateTime& now);
QString doneSubtitle(int count);
QString handledPlaceholder(bool loadFailed, bool loaded, qint64 handledCount);

// ---- the column and its pill --------------------------------------------------------------------

enum class PanelTab { needsYou, toSchedule, chat, done };
// "cards", "quiet", "chat" or "handled".
QString composerContext(PanelTab tab, bool noEntries);
// A move to a tab further right.
bool forward(PanelTab from, PanelTab to);
// The tab contents' slide: in from 12 points on the side it moves from,
// blurred; out 6 points the other way on the exit curve. A fade with reduce motion.
kit::Transition tabSlide(bool forward, bool reduceMotion);

struct LivePill {
    QString label;
    // "accent", "sage", "ink3" or "sand".
    QString dot;
    QString subtitle;
};
// availability: "unknown", "on", "off" or "unreachable".
LivePill livePill(const QString& availability, bool sending, bool slack, bool linear, bool github);

// ---- proposals on the calendar ------------------------------------------------------------------

// Where a ghost stands in a day column `columnWidth` wide.
QRectF ghostFrame(const PlenwickAction::Span& span, const QDateTime& day, const QTimeZone& zone, double hourHeight,
                  double columnWidth, bool overlapping);
// Some block already on the column (an event lasting at least 15 minutes)
// starts before the proposal ends and ends after it starts.
struct LaidBlock {
    QDateTime start;
    QDateTime end;
    bool isEvent = true;
};
bool overlapping(const PlenwickAction::Span& span, const QList<LaidBlock>& blocks);
constexpr double kTallGhost = 34;
constexpr double kFullGhostRow = 320;

// The ghosts that just left the calendar: where their block started and when
// they left. A card starting within 60 s of such a start lands with a burst for
// 2.5 s after.
class Arrivals {
public:
    struct Left {
        QDateTime start;
        QDateTime at;
        bool operator==(const Left&) const = default;
    };
    void ghostLeft(const PlenwickAction& action, const QDateTime& now);
    bool solidified(const QDateTime& start, const QDateTime& now) const;
    const QList<Left>& left() const { return m_left; }
    // The program's one record.
    static Arrivals& shared();

private:
    QList<Left> m_left;
};

// The glimmer's band `t` seconds into its sweeps over a block `width` wide:
// its width, its leading edge and whether it shows.
struct SheenBand {
    double width = 0;
    double x = 0;
    bool visible = true;
};
SheenBand sheenBand(double t, double width);

}  // namespace side
