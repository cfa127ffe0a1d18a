// Decoding and encoding the records against plain JSON parsing of the same bytes.
// Goal: decoding a collection costs at most 1.5x parsing it with QJsonDocument alone.

#include "Models/CalendarEvent.h"
#include "Models/JsonCodec.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

QList<CalendarEvent> makeEvents(int n) {
    QList<CalendarEvent> out;
    out.reserve(n);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    for (int i = 0; i < n; ++i) {
        CalendarEvent e;
        e.accountEmail = QStringLiteral("ana@example.com");
        e.calendarId = QStringLiteral("primary");
        e.eventId = QStringLiteral("evt%1_20260101T090000Z").arg(i);
        e.id = e.accountEmail + u'|' + e.calendarId + u'|' + e.eventId;
        e.title = QStringLiteral("Planning meeting number %1").arg(i);
        e.start = base.addSecs(qint64(i) * 1800);
        e.end = e.start.addSecs(1800);
        e.colorHex = QStringLiteral("#4285F4");
        e.status = QStringLiteral("confirmed");
        e.myResponse = QStringLiteral("accepted");
        e.location = QStringLiteral("Room %1").arg(i % 12);
        e.meetingURL = QUrl(QStringLiteral("https://meet.example.com/abc-defg-%1").arg(i));
        e.htmlLink = QUrl(QStringLiteral("https://calendar.example.com/event?eid=%1").arg(i));
        e.calendarProvider = QStringLiteral("google");
        for (int g = 0; g < 3; ++g) {
            Attendee a;
            a.email = QStringLiteral("guest%1@example.com").arg(g);
            a.name = QStringLiteral("Guest %1").arg(g);
            a.responseStatus = QStringLiteral("accepted");
            a.isSelf = g == 0;
            a.isOrganizer = g == 1;
            e.attendees.append(a);
        }
        e.attendeeCount = e.attendees.size();
        e.organizer = e.attendees[1];
        out.append(e);
    }
    return out;
}

template <class T>
QByteArray bytesOf(const QList<T>& list) {
    return json::toBytes(list);
}

void BM_ParseOnly_Events(benchmark::State& state) {
    const QByteArray bytes = bytesOf(makeEvents(10000));
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseOnly_Events)->Unit(benchmark::kMillisecond);

void BM_Decode_Events(benchmark::State& state) {
    const QByteArray bytes = bytesOf(makeEvents(10000));
    for (auto _ : state) {
        auto events = json::fromBytes<QList<CalendarEvent>>(bytes);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Decode_Events)->Unit(benchmark::kMillisecond);

void BM_Encode_Events(benchmark::State& state) {
    const auto events = makeEvents(10000);
    for (auto _ : state) {
        QByteArray bytes = json::toBytes(events);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Encode_Events)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
