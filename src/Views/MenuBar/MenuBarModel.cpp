/*
 * Supplies the menu-bar panel with its hero, clash, rows, ribbon and strip, and carries out the
 * panel's actions on the store. recompute() reads the store into m_day and clears the memo; most
 * values are then built on their first read and kept until forget(). A change in the assistant
 * clears the memo without reading the day again, since the strip asks the assistant itself.
 * Actions given a row's key look for that row in the snapshot again. Those that need the main
 * window open it first, and some wait a moment before their next step.
 */
#include "Views/MenuBar/MenuBarModel.h"

#include "Models/LinearConnection.h"
#include "Models/SlotPrompt.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/AssistantTriage.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AppActions.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/KeyGlyphs.h"
#include "Support/Kit/Palettes.h"
#include "Support/Logging.h"
#include "Support/NotificationCenter.h"
#include "Views/MenuBar/MenuBarRules.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointF>
#include <QTimer>

using namespace Qt::StringLiterals;

// The day read from the store at the last change, with what the rows need
// beside it (titles, colours, calendar names), so reading a property costs no
// store look-up.
struct MenuBarModel::Snapshot {
    // The lists are copies from the last recompute(); the functions ask the live store at the
    // moment they are called, which is while a value is being built or an action runs.
    menubar::Day day;
    std::function<QString(const CalendarEvent&)> title;
    std::function<kit::ColorPair(const CalendarEvent&)> bar;
    std::function<QString(const CalendarEvent&)> calendarName;
    std::function<std::optional<TaskItem>(int)> fit;
    std::function<QString(const TaskItem&)> linearTeam;
    std::function<bool(const CalendarEvent&)> canRunLate;
    QList<ReauthNeed> needs;
    QList<CalendarEvent> followUps;
};

namespace {

MenuColours colours(const kit::ColorPair& pair) { return {pair.light, pair.dark}; }

bool hasLink(const CalendarEvent& e) { return bool(e.meetingURL); }

// How long the main window has to come up before the step that follows its opening.
constexpr int kAfterOpeningMs = 250;

// The actions take their event from QML as a QVariant. One that holds no event gives nullopt, and
// the callers then do nothing.
std::optional<CalendarEvent> eventFrom(const QVariant& v) {
    if (v.canConvert<CalendarEvent>()) return v.value<CalendarEvent>();
    return std::nullopt;
}

}  // namespace

// These defaults serve until the first recompute() with a store. Without them a property read
// before setStore() could call an empty std::function, which throws.
MenuBarModel::MenuBarModel(QObject* parent) : QObject(parent), m_day(std::make_unique<Snapshot>()) {
    m_day->title = [](const CalendarEvent& e) { return e.title; };
    m_day->bar = [](const CalendarEvent&) { return kit::EventPalette::task().bar; };
    m_day->calendarName = [](const CalendarEvent&) { return QString(); };
    m_day->fit = [](int) { return std::optional<TaskItem>(); };
    m_day->linearTeam = [](const TaskItem&) { return QString(); };
    m_day->canRunLate = [](const CalendarEvent&) { return false; };
}

// Defined here because the unique_ptr can delete a Snapshot only where the type is complete.
MenuBarModel::~MenuBarModel() = default;

// Moves the model to another store, or to none with null. Setting the same store again returns
// early, so no signal is connected twice.
void MenuBarModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // A store that was replaced may live on; its signals must no longer reach this model.
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        // Whichever of these signals comes, the whole day is read again, so parts of the snapshot
        // cannot come from different moments.
        const auto again = [this] { recompute(); };
        m_connections << connect(store, &AppStore::nowChanged, this, again)
                      << connect(store, &AppStore::settingsChanged, this, again)
                      << connect(store, &AppStore::isSigningInChanged, this, again)
                      << connect(store, &AppStore::sessionChanged, this, again)
                      << connect(store->eventsPart(), &CalendarEvents::todaysAgendaChanged, this, again)
                      << connect(store, &AppStore::eventsChanged, this, again)
                      << connect(store->taskStorePart(), &TaskStore::tasksVersionChanged, this, again)
                      << connect(store->taskStorePart(), &TaskStore::dueTodayChanged, this, again)
                      << connect(store->connectionsPart(), &Connections::reauthNeedsChanged, this, again);
        // The strip reads the needs-you items, the availability and whether a turn is being sent.
        if (AssistantStore* assistant = store->assistantPart()) {
            // The day does not depend on the assistant, so clearing the memo is enough here and
            // the store is not read.
            const auto strip = [this] {
                forget();
                emit changed();
            };
            m_connections << connect(assistant, &AssistantStore::triageChanged, this, strip)
                          << connect(assistant, &AssistantStore::availabilityChanged, this, strip)
                          << connect(assistant->chat(), &AssistantChat::isSendingChanged, this, strip);
        }
    }
    // This replaces an assistant given earlier through setAssistant(), which therefore has to be
    // called after setStore() to last. It is set before recompute(), whose changed() may have the
    // strip read at once.
    m_assistant = store ? store->ports().assistantTriage : nullptr;
    recompute();
    emit storeChanged();
}

// Null is allowed: the strip is then built without items and can still offer a follow-up.
void MenuBarModel::setAssistant(ports::AssistantTriage* assistant) {
    m_assistant = assistant;
    forget();
    emit changed();
}

QDateTime MenuBarModel::now() const { return m_day->day.now; }

// Fills the snapshot from the store, then clears the memo and announces the change. The order
// matters: a listener that reads a property inside changed() must find neither old data nor an old
// memo.
void MenuBarModel::recompute() {
    Snapshot& s = *m_day;
    // Emptied first, since the reads below are conditional: after a sign-out the agenda, tasks and
    // follow-ups stay empty.
    s.day = {};
    s.needs.clear();
    s.followUps.clear();
    if (AppStore* store = m_store) {
        CalendarEvents* events = store->eventsPart();
        TaskStore* tasks = store->taskStorePart();
        s.day.now = store->now();
        if (store->isSignedIn()) {
            s.day.agenda = events->todaysAgenda();
            s.day.scheduled = tasks->scheduledTasks(s.day.now);
            s.day.dueToday = tasks->dueToday();
            s.followUps = events->followUpMeetings();
        }
        // Read whether or not someone is signed in, so the reconnect rows can show in both cases.
        s.needs = store->connectionsPart()->reauthNeeds();
        // The functions stay in the snapshot after this call and may outlive the store. The
        // QPointer turns null when the store is deleted, and they then fall back to plain values
        // such as the event's own title.
        const QPointer<AppStore> guard = store;
        s.title = [guard](const CalendarEvent& e) { return guard ? guard->eventsPart()->displayTitle(e) : e.title; };
        s.bar = [guard](const CalendarEvent& e) {
            return guard ? guard->eventsPart()->palette(e).bar : kit::EventPalette::task().bar;
        };
        s.calendarName = [guard](const CalendarEvent& e) {
            if (!guard) return QString();
            const auto calendar = guard->eventsPart()->calendar(e);
            return calendar ? calendar->summary : QString();
        };
        s.fit = [guard](int minutes) {
            return guard ? guard->eventsPart()->taskThatFits(minutes) : std::optional<TaskItem>();
        };
        // Gives an empty name when the task has no Linear reference, when its connection is not
        // found, or when the connection has no name for the team.
        s.linearTeam = [guard](const TaskItem& t) {
            const std::optional<LinearRef> ref = t.linear();
            if (!guard || !ref) return QString();
            const auto connection = guard->taskStorePart()->linearConnection(*ref);
            return connection ? connection->teamNames.value(ref->teamId) : QString();
        };
        s.canRunLate = [guard](const CalendarEvent& e) {
            return guard && guard->eventsPart()->canRunLate(e, std::optional<QDateTime>());
        };
    } else {
        // Without a store the day is empty but still has a valid time, which dayTitle() and the
        // ribbon work from.
        s.day.now = QDateTime::currentDateTimeUtc();
    }
    forget();
    emit changed();
}

// Returns the slot's value, calling make() on the first read after forget(). An invalid QVariant
// is a proper answer, "there is no hero", so validity alone cannot tell whether the slot was
// filled; m_known records that. Without it, a day with no hero would run makeHero() again on every
// read.
QVariant MenuBarModel::remembered(Memo slot, const std::function<QVariant()>& make) const {
    QVariant& cached = m_memo[size_t(slot)];
    if (!cached.isValid() && !m_known[size_t(slot)]) {
        cached = make();
        m_known[size_t(slot)] = true;
    }
    return cached;
}

// Both arrays have to be cleared together: a known flag left set over an emptied slot would give
// an invalid value until the next clearing. Call this before changed() is emitted, as listeners
// may read at once.
void MenuBarModel::forget() {
    m_memo = {};
    m_known = {};
}

// Building the hero and asking whether there is one are the same step: the memo slot holds the
// hero, or an invalid QVariant for none.
bool MenuBarModel::hasHero() const {
    return remembered(Memo::hero,
                      [this] {
                          const std::optional<MenuHero> h = makeHero();
                          return h ? QVariant::fromValue(*h) : QVariant();
                      })
        .isValid();
}

MenuHero MenuBarModel::hero() const {
    // Called for its effect of filling the slot read on the next line. With no hero the slot is
    // invalid and value() gives a default MenuHero.
    hasHero();
    return m_memo[size_t(Memo::hero)].value<MenuHero>();
}

// Works as hasHero() does, with its own slot; clash() relies on it in the same way.
bool MenuBarModel::hasClash() const {
    return remembered(Memo::clash,
                      [this] {
                          const std::optional<MenuClash> c = makeClash();
                          return c ? QVariant::fromValue(*c) : QVariant();
                      })
        .isValid();
}

MenuClash MenuBarModel::clash() const {
    hasClash();
    return m_memo[size_t(Memo::clash)].value<MenuClash>();
}

QVariantList MenuBarModel::laterRows() const {
    return remembered(Memo::laterRows, [this] { return QVariant(makeLaterRows()); }).toList();
}

QVariantList MenuBarModel::dueTasks() const {
    return remembered(Memo::dueTasks, [this] { return QVariant(makeDueTasks()); }).toList();
}

QVariantList MenuBarModel::reconnects() const {
    return remembered(Memo::reconnects, [this] { return QVariant(makeReconnects()); }).toList();
}

QVariantList MenuBarModel::ribbonBlocks() const {
    return remembered(Memo::ribbonBlocks, [this] { return QVariant(makeRibbonBlocks()); }).toList();
}

MenuStrip MenuBarModel::strip() const {
    return remembered(Memo::strip, [this] { return QVariant::fromValue(makeStrip()); }).value<MenuStrip>();
}

// Kept like the rows: the header's line reads the summaries one by one, each
// read a call here.
QString MenuBarModel::dayTitle() const {
    return remembered(Memo::dayTitle, [this] { return QVariant(menubar::dayTitle(now())); }).toString();
}
QString MenuBarModel::subtitle() const {
    return remembered(Memo::subtitle, [this] { return QVariant(menubar::subtitle(m_day->day)); }).toString();
}
QStringList MenuBarModel::daySummaries() const {
    return remembered(Memo::daySummaries, [this] { return QVariant(menubar::daySummaries(m_day->day)); })
        .toStringList();
}

// Describes the event the panel puts first, or nothing when the day offers none. The shown title
// comes through the store's function, while rawTitle and the spoken text use the event's own.
std::optional<MenuHero> MenuBarModel::makeHero() const {
    const menubar::Day& d = m_day->day;
    const std::optional<CalendarEvent> h = menubar::hero(d);
    if (!h) return std::nullopt;
    const bool isNow = menubar::heroIsNow(d);
    // A running event counts to its end and a coming one to its start, so the same number feeds
    // "In Standup, 12 minutes left" and the ring's label.
    const int minutes = isNow ? menubar::minutesUntil(d.now, h->end) : menubar::minutesUntil(d.now, h->start);
    return MenuHero{
        .key = u"e:"_s + h->id,
        .event = *h,
        .isNow = isNow,
        .ringLabel = menubar::ringLabel(minutes),
        .ringProgress = menubar::ringProgress(*h, isNow, d.now),
        .title = m_day->title(*h),
        .rawTitle = h->title,
        .subLine = menubar::heroSubLine(*h),
        .hasLink = hasLink(*h),
        .joinHelp = kit::KeyGlyphs::hint(u"Join as "_s + h->accountEmail, u"\u2318J"),
        .canRunLate = m_day->canRunLate(*h),
        .webName = menubar::webCalendarName(*h),
        .spoken = isNow ? u"In "_s + h->title + u", "_s + QString::number(minutes) + u" minutes left"_s
                        : u"Next: "_s + h->title + u", "_s + Fmt::relative(h->start, d.now),
    };
}

// Pairs the hero with the first event that collides with it. Both must exist, since the overlap
// and the spoken line need the two events.
std::optional<MenuClash> MenuBarModel::makeClash() const {
    const menubar::Day& d = m_day->day;
    const QList<CalendarEvent> clashes = menubar::collisions(d);
    const std::optional<CalendarEvent> h = menubar::hero(d);
    if (clashes.isEmpty() || !h) return std::nullopt;
    const CalendarEvent& other = clashes.first();
    const bool primaryIsNow = menubar::heroIsNow(d);
    // An event that starts exactly now counts as started.
    const bool started = other.start <= d.now;
    // The first collision is shown in full and the others only as a number: three collisions give
    // more = 2.
    return MenuClash{
        .key = u"e:"_s + other.id,
        .primary = *h,
        .other = other,
        .more = int(clashes.size() - 1),
        .started = started,
        .eyebrow = menubar::clashEyebrow(other, primaryIsNow, d.now),
        .since = menubar::clashSince(other, d.now),
        .timeLine = menubar::clashTimeLine(other),
        .overlap = menubar::overlapMinutes(*h, other),
        .title = m_day->title(other),
        .rawTitle = other.title,
        .hasLink = hasLink(other),
        .webName = menubar::webCalendarName(other),
        .spoken =
            started ? other.title + u" has also started"_s : other.title + u" starts before "_s + h->title + u" ends"_s,
    };
}

// Not kept in the memo, because the result depends on the argument: a caller can pass a later time
// to move the now mark between two recomputes. An invalid time means the snapshot's own, and
// without a clash the track is a default one.
MenuOverlapTrack MenuBarModel::track(const QDateTime& now) const {
    const menubar::Day& d = m_day->day;
    const QList<CalendarEvent> clashes = menubar::collisions(d);
    const std::optional<CalendarEvent> h = menubar::hero(d);
    if (clashes.isEmpty() || !h) return {};
    const menubar::OverlapTrack t = menubar::overlapTrack(*h, clashes.first(), now.isValid() ? now : d.now);
    return {.primaryX = t.primaryX,
            .primaryW = t.primaryW,
            .otherX = t.otherX,
            .otherW = t.otherW,
            .hasBand = t.hasBand,
            .bandX = t.bandX,
            .bandW = t.bandW,
            .nowX = t.nowX,
            .nowVisible = t.nowVisible,
            .from = Fmt::shortTime().string(t.windowStart),
            .to = Fmt::shortTime().string(t.windowEnd)};
}

QVariantList MenuBarModel::makeLaterRows() const {
    const Snapshot& s = *m_day;
    QVariantList rows;
    for (const menubar::UpLine& line : menubar::nextUpRows(s.day)) {
        // A line without an item is a free gap, not an event or a task, and is completed here
        // before the loop goes on.
        if (!line.item) {
            // The task that fits decides the whole offer of the row: with one it says "Book it"
            // and carries the task, without one it says "Plan a task" and fit stays an invalid
            // QVariant.
            const std::optional<TaskItem> fit = s.fit(line.minutes);
            const QString fitTitle = fit ? fit->title : QString();
            MenuLaterLine row;
            // book() and plan() get this key back and search the lines for it.
            row.key = line.id;
            row.kind = MenuRow::Free;
            row.title = menubar::freeTitle(line.minutes);
            row.meta = menubar::freeMeta(line.minutes, line.until, fitTitle);
            row.minutes = line.minutes;
            row.until = line.until;
            row.start = menubar::freeStart(line.minutes, line.until);
            row.fit = fit ? QVariant::fromValue(*fit) : QVariant();
            row.action = fit ? u"Book it"_s : u"Plan a task"_s;
            row.help = fit ? menubar::bookHelp(fitTitle, line.minutes, line.until)
                           : menubar::planHelp(line.minutes, line.until);
            // Without a store there are no settings to read, so 30 stands in as the default task
            // duration.
            row.planMinutes =
                menubar::planMinutes(line.minutes, int(m_store ? m_store->settings().defaultTaskDuration : 30));
            row.spoken = Fmt::duration(line.minutes) + u" free until "_s + Fmt::time().string(line.until);
            rows << QVariant::fromValue(row);
            continue;
        }
        const menubar::UpItem& item = *line.item;
        MenuLaterLine row;
        row.key = line.id;
        row.join = menubar::laterShowsJoin(item, s.day.now);
        // An item is either an event or a task, so whatever is not the one is read as the other
        // below.
        if (const CalendarEvent* e = item.event()) {
            row.kind = MenuRow::Event;
            row.item = QVariant::fromValue(*e);
            row.title = s.title(*e);
            row.fullTitle = e->title;
            row.meta = menubar::laterMeta(item, s.calendarName(*e));
            row.bar = colours(s.bar(*e));
            row.hasLink = hasLink(*e);
            row.webName = menubar::webCalendarName(*e);
            row.joinHelp = u"Join as "_s + e->accountEmail;
        } else {
            const TaskItem& t = *item.task();
            row.kind = MenuRow::Task;
            row.item = QVariant::fromValue(t);
            row.title = t.title;
            row.fullTitle = t.title;
            // Tasks have no calendar, hence the empty name.
            row.meta = menubar::laterMeta(item, {});
            row.bar = colours(kit::EventPalette::task().bar);
        }
        rows << QVariant::fromValue(row);
    }
    return rows;
}

// Builds the rows of the tasks due today. The key is what toggleTask() receives, made by the same
// taskKey() it compares with; overdue is judged in the current calendar's time zone.
QVariantList MenuBarModel::makeDueTasks() const {
    const Snapshot& s = *m_day;
    QVariantList rows;
    for (const TaskItem& t : menubar::dueToday(s.day)) {
        rows << QVariant::fromValue(MenuDueTask{
            .key = menubar::taskKey(t),
            .task = t,
            .title = menubar::taskTitle(t),
            .meta = menubar::taskMeta(t, s.day.now, s.linearTeam(t)),
            .overdue = t.isOverdue(s.day.now, Calendar::current().timeZone()),
            .glyph = menubar::taskGlyph(t),
            .done = t.isCompleted,
        });
    }
    return rows;
}

QVariantList MenuBarModel::makeReconnects() const {
    QVariantList rows;
    // The key is the need's own id, which reconnect() passes on to the store unchanged.
    for (const ReauthNeed& need : m_day->needs)
        rows << QVariant::fromValue(MenuReconnect{.key = need.id,
                                                  .title = need.title,
                                                  .detail = need.detail,
                                                  .help = u"Sign in to "_s + need.title + u" again"_s});
    return rows;
}

// Places the blocks as fractions of one span that is worked out from all of them and the current
// time, so the view can scale them to any width.
QVariantList MenuBarModel::makeRibbonBlocks() const {
    const Snapshot& s = *m_day;
    const QList<menubar::RibbonBlock> blocks = menubar::ribbonBlocks(s.day, s.title);
    const menubar::RibbonSpan span = menubar::ribbonSpan(blocks, s.day.now);
    QHash<QString, kit::ColorPair> bars;
    // Event colours are looked up by block id, so the map's keys carry the same "e:" prefix. An id
    // that is not in the map gives a default colour pair.
    for (const CalendarEvent& e : s.day.agenda) bars.insert(u"e:"_s + e.id, s.bar(e));
    QVariantList out;
    for (const menubar::RibbonBlock& b : blocks) {
        // The width is the difference of two fractions: a block that runs from 0.25 to 0.40 gets x
        // = 0.25 and w = 0.15. One that ends exactly now is already dimmed.
        const double x = menubar::ribbonFraction(span, b.start);
        out << QVariant::fromValue(
            MenuRibbonBlock{.key = b.id,
                            .x = x,
                            .w = menubar::ribbonFraction(span, b.end) - x,
                            .bar = colours(b.isTask ? kit::EventPalette::task().bar : bars.value(b.id)),
                            .dimmed = b.end <= s.day.now,
                            .tip = menubar::ribbonTip(b, s.day.now)});
    }
    return out;
}

// Uses the same blocks and span as makeRibbonBlocks(), so the now mark lies on the blocks' scale.
// It is worked out on each read, not kept in the memo.
double MenuBarModel::ribbonNow() const {
    const Snapshot& s = *m_day;
    return menubar::ribbonFraction(menubar::ribbonSpan(menubar::ribbonBlocks(s.day, s.title), s.day.now), s.day.now);
}

bool MenuBarModel::ribbonShowsNow() const {
    const Snapshot& s = *m_day;
    const menubar::RibbonSpan span = menubar::ribbonSpan(menubar::ribbonBlocks(s.day, s.title), s.day.now);
    // Strict at both ends: a time that falls exactly on the span's start or end shows no mark.
    return span.start < s.day.now && s.day.now < span.end;
}

QString MenuBarModel::ribbonSummary() const { return u"Today: "_s + menubar::ribbonSummary(m_day->day); }

// Depends on the width the view passes in, so it is worked out per call; the span is the same one
// the blocks use.
QVariantList MenuBarModel::ribbonLabels(double width) const {
    const Snapshot& s = *m_day;
    const menubar::RibbonSpan span = menubar::ribbonSpan(menubar::ribbonBlocks(s.day, s.title), s.day.now);
    QVariantList out;
    // The now label is recognised by its width of 40, so that number has to change together with
    // the width ribbonLabels() gives it.
    for (const menubar::RibbonLabel& l : menubar::ribbonLabels(span, s.day.now, width))
        out << QVariant::fromValue(
            MenuRibbonLabel{.text = l.text, .x = l.x, .width = l.width, .isNow = l.width == 40, .align = int(l.align)});
    return out;
}

// Fills the strip from the assistant's first item. Its title, meta, link label and address all
// come from the one list read here, so they belong to the same item.
MenuStrip MenuBarModel::makeStrip() const {
    menubar::StripInput in;
    std::optional<PlenwickTriageItem> first;
    if (m_assistant) {
        const QList<PlenwickTriageItem> items = m_assistant->needsYou();
        in.items = int(items.size());
        if (!items.isEmpty()) {
            first = items.first();
            in.firstTitle = first->title;
            in.firstMeta = first->meta;
        }
        in.canDraft = m_assistant->canDraft();
    }
    // A follow-up gets its turn only when no item needs the user: with one item and two follow-ups
    // the strip shows the item, and with none the first follow-up.
    if (in.items == 0 && !m_day->followUps.isEmpty()) in.followUpTitle = m_day->title(m_day->followUps.first());
    return {.line = menubar::stripLine(in),
            .action = menubar::stripActionTitle(in),
            .help = menubar::stripHelp(in),
            .drafts = menubar::stripDrafts(in),
            .hasItem = bool(first),
            .hasFollowUp = bool(in.followUpTitle),
            // Only web pages open from a tool's item.
            .openLabel = first && first->url ? menubar::stripOpenLabel(first->source) : QString(),
            .url = first && first->url ? *first->url : QUrl()};
}

// The clock's present time, unlike now(), which stays at the time of the last recompute().
QDateTime MenuBarModel::clockNow() const { return m_store ? m_store->clock().now() : QDateTime::currentDateTimeUtc(); }

QDateTime MenuBarModel::newEventStart() const { return menubar::newEventStart(clockNow()); }

double MenuBarModel::entranceDelay(int order) const { return menubar::entranceDelay(order); }

void MenuBarModel::join(const QVariant& event) {
    if (const auto e = eventFrom(event); e && m_store) m_store->join(*e);
}

void MenuBarModel::openRunningLate(const QVariant& event) {
    if (const auto e = eventFrom(event); e && m_store) m_store->eventsPart()->openRunningLate(*e);
}

// Finds the free gap by its key in the snapshot as it is now. A key from a row that has since gone
// matches nothing, and the call then does nothing.
void MenuBarModel::book(const QString& key) {
    if (!m_store) return;
    for (const menubar::UpLine& line : menubar::nextUpRows(m_day->day)) {
        if (line.item || line.id != key) continue;
        // The fitting task is asked for again at the click. If none fits any more, nothing is
        // scheduled and the search still ends, as the gap was found.
        if (const std::optional<TaskItem> fit = m_day->fit(line.minutes))
            m_store->taskStorePart()->schedule(*fit, menubar::freeStart(line.minutes, line.until), std::nullopt, false);
        return;
    }
}

void MenuBarModel::toggleTask(const QString& key) {
    if (!m_store) return;
    // The snapshot serves only to get from the key to a task id. A task the store no longer has is
    // left alone.
    for (const TaskItem& t : m_day->day.dueToday)
        if (menubar::taskKey(t) == key) {
            // The store's own copy, so a task changed since the last read is toggled as it is now.
            if (const std::optional<TaskItem> current = m_store->taskStorePart()->task(t.id))
                m_store->taskStorePart()->toggleComplete(*current, false);
            return;
        }
}

void MenuBarModel::reconnect(const QString& needID) {
    if (m_store) m_store->startReconnect(needID);
}

void MenuBarModel::stripDismiss(bool ignore) {
    if (!m_assistant) return;
    // Read afresh instead of from the memo, so the call acts on whichever item is first at the
    // click, and an emptied list ends it.
    const QList<PlenwickTriageItem> items = m_assistant->needsYou();
    if (items.isEmpty()) return;
    ignore ? m_assistant->ignore(items.first()) : m_assistant->dismiss(items.first());
    // The strip shows the next item at once, before the assistant's own change arrives.
    forget();
    emit changed();
}

void MenuBarModel::sendFollowUp() {
    // Takes the same first entry that makeStrip() took its title from, so the follow-up sent is
    // the one on show; dismissFollowUp() does likewise.
    if (m_store && !m_day->followUps.isEmpty()) m_store->eventsPart()->sendFollowUp(m_day->followUps.first());
}

void MenuBarModel::dismissFollowUp() {
    if (m_store && !m_day->followUps.isEmpty()) m_store->eventsPart()->dismissFollowUp(m_day->followUps.first());
}

void MenuBarModel::copyLink(const QVariant& event) {
    const auto e = eventFrom(event);
    // An event without a meeting link leaves the clipboard as it was.
    if (!e || !e->meetingURL) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(e->meetingURL->url().toString());
}

void MenuBarModel::selectTask(const QVariant& task) {
    if (m_store && task.canConvert<TaskItem>()) m_store->selectionPart()->select(task.value<TaskItem>(), true, false);
}

void MenuBarModel::openItemLink() {
    if (!m_store || !m_assistant) return;
    const QList<PlenwickTriageItem> items = m_assistant->needsYou();
    // Matches the condition under which makeStrip() gives the strip an address: a first item that
    // has one.
    if (!items.isEmpty() && items.first().url) m_store->openLink(*items.first().url);
}

bool MenuBarModel::hasCalendar() const { return m_store && !m_store->accounts().isEmpty(); }

// Without a store the answer is true, so the next meeting counts as wanted until settings can be
// read.
bool MenuBarModel::showsNextMeeting() const { return !m_store || m_store->settings().menuBarShowsNextMeeting; }

void MenuBarModel::setShowsNextMeeting(bool on) {
    // An unchanged value stops here, so no settings are written for nothing.
    if (!m_store || m_store->settings().menuBarShowsNextMeeting == on) return;
    // A full copy with one field changed goes back, which keeps the other settings as they are.
    AppSettings settings = m_store->settings();
    settings.menuBarShowsNextMeeting = on;
    m_store->setSettings(settings);
}

void MenuBarModel::openMain() { AppActions::openMainWindow(); }

void MenuBarModel::openSettings() {
    AppActions::showSettingsWindow();
    AppActions::activateApplication();
}

void MenuBarModel::newEvent() {
    // The system clock, not the store's minute clock: the proposal is for the moment of the click.
    const QDateTime start = newEventStart();
    // The start is fixed before the window opens, so a slow opening cannot move it. Without a
    // store the window still opens, with no event composed.
    openMain();
    if (m_store) m_store->eventsPart()->composeEvent(start);
}

void MenuBarModel::newTask() {
    if (!m_store) return;
    openMain();
    m_store->selectionPart()->openTaskList();
    // The task list is opened at once, but the request for focus waits until the window has had
    // time to come up. With this object as the timer's context, the step is dropped if the model
    // is destroyed first.
    QTimer::singleShot(kAfterOpeningMs, this, [] {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::focusNewTask));
    });
}

void MenuBarModel::openToday() {
    openMain();
    QTimer::singleShot(kAfterOpeningMs, this, [this] {
        // Checked again here rather than before the wait, because the store can be taken away in
        // the meantime.
        if (m_store) m_store->selectionPart()->showToday();
    });
}

// Opens a prompt for a new task in the free gap with the given key. It goes in two stages: the
// window and today's calendar page first, then the prompt itself after the wait.
void MenuBarModel::plan(const QString& key) {
    if (!m_store) return;
    for (const menubar::UpLine& line : menubar::nextUpRows(m_day->day)) {
        if (line.item || line.id != key) continue;
        const QDateTime start = menubar::freeStart(line.minutes, line.until);
        SlotPrompt prompt;
        prompt.day = Calendar::current().startOfDay(start);
        prompt.start = start;
        // The same calculation as the row's planMinutes, so the prompt proposes the duration the
        // row spoke of as long as the settings are unchanged.
        prompt.duration = menubar::planMinutes(line.minutes, int(m_store->settings().defaultTaskDuration));
        prompt.docked = false;
        openMain();
        m_store->navigationPart()->goToToday();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::showCalendarPage));
        // The prompt is captured by value, since it and the line it was made from are gone when
        // the timer fires. The store may be gone by then too, hence the second check.
        QTimer::singleShot(kAfterOpeningMs, this, [this, prompt] {
            if (!m_store) return;
            // The session is renewed before the new prompt is set, so the prompt belongs to the
            // new session and not to an earlier one.
            m_store->selectionPart()->renewQuickCreateSession();
            m_store->selectionPart()->setSlotPrompt(prompt);
        });
        return;
    }
}

void MenuBarModel::openAssistant(const QString& tab) {
    openMain();
    QTimer::singleShot(kAfterOpeningMs, this, [tab] {
        // No tab name is sent as an invalid QVariant rather than an empty string, so a receiver
        // can tell that no tab was asked for.
        NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::openPlenwickPanel),
                                                 tab.isEmpty() ? QVariant() : QVariant(tab));
    });
}

void MenuBarModel::revealEvent(const QVariant& event) {
    const auto e = eventFrom(event);
    if (!e || !m_store) return;
    openMain();
    // Only the event's id is handed on, and without the wait that openToday() has.
    m_store->selectionPart()->revealEvent(e->id);
}

void MenuBarModel::refresh() {
    // A round already running is the store's to handle; Ctrl+R is off meanwhile, the menu's entry is not.
    if (!m_store || !m_store->isSignedIn()) return;
    // Runs detached, so this returns at once without an outcome; new data reaches the panel
    // through the signals connected in setStore().
    async::detach(m_store->refreshAll(true, false), lcStore, u"A refresh from the menu-bar panel"_s);
}
