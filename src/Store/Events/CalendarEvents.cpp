/*
 * Works out what the calendar shows from the store's accounts, calendars, events and settings.
 * visibleOrder() is the base: it filters, sorts and de-duplicates the published events, and the
 * readers for the whole list, a single day and the user's own events walk its result. The cached
 * lists carry the derivedVersion they were built at and are rebuilt when a read finds another one,
 * so whatever feeds them must move that version. The open decline question feeds the filter too,
 * which is why its setter advances the version. The functions at the end turn the same answers
 * into QVariants for QML.
 */
#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Support/Calendar.h"
#include "Support/SmartTitle.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The same meeting in two calendars: equal title, start and end.
struct MeetingKey {
    // A view into an event's own title, so a key may not outlive the event list it was made from.
    QStringView title;
    qint64 start;
    qint64 end;
    bool operator==(const MeetingKey&) const = default;
};

// Hashes exactly the three fields that == compares, so equal meetings land in the same bucket.
size_t qHash(const MeetingKey& key, size_t seed = 0) { return qHashMulti(seed, key.title, key.start, key.end); }

// Bounds the memory of displayTitle(), which empties the whole cache at this size instead of
// picking entries to evict.
constexpr qsizetype kTitleCacheLimit = 2001;

}  // namespace

CalendarEvents::CalendarEvents(AppStore& store)
    : QObject(&store), m_store(store), m_alerts(store.clock()), m_startAlertSync(store.clock()) {
    // The agenda and the menu bar are computed from the same events, so a moved version has to
    // announce them as well.
    connect(&store, &AppStore::derivedVersionChanged, this, [this] {
        emit derivedVersionChanged();
        emit todaysAgendaChanged();
        emit menuBarChanged();
    });
    // At midnight the agenda changes although no event did.
    connect(&store, &AppStore::todayChanged, this, &CalendarEvents::todaysAgendaChanged);
    // The countdown runs with the clock, without any change to the events.
    connect(&store, &AppStore::nowChanged, this, &CalendarEvents::menuBarChanged);
    connect(&store, &AppStore::sessionChanged, this, &CalendarEvents::menuBarChanged);
    // A cancel held back for its undo window still reaches its calendar when the program quits.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { finishBeforeQuit(); });
}

// The clock is the store's and can run on without this object, so the undo timers are stopped
// here. A timer id of 0 means that slot has none running.
CalendarEvents::~CalendarEvents() {
    async::Clock& clock = m_store.clock();
    for (async::Clock::TimerId timer : {m_undoCreateExpiry, m_undoEditExpiry, m_undoCommit})
        if (timer) clock.stopTimer(timer);
}

qint64 CalendarEvents::derivedVersion() const { return m_store.derivedVersion(); }

// ---- accounts and calendars ------------------------------------------------------------------

QList<GoogleAccount> CalendarEvents::enabledAccounts() const {
    QList<GoogleAccount> out;
    for (const GoogleAccount& account : m_store.accounts())
        if (account.isEnabled) out.append(account);
    return out;
}

// Ignores case, while calendars() and enabledCalendarKeys() compare the e-mail exactly: a spelling
// in capitals finds its account here but no calendars there.
std::optional<GoogleAccount> CalendarEvents::account(const QString& email) const {
    for (const GoogleAccount& account : m_store.accounts())
        if (account.email.compare(email, Qt::CaseInsensitive) == 0) return account;
    return std::nullopt;
}

QList<GCalendar> CalendarEvents::calendars(const QString& email) const {
    QList<GCalendar> out;
    for (const GCalendar& calendar : m_store.calendars())
        if (calendar.accountEmail == email) out.append(calendar);
    return out;
}

// Absent when the store does not know the event's calendar, so callers need an answer for that
// case.
std::optional<GCalendar> CalendarEvents::calendar(const CalendarEvent& event) const {
    const QString key = event.calendarKey();
    for (const GCalendar& calendar : m_store.calendars())
        if (calendar.key() == key) return calendar;
    return std::nullopt;
}

QSet<QString> CalendarEvents::enabledCalendarKeys() const {
    const AppSettings& settings = m_store.settings();
    const QList<GoogleAccount>& accounts = m_store.accounts();
    QSet<QString> keys;
    for (const GCalendar& calendar : m_store.calendars()) {
        const QString key = calendar.key();
        // The settings list what is switched off, so a calendar seen for the first time counts as
        // on.
        if (settings.disabledCalendarKeys.contains(key)) continue;
        // Exactly this e-mail: a calendar of an unknown account is never shown.
        const auto owner = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [&](const GoogleAccount& a) { return a.email == calendar.accountEmail; });
        if (owner == accounts.cend() || !owner->isEnabled) continue;
        keys.insert(key);
    }
    return keys;
}

// Looks at the access role only, not at whether the calendar is switched on. The callers here
// apply it to visible events, which have already passed that test.
QSet<QString> CalendarEvents::myCalendarKeys() const {
    QSet<QString> keys;
    for (const GCalendar& calendar : m_store.calendars())
        if (calendar.accessRole == u"owner"_s || calendar.accessRole == u"writer"_s) keys.insert(calendar.key());
    return keys;
}

// ---- visible events --------------------------------------------------------------------------

namespace {

// A visible event's place in the published list, with its times.
struct Kept {
    qint64 start;
    qint64 end;
    // A place in VisibleOrder::events, meaningful only for that very list.
    qsizetype index;
    // Its length, or 0 without both times.
    qint64 length;
};

// Equal texts read together share their storage: that is seen without
// reading the text, which for thousands of events is mostly not in the caches.
bool sameText(const QString& a, const QString& b) {
    // The address alone would not do, as two strings can begin at the same place with different
    // lengths. Equal texts in separate storage are still found by the full comparison.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Sorts by start, ties in the order given. Many are sorted 16 bits of the
// start at a time, so that the time grows with their number and no faster.
void sortByStart(std::vector<Kept>& kept) {
    // For short lists, clearing and summing 65,536 counters in each pass would outweigh the
    // sorting itself. Both branches are stable, which the de-duplication in visibleOrder() relies
    // on.
    if (kept.size() < 4096) {
        std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.start < b.start; });
        return;
    }
    // Unsigned with the sign bit flipped: earlier times below later ones.
    const auto digit = [](const Kept& k, int shift) {
        // Without the flip, -1 would read as the largest number of all. With it, -1 becomes
        // 0x7fffffffffffffff and 0 becomes 0x8000000000000000, so the moment before 1970 sorts
        // first.
        return size_t(((quint64(k.start) ^ (quint64(1) << 63)) >> shift) & 0xffff);
    };
    std::vector<Kept> spare(kept.size());
    std::vector<size_t> counts(size_t(1) << 16);
    // Goes from the lowest 16 bits to the highest; each pass keeps the order of equal digits, so
    // the work of the earlier passes survives. 2^48 ms is about 8,900 years, so for ordinary dates
    // after 1970 the fourth pass finds all digits alike and is skipped.
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const Kept& k : kept) ++counts[digit(k, shift)];
        // All alike in these bits: the pass would change nothing.
        if (counts[digit(kept.front(), shift)] == kept.size()) continue;
        size_t at = 0;
        // Turns each count into the first place for its digit: counts of 2, 0, 3 become places 0,
        // 2, 2.
        for (size_t& count : counts) at += std::exchange(count, at);
        // Reading in order and moving each place up by one keeps ties in the order they came.
        for (const Kept& k : kept) spare[counts[digit(k, shift)]++] = k;
        // The sorted records are back in `kept` after every pass, so it holds the result however
        // many passes were skipped.
        kept.swap(spare);
    }
}

}  // namespace

// The reference stays good until a read after the version has moved rebuilds the value, so nothing
// may advance the version while a caller still walks it. The same goes for the other readers that
// return a cached list by reference.
const CalendarEvents::VisibleOrder& CalendarEvents::visibleOrder() {
    const qint64 version = m_store.derivedVersion();
    if (m_visibleOrder.version == version) return m_visibleOrder.value;

    const QSet<QString> enabled = enabledCalendarKeys();
    const AppSettings& settings = m_store.settings();
    VisibleOrder order;
    order.events = m_store.events();
    const QList<CalendarEvent>& events = order.events;
    // The kept events' places and times, read in one pass in list order and
    // sorted as small records: the events are not visited again out of order.
    std::vector<Kept> kept;
    kept.reserve(size_t(events.size()));
    // Events come grouped by calendar (their ids begin with it): the last answer mostly holds.
    const CalendarEvent* lastChecked = nullptr;
    bool lastEnabled = false;
    const SharedOptional<QString> noResponse;
    // Never null, so it can be followed without a test. Later it points into `events`, which must
    // not change during the loop.
    const SharedOptional<QString>* lastResponse = &noResponse;
    bool lastDeclined = false;
    QString key;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CalendarEvent& event = events.at(i);
        if (!lastChecked || !sameText(event.calendarId, lastChecked->calendarId) ||
            !sameText(event.accountEmail, lastChecked->accountEmail)) {
            // Has to match the text of GCalendar::key(), because that is what `enabled` holds.
            key.clear();
            key.append(event.accountEmail).append(u'|').append(event.calendarId);
            lastEnabled = enabled.contains(key);
            lastChecked = &event;
        }
        if (!lastEnabled) continue;
        // Answers repeat in shared blocks: the last one's verdict mostly holds.
        if (event.myResponse && !event.myResponse.sharesWith(*lastResponse)) {
            lastResponse = &event.myResponse;
            lastDeclined = *event.myResponse == u"declined"_s;
        }
        // An event without an answer leaves lastDeclined at an earlier event's verdict, so the
        // answer's presence must be tested again here.
        if (event.myResponse && lastDeclined) {
            // The event of an open decline question stays until the question is answered.
            const bool keep = settings.showDeclinedEvents || settings.keptDeclinedEventIDs.contains(event.id) ||
                              (m_declinePrompt && m_declinePrompt->id == event.id);
            if (!keep) continue;
        }
        const bool timed = event.start.isValid() && event.end.isValid();
        kept.push_back({event.start.toMSecsSinceEpoch(), event.end.toMSecsSinceEpoch(), i,
                        timed ? event.start.msecsTo(event.end) : 0});
    }
    sortByStart(kept);
    // The same meeting in two calendars shows once, the first in published
    // order: copies share a start, so they meet within a run of equal starts,
    // where the stable sort kept that order.
    order.byStart.reserve(kept.size());
    // Each shown event goes through here, so longestMs covers them all, as the search in events()
    // requires.
    const auto show = [&order](const Kept& k) {
        order.byStart.push_back(k.index);
        order.longestMs = std::max(order.longestMs, k.length);
    };
    QSet<MeetingKey> seen;
    // Takes one run of equal starts at a time, from `run` up to but not including `end`. With
    // starts 9:00, 9:00 and 10:00, the first two are compared with each other, and the third is
    // shown without any hashing.
    for (size_t run = 0; run < kept.size();) {
        size_t end = run + 1;
        while (end < kept.size() && kept[end].start == kept[run].start) ++end;
        if (end - run == 1) {
            show(kept[run]);
        } else {
            seen.clear();
            for (size_t k = run; k < end; ++k) {
                // Within a run the title and the end decide: two 9:00 meetings of the same name,
                // ending at 9:30 and at 10:00, both stay.
                const MeetingKey meeting{events.at(kept[k].index).title, kept[k].start, kept[k].end};
                if (seen.contains(meeting)) continue;
                seen.insert(meeting);
                show(kept[k]);
            }
        }
        run = end;
    }
    m_visibleOrder = {version, std::move(order)};
    return m_visibleOrder.value;
}

const QList<CalendarEvent>& CalendarEvents::visibleEvents() {
    const qint64 version = m_store.derivedVersion();
    if (m_visibleCache.version == version) return m_visibleCache.value;
    const VisibleOrder& order = visibleOrder();
    QList<CalendarEvent> visible;
    visible.reserve(qsizetype(order.byStart.size()));
    for (size_t i = 0; i < order.byStart.size(); ++i) visible.append(order.at(i));
    m_visibleCache = {version, std::move(visible)};
    return m_visibleCache.value;
}

QList<CalendarEvent> CalendarEvents::events(const QDateTime& date) {
    const Calendar calendar = Calendar::current();
    const QDateTime day = calendar.startOfDay(date);
    const qint64 version = m_store.derivedVersion();
    // One version stamp covers all days, so a move of the version drops every cached day together.
    if (m_dayCache.version != version) m_dayCache = {version, {}};
    const qint64 dayKey = day.toMSecsSinceEpoch();
    if (const auto cached = m_dayCache.value.constFind(dayKey); cached != m_dayCache.value.cend()) return *cached;

    const VisibleOrder& order = visibleOrder();
    const QDateTime end = calendar.endOfDay(day);
    // By start: nothing that starts at or after the day's end, and nothing that
    // starts before the day by more than the longest event lasts.
    const QDateTime earliest = day.addMSecs(-order.longestMs);
    const auto startLess = [&order](qsizetype index, const QDateTime& t) { return order.events.at(index).start < t; };
    // If the longest event lasts 3 hours, a day beginning at 0:00 is searched from 21:00 the
    // evening before. An event from 22:00 to 1:00 is then found, while one from 21:30 to 23:00 is
    // within the range but fails the end test below.
    auto first = std::lower_bound(order.byStart.cbegin(), order.byStart.cend(), earliest, startLess);
    const auto last = std::lower_bound(first, order.byStart.cend(), end, startLess);
    QList<CalendarEvent> result;
    for (; first != last; ++first) {
        const CalendarEvent& event = order.events.at(*first);
        // Strictly later: an event ending exactly at midnight belongs only to the day before.
        if (event.end > day) result.append(event);
    }
    m_dayCache.value.insert(dayKey, result);
    return result;
}

// Hands over the events by start until `visit` returns false, so a search can stop early without
// building a list.
void CalendarEvents::forEachMyTimedEvent(const std::function<bool(const CalendarEvent&)>& visit) {
    const QSet<QString> mine = myCalendarKeys();
    const VisibleOrder& order = visibleOrder();
    for (size_t i = 0; i < order.byStart.size(); ++i) {
        const CalendarEvent& event = order.at(i);
        if (!event.isAllDay && mine.contains(event.calendarKey()) && !visit(event)) return;
    }
}

const QList<CalendarEvent>& CalendarEvents::myTimedEvents() {
    const qint64 version = m_store.derivedVersion();
    if (m_myTimedCache.version == version) return m_myTimedCache.value;
    QList<CalendarEvent> out;
    forEachMyTimedEvent([&out](const CalendarEvent& event) {
        out.append(event);
        return true;
    });
    m_myTimedCache = {version, std::move(out)};
    return m_myTimedCache.value;
}

// Filters the cached day from events(), so it searches just that day's events and needs no cache
// of its own.
QList<CalendarEvent> CalendarEvents::myTimedEvents(const QDateTime& day) {
    const QSet<QString> mine = myCalendarKeys();
    QList<CalendarEvent> out;
    for (const CalendarEvent& event : events(day))
        if (!event.isAllDay && mine.contains(event.calendarKey())) out.append(event);
    return out;
}

// ---- colours ------------------------------------------------------------------------------------

const QHash<QString, kit::EventPalette>& CalendarEvents::calendarPalettes() {
    const qint64 version = m_store.derivedVersion();
    if (m_paletteCache.version == version) return m_paletteCache.value;
    QHash<QString, kit::EventPalette> palettes;
    for (const GCalendar& calendar : m_store.calendars())
        palettes.insert(calendar.key(), eventPalette(kit::GoogleCalendarColors::current(calendar.colorHex)));
    m_paletteCache = {version, std::move(palettes)};
    return m_paletteCache.value;
}

kit::EventPalette CalendarEvents::palette(const QString& key) {
    const QHash<QString, kit::EventPalette>& palettes = calendarPalettes();
    const auto it = palettes.constFind(key);
    return it == palettes.cend() ? kit::EventPalette::blue() : *it;
}

kit::EventPalette CalendarEvents::palette(const CalendarEvent& event) {
    // An event's own colour is used as it is, without the table of older colours.
    if (event.eventColorHex && !event.eventColorHex->isEmpty()) return eventPalette(*event.eventColorHex);
    return palette(event.calendarKey());
}

// Needs no version stamp, since only the colour's text goes into the palette. The lower-case key
// lets "#AABBCC" and "#aabbcc" share one entry.
kit::EventPalette CalendarEvents::eventPalette(const QString& hex) {
    const QString key = hex.toLower();
    if (const auto it = m_palettesByHex.constFind(key); it != m_palettesByHex.cend()) return *it;
    const kit::EventPalette palette = kit::EventPalette::derived(hex);
    m_palettesByHex.insert(key, palette);
    return palette;
}

// ---- titles and today -----------------------------------------------------------------------------

QStringList CalendarEvents::selfNames() const {
    QStringList names;
    if (const std::optional<UserSession> session = m_store.session()) names << session->name << session->email;
    for (const GoogleAccount& account : m_store.accounts()) names << account.name << account.email;
    // To Qt a null string equals an empty one, so this removes every empty name and e-mail.
    names.removeAll(QString());
    return names;
}

QString CalendarEvents::displayTitle(const CalendarEvent& event) {
    const QStringList names = selfNames();
    // The shown title depends on the user's names as well, so a change of session or accounts
    // makes all cached titles stale. Comparing the names on each call catches that without a
    // signal.
    if (names != m_titleCacheNames) {
        m_titleCache.clear();
        m_titleCacheNames = names;
    }
    if (const auto it = m_titleCache.constFind(event.title); it != m_titleCache.cend()) return *it;
    const QString shown = SmartTitle::clean(event.title, names);
    // With 2001 titles held, the next new one empties the cache and is then its only entry.
    if (m_titleCache.size() >= kTitleCacheLimit) m_titleCache.clear();
    m_titleCache.insert(event.title, shown);
    return shown;
}

QList<CalendarEvent> CalendarEvents::todaysAgenda() {
    QList<CalendarEvent> agenda = myTimedEvents(m_store.now());
    // Visible events can include declined ones, through the setting, a kept event or the open
    // question, so they are taken out again here. An event without an answer stays.
    agenda.removeIf([](const CalendarEvent& e) { return e.myResponse == u"declined"_s || e.status == u"cancelled"_s; });
    return agenda;
}

// ---- the decline question ---------------------------------------------------------------------------

void CalendarEvents::setDeclinePrompt(std::optional<CalendarEvent> event) {
    // An equal event is stored without moving the version, which spares every derived list a
    // rebuild.
    if (m_declinePrompt == event) {
        m_declinePrompt = std::move(event);
        return;
    }
    // Stored before the version moves, so that whoever rebuilds at the new version already filters
    // with the new question.
    m_declinePrompt = std::move(event);
    // The visible events let the question's event through: their caches must go.
    m_store.advanceDerivedVersion();
    emit declinePromptChanged();
}

// ---- for QML ------------------------------------------------------------------------------------------

QVariantList CalendarEvents::eventsOn(const QDateTime& date) { return qmlvalue::list(events(date)); }

QVariantList CalendarEvents::calendarsFor(const QString& email) const { return qmlvalue::list(calendars(email)); }

QVariant CalendarEvents::calendarFor(const CalendarEvent& event) const { return qmlvalue::optional(calendar(event)); }

QVariant CalendarEvents::paletteForEvent(const CalendarEvent& event) { return QVariant::fromValue(palette(event)); }

QVariantList CalendarEvents::qmlEnabledAccounts() const { return qmlvalue::list(enabledAccounts()); }

QVariantMap CalendarEvents::qmlCalendarsByAccount() {
    const qint64 version = m_store.derivedVersion();
    if (m_calendarsByAccountCache.version == version) return m_calendarsByAccountCache.value;
    // Collected as typed lists first, because a list inside a QVariant cannot be appended to in
    // place. An account without calendars gets no entry, so its look-up in QML gives undefined.
    QHash<QString, QVariantList> lists;
    for (const GCalendar& calendar : m_store.calendars())
        lists[calendar.accountEmail].append(QVariant::fromValue(calendar));
    QVariantMap out;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) out.insert(it.key(), it.value());
    m_calendarsByAccountCache = {version, std::move(out)};
    return m_calendarsByAccountCache.value;
}

QVariant CalendarEvents::qmlDeclinePrompt() const { return qmlvalue::optional(m_declinePrompt); }

void CalendarEvents::setQmlDeclinePrompt(const QVariant& value) {
    // Anything that is not a CalendarEvent, undefined included, closes the question.
    setDeclinePrompt(value.canConvert<CalendarEvent>() && !value.isNull() ? std::optional(value.value<CalendarEvent>())
                                                                          : std::nullopt);
}

QVariantList CalendarEvents::qmlTodaysAgenda() { return qmlvalue::list(todaysAgenda()); }

QVariant CalendarEvents::qmlMenuBarTitle() { return qmlvalue::optional(menuBarTitle()); }

QVariant CalendarEvents::qmlMenuBarCountdown() { return qmlvalue::optional(menuBarCountdown()); }

// QML gets the value as it is at the time of reading, here and for the undo slots below; a binding
// reads again only when the property's change signal is emitted.
QVariant CalendarEvents::qmlPendingEventChange() const { return qmlvalue::optional(m_pendingEventChange); }

QVariant CalendarEvents::qmlUndoableCreate() const { return qmlvalue::optional(m_undoableCreate); }

QVariant CalendarEvents::qmlUndoableEdit() const { return qmlvalue::optional(m_undoableEdit); }

QVariant CalendarEvents::qmlUndoableCancel() const { return qmlvalue::optional(m_undoableCancel); }
