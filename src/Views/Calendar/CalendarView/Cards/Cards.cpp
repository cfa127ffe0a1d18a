/*
 * Gives QML the card rules as methods of one object, turning optionals, enums and structs into
 * values that QML can read. Questions that depend on an event's calendar, palette or display title
 * go through the store first, and fall back to a neutral answer when there is no store. Actions
 * such as renaming or joining are handed to the matching part of the store and do nothing without
 * it. restLookOf() collects everything a resting card's face draws into one value, using the same
 * rules as the single methods, so the face and the full card agree.
 */
#include "Views/Calendar/CalendarView/Cards/Cards.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Fmt.h"
#include "Support/Markdown/InlineMarkdown.h"
#include "Support/Markdown/MarkdownBlocks.h"
#include "Views/Calendar/CalendarKit/CardKit.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Kit/KitTokens.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Resolves the three colours for the light or dark theme here, so the value doesn't follow a later
// theme change; the caller asks again with the new `dark`.
QVariant hueValue(const kit::Hue& hue, bool dark) {
    return QVariant::fromValue(HueColors{hue.bg.resolve(dark), hue.bar.resolve(dark), hue.ink.resolve(dark)});
}

// The switch has no default, so a compiler can warn when a new block kind isn't mapped. A value
// outside the enum ends up as a paragraph.
MarkdownKind::Kind kindOf(markdown::Block::Kind kind) {
    switch (kind) {
    case markdown::Block::Kind::heading: return MarkdownKind::Heading;
    case markdown::Block::Kind::paragraph: return MarkdownKind::Paragraph;
    case markdown::Block::Kind::bullet: return MarkdownKind::Bullet;
    case markdown::Block::Kind::numbered: return MarkdownKind::Numbered;
    case markdown::Block::Kind::quote: return MarkdownKind::Quote;
    case markdown::Block::Kind::code: return MarkdownKind::Code;
    case markdown::Block::Kind::image: return MarkdownKind::Image;
    case markdown::Block::Kind::rule: return MarkdownKind::Rule;
    }
    return MarkdownKind::Paragraph;
}

// An empty symbol stays an empty icon name instead of being looked up, which is how a chip without
// an icon is made.
QVariant chip(const QString& text, const QString& symbol = {}, bool danger = false) {
    return QVariant::fromValue(SourceChip{text, symbol.isEmpty() ? QString() : cards::iconForSymbol(symbol), danger});
}

}  // namespace

// The store is borrowed, not owned, and may be null; methods that use it check first.
Cards::Cards(AppStore* store, QObject* parent) : QObject(parent), m_store(store) {}

// Called by the QML engine, which owns the singleton it gets back; hence no parent.
Cards* Cards::create(QQmlEngine* engine, QJSEngine* script) { return new Cards(AppStore::create(engine, script)); }

// ---- both cards ----------------------------------------------------------------------------------

bool Cards::isCompact(double height, double textScale) const { return cards::isCompact(height, textScale); }
int Cards::stackingOrder(int depth, bool raised) const { return cards::stackingOrder(depth, raised); }
bool Cards::needsLiveCard(bool faceDraws, bool hovered, bool pressed, bool selected, bool dragSource, bool resizing,
                          bool landing, bool liveBusy) const {
    // Eight booleans in a row are easy to swap, so each is named. The names must keep the order in
    // which CardActivity declares them.
    return cards::needsLiveCard({.faceDraws = faceDraws,
                                 .hovered = hovered,
                                 .pressed = pressed,
                                 .selected = selected,
                                 .dragSource = dragSource,
                                 .resizing = resizing,
                                 .landing = landing,
                                 .liveBusy = liveBusy});
}
// The rule's last argument, `noted`, keeps its default of false, so this answer takes no account
// of an assistant's note.
bool Cards::restFaceDraws(bool isEvent, bool declined, bool held, bool compact, bool dayView) const {
    return cards::restFaceDraws(isEvent, declined, held, compact, dayView);
}
// A block that holds neither an event nor a task gives a default look. `now` is used just for
// whether an event is past, so the look has to be made again as time moves on.
CardRestLook Cards::restLookOf(const GridBlock& block, bool compact, bool dayView, bool dark,
                               const QDateTime& now) const {
    CardRestLook look;
    const auto hueOf = [dark](const kit::Hue& hue) {
        return HueColors{hue.bg.resolve(dark), hue.bar.resolve(dark), hue.ink.resolve(dark)};
    };
    if (const CalendarEvent* event = block.event()) {
        // Emphasis is worked out as for an event that isn't held; held cards are not drawn by the
        // resting face.
        const cards::CardEmphasis emphasis = cards::emphasis(*event, false);
        look.isEvent = true;
        look.id = event->id;
        look.declined = cards::isDeclined(*event);
        look.title = displayTitle(*event);
        // An event that ends exactly at `now` is not past yet.
        look.past = event->end < now;
        // The same choice as in eventHue(), including slate without a store. If one changes, the
        // other must too, or a card would change colour on going from rest to live.
        look.hue = hueOf(m_store ? cards::CalHues::hue(m_store->eventsPart()->palette(*event)) : kit::V8::slate());
        look.waiting = emphasis == cards::CardEmphasis::waiting;
        // Only a tall card in the day view has room for the long time text and the detail line; a
        // compact day card gets the same short text as a week card.
        look.time =
            !compact && dayView ? cards::eventDayTimeText(*event, emphasis) : cards::eventTimeText(*event, emphasis);
        if (!compact && dayView) look.detail = cards::cardDetail(*event);
    } else if (const TaskItem* task = block.task()) {
        look.id = qmlvalue::id(task->id);
        look.title = task->title;
        look.struck = task->isCompleted;
        // A task is past once it is completed, whatever its time: an open task from yesterday is
        // not past.
        look.past = task->isCompleted;
        look.hue = hueOf(cards::calTaskHue());
        look.time = cards::taskTimeText(*task, compact, dayView);
        look.check = task->isCompleted ? u"circle-check"_s : u"circle"_s;
    }
    return look;
}

// Finds the engine's one instance for C++ callers, and gives null without an engine. The type id
// is looked up on the first call and kept, so the QML module must be registered before then.
Cards* Cards::of(QQmlEngine* engine) {
    if (!engine) return nullptr;
    static const int typeId = qmlTypeId("Plenwick.Views", 1, 0, "Cards");
    return engine->singletonInstance<Cards*>(typeId);
}

double Cards::columnZ(int stackingOrder, int layoutIndex) const { return cards::columnZ(stackingOrder, layoutIndex); }
double Cards::arrivalDelay(int index, bool reduceMotion) const { return cards::arrivalDelay(index, reduceMotion); }
QString Cards::hourLabel(int hour) const { return cards::gutterHourLabel(hour); }
QString Cards::iconFor(const QString& symbol) const { return cards::iconForSymbol(symbol); }
QString Cards::durationText(int minutes) const { return Fmt::duration(minutes); }

// ---- event cards -----------------------------------------------------------------------------------

QVariant Cards::eventHue(const CalendarEvent& event, bool dark) const {
    if (!m_store) return hueValue(kit::V8::slate(), dark);
    return hueValue(cards::CalHues::hue(m_store->eventsPart()->palette(event)), dark);
}

QVariant Cards::taskHue(bool dark) const { return hueValue(cards::calTaskHue(), dark); }

// The enum crosses into QML as a plain int. timeText() and dayTimeText() cast it back unchecked,
// so they should be given a number that came from here.
int Cards::emphasis(const CalendarEvent& event, bool isHeld) const { return int(cards::emphasis(event, isHeld)); }
bool Cards::isDeclined(const CalendarEvent& event) const { return cards::isDeclined(event); }
// Matches the lower-case status exactly.
bool Cards::isCancelled(const CalendarEvent& event) const { return event.status == u"cancelled"_s; }

// The store decides how a title is shown; without it the event's own title is used as it is.
QString Cards::displayTitle(const CalendarEvent& event) const {
    return m_store ? m_store->eventsPart()->displayTitle(event) : event.title;
}

QString Cards::timeText(const CalendarEvent& event, int emphasis) const {
    return cards::eventTimeText(event, cards::CardEmphasis(emphasis));
}

QString Cards::dayTimeText(const CalendarEvent& event, int emphasis) const {
    return cards::eventDayTimeText(event, cards::CardEmphasis(emphasis));
}

int Cards::weekTitleLines(double height, double textScale) const { return cards::weekTitleLines(height, textScale); }
bool Cards::weekShowsTime(double height, double textScale) const { return cards::weekShowsTime(height, textScale); }

// Without a store the calendar is passed as unknown. mayCancel() looks it up in the same way, so
// the tooltip's hint and the cancel action rest on the same facts.
QString Cards::helpText(const CalendarEvent& event) const {
    return cards::helpText(event, m_store ? m_store->eventsPart()->calendar(event) : std::nullopt);
}

QString Cards::anchorId(const QVariant& day) const {
    // An undefined or null `day` from QML converts to an invalid date, which becomes "no day" for
    // the rule.
    const QDateTime date = day.toDateTime();
    return cards::anchorId(date.isValid() ? std::optional(date) : std::nullopt);
}

QVariant Cards::cardDetail(const CalendarEvent& event) const { return qmlvalue::optional(cards::cardDetail(event)); }

bool Cards::noteAsChip(const QVariant& note, bool declined, bool isHeld) const {
    // Undefined and null from QML both mean there is no note; anything else is read as text.
    return cards::noteAsChip(note.isValid() && !note.isNull() ? std::optional(note.toString()) : std::nullopt, declined,
                             isHeld);
}

// Asks the same rule that join() follows, so a link reported here is the one that gets opened.
bool Cards::hasJoinLink(const CalendarEvent& event) const { return cards::joinLink(event).has_value(); }

bool Cards::showsJoin(const CalendarEvent& event, bool hover, const QDateTime& now) const {
    return cards::showsJoin(event, hover, now);
}

QString Cards::joinText(const CalendarEvent& event) const { return cards::joinText(event); }

CardJoinPlace Cards::joinPlace(double cardHeight, bool compact, bool dayView) const {
    const cards::JoinPlace p = cards::joinPlace(cardHeight, compact, dayView);
    return {p.height, p.top, p.trailing};
}
QString Cards::joinHelp(const CalendarEvent& event) const { return u"Join as "_s + event.accountEmail; }
QString Cards::openInText(const CalendarEvent& event) const { return cards::openInText(event); }

// Cancelling is allowed under the same rule as any other change to the event.
bool Cards::mayCancel(const CalendarEvent& event) const {
    return cards::mayChange(event, m_store ? m_store->eventsPart()->calendar(event) : std::nullopt);
}

// True for any meeting address, even one that joinLink() doesn't accept. Such a link can still be
// copied with copyMeetingLink(), though there is nothing to join.
bool Cards::hasMeetingURL(const CalendarEvent& event) const { return event.meetingURL.has_value(); }

// ---- what event cards do ---------------------------------------------------------------------------

void Cards::showPopover(const CalendarEvent& event, const QString& anchor) {
    if (m_store) m_store->selectionPart()->showPopover(event, anchor);
}

void Cards::openInWeb(const CalendarEvent& event) {
    if (m_store) m_store->selectionPart()->openInGoogleCalendar(event);
}

void Cards::join(const CalendarEvent& event) {
    if (!m_store) return;
    // The link is worked out again from the event instead of being passed in by QML; an event
    // without one does nothing.
    if (const std::optional<QUrl> link = cards::joinLink(event)) m_store->openLink(*link);
}

void Cards::cancelEvent(const CalendarEvent& event) {
    if (m_store) m_store->eventsPart()->cancelEvent(event);
}

// Needs no store. The address is copied fully percent-encoded, so a space in it goes out as %20
// and the pasted link stays in one piece.
void Cards::copyMeetingLink(const CalendarEvent& event) {
    if (!event.meetingURL) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(event.meetingURL->toString(QUrl::FullyEncoded));
}

// ---- task cards --------------------------------------------------------------------------------------

QVariant Cards::taskTimeText(const TaskItem& task, bool compact, bool dayView) const {
    return qmlvalue::optional(cards::taskTimeText(task, compact, dayView));
}

QVariant Cards::taskSourceLine(const TaskItem& task) const { return qmlvalue::optional(cards::taskSourceLine(task)); }

// The call transcript is separate from the task's source, so a Linear task that also has a
// transcript gets two entries, the issue first. A task with no links gives an empty list.
QVariantList Cards::taskOpenItems(const TaskItem& task) const {
    QVariantList items;
    if (const LinearRef* ref = task.source.linearRef())
        items << QVariant::fromValue(TaskOpenItem{u"Open in Linear"_s, ref->url});
    if (const GitHubRef* ref = task.source.githubRef())
        items << QVariant::fromValue(TaskOpenItem{u"Open on GitHub"_s, ref->url});
    if (task.fireflies && task.fireflies->transcriptUrl)
        items << QVariant::fromValue(TaskOpenItem{u"Open the call in Fireflies"_s, *task.fireflies->transcriptUrl});
    return items;
}

void Cards::selectTask(const TaskItem& task) {
    if (m_store) m_store->selectionPart()->select(task, false, true);
}

// Saves only a real change: for the title "Ship build", the draft "  Ship build " trims to the
// same text and nothing is written.
void Cards::rename(const TaskItem& task, const QString& draft) {
    if (!m_store) return;
    const std::optional<QString> title = cards::renamedTitle(draft, task.title);
    if (!title) return;
    // The store takes a whole task, so a copy is changed and the other fields go along as they
    // were.
    TaskItem renamed = task;
    renamed.title = *title;
    m_store->taskStorePart()->update(renamed);
}

// The length isn't compared with the current one, so choosing the same length again still sends an
// update.
void Cards::setDuration(const TaskItem& task, int minutes) {
    if (!m_store) return;
    TaskItem changed = task;
    changed.durationMinutes = minutes;
    m_store->taskStorePart()->update(changed);
}

void Cards::unschedule(const TaskItem& task) {
    if (m_store) m_store->taskStorePart()->unschedule(task);
}

// False without a store, otherwise whatever the store reports.
bool Cards::openLink(const QUrl& url) { return m_store && m_store->openLink(url); }

// ---- task detail card -------------------------------------------------------------------------------

QVariant Cards::detailNotes(const TaskItem& task) const { return qmlvalue::optional(cards::detailNotes(task)); }

bool Cards::notesHaveImage(const QString& notes) const { return markdown::containsImageLink(notes); }

// Undefined in QML when the task isn't from Linear, when there is no store, or when no connection
// matches the issue.
QVariant Cards::linearConnectionID(const TaskItem& task) const {
    const LinearRef* ref = task.source.linearRef();
    if (!ref || !m_store) return {};
    if (const std::optional<LinearConnection> connection = m_store->taskStorePart()->linearConnection(*ref))
        return connection->id;
    return {};
}

// The kind picks the case, and each case then uses its reference without a null check. This relies
// on kind() and the matching accessor agreeing.
TaskSourceBar Cards::sourceBar(const TaskItem& task) const {
    QVariantList chips;
    switch (task.source.kind()) {
    case TaskSource::Kind::linear: {
        const LinearRef* ref = task.source.linearRef();
        if (!ref->stateName.isEmpty()) chips << chip(ref->stateName);
        // A priority without a label gives no chip, so the Linear bar can have none, one or two.
        if (const std::optional<cards::PriorityLabel> p = cards::priority(ref->priority))
            chips << chip(p->name, p->symbol, p->danger);
        return {TaskSourceKind::Linear, u"linear"_s, ref->identifier, true, chips};
    }
    case TaskSource::Kind::github: {
        const GitHubRef* ref = task.source.githubRef();
        // Both chips are added whatever they hold, unlike the Linear and Slack ones, which are
        // left out when their text is empty.
        chips << chip(cards::capitalizedState(ref->state)) << chip(ref->reasonText());
        return {TaskSourceKind::GitHub, u"github"_s, GitHubRef::identifier(ref->repo, ref->number), true, chips};
    }
    case TaskSource::Kind::slack: {
        const SlackRef* ref = task.source.slackRef();
        if (!ref->authorName.isEmpty()) chips << chip(ref->authorName, u"person"_s);
        // A message without a channel name is titled with the service's name, so the bar is never
        // blank.
        return {TaskSourceKind::Slack, u"slack"_s, ref->channelName.isEmpty() ? u"Slack"_s : ref->channelName, false,
                chips};
    }
    case TaskSource::Kind::local: break;
    }
    // Reached by local tasks, and by a kind outside the enum; the chip list is still empty here.
    return {TaskSourceKind::Local, u"linear"_s, tr("Plenwick task"), false, chips};
}

QVariantList Cards::facts(const TaskItem& task, const QDateTime& now, const QDateTime& today) const {
    QVariantList out;
    // The optional detail is split into a flag and a text, so QML can tell a fact without a detail
    // from one whose detail is empty. The order of the facts is kept.
    for (const cards::TaskFact& f : cards::taskFacts(task, now, today))
        out << QVariant::fromValue(TaskFactLine{cards::iconForSymbol(f.symbol), f.text, f.detail.has_value(),
                                                f.detail.value_or(QString()), f.alarm, f.isLabels});
    return out;
}

// Supplies the chips for the fact row marked isLabels, which has no text of its own. Tasks from
// other sources give an empty list.
QVariantList Cards::labels(const TaskItem& task) const {
    QVariantList out;
    if (const LinearRef* ref = task.source.linearRef())
        for (const LinearLabel& label : ref->labels)
            out << QVariant::fromValue(TaskLabelChip{label.name, kit::hex(label.colorHex)});
    return out;
}

QVariant Cards::sourceURL(const TaskItem& task) const { return qmlvalue::optional(cards::sourceURL(task)); }
QString Cards::sourceVerb(const TaskItem& task) const { return cards::sourceVerb(task); }

// ---- markdown ------------------------------------------------------------------------------------------

QVariantList Cards::markdownBlocks(const QString& text) const {
    QVariantList out;
    for (const markdown::Block& b : markdown::parseBlocks(text))
        out << QVariant::fromValue(
            MarkdownBlockFace{kindOf(b.kind), b.level, b.text, b.number, b.indent, b.url, b.alt});
    return out;
}

// Text that can't be parsed as inline markdown counts as having no link.
bool Cards::hasLink(const QString& text) const {
    const std::optional<QList<markdown::InlineRun>> runs = markdown::parseInline(text);
    return runs && markdown::hasLink(*runs);
}

QString Cards::inlineHtml(const QString& text, const QColor& linkColor, const QColor& codeBackground,
                          const QString& codeFamily, double codePixelSize, const QString& underlinedLink) const {
    markdown::InlineStyle style;
    style.linkColor = linkColor;
    style.codeBackground = codeBackground;
    style.codeFamily = codeFamily;
    style.codePixelSize = codePixelSize;
    // Left unset for an empty string, so "no link underlined" stays distinct from an empty
    // address.
    if (!underlinedLink.isEmpty()) style.underlinedLink = QUrl(underlinedLink);
    return markdown::renderInline(text, style);
}
