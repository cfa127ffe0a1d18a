// One keystroke in the quick-create card's line: the parse, the place, the
// with-phrase looked up among colleagues and the account's known people, the
// slot and the look. Goal: under 2 ms with 10,000 stored events and 5,000
// directory people.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/PeopleDirectory.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardState.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times setTitle on a single card kept for the whole run, feeding it two titles in turn. World
// first builds what the card needs: an in-memory directory, a manual clock and a store filled with
// events. The store is given raw pointers to the clock and the directory, and the card one to the
// store, so World declares them in that order and destroys them in reverse.
const QString kMe = QStringLiteral("me@acme.com");

class Directory final : public ports::PeopleDirectory {
public:
    QHash<QString, Entry> entries;
    QHash<QString, Entry> avatarEntries() const override { return entries; }
    // Finishes at once with an empty list, so no waiting on a lookup enters the timing.
    QCoro::Task<QList<GuestPick>> directoryPeople(QString) override { co_return QList<GuestPick>(); }
    std::optional<qint64> entriesVersion() const override { return 1; }
};

struct World {
    readmodel::ScratchData data;
    async::ManualClock clock{readmodel::at("2026-03-04T15:00:00Z")};
    Directory people;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QuickCreateCardState> card;

    World() {
        for (int i = 0; i < 5000; ++i)
            people.entries.insert(QStringLiteral("p%1@acme.com").arg(i),
                                  {std::nullopt, QStringLiteral("Person %1").arg(i)});
        store = std::make_unique<AppStore>(AppStore::Setup{.clock = &clock, .ports = {.people = &people}});
        store->setNow(clock.now());
        store->setAccounts({readmodel::account(kMe)});
        store->setCalendars({readmodel::calendar(kMe, QStringLiteral("primary"))});
        QList<CalendarEvent> events;
        events.reserve(10000);
        const QDateTime base = readmodel::at("2026-01-05T14:00:00Z");
        for (int i = 0; i < 10000; ++i) {
            // Half-hour events back to back: number 2786 starts exactly at the clock's now, so the
            // store holds events on both sides of it.
            CalendarEvent e =
                readmodel::event(kMe + QStringLiteral("|primary|e%1").arg(i), QStringLiteral("Meeting %1").arg(i),
                                 base.addSecs(qint64(i) * 1800), base.addSecs(qint64(i) * 1800 + 1800));
            for (int a = 0; a < 3; ++a) {
                Attendee guest;
                // Guests run through the directory in order and wrap: event 1663 invites p4989,
                // p4990 and p4991, event 1666 invites p4998, p4999 and p0.
                guest.email = QStringLiteral("p%1@acme.com").arg((i * 3 + a) % 5000);
                e.attendees.append(guest);
            }
            events.append(e);
        }
        store->setEvents(events);
        const Calendar calendar = Calendar::current();
        store->selectionPart()->promptForSlot(calendar.startOfDay(clock.now()), clock.now());
        card = std::make_unique<QuickCreateCardState>();
        card->setStore(store.get());
        card->appear();
    }
};

void BM_Keystroke(benchmark::State& state) {
    // Static, so the costly set-up runs once, before the timed loop, even when the library calls
    // this function again to settle the iteration count.
    static World world;
    // One letter apart, so no iteration sets the title that is already there.
    const QString lines[] = {QStringLiteral("Lunch with Person 4990 Fri 1pm at Corner Cafe"),
                             QStringLiteral("Lunch with Person 4990 Fri 1pm at Corner Caf")};
    int i = 0;
    for (auto _ : state) world.card->setTitle(lines[i++ % 2]);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
