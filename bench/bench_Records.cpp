// Decoding and encoding the records against plain JSON parsing of the same bytes.
// Goal: decoding a collection costs at most 1.5x parsing it with QJsonDocument alone.

#include "Models/CalendarEvent.h"
#include "Models/JsonCodec.h"
#include "Models/TaskItem.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Makes lists of events and tasks from a running index, then times three things on them: parsing
// their JSON alone, decoding it into records, and encoding the records. The lists and the input
// bytes are made before each timed loop, so only the codec or parser work is measured. For each
// record type the parse and decode cases use the same generator and count, which is what makes
// their times comparable; changing one count without the other breaks the comparison.
QList<CalendarEvent> makeEvents(int n) {
    QList<CalendarEvent> out;
    out.reserve(n);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    for (int i = 0; i < n; ++i) {
        CalendarEvent e;
        e.accountEmail = QStringLiteral("ana@example.com");
        e.calendarId = QStringLiteral("primary");
        // The time in the id is fixed text and does not follow the start below; the index alone
        // keeps ids distinct.
        e.eventId = QStringLiteral("evt%1_20260101T090000Z").arg(i);
        e.id = e.accountEmail + u'|' + e.calendarId + u'|' + e.eventId;
        e.title = QStringLiteral("Planning meeting number %1").arg(i);
        // Widened before multiplying, since an int product would overflow from index 1,193,047 on.
        // Event 3 starts 5400 seconds after the base, where event 2 ends.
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
        // Copies the guest marked as organizer above, so the loop must have added at least two
        // guests by now.
        e.organizer = e.attendees[1];
        out.append(e);
    }
    return out;
}

QList<TaskItem> makeTasks(int n) {
    QList<TaskItem> out;
    out.reserve(n);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    for (int i = 0; i < n; ++i) {
        TaskItem t;
        t.title = QStringLiteral("Follow up on item %1").arg(i);
        // Notes go to tasks 0, 3, 6 and so on; the others get a null string, so the payload mixes
        // both cases.
        t.notes = i % 3 ? QString() : QStringLiteral("Some notes about task %1").arg(i);
        t.createdAt = base.addSecs(i * 60);
        t.updatedAt = t.createdAt.addSecs(30);
        t.sortOrder = double(i);
        // Odd tasks only, spread over two weeks: task 13 lands 13 days after the base and task 15
        // wraps to 1 day.
        if (i % 2) t.scheduledStart = base.addDays(i % 14);
        // A quarter of the tasks, 1250 of 5000, carry a nested reference and a due date. Their
        // indexes are even, so none of them gets a scheduled start here.
        if (i % 4 == 0) {
            LinearRef ref;
            ref.issueId = QStringLiteral("iss-%1").arg(i);
            ref.identifier = QStringLiteral("ENG-%1").arg(i);
            ref.url = QUrl(QStringLiteral("https://linear.example.com/issue/ENG-%1").arg(i));
            ref.teamId = QStringLiteral("team-1");
            ref.stateName = QStringLiteral("In Progress");
            ref.labels = {LinearLabel{QStringLiteral("bug"), QStringLiteral("#FF0000")}};
            ref.priority = 2;
            ref.connectionID = QStringLiteral("conn-1");
            t.source = TaskSource::linear(ref);
            t.dueDate = base.addDays(7);
        }
        out.append(t);
    }
    return out;
}

// Encodes with the codec's default options, the same call the plain encode benchmarks time, so the
// decoders read the form those write.
template <class T>
QByteArray bytesOf(const QList<T>& list) {
    return json::toBytes(list);
}

void BM_ParseOnly_Events(benchmark::State& state) {
    const QByteArray bytes = bytesOf(makeEvents(10000));
    for (auto _ : state) {
        // Declared inside the loop, so freeing the document counts towards the time, as freeing
        // the decoded list does in the decode benchmarks.
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    // Total bytes over all iterations, from which the library reports a throughput; the event
    // decoder sets it the same way, so the two rates can be compared directly.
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

void BM_ParseOnly_Tasks(benchmark::State& state) {
    const QByteArray bytes = bytesOf(makeTasks(5000));
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseOnly_Tasks)->Unit(benchmark::kMillisecond);

void BM_Decode_Tasks(benchmark::State& state) {
    const QByteArray bytes = bytesOf(makeTasks(5000));
    for (auto _ : state) {
        auto tasks = json::fromBytes<QList<TaskItem>>(bytes);
        benchmark::DoNotOptimize(tasks);
    }
}
BENCHMARK(BM_Decode_Tasks)->Unit(benchmark::kMillisecond);

void BM_Encode_Tasks(benchmark::State& state) {
    const auto tasks = makeTasks(5000);
    for (auto _ : state) {
        QByteArray bytes = json::toBytes(tasks);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Encode_Tasks)->Unit(benchmark::kMillisecond);

// The sync engine's form: keys sorted for byte-equal payloads.
void BM_EncodeSorted_Tasks(benchmark::State& state) {
    const auto tasks = makeTasks(5000);
    for (auto _ : state) {
        // The last argument asks for sorted keys. The list is built as in BM_Encode_Tasks, so the
        // gap between the two times shows what this form adds.
        QByteArray bytes = json::toBytes(tasks, json::DateForm::Iso8601, true);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeSorted_Tasks)->Unit(benchmark::kMillisecond);

}  // namespace

// The main generated here creates no QCoreApplication, so a benchmark that needs one cannot simply
// be added to this program.
BENCHMARK_MAIN();
