// Reading 10,000 events as each calendar service sends them: decoding the JSON
// records and mapping them to the program's events (meeting-link search, guest
// sorting and all-day days included), against parsing the same bytes with
// QJsonDocument alone.
// Goal: 10,000 events of either service read and mapped in under 250 ms.

#include "Models/GCalendar.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Both payload builders loop to this count and the benchmarks multiply their iterations by it, so
// their items per second are events per second and stay right when the count changes.
constexpr int kEvents = 10000;

// Both services' mappings get this one calendar, so a difference in their times doesn't come from
// the calendar.
GCalendar calendar() {
    GCalendar c;
    c.id = QStringLiteral("primary");
    c.accountEmail = QStringLiteral("ana@example.com");
    c.colorHex = QStringLiteral("#4285F4");
    return c;
}

// Addresses and names cycle at different lengths, so one address goes by several names: guest1 is
// "Guest 1" in event 0 (g = 1) but "Guest 7" in event 1 (g = 0). Within an event the four
// addresses stay distinct, since 4 is below 97.
QJsonArray guests(int i) {
    QJsonArray list;
    for (int g = 0; g < 4; ++g) {
        QJsonObject a{{"email", QStringLiteral("guest%1.person@example.com").arg((i + g) % 97)},
                      {"displayName", QStringLiteral("Guest %1").arg((i * 7 + g) % 101)},
                      {"responseStatus", g % 2 ? "accepted" : "needsAction"}};
        // The self entry has not answered and comes first; the entry marked as organizer is the
        // second, with an address other than the event's own organizer field.
        if (g == 0) a.insert("self", true);
        if (g == 1) a.insert("organizer", true);
        list.append(a);
    }
    return list;
}

// A week's mix: timed meetings with guests, some with a call, some with a link
// only in their text, every tenth all-day.
QByteArray googleItems() {
    QJsonArray items;
    // A fixed midnight in UTC, so each run builds the same bytes.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    for (int i = 0; i < kEvents; ++i) {
        QJsonObject e{{"id", QStringLiteral("evt%1").arg(i)},
                      {"status", "confirmed"},
                      {"summary", QStringLiteral("Planning meeting %1").arg(i)},
                      {"htmlLink", QStringLiteral("https://calendar.example.com/event?eid=%1").arg(i)},
                      {"organizer", QJsonObject{{"email", "boss@example.com"}}},
                      {"creator", QJsonObject{{"email", "boss@example.com"}}},
                      {"attendees", guests(i)}};
        // i / 10 numbers the all-day events, which puts them on successive days: event 0 on day 0,
        // event 10 on day 1, event 9990 on day 999. The end is the following date because an
        // all-day end is exclusive in this format.
        if (i % 10 == 0) {
            const QDate d = base.date().addDays(i / 10);
            e.insert("start", QJsonObject{{"date", d.toString(Qt::ISODate)}});
            e.insert("end", QJsonObject{{"date", d.addDays(1).toString(Qt::ISODate)}});
        } else {
            // Half-hour slots back to back, with the slots of all-day events left empty. The text
            // ends in Z, so it fixes the instant by itself, whatever the zone name beside it says:
            // event 1 starts at 00:30 UTC.
            const QDateTime t = base.addSecs(qint64(i) * 1800);
            e.insert("start", QJsonObject{{"dateTime", t.toString(Qt::ISODate)}, {"timeZone", "Europe/Berlin"}});
            e.insert("end",
                     QJsonObject{{"dateTime", t.addSecs(1800).toString(Qt::ISODate)}, {"timeZone", "Europe/Berlin"}});
        }
        // Thirds and tenths share no factor, so all-day events take each of the three forms too:
        // event 0 has the call field, event 10 the link in its text, event 20 only a room.
        if (i % 3 == 0) e.insert("hangoutLink", QStringLiteral("https://meet.google.com/abc-defg-%1").arg(i));
        else if (i % 3 == 1)
            e.insert("description",
                     QStringLiteral("Agenda for item %1. Join: https://acme.zoom.us/j/%1 (passcode 42).").arg(i));
        else e.insert("location", QStringLiteral("Room %1, second floor").arg(i % 12));
        items.append(e);
    }
    return QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
}

// The other service's shape under its own list key, with timed events only, so the all-day path is
// not measured here.
QByteArray graphEvents() {
    QJsonArray items;
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    for (int i = 0; i < kEvents; ++i) {
        // Must stay in UTC: the time is written below without an offset and labelled "UTC" in a
        // separate field, so a local time would name another instant.
        const QDateTime t = base.addSecs(qint64(i) * 1800);
        QJsonArray attendees;
        for (int g = 0; g < 4; ++g)
            attendees.append(QJsonObject{
                {"type", g == 3 ? "optional" : "required"},
                {"status", QJsonObject{{"response", "none"}}},
                {"emailAddress", QJsonObject{{"name", QStringLiteral("Guest %1").arg(g)},
                                             {"address", QStringLiteral("guest%1@example.com").arg((i + g) % 97)}}}});
        QJsonObject e{
            {"id", QStringLiteral("AAMkAD%1/x==").arg(i)},
            {"subject", QStringLiteral("Review %1").arg(i)},
            {"start", QJsonObject{{"dateTime", t.toString("yyyy-MM-ddTHH:mm:ss.0000000")}, {"timeZone", "UTC"}}},
            {"end",
             QJsonObject{{"dateTime", t.addSecs(1800).toString("yyyy-MM-ddTHH:mm:ss.0000000")}, {"timeZone", "UTC"}}},
            {"isAllDay", false},
            {"location", QJsonObject{{"displayName", QStringLiteral("Room %1").arg(i % 12)}}},
            {"webLink", QStringLiteral("https://outlook.office.com/calendar/item/%1").arg(i)},
            {"body", QJsonObject{{"contentType", "html"}, {"content", QStringLiteral("  Notes %1  ").arg(i)}}},
            {"organizer", QJsonObject{{"emailAddress", QJsonObject{{"name", "Ana"}, {"address", "ana@example.com"}}}}},
            {"attendees", attendees}};
        if (i % 2 == 0)
            e.insert("onlineMeeting",
                     QJsonObject{{"joinUrl", QStringLiteral("https://teams.microsoft.com/l/meetup-join/%1").arg(i)}});
        items.append(e);
    }
    return QJsonDocument(QJsonObject{{"value", items}}).toJson(QJsonDocument::Compact);
}

// The envelope around the records; its key has to match the one googleItems() writes, since it is
// read as required.
struct GoogleList {
    QList<GoogleEventJSON::Item> items;
    static GoogleList decode(json::ObjectReader& r) {
        return {r.required<QList<GoogleEventJSON::Item>>(QLatin1StringView("items"))};
    }
};

struct GraphList {
    QList<GraphEventJSON> value;
    static GraphList decode(json::ObjectReader& r) {
        return {r.required<QList<GraphEventJSON>>(QLatin1StringView("value"))};
    }
};

// The payload is built before the loop and not timed. The decoded list lives inside it, so
// allocating and freeing the records counts.
void BM_GoogleDecodeAndMap(benchmark::State& state) {
    const QByteArray bytes = googleItems();
    const GCalendar cal = calendar();
    for (auto _ : state) {
        const GoogleList list = json::fromBytes<GoogleList>(bytes);
        qsizetype mapped = 0;
        for (const GoogleEventJSON::Item& item : list.items)
            if (GoogleCalendarAPI::map(item, cal)) ++mapped;
        benchmark::DoNotOptimize(mapped);
    }
    // Counts the events sent, not those mapped, so the rate keeps its meaning if some map to
    // nothing.
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_GoogleDecodeAndMap)->Unit(benchmark::kMillisecond);

// Decodes once, outside the timing; what BM_GoogleDecodeAndMap takes beyond this is roughly the
// cost of decoding.
void BM_GoogleMapOnly(benchmark::State& state) {
    const GoogleList list = json::fromBytes<GoogleList>(googleItems());
    const GCalendar cal = calendar();
    for (auto _ : state) {
        qsizetype mapped = 0;
        for (const GoogleEventJSON::Item& item : list.items)
            if (GoogleCalendarAPI::map(item, cal)) ++mapped;
        benchmark::DoNotOptimize(mapped);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_GoogleMapOnly)->Unit(benchmark::kMillisecond);

void BM_GraphDecodeAndMap(benchmark::State& state) {
    const QByteArray bytes = graphEvents();
    const GCalendar cal = calendar();
    for (auto _ : state) {
        const GraphList list = json::fromBytes<GraphList>(bytes);
        qsizetype mapped = 0;
        for (const GraphEventJSON& e : list.value)
            if (GraphCalendarAPI::map(e, cal)) ++mapped;
        benchmark::DoNotOptimize(mapped);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_GraphDecodeAndMap)->Unit(benchmark::kMillisecond);

// The floor: parsing the same bytes into QJsonDocument, nothing more.
void BM_ParseOnly(benchmark::State& state) {
    // Both payloads are built whichever is parsed, which lengthens the setup but not the measured
    // time.
    const QByteArray google = googleItems();
    const QByteArray graph = graphEvents();
    const bool isGoogle = state.range(0) == 0;
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(isGoogle ? google : graph));
    state.SetItemsProcessed(state.iterations() * kEvents);
}
// Argument 0 parses the bytes of BM_GoogleDecodeAndMap, 1 those of BM_GraphDecodeAndMap; compare
// each with its own.
BENCHMARK(BM_ParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The macro's main makes no Qt application object, so code measured here has to work without one.
BENCHMARK_MAIN();
