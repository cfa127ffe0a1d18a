// The Today page's companion on a real store: tasks dropped on the schedule
// booked into today's free slots in turn, what a drop without a task does,
// showing today in the calendar from each layout, the rows and texts
// following the store, and the rows' actions.

#include "WritesWorld.h"

#include "Models/CalendarMode.h"
#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Today/TodayModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace tst_TodayModel {
using namespace Qt::StringLiterals;
using namespace writes;

namespace {

// Monday 6 January 2025 at a UTC wall time.
QDateTime at(const char* hhmm) {
    return QDateTime(QDate(2025, 1, 6), QTime::fromString(QString::fromLatin1(hhmm), u"HH:mm"_s), Qt::UTC);
}

// The task has no start, so it sits in no slot until a drop books it. It was created a day before
// the world's kNow.
TaskItem inbox(const QString& title, int minutes) {
    TaskItem t = TaskItem::created(kNow.addDays(-1));
    t.title = title;
    t.durationMinutes = minutes;
    return t;
}

// The keys in row order, so one comparison checks which rows there are and how they are sorted.
QStringList keys(const TodayModel& model) {
    QStringList out;
    for (const KeyedListModel::Row& row : model.rows()) out << row.key;
    return out;
}

// The key the model gives a task row: the id in capitals and without braces. Qt writes UUIDs in
// small letters, so the toUpper() is needed for a match.
QString taskKey(const TaskItem& task) { return u"task-"_s + task.id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

class TestTodayModel : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Declared after the zone, so it is destroyed first if the object goes away without cleanup().
    // Each test gets a new world, and the accessors below are valid only between init() and
    // cleanup().
    std::unique_ptr<World> m_world;
    AppStore& store() { return *m_world->store; }
    TaskStore& taskStore() { return *store().taskStorePart(); }
    Selection& selection() { return *store().selectionPart(); }
    // Looks the task up again by id, because the caller's copy was made before the drop and keeps
    // no start. It dereferences both results, so call it only for a task that is in the store and
    // scheduled.
    QDateTime startOf(const TaskItem& task) { return *taskStore().task(task.id)->scheduledStart; }

private slots:
    // The expected texts, such as "Monday, January 6" and "1:15 PM", depend on the locale, so it
    // is fixed for all tests here.
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }
    void init() {
        // The zone comes before the world, so that the store is built with UTC in force and at()
        // agrees with local time. cleanup() takes the two down in the reverse order.
        m_zone.emplace("UTC");
        m_world = std::make_unique<World>();
        // With now at 10:12 the next quarter hour is 10:15, which leaves only 15 minutes before
        // the review. No task in these tests fits there, so the first one booked goes to 11:00.
        store().setNow(at("10:12"));
        // A review from 10:30 to 11:00.
        store().setEvents({readmodel::event(kPrimary + u"|review"_s, u"Review"_s, at("10:30"), at("11:00"))});
    }
    void cleanup() {
        m_world.reset();
        m_zone.reset();
    }

    void dropBooksEachTaskAfterTheOnesBefore() {
        const TaskItem a = inbox(u"Write"_s, 45), b = inbox(u"Read"_s, 30), c = inbox(u"Plan"_s, 60);
        store().setTasks({a, b, c});
        // Leaves the selection as a drag in progress would, with a task and a preview. Without
        // this the checks below that both are cleared would pass for a drop that clears nothing.
        selection().setDraggingTask(a);
        selection().setDropPreview(DropPreview{at("00:00"), at("14:00"), 45, std::nullopt});
        TodayModel model;
        model.setStore(&store());
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);

        QVERIFY(model.drop(QList<TaskItem>{a, b, c}));
        // From the next quarter hour, around the review and each task placed before.
        QCOMPARE(startOf(a), at("11:00"));
        // Each booking blocks the next: the 45 minutes of the first run from 11:00 to 11:45, the
        // 30 of the second to 12:15, and the hour of the third to 13:15.
        QCOMPARE(startOf(b), at("11:45"));
        QCOMPARE(startOf(c), at("12:15"));
        QCOMPARE(taskStore().task(a.id)->durationMinutes, 45);
        // Of several tasks dropped together, the last one is remembered as landed.
        QCOMPARE(taskStore().landedTaskID(), std::optional(c.id));
        QVERIFY(!selection().draggingTask());
        QVERIFY(!selection().dropPreview());
        // One feedback for the whole drop, not one for each task.
        QCOMPARE(haptics.size(), 1);
        QCOMPARE(haptics.first().first().toString(), u"levelChange"_s);

        // Brings the rows up to date at once, so they can be compared without waiting for the
        // model to follow the store.
        model.refresh();
        QCOMPARE(keys(model), (QStringList{u"now"_s, u"event-"_s + kPrimary + u"|review"_s, taskKey(a), taskKey(b),
                                           taskKey(c), u"evening"_s}));
        // The evening row is last and counts from the end of the last booking, 12:15 plus 60
        // minutes.
        QCOMPARE(model.rows().last().item.value<TodayLine>().text, u"Free after 1:15 PM"_s);
    }

    void dropFromThePayloadOrTheDraggedTask() {
        const TaskItem a = inbox(u"Write"_s, 45), b = inbox(u"Read"_s, 30);
        store().setTasks({a, b});
        TodayModel model;
        model.setStore(&store());
        // No dragged task is set at this point, so the payload alone must identify the task.
        QVERIFY(model.drop(QString::fromUtf8(a.dragPayload())));
        QCOMPARE(startOf(a), at("11:00"));
        // A drag inside the window carries no payload: the store's dragged task is dropped.
        selection().setDraggingTask(b);
        // The first task now fills 11:00 to 11:45, so this one starts where it ends.
        QVERIFY(model.drop(QString()));
        QCOMPARE(startOf(b), at("11:45"));
        QVERIFY(!selection().draggingTask());
    }

    // Neither payload yields a task: one is empty, the other is valid JSON whose title is a
    // number. No dragged task is set either, so there is nothing to fall back on.
    void aDropWithoutATaskIsRefusedAndStillClears_data() {
        QTest::addColumn<QString>("payload");
        QTest::newRow("nothing") << QString();
        QTest::newRow("not a task") << u"{\"title\": 3}"_s;
    }
    void aDropWithoutATaskIsRefusedAndStillClears() {
        QFETCH(QString, payload);
        const TaskItem a = inbox(u"Write"_s, 45);
        store().setTasks({a});
        selection().setDropPreview(DropPreview{at("00:00"), at("14:00"), 45, std::nullopt});
        TodayModel model;
        model.setStore(&store());
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        QVERIFY(!model.drop(payload));
        // A refused drop still ends the drag: the preview goes and one feedback is given. Only the
        // booking is left out, as the unset start below shows.
        QVERIFY(!selection().dropPreview());
        QCOMPARE(haptics.size(), 1);
        QVERIFY(!taskStore().task(a.id)->scheduledStart);
    }

    void openTodayShowsTheDayLayout_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("from the week") << int(CalendarMode::week);
        QTest::newRow("from the month") << int(CalendarMode::month);
        QTest::newRow("from the day") << int(CalendarMode::day);
    }
    void openTodayShowsTheDayLayout() {
        QFETCH(int, mode);
        CalendarNavigation& navigation = *store().navigationPart();
        navigation.setMode(CalendarMode(mode));
        // Nine days on is 15 January, so openToday() has to move the date back as well as change
        // the layout.
        navigation.setSelectedDate(at("09:00").addDays(9));
        // The spy is made after setMode(), so it counts only what openToday() changes. Starting
        // from the day layout it must stay silent, hence the 0 at the end.
        QSignalSpy modeChanges(&navigation, &CalendarNavigation::calendarModeChanged);
        ShellState shell;
        shell.setPage(ShellState::Page::Today);
        TodayModel model;
        model.setStore(&store());
        model.openToday(&shell);
        QCOMPARE(navigation.calendarMode(), CalendarMode::day);
        QCOMPARE(navigation.selectedDate(), at("00:00"));
        QCOMPARE(shell.page(), ShellState::Page::Calendar);
        QCOMPARE(modeChanges.size(), mode == int(CalendarMode::day) ? 0 : 1);
    }

    void rowsAndTextsFollowTheStore() {
        TodayModel model;
        model.setStore(&store());
        const QString review = u"event-"_s + kPrimary + u"|review"_s;
        QCOMPARE(keys(model), (QStringList{u"now"_s, review, u"evening"_s}));
        QCOMPARE(model.greeting(), u"Good morning, Ann."_s);
        QCOMPARE(model.dateLine(), u"Monday, January 6"_s);
        QCOMPARE(model.lede(), u"One meeting today, and nothing waiting on you."_s);
        TodayLine row = model.rows().at(1).item.value<TodayLine>();
        QCOMPARE(row.startText, u"10:30"_s);
        QCOMPARE(row.live, false);

        // The clock moves past the start: the marker moves after the row, which counts down.
        QSignalSpy texts(&model, &TodayModel::textsChanged);
        store().setNow(at("10:41"));
        // The rows follow the store's clock without a refresh() here, but perhaps not before
        // setNow() returns, so the check retries.
        QTRY_COMPARE(keys(model), (QStringList{review, u"now"_s, u"evening"_s}));
        row = model.rows().at(0).item.value<TodayLine>();
        QCOMPARE(row.live, true);
        // From 10:41 to the end at 11:00 are 19 minutes.
        QCOMPARE(row.chipText, u"19 min left"_s);
        QCOMPARE(model.rows().at(1).item.value<TodayLine>().timeText, u"10:41"_s);
        // The marker moved and the chip appeared, but greeting, date line and lede read the same
        // at 10:41 as at 10:12, so no text change is signalled.
        QCOMPARE(texts.size(), 0);

        // Noon: another greeting.
        store().setNow(at("12:00"));
        QTRY_COMPARE(model.greeting(), u"Good afternoon, Ann."_s);
        QVERIFY(model.rows().at(0).item.value<TodayLine>().past);
    }

    // Sunday night's deploy from 22:00 to 02:00, seen on Monday morning in
    // Berlin: listed first, saying what runs until when, not when it began.
    void aMeetingBegunLastNightSaysUntilWhen() {
        // Replaces the UTC that init() set, before any time is built or the model exists.
        // cleanup() resets this scope in the same way.
        m_zone.reset();
        m_zone.emplace("Europe/Berlin");
        const QTimeZone berlin("Europe/Berlin");
        store().setNow(QDateTime(QDate(2025, 1, 6), QTime(1, 15), berlin));
        store().setEvents({readmodel::event(kPrimary + u"|deploy"_s, u"Night deploy"_s,
                                            QDateTime(QDate(2025, 1, 5), QTime(22, 0), berlin),
                                            QDateTime(QDate(2025, 1, 6), QTime(2, 0), berlin))});
        TodayModel model;
        model.setStore(&store());
        const QString deploy = u"event-"_s + kPrimary + u"|deploy"_s;
        // The deploy has already begun, so it comes before the marker although its date is
        // yesterday's.
        QCOMPARE(keys(model), (QStringList{deploy, u"now"_s, u"evening"_s}));
        const TodayLine row = model.rows().at(0).item.value<TodayLine>();
        // The start column holds the word "Until" in place of 22:00, and the end column the time,
        // so the two read together as "Until 2:00".
        QCOMPARE(row.startText, u"Until"_s);
        QCOMPARE(row.endText, u"2:00"_s);
        QVERIFY(row.live);
    }

    void rowActions() {
        const TaskItem a = inbox(u"Write"_s, 45);
        store().setTasks({a});
        TodayModel model;
        model.setStore(&store());
        ShellState shell;
        shell.setPage(ShellState::Page::Today);
        // Takes the bare event key, without the "event-" that row keys carry. An event is shown by
        // going to the calendar, whereas revealTask() below only selects and leaves the page as it
        // is.
        model.reveal(&shell, kPrimary + u"|review"_s);
        QCOMPARE(shell.page(), ShellState::Page::Calendar);
        QCOMPARE(selection().selectedEventID(), std::optional(kPrimary + u"|review"_s));

        shell.setPage(ShellState::Page::Today);
        model.revealTask(a.id.toString(QUuid::WithoutBraces));
        QCOMPARE(selection().selectedTaskID(), std::optional(a.id));
        QCOMPARE(shell.page(), ShellState::Page::Today);

        // Until the assistant says it is on, asking is offered and preparing is not.
        QVERIFY(model.canAsk());
        QVERIFY(!model.canPrep());
        shell.setPanelOpen(false);
        // The panel is closed first, so that it staying closed proves prep() did nothing while
        // canPrep() is false. ask() then opens the same panel at the chat.
        model.prep(&shell, kPrimary + u"|review"_s);
        QVERIFY(!shell.panelOpen());
        model.ask(&shell);
        QVERIFY(shell.panelOpen());
        QCOMPARE(shell.panelTab(), ShellState::PanelTab::Chat);
    }
};

QTEST_MAIN(TestTodayModel)
}  // namespace tst_TodayModel
#include "tst_TodayModel.moc"
