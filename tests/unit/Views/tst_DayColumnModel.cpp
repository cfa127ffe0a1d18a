// A day column and the grid around it on the nights the clocks change, on a
// store without a server in Berlin: the column as tall as the day lasts, its
// hour lines and the mark of the change, cards as tall as their events, a
// sweep that opens the prompt at the time it shows, and the grid's gutter,
// height and opening row.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/CalendarView/Grid/DayColumnModel.h"
#include "Views/Calendar/CalendarView/Grid/TimeGrid.h"

#include <QTest>

#include <memory>

namespace tst_DayColumnModel {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

const QString kMe = u"me@acme.com"_s;
constexpr double kHour = 56;

QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

}  // namespace

class TestDayColumnModel : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"Europe/Berlin"};
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    // The store at `now`, with its events.
    void start(const QDateTime& now, const QList<CalendarEvent>& events) {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(now);
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setNow(now);
        m_store->navigationPart()->setSelectedDate(now);
        m_store->setAccounts({account(kMe)});
        m_store->setCalendars({calendar(kMe, u"primary"_s)});
        m_store->setEvents(events);
    }

    std::unique_ptr<DayColumnModel> column(QDate date) {
        auto model = std::make_unique<DayColumnModel>();
        model->setStore(m_store.get());
        model->setHourHeight(kHour);
        model->setWidth(300);
        model->setDay(Calendar::current().startOfDay(date));
        return model;
    }

    static QRectF frameOf(const DayColumnModel& model, const QString& id) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const DayColumnCard card =
                model.data(model.index(row), model.roleNames().key("item")).value<DayColumnCard>();
            if (card.block.id() == id) return card.frame;
        }
        return {};
    }

private slots:
    void cleanup() {
        m_store.reset();
        m_clock.reset();
        m_data.reset();
    }

    // The night the clocks go back: 25 hours, 2 AM twice, the change marked
    // where it happens; each 2:30 has a card an hour tall at its own place,
    // and one across the change is two hours tall.
    void theNightTheClocksGoBack() {
        const QString first = kMe + u"|primary|first"_s, across = kMe + u"|primary|across"_s;
        start(utc("2027-10-31T08:00:00Z"),
              {readmodel::event(first, u"Deploy"_s, utc("2027-10-31T00:30:00Z"), utc("2027-10-31T01:30:00Z")),
               readmodel::event(across, u"On call"_s, utc("2027-10-30T23:30:00Z"), utc("2027-10-31T01:30:00Z"))});
        const auto model = column(QDate(2027, 10, 31));
        QCOMPARE(model->columnHeight(), 25 * kHour);
        const QList<double> lines = model->hourLines();
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines[3], 3 * kHour);
        QCOMPARE(lines.last(), 24 * kHour);
        QCOMPARE(model->clockMarks().size(), 1);
        const DayColumnClockMark mark = model->clockMarks()[0].value<DayColumnClockMark>();
        QCOMPARE(mark.y, 3 * kHour);
        QCOMPARE(mark.text, u"Clocks go back 1 hour"_s);

        const QRectF deploy = frameOf(*model, u"e:"_s + first);
        QCOMPARE(deploy.top(), 2.5 * kHour + 1);
        QCOMPARE(deploy.height(), kHour - 3);
        const QRectF onCall = frameOf(*model, u"e:"_s + across);
        QCOMPARE(onCall.top(), 1.5 * kHour + 1);
        QCOMPARE(onCall.height(), 2 * kHour - 3);
        // The change's text stands clear of the cards over its line, under them.
        QCOMPARE(model->clockMarks()[0].value<DayColumnClockMark>().labelY, onCall.bottom() + 2);

        // A sweep over the second 2:30's hour opens the prompt at that 2:30, for an hour.
        model->updateSweep(3.5 * kHour + 1, 4.5 * kHour - 1);
        QCOMPARE(model->sweepStart(), utc("2027-10-31T01:30:00Z"));
        QCOMPARE(model->sweepEnd(), utc("2027-10-31T02:30:00Z"));
        QCOMPARE(model->sweepBox(), QRectF(3, 3.5 * kHour, 0, kHour));
        model->commitSweep();
        const std::optional<SlotPrompt> prompt = m_store->selectionPart()->slotPrompt();
        QVERIFY(prompt);
        QCOMPARE(prompt->start, utc("2027-10-31T01:30:00Z"));
        QCOMPARE(prompt->duration, 60);
        QCOMPARE(model->promptY(), 3.5 * kHour);
    }

    // The night the clocks go forward: 23 hours, no 2 AM, and an event from
    // 1 AM to 4 AM two hours tall.
    void theNightTheClocksGoForward() {
        const QString early = kMe + u"|primary|early"_s;
        start(utc("2027-03-28T08:00:00Z"),
              {readmodel::event(early, u"Flight"_s, utc("2027-03-28T00:00:00Z"), utc("2027-03-28T02:00:00Z"))});
        const auto model = column(QDate(2027, 3, 28));
        QCOMPARE(model->columnHeight(), 23 * kHour);
        QCOMPARE(model->hourLines().size(), 23);
        const QRectF flight = frameOf(*model, u"e:"_s + early);
        QCOMPARE(flight.top(), kHour + 1);
        QCOMPARE(flight.height(), 2 * kHour - 3);
        // The column's last slot starts at 11:45 PM, 22¾ hours down.
        model->updateSweep(40 * kHour, 41 * kHour);
        QCOMPARE(model->sweepStart(), utc("2027-03-28T21:45:00Z"));
        QCOMPARE(model->sweepEnd(), utc("2027-03-28T22:00:00Z"));
    }

    // Beside one day the gutter shows that day's hours, beside a week an
    // ordinary day's; the grid is as tall as its tallest visible column; it
    // opens a row before now's on today's column; a drop's box and the now
    // line stand on their column's axis.
    void theGridAroundTheColumns() {
        // 3:30 AM CET, four and a half hours into the 25.
        start(utc("2027-10-31T02:30:00Z"), {});
        TimeGrid grid(*m_store);
        QCOMPARE(grid.startHour(), 3);
        QCOMPARE(grid.revealHour(utc("2027-10-31T09:15:00Z")), 8);
        QCOMPARE(grid.timeY(utc("2027-10-31T02:30:00Z"), kHour), 4.5 * kHour);
        const QDateTime day = Calendar::current().startOfDay(QDate(2027, 10, 31));
        QCOMPARE(grid.dayY(utc("2027-11-01T10:00:00Z"), day, kHour), 25 * kHour);

        m_store->navigationPart()->setMode(CalendarMode::day);
        const DayStripSpec dayStrip = m_store->navigationPart()->gridStrip();
        QCOMPARE(grid.contentHeight(dayStrip, kHour), 25 * kHour);
        QCOMPARE(grid.gutterDay(dayStrip), double(day.toMSecsSinceEpoch()));
        const QVariantList hours = grid.gutterHours(grid.gutterDay(dayStrip), kHour);
        QCOMPARE(hours.size(), 25);
        const GutterHour firstTwo = hours[2].value<GutterHour>(), secondTwo = hours[3].value<GutterHour>();
        QCOMPARE(firstTwo.text, u"2 AM"_s);
        QCOMPARE(firstTwo.zone, u"CEST"_s);
        QCOMPARE(secondTwo.text, u"2 AM"_s);
        QCOMPARE(secondTwo.zone, u"CET"_s);
        QCOMPARE(secondTwo.y, 3 * kHour);

        // The clocks change on Sundays: the week with its weekend.
        AppSettings settings = m_store->settings();
        settings.hideWeekends = false;
        m_store->setSettings(settings);
        m_store->navigationPart()->setMode(CalendarMode::week);
        const DayStripSpec week = m_store->navigationPart()->gridStrip();
        QCOMPARE(grid.contentHeight(week, kHour), 25 * kHour);
        QCOMPARE(grid.gutterDay(week), -1.0);
        const QVariantList ordinary = grid.gutterHours(grid.gutterDay(week), kHour);
        QCOMPARE(ordinary.size(), 24);
        QCOMPARE(ordinary[3].value<GutterHour>().text, u"3 AM"_s);
        QVERIFY(ordinary[3].value<GutterHour>().zone.isEmpty());

        const DropPreview preview{day, utc("2027-10-31T01:30:00Z"), 60, u"Deploy"_s};
        QCOMPARE(grid.dropBox(QVariant::fromValue(preview), day, kHour), QRectF(4, 3.5 * kHour + 1, 0, kHour - 3));
        const QDateTime monday = Calendar::current().startOfDay(QDate(2027, 11, 1));
        QCOMPARE(grid.dropBox(QVariant::fromValue(preview), monday, kHour), QRectF());
    }
};

QTEST_MAIN(TestDayColumnModel)
}  // namespace tst_DayColumnModel
#include "tst_DayColumnModel.moc"
