#include "Services/ServerFeed.h"

#include "Models/EventDays.h"
#include "Models/JsonDocument.h"
#include "Models/Orderings.h"
#include "Services/Persistence.h"
#include "Services/SyncAPIError.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <exception>
#include <future>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

const QStringList ServerFeed::collections{
    Persistence::Key::events,      Persistence::Key::calendarSources, Persistence::Key::linearIssues,
    Persistence::Key::githubItems, Persistence::Key::firefliesItems,
};

namespace {

// The day strings an all-day event's item carries beside its instants (and
// the cached copy of one, written here). Either may be missing or null; any
// other type fails the whole record.
struct AllDayDates {
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    static AllDayDates decode(json::ObjectReader& r) {
        AllDayDates d;
        d.startDate = r.optional<QString>("startDate"_L1);
        d.endDate = r.optional<QString>("endDate"_L1);
        return d;
    }
};

// Lays an all-day event's start and end on the local midnights of the days
// its record names; returns whether the record named any. A day missing or not
// a day leaves that time as decoded.
bool takeNamedDays(CalendarEvent& event, const json::Value& record, json::Decoder& d, const Calendar& calendar) {
    AllDayDates dates;
    try {
        dates = json::Codec<AllDayDates>::decode(record, d);
    } catch (const std::exception&) {
        return false;
    }
    if (dates.startDate)
        if (const auto day = Calendar::parseDay(*dates.startDate))
            if (const QDateTime start = calendar.startOfDay(*day); start.isValid()) event.start = start;
    if (dates.endDate)
        if (const auto day = Calendar::parseDay(*dates.endDate))
            if (const QDateTime end = calendar.startOfDay(*day); end.isValid()) event.end = end;
    return dates.startDate || dates.endDate;
}

// One event of the cache file, laid out in `calendar`: an all-day one on the
// days written beside it. A file from before those were written holds only
// the midnights of the zone it was written in, perhaps not this one: they are
// taken to the nearest midnights here.
CalendarEvent readCachedEvent(const json::Value& record, json::Decoder& d, const Calendar& calendar) {
    CalendarEvent event = json::Codec<CalendarEvent>::decode(record, d);
    if (!event.isAllDay || takeNamedDays(event, record, d, calendar)) return event;
    const QDateTime start = eventdays::nearestMidnight(event.start, calendar);
    const QDateTime end = eventdays::nearestMidnight(event.end, calendar);
    if (start.isValid() && end > start) {
        event.start = start;
        event.end = end;
    }
    return event;
}

// The calendar each reader of the cache lays all-day events out in: the zone
// of this moment, made once per thread from its id.
Calendar layingOutIn(const QByteArray& zoneId) { return Calendar(QTimeZone(zoneId), Qt::Monday); }

// An unsigned 64-bit decimal: digits with an optional sign, nothing else.
std::optional<quint64> cursorNumber(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        const quint64 digit = quint64(c.unicode() - u'0');
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative && value != 0) return std::nullopt;
    return value;
}

// Decodes one tool item into its map under the change's key; logs and keeps
// the map as it was when the bytes do not decode.
template <class T>
void store(QHash<QString, T>& map, const SyncChange& change, const char* unreadable) {
    if (change.deleted || !change.data) {
        map.remove(change.itemId);
        return;
    }
    try {
        map.insert(change.itemId, Persistence::decoder.decode<T>(*change.data));
    } catch (const std::exception&) {
        qCWarning(lcFeed).noquote() << QLatin1String(unreadable) + change.itemId;
    }
}

template <class T>
void removePrefixed(QHash<QString, T>& map, const QString& prefix, Qt::CaseSensitivity cs) {
    map.removeIf([&](typename QHash<QString, T>::iterator it) { return it.key().startsWith(prefix, cs); });
}

template <class T>
QList<T> prefixed(const QHash<QString, T>& map, const QString& prefix) {
    QList<T> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.key().startsWith(prefix)) out.append(it.value());
    return out;
}

// A copy of the map now; the stored list is sorted on the local store's worker.
template <class T, class Less>
Persistence::FileEncoder sortedListEncoder(QHash<QString, T> map, Less less) {
    return [map = std::move(map), less] {
        QList<T> list = map.values();
        std::sort(list.begin(), list.end(), less);
        return Persistence::fileEncoder(std::move(list))();
    };
}

// The cached events, read in slices side by side: one thread takes long
// enough over ten thousand of them that the calendar waits. The zone is the
// one their all-day events are laid out in; the file names those events'
// days beside their times, so any zone reads them back on the same dates.
struct EventsInSlices {
    QList<CalendarEvent> events;
    QTimeZone zone;
};

}  // namespace

template <>
struct json::Codec<EventsInSlices> {
    static constexpr std::uint32_t kSlice = 2000;
    static constexpr size_t kMaxSlices = 4;

    static EventsInSlices decode(const Value& v, Decoder& d) {
        return decode(v, d, Calendar::current().timeZone().id());
    }

    static EventsInSlices decode(const Value& v, Decoder& d, const QByteArray& zoneId) {
        using List = QList<CalendarEvent>;
        requireArray(v, d);
        std::vector<Value> items;
        items.reserve(v.size());
        for (const Value e : v.elements()) items.push_back(e);
        // Fewer than two slices' worth are read here, as one.
        const size_t slices = std::clamp<size_t>(items.size() / kSlice, 1, kMaxSlices);
        const size_t per = (items.size() + slices - 1) / slices;
        const DateForm dates = d.dates();
        // Each slice has a decoder of its own; errors name the same places as one list's would.
        const auto slice = [&items, dates, &zoneId](size_t from, size_t to) {
            Decoder own(dates);
            const Calendar calendar = layingOutIn(zoneId);
            List out;
            out.reserve(qsizetype(to - from));
            for (size_t i = from; i < to; ++i) {
                Decoder::Scope scope(own, qsizetype(i));
                out.append(readCachedEvent(items[i], own, calendar));
            }
            return out;
        };
        std::vector<std::future<List>> later;
        for (size_t s = 1; s < slices; ++s)
            later.push_back(std::async(std::launch::async, slice, s * per, std::min(items.size(), (s + 1) * per)));
        // The first slice's error first, as a single read would meet it; the
        // others are waited for before anything is thrown.
        std::exception_ptr error;
        List events;
        try {
            events = slice(0, std::min(items.size(), per));
        } catch (...) {
            error = std::current_exception();
        }
        events.reserve(qsizetype(items.size()));
        for (std::future<List>& part : later) {
            try {
                const List rest = part.get();
                if (!error) events.append(rest);
            } catch (...) {
                if (!error) error = std::current_exception();
            }
        }
        if (error) std::rethrow_exception(error);
        return {std::move(events), layingOutIn(zoneId).timeZone()};
    }

    // The events as the record list, each all-day one with the days it covers
    // in its zone beside its times.
    static void encode(const EventsInSlices& cached, Writer& w) {
        const Calendar calendar(cached.zone, Qt::Monday);
        w.beginArray();
        for (const CalendarEvent& event : cached.events) {
            w.beginObject();
            ObjectWriter ow(w);
            event.encode(ow);
            if (const std::optional<eventdays::Dates> days = eventdays::dates(event, calendar)) {
                ow.put("startDate"_L1, days->first.toString(Qt::ISODate));
                ow.put("endDate"_L1, days->end.toString(Qt::ISODate));
            }
            w.endObject();
        }
        w.endArray();
    }
};

namespace {

// The cache file's text cut into runs of whole events, each read (parsed and
// decoded) on its own: parsed whole, the text would keep one thread busy
// while the others wait, and its nodes would be held until the last event is
// decoded. Between two events the program writes only a comma, and each event
// begins with its id, so a run ends before the first such place past its
// share of the text. The cut needs no knowledge of what lies around it: when
// every run reads as an array of its own, the whole text is those arrays'
// elements joined with the commas taken out, and reads as the same events.
class EventRuns {
public:
    // A run's share of the text; smaller files are read whole.
    static constexpr qsizetype kRunBytes = 256 * 1024;

    // Empty when the text is no list to cut, or too short to be worth it.
    static std::vector<std::pair<qsizetype, qsizetype>> cut(const QByteArray& bytes) {
        const char* text = bytes.constData();
        const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
        qsizetype from = 0;
        qsizetype to = bytes.size();
        while (from < to && space(text[from])) ++from;
        while (to > from && space(text[to - 1])) --to;
        if (to - from < 2 * kRunBytes || text[from] != '[' || text[to - 1] != ']') return {};
        ++from;
        --to;
        static constexpr std::string_view kBetween = R"(},{"id":")";
        const std::string_view whole(text, size_t(to));
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        while (to - from > 2 * kRunBytes) {
            const size_t found = whole.find(kBetween, size_t(from + kRunBytes));
            if (found == std::string_view::npos) break;
            // The comma after the event's closing brace.
            const qsizetype comma = qsizetype(found) + 1;
            runs.emplace_back(from, comma);
            from = comma + 1;
        }
        if (runs.empty()) return {};
        runs.emplace_back(from, to);
        return runs;
    }

    // The events of one run; throws when it does not read as a list of at least one.
    static QList<CalendarEvent> read(const QByteArray& bytes, std::pair<qsizetype, qsizetype> run, json::Decoder& d,
                                     const Calendar& calendar) {
        QByteArray text;
        text.reserve(run.second - run.first + 2);
        text.append('[');
        text.append(bytes.constData() + run.first, run.second - run.first);
        text.append(']');
        const auto doc = json::Document::parse(std::move(text));
        const json::Value list = doc->root();
        if (!list.isArray() || list.size() == 0) throw std::runtime_error("an empty run");
        QList<CalendarEvent> events;
        events.reserve(qsizetype(list.size()));
        for (const json::Value e : list.elements()) events.append(readCachedEvent(e, d, calendar));
        return events;
    }
};

}  // namespace

// The cached events are read in runs side by side where the text allows it.
// Any run that does not read sends the file to the one read of it as a whole,
// which then names the first damaged place as it always has.
template <>
EventsInSlices json::fromBytes<EventsInSlices>(const QByteArray& bytes, json::Decoder& d) {
    using Codec = json::Codec<EventsInSlices>;
    const QByteArray zoneId = Calendar::current().timeZone().id();
    const std::vector<std::pair<qsizetype, qsizetype>> runs = EventRuns::cut(bytes);
    if (runs.empty()) return Codec::decode(json::Document::parse(bytes)->root(), d, zoneId);

    std::vector<QList<CalendarEvent>> read(runs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const DateForm dates = d.dates();
    // Each worker takes the next run not yet taken; texts are shared within a worker.
    const auto work = [&] {
        json::Decoder own(dates);
        const Calendar calendar = layingOutIn(zoneId);
        try {
            for (size_t i = next++; i < runs.size() && !failed; i = next++)
                read[i] = EventRuns::read(bytes, runs[i], own, calendar);
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::future<void>> others;
    try {
        for (size_t w = 1; w < std::min(Codec::kMaxSlices, runs.size()); ++w)
            others.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
        // No thread to spare: the runs left are read here.
    }
    work();
    for (std::future<void>& other : others) other.get();
    if (failed) return Codec::decode(json::Document::parse(bytes)->root(), d, zoneId);

    qsizetype total = 0;
    for (const QList<CalendarEvent>& run : read) total += run.size();
    EventsInSlices out;
    out.zone = layingOutIn(zoneId).timeZone();
    out.events.reserve(total);
    for (QList<CalendarEvent>& run : read) out.events.append(std::move(run));
    return out;
}

namespace {

// The events as the cache file lists them, by id, their all-day ones laid out
// in `zone`. While every key is its event's id the feed's own list is in that
// order and is written as it is.
Persistence::FileEncoder eventListEncoder(const FeedEvents& events, const QTimeZone& zone) {
    if (events.strayKeys() == 0) return Persistence::fileEncoder(EventsInSlices{events.values(), zone});
    return [list = events.values(), zone]() mutable {
        std::sort(list.begin(), list.end(), Orderings::eventKeyLess);
        return Persistence::fileEncoder(EventsInSlices{std::move(list), zone})();
    };
}

}  // namespace

// ---- serialised pulls -------------------------------------------------------------

// The outcome of one pull, for its caller and for the pull after it.
struct ServerFeed::PullFlight {
    std::optional<QSet<QString>> result;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;
};

class ServerFeed::FlightAwaiter {
public:
    explicit FlightAwaiter(std::shared_ptr<PullFlight> flight) : m_flight(std::move(flight)) {}
    bool await_ready() const noexcept { return m_flight->done; }
    void await_suspend(std::coroutine_handle<> handle) { m_flight->waiters.push_back(handle); }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<PullFlight> m_flight;
};

// Shared by the feed and its background read: who to tell when it ends.
struct ServerFeed::RestoreState {
    std::mutex lock;
    bool done = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiters;

    static void post(const QPointer<QObject>& context, std::function<void()> done) {
        if (context) QMetaObject::invokeMethod(context.data(), std::move(done), Qt::QueuedConnection);
    }
};

ServerFeed::ServerFeed(SyncAPI api, Restore restore)
    : m_cursor(u"0"_s),
      m_api(std::move(api)),
      m_life(std::make_shared<const char>('\0')),
      m_restoreState(std::make_shared<RestoreState>()) {
    if (restore == Restore::atOnce) {
        adopt(readStored());
        m_restoreState->done = true;
        return;
    }
    m_restoring = std::async(std::launch::async, [state = m_restoreState] {
        Stored stored = readStored();
        std::lock_guard guard(state->lock);
        state->done = true;
        for (auto& [context, done] : std::exchange(state->waiters, {})) RestoreState::post(context, std::move(done));
        return stored;
    });
}

// A read still running is waited for: it writes into nothing the feed owns.
ServerFeed::~ServerFeed() = default;

bool ServerFeed::isRestored() const { return !m_restoring.valid(); }

void ServerFeed::whenRestored(QObject* context, std::function<void()> done) {
    std::lock_guard guard(m_restoreState->lock);
    if (m_restoreState->done) RestoreState::post(context, std::move(done));
    else m_restoreState->waiters.emplace_back(context, std::move(done));
}

void ServerFeed::finishRestore() { adopt(m_restoring.get()); }

ServerFeed::Stored ServerFeed::readStored() {
    // The four larger collections are read and decoded side by side.
    // The zone of this moment, if no file says more: nothing is laid out in another.
    QTimeZone zone = Calendar::current().timeZone();
    auto events = std::async(std::launch::async, [&zone] {
        Persistence::Loaded<EventsInSlices> read = Persistence::loadChecked<EventsInSlices>(Persistence::Key::events);
        if (read.value) zone = read.value->zone;
        return Persistence::Loaded<QList<CalendarEvent>>{
            read.value ? std::optional(std::move(read.value->events)) : std::nullopt, read.unreadable};
    });
    auto calendars = std::async(std::launch::async, [] {
        return Persistence::loadChecked<QList<GCalendar>>(Persistence::Key::calendarSources);
    });
    auto issues = std::async(std::launch::async, [] {
        return Persistence::loadChecked<QHash<QString, LinearIssue>>(Persistence::Key::linearIssues);
    });
    auto github = std::async(std::launch::async, [] {
        return Persistence::loadChecked<QHash<QString, GitHubItem>>(Persistence::Key::githubItems);
    });

    Stored stored;
    const auto take = [&stored](auto loaded) {
        stored.unreadable = stored.unreadable || loaded.unreadable;
        return std::move(loaded.value).value_or(typename decltype(loaded.value)::value_type());
    };
    stored.firefliesItems =
        take(Persistence::loadChecked<QHash<QString, FirefliesItem>>(Persistence::Key::firefliesItems));
    // Put in key order here, off the thread that waits for it.
    stored.events = FeedEvents::fromRecords(take(events.get()));
    stored.allDayZone = zone;
    stored.calendars = take(calendars.get());
    stored.linearIssues = take(issues.get());
    stored.githubItems = take(github.get());
    return stored;
}

void ServerFeed::adopt(Stored stored) {
    m_events = std::move(stored.events);
    m_allDayZone = stored.allDayZone;
    for (const GCalendar& calendar : std::as_const(stored.calendars))
        m_calendarSources.insert(calendar.key(), calendar);
    m_linearIssues = std::move(stored.linearIssues);
    m_githubItems = std::move(stored.githubItems);
    m_firefliesItems = std::move(stored.firefliesItems);
    m_cursor = Persistence::load<QString>(Persistence::Key::syncCursor).value_or(u"0"_s);
    m_complete = m_cursor != u"0"_s && Persistence::load<bool>(Persistence::Key::feedComplete).value_or(false);

    // A cursor is only good for the collections it was pulled for.
    if (Persistence::load<QStringList>(Persistence::Key::feedCollections) != collections) {
        m_cursor = u"0"_s;
        m_complete = false;
        Persistence::save(collections, Persistence::Key::feedCollections);
    }

    // A collection that did not read lost its items, and the server sends only
    // what changed after the cursor: begin again, so they come back. The cursor
    // is written at once, so a restart before the next pull does the same.
    if (stored.unreadable && m_cursor != u"0"_s) {
        m_cursor = u"0"_s;
        m_complete = false;
        persist();
    }
}

QCoro::Task<QSet<QString>> ServerFeed::pull() {
    settled();
    std::shared_ptr<PullFlight> previous = std::exchange(m_lastPull, std::make_shared<PullFlight>());
    const std::shared_ptr<PullFlight> flight = m_lastPull;
    // Runs on its own: it goes on when this caller stops waiting.
    async::detach(drive(m_life, this, std::move(previous), flight), lcFeed, u"Feed pull"_s);
    co_await FlightAwaiter(flight);
    if (flight->error) std::rethrow_exception(flight->error);
    // A named value: GCC 12 would move out of `*flight->result` in place.
    QSet<QString> result = *flight->result;
    co_return result;
}

QCoro::Task<> ServerFeed::drive(Life life, ServerFeed* feed, std::shared_ptr<PullFlight> previous,
                                std::shared_ptr<PullFlight> flight) {
    try {
        // Its outcome does not matter: a failed pull does not stop the next.
        if (previous) co_await FlightAwaiter(previous);
        if (life.expired()) throw async::Cancelled();
        flight->result = co_await feed->pullOnce(life);
    } catch (...) {
        flight->error = std::current_exception();
    }
    flight->done = true;
    for (std::coroutine_handle<> waiter : std::exchange(flight->waiters, {})) waiter.resume();
}

QCoro::Task<QSet<QString>> ServerFeed::pullOnce(Life life) {
    const quint64 generation = m_generation;
    bool expired = false;
    try {
        co_return co_await pullPages(life, generation);
    } catch (const SyncAPIError& e) {
        if (e.kind() != SyncAPIError::Kind::cursorExpired) throw;
        expired = true;
    }
    Q_ASSERT(expired);
    if (life.expired()) throw async::Cancelled();
    // The expiry belongs to the data a reset has dropped meanwhile.
    if (m_generation != generation) co_return QSet<QString>();

    qCInfo(lcFeed) << "Sync: the sync cursor expired; reloading the feed in full";
    m_cursor = u"0"_s;
    m_complete = false;
    m_events.clear();
    m_calendarSources.clear();
    m_linearIssues.clear();
    m_githubItems.clear();
    m_firefliesItems.clear();
    restartEventJournal();
    ++m_calendarsRevision;
    for (const QString& name : collections) m_dirty.insert(name);
    QSet<QString> result = co_await pullPages(life, generation);
    for (const QString& name : collections) result.insert(name);
    co_return result;
}

QCoro::Task<QSet<QString>> ServerFeed::pullPages(Life life, quint64 generation) {
    QSet<QString> result;
    for (;;) {
        const QString asked = m_cursor;
        const SyncChangesPage page = co_await m_api.changes(asked, collections, pageSize);
        if (life.expired()) throw async::Cancelled();
        if (m_generation != generation) {
            // A reset happened while the page was on its way: it belongs to data
            // (perhaps another user's) that is gone. The cursor stays.
            qCInfo(lcFeed) << "Sync: dropped a feed page that was asked for before the feed was reset";
            co_return result;
        }
        if (page.hasMore && page.cursor == asked) {
            // Asking again would bring the same page forever.
            qCWarning(lcFeed).noquote() << u"Sync: the feed says more follows but stays at cursor "_s + asked;
            throw SyncAPIError::of(SyncAPIError::Kind::decoding);
        }

        // Left out by the client: the page's cursor still moves past them.
        for (const QString& skipped : page.skipped)
            DebugLog::log(u"Sync: left out an unreadable change of the feed ("_s + skipped + u")"_s);
        // Every all-day event the feed holds lies in one zone: a change of the
        // machine's zone moves them all at once (followZone()), new ones with them.
        const Calendar calendar(m_allDayZone, Qt::Monday);
        for (const SyncChange& change : page.items) {
            apply(change, calendar);
            result.insert(change.collection);
        }
        const bool moved = page.cursor != m_cursor;
        m_cursor = page.cursor;
        const bool completes = !page.hasMore && !m_complete;
        if (completes) m_complete = true;
        if (!page.items.isEmpty() || moved || completes) persist();
        if (!page.hasMore) co_return result;
    }
}

// ---- applying changes ---------------------------------------------------------------

void ServerFeed::apply(const SyncChange& change, const Calendar& calendar) {
    m_dirty.insert(change.collection);
    const QString& name = change.collection;
    if (name == Persistence::Key::events) {
        if (change.deleted || !change.data) {
            if (m_events.remove(change.itemId)) touchEvent(change.itemId);
        } else if (std::optional<CalendarEvent> event = decodeEvent(*change.data, calendar)) {
            const CalendarEvent* known = m_events.find(change.itemId);
            if (known && *known == *event) return;
            m_events.insert(change.itemId, std::move(*event));
            touchEvent(change.itemId);
        } else {
            qCWarning(lcFeed).noquote() << u"Sync: unreadable event "_s + change.itemId;
        }
    } else if (name == Persistence::Key::calendarSources) {
        ++m_calendarsRevision;
        store(m_calendarSources, change, "Sync: unreadable calendar ");
    } else if (name == Persistence::Key::linearIssues) {
        store(m_linearIssues, change, "Sync: unreadable Linear issue ");
    } else if (name == Persistence::Key::githubItems) {
        store(m_githubItems, change, "Sync: unreadable GitHub item ");
    } else if (name == Persistence::Key::firefliesItems) {
        store(m_firefliesItems, change, "Sync: unreadable Fireflies item ");
    }
    // Any other collection is not kept; persist() drops its name.
}

std::optional<CalendarEvent> ServerFeed::decodeEvent(const QByteArray& bytes, const Calendar& calendar) {
    std::shared_ptr<const json::Document> document;
    CalendarEvent event;
    try {
        document = json::Document::parse(bytes);
        event = Persistence::decoder.decode<CalendarEvent>(document->root());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!event.isAllDay) return event;
    // Local midnights of the named days, in the zone the feed lays them out in.
    json::Decoder decoder(json::DateForm::Iso8601);
    takeNamedDays(event, document->root(), decoder, calendar);
    return event;
}

// ---- the zone of the all-day events -----------------------------------------------------

bool ServerFeed::followZone(const Calendar& calendar) {
    settled();
    if (calendar.timeZone() == m_allDayZone) return false;
    const Calendar from(m_allDayZone, calendar.firstWeekday());
    m_allDayZone = calendar.timeZone();
    const QList<QString> keys = m_events.keys();
    const QList<CalendarEvent> events = m_events.values();
    bool moved = false;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (!events.at(i).isAllDay) continue;
        CalendarEvent event = events.at(i);
        if (!eventdays::carry(event, from, calendar)) continue;
        m_events.insert(keys.at(i), std::move(event));
        touchEvent(keys.at(i));
        moved = true;
    }
    // The file names the days, so it reads back right as it is; it is written
    // with the next page.
    if (moved) m_dirty.insert(Persistence::Key::events);
    return moved;
}

// ---- writing ------------------------------------------------------------------------

void ServerFeed::persist() {
    QList<Persistence::BatchFile> files;
    for (const QString& name : collections) {
        if (!m_dirty.contains(name)) continue;
        if (name == Persistence::Key::events) {
            files.append({name, eventListEncoder(m_events, m_allDayZone)});
        } else if (name == Persistence::Key::calendarSources) {
            files.append({name, sortedListEncoder(m_calendarSources, [](const GCalendar& a, const GCalendar& b) {
                              return Orderings::plainLess(a.key(), b.key());
                          })});
        } else if (name == Persistence::Key::linearIssues) {
            files.append({name, Persistence::fileEncoder(m_linearIssues)});
        } else if (name == Persistence::Key::githubItems) {
            files.append({name, Persistence::fileEncoder(m_githubItems)});
        } else {
            files.append({name, Persistence::fileEncoder(m_firefliesItems)});
        }
    }
    m_dirty.clear();
    files.append({Persistence::Key::feedComplete, Persistence::fileEncoder(m_complete)});
    Persistence::saveBatch(Persistence::feedBatch, files,
                           Persistence::BatchFile{Persistence::Key::syncCursor, Persistence::fileEncoder(m_cursor)});
}

// ---- what changed -------------------------------------------------------------------

void ServerFeed::touchEvent(const QString& key) {
    m_eventTouched.insert(key, ++m_eventsRevision);
    // The record stays small beside the map; past that, copies rebuild in full.
    if (m_eventTouched.size() > std::max<qsizetype>(4096, 2 * m_events.size())) restartEventJournal();
}

void ServerFeed::restartEventJournal() {
    m_eventTouched.clear();
    m_journalStart = ++m_eventsRevision;
}

std::optional<QSet<QString>> ServerFeed::eventKeysChangedSince(quint64 revision) const {
    settled();
    if (revision < m_journalStart || revision > m_eventsRevision) return std::nullopt;
    QSet<QString> keys;
    if (revision == m_eventsRevision) return keys;
    for (auto it = m_eventTouched.cbegin(); it != m_eventTouched.cend(); ++it)
        if (it.value() > revision) keys.insert(it.key());
    return keys;
}

// ---- comparing, forgetting and lookups ------------------------------------------------

bool ServerFeed::isBehind(const QString& other) const {
    settled();
    const std::optional<quint64> theirs = cursorNumber(other);
    const std::optional<quint64> ours = cursorNumber(m_cursor);
    if (theirs && ours) return *ours < *theirs;
    return other != m_cursor;
}

void ServerFeed::clear() {
    settled();
    bumpGeneration();
    m_events.clear();
    m_calendarSources.clear();
    restartEventJournal();
    ++m_calendarsRevision;
    m_linearIssues.clear();
    m_githubItems.clear();
    m_firefliesItems.clear();
    m_cursor = u"0"_s;
    m_complete = false;
    for (const QString& name : collections) m_dirty.insert(name);
    persist();
}

void ServerFeed::removeAccount(const QString& email) {
    settled();
    bumpGeneration();
    const QString prefix = email.toLower() + u'|';
    for (const QString& key : m_events.removePrefixed(prefix, Qt::CaseInsensitive)) touchEvent(key);
    removePrefixed(m_calendarSources, prefix, Qt::CaseInsensitive);
    ++m_calendarsRevision;
    m_dirty.insert(Persistence::Key::events);
    m_dirty.insert(Persistence::Key::calendarSources);
    persist();
}

void ServerFeed::removeIssues(const QString& connectionId) {
    settled();
    bumpGeneration();
    removePrefixed(m_linearIssues, connectionId + u'|', Qt::CaseSensitive);
    m_dirty.insert(Persistence::Key::linearIssues);
    persist();
}

void ServerFeed::removeGitHubItems(const QString& connectionId) {
    settled();
    bumpGeneration();
    removePrefixed(m_githubItems, connectionId + u'|', Qt::CaseSensitive);
    m_dirty.insert(Persistence::Key::githubItems);
    persist();
}

void ServerFeed::removeFirefliesItems(const QString& connectionId) {
    settled();
    bumpGeneration();
    removePrefixed(m_firefliesItems, connectionId + u'|', Qt::CaseSensitive);
    m_dirty.insert(Persistence::Key::firefliesItems);
    persist();
}

QList<LinearIssue> ServerFeed::issues(const QString& connectionId) const {
    settled();
    QList<LinearIssue> out = prefixed(m_linearIssues, connectionId + u'|');
    std::stable_sort(out.begin(), out.end(), Orderings::linearIssueLess<LinearIssue>);
    return out;
}

QList<GitHubItem> ServerFeed::githubItems(const QString& connectionId) const {
    settled();
    QList<GitHubItem> out = prefixed(m_githubItems, connectionId + u'|');
    std::stable_sort(out.begin(), out.end(), Orderings::githubItemLess<GitHubItem>);
    return out;
}

QList<FirefliesItem> ServerFeed::firefliesItems(const QString& connectionId) const {
    settled();
    QList<FirefliesItem> out = prefixed(m_firefliesItems, connectionId + u'|');
    std::stable_sort(out.begin(), out.end(), Orderings::firefliesItemLess);
    return out;
}
