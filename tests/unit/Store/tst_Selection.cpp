// What is selected and open: bringing notices, events and tasks into view,
// the right-hand panel, deleting from the calendar, drags and event pages.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/EventChanges.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AppActions.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "Support/NotificationCenter.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_Selection {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// A Tuesday at ten in Berlin, still in winter time.
const QDateTime kNow = at("2025-03-04T10:00:00+01:00");
const QString kCal = u"ann@acme.com|primary"_s;

// What the store asked of the world around it, one line each.
class World final : public ports::Reconnects, public ports::EventChanges {
public:
    // Whole lists are compared, so the order of the calls counts as well as their number. An empty
    // list means that the outside world was not touched.
    QStringList calls;
    // Set by a test to say which reconnects are still open. A notice with any other id counts as
    // fixed.
    QList<ReauthNeed> needs;

    QList<ReauthNeed> reauthNeeds() const override { return needs; }
    void reconnect(const ReauthNeed& need) override { calls << u"reconnect "_s + need.id; }
    void setReauth(const ReauthNeed&, bool, bool) override {}
    void resolveReauth(const QString&) override {}
    void cancelEvent(const CalendarEvent& event) override { calls << u"cancel "_s + event.id; }
};

Notice notice(Notice::Kind kind) {
    Notice n;
    n.kind = kind;
    n.date = kNow;
    return n;
}

// Has no planned time and is not completed or deleted; tests add those on top.
TaskItem task(const QString& title, double sortOrder = 0) {
    TaskItem t = TaskItem::created(kNow.addDays(-3));
    t.title = title;
    t.sortOrder = sortOrder;
    return t;
}

}  // namespace

// Runs the selection part of a real store against a recording world. The ports, the window
// callbacks and the posted notifications all write into one call log, so a test can check state
// inside the store and effects outside it together.
class TestSelection : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    // A plain member declared before the store, so it outlives the store that holds pointers to
    // it.
    World m_world;
    std::unique_ptr<AppStore> m_store;

    Selection& selection() { return *m_store->selectionPart(); }
    TaskStore& tasks() { return *m_store->taskStorePart(); }

private slots:
    void initTestCase() {
        // Days are worked out in the local zone. Fixing it keeps the dates the same on every
        // machine and in line with the offsets in the test data.
        m_zone.emplace("Europe/Berlin");
        // These callbacks are shared by the process and capture this, so cleanupTestCase has to
        // clear them before the object goes.
        AppActions::setActivateApplication([this] { m_world.calls << u"activate"_s; });
        AppActions::setShowSettingsWindow([this] { m_world.calls << u"settings window"_s; });
        connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this,
                [this](const QString& name) { m_world.calls << u"posted "_s + name; });
    }

    void cleanupTestCase() {
        AppActions::setActivateApplication({});
        AppActions::setShowSettingsWindow({});
        m_zone.reset();
    }

    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(kNow);
        // Assigning keeps the object's address, so the callbacks and connections made once in
        // initTestCase still write to the right log.
        m_world = World();
        m_store = std::make_unique<AppStore>(AppStore::Setup{
            .clock = m_clock.get(),
            .ports = {.reconnects = &m_world, .eventChanges = &m_world, .openLink = [this](const QUrl& url) {
                          // Records the link and reports it as opened, without starting a browser.
                          m_world.calls << u"open "_s + url.toString();
                          return true;
                      }}});
        m_store->setOpenMainWindow([this] { m_world.calls << u"window"_s; });
        m_store->setAccounts({account(u"ann@acme.com"_s)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"primary"_s)});
    }

    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    // ---- notices ------------------------------------------------------------------------------

    void openingNotices_data() {
        QTest::addColumn<Notice>("opened");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("morning brief: today")
            << notice(Notice::Kind::morning)
            << QStringList{u"window"_s, u"activate"_s, u"posted app.plenwick.mac.revealToday"_s};
        QTest::newRow("an invitation without an event: nothing") << notice(Notice::Kind::invite) << QStringList();
        // The notice names an event that the store does not have. The window still comes forward,
        // but no day is revealed.
        Notice gone = notice(Notice::Kind::invite);
        gone.eventID = u"gone"_s;
        QTest::newRow("an invitation whose event is gone: only the window")
            << gone << QStringList{u"window"_s, u"activate"_s};
        Notice reauth = notice(Notice::Kind::reauth);
        reauth.reauthID = u"slack:T1"_s;
        QTest::newRow("a reconnect request still needed") << reauth << QStringList{u"reconnect slack:T1"_s};
        // This id is not among the open needs, so there is nothing to reconnect and the settings
        // open instead.
        Notice fixed = notice(Notice::Kind::reauth);
        fixed.reauthID = u"github:old"_s;
        QTest::newRow("a reconnect request fixed meanwhile: the account page")
            << fixed << QStringList{u"settings window"_s};
    }

    void openingNotices() {
        QFETCH(Notice, opened);
        QFETCH(QStringList, calls);
        ReauthNeed need;
        need.id = u"slack:T1"_s;
        m_world.needs = {need};
        // Starts on another section, so that arriving at the account section is a visible change.
        m_store->setSettingsSection(SettingsSection::general);
        selection().open(opened);
        QCOMPARE(m_world.calls, calls);
        if (opened.kind == Notice::Kind::reauth && calls.contains(u"settings window"_s))
            QCOMPARE(m_store->settingsSection(), SettingsSection::account);
    }

    void openingAnEvent() {
        // In summer time and more than a month after kNow, so the calendar has to move to bring it
        // into view.
        const CalendarEvent e = readmodel::event(kCal + u"|e"_s, u"Review"_s, at("2025-04-17T15:00:00+02:00"),
                                                 at("2025-04-17T16:00:00+02:00"));
        // The notice carries only an id. The event itself must be in the store before the notice
        // is opened.
        m_store->setEvents({e});
        Notice invite = notice(Notice::Kind::invite);
        invite.eventID = e.id;
        selection().open(invite);
        CalendarNavigation& nav = *m_store->navigationPart();
        QCOMPARE(Calendar::current().day(nav.selectedDate()), QDate(2025, 4, 17));
        // The day moves the calendar, while the reveal date keeps the exact start, 15:00 and not
        // midnight.
        QCOMPARE(selection().revealDate(), e.start);
        QCOMPARE(selection().selectedEventID(), e.id);
        QCOMPARE(selection().selectedEvent()->title, u"Review"_s);
        QVERIFY(selection().showInspector());
        QVERIFY(selection().selectionOnCalendar());
        // The event leaving the calendar leaves no selected event behind.
        m_store->setEvents({});
        QVERIFY(!selection().selectedEvent());
    }

    // ---- revealing a task ----------------------------------------------------------------------

    void revealingACompletedTaskSwitchesTheList() {
        TaskItem done = task(u"Done"_s);
        done.isCompleted = true;
        done.completedAt = kNow;
        m_store->setTasks({task(u"Open"_s), done});
        // Both the search and the source filter would hide the task "Done". Revealing it must
        // reset the two as well as switch the list, or it would be selected but out of sight.
        tasks().setSearchQuery(u"open"_s);
        tasks().setSourceFilter(TaskSourceFilter::linear);
        selection().reveal(done.id);
        QCOMPARE(selection().sidebarSelection(), SidebarItem::completed);
        QCOMPARE(tasks().searchQuery(), QString());
        QCOMPARE(tasks().sourceFilter(), TaskSourceFilter::all);
        QCOMPARE(selection().taskDetailsToShow(), done.id);
        QCOMPARE(selection().selectedTaskID(), done.id);
        QVERIFY(!selection().selectionOnCalendar());
        QVERIFY(selection().showTaskPanel());
    }

    void revealingAShownTaskKeepsTheList() {
        const TaskItem open = task(u"Open report"_s);
        // A copy keeps the id, so revealing open.id finds the planned version in the store.
        TaskItem planned = open;
        planned.scheduledStart = at("2025-03-12T09:00:00+01:00");
        m_store->setTasks({planned});
        // The query matches "Open report", so the task is already visible and neither the search
        // nor the list needs to change.
        tasks().setSearchQuery(u"report"_s);
        selection().selectSidebar(SidebarItem::inbox);
        CalendarNavigation& nav = *m_store->navigationPart();
        // Taken before the reveal to show that the calendar navigates exactly once.
        const int generation = nav.navGeneration();
        selection().reveal(open.id);
        QCOMPARE(tasks().searchQuery(), u"report"_s);
        QCOMPARE(selection().sidebarSelection(), SidebarItem::inbox);
        // Its time next week comes into view.
        QCOMPARE(Calendar::current().day(nav.selectedDate()), QDate(2025, 3, 12));
        QCOMPARE(nav.navGeneration(), generation + 1);
        QCOMPARE(selection().revealDate(), planned.scheduledStart);
    }

    void revealingATrashedTaskAndAnUnknownOne() {
        TaskItem binned = task(u"Binned"_s);
        binned.deletedAt = kNow;
        m_store->setTasks({binned});
        selection().reveal(binned.id);
        QCOMPARE(selection().sidebarSelection(), SidebarItem::trashed);

        // The first reveal has left its own calls in the log. Without clearing, they would mix
        // with those of the unknown id.
        m_world.calls.clear();
        selection().setSidebarSelection(SidebarItem::someday);
        // An id that no task has: the window comes forward and the list stays on someday.
        selection().reveal(QUuid::createUuid());
        QCOMPARE(m_world.calls, (QStringList{u"window"_s, u"activate"_s}));
        QCOMPARE(selection().sidebarSelection(), SidebarItem::someday);
    }

    void showTodayClearsTheSearch() {
        selection().setSidebarSelection(SidebarItem::trashed);
        tasks().setSearchQuery(u"x"_s);
        selection().showToday();
        QCOMPARE(tasks().searchQuery(), QString());
        QCOMPARE(selection().sidebarSelection(), SidebarItem::inbox);
        // Going from the trash back to the inbox counts as a backward move.
        QCOMPARE(selection().sidebarDirection(), -1);
    }

    // ---- the right-hand panel -------------------------------------------------------------------

    void closingTheInspector_data() {
        // A null draft means that no composer is open; the test body checks isNull, not isEmpty.
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("errorAfter");
        QTest::addColumn<bool>("eventStillSelected");
        QTest::newRow("no composer: the event's details close") << QString() << u"Oops"_s << u"Oops"_s << false;
        // The error belongs to something else, so closing the composer leaves it standing.
        QTest::newRow("a composer with a title and another error")
            << u"Lunch"_s << u"Couldn't update Standup: HTTP 500"_s << u"Couldn't update Standup: HTTP 500"_s << true;
        // An error about creating an event belongs to the composer and goes with it.
        QTest::newRow("a composer and its failed create")
            << u"Lunch"_s << u"Couldn't create event: HTTP 403"_s << QString() << true;
    }

    void closingTheInspector() {
        QFETCH(QString, draft);
        QFETCH(QString, error);
        QFETCH(QString, errorAfter);
        QFETCH(bool, eventStillSelected);
        // An event is selected in every row. With a composer open, one close removes only the
        // composer and the event's details remain; without one, the details themselves close and
        // the selection goes.
        selection().setSelectedEventID(u"e"_s);
        selection().setShowInspector(true);
        if (!draft.isNull()) {
            EventDraft d;
            d.title = draft;
            selection().setComposer(d);
        }
        m_store->setLastError(error);
        selection().closeInspector();
        QVERIFY(!selection().hasComposer());
        QCOMPARE(m_store->lastError().value_or(QString()), errorAfter);
        QCOMPARE(selection().selectedEventID().has_value(), eventStillSelected);
        QCOMPARE(selection().showInspector(), eventStillSelected);
    }

    void untypedDraftsGo_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("kept");
        // A title counts as typed only if something is left once whitespace is taken away.
        QTest::newRow("spaces and line breaks") << u" \n\t "_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one letter between spaces") << u" a "_s << true;
    }

    void untypedDraftsGo() {
        QFETCH(QString, title);
        QFETCH(bool, kept);
        EventDraft d;
        d.title = title;
        selection().setComposer(d);
        selection().clearPanelForPlenwick();
        QCOMPARE(selection().hasComposer(), kept);
        // The composer is set again because the call before may have dropped it. Both ways of
        // leaving the panel have to follow the same rule.
        selection().setComposer(d);
        selection().openTaskList();
        QCOMPARE(selection().hasComposer(), kept);
    }

    void theTaskPanelIsASetting() {
        selection().setShowTaskPanel(false);
        QCOMPARE(m_store->settings().taskPanelOpen, false);
        selection().setShowTaskPanel(true);
        QCOMPARE(m_store->settings().taskPanelOpen, true);

        // Another machine closed it meanwhile: opening the task list writes it
        // back even though the panel shows already.
        AppSettings settings = m_store->settings();
        settings.taskPanelOpen = false;
        // Before the store has loaded, new settings do not move the panel: it still shows while
        // the saved value says closed. A check of the panel alone would therefore miss the write.
        m_store->setSettings(settings);
        selection().openTaskList();
        QCOMPARE(m_store->settings().taskPanelOpen, true);

        // Once loaded, the store shows the panel as saved.
        settings.taskPanelOpen = false;
        m_store->setSettings(settings);
        // The switch to loaded makes the panel follow the saved value, here closed.
        m_store->setHasLoaded(true);
        QVERIFY(!selection().showTaskPanel());
    }

    // ---- deleting from the calendar ------------------------------------------------------------------

    void removingTheCalendarSelection_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("onCalendar");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("an event on the calendar") << u"event"_s << true << true << QStringList{kCal + u"|e"_s};
        // A planned task is only taken off the calendar. Nothing is cancelled outside, so the call
        // list is empty.
        QTest::newRow("a planned task on the calendar") << u"planned"_s << true << true << QStringList();
        // Without a planned time there is nothing to take off, so the result is false.
        QTest::newRow("an unplanned task on the calendar") << u"loose"_s << true << false << QStringList();
        // The same planned task, but picked outside the calendar: it keeps its time, so a delete
        // meant for the calendar cannot unplan it.
        QTest::newRow("a task picked in the task list") << u"planned"_s << false << false << QStringList();
        QTest::newRow("nothing") << QString() << true << false << QStringList();
    }

    void removingTheCalendarSelection() {
        QFETCH(QString, what);
        QFETCH(bool, onCalendar);
        QFETCH(bool, removed);
        QFETCH(QStringList, calls);
        const CalendarEvent e = readmodel::event(kCal + u"|e"_s, u"Review"_s, kNow, kNow.addSecs(3600));
        m_store->setEvents({e});
        TaskItem planned = task(u"planned"_s);
        planned.scheduledStart = kNow;
        const TaskItem loose = task(u"loose"_s);
        // Both tasks are in the store in every row, so the last check can also see that the
        // planned one keeps its time when something else is removed.
        m_store->setTasks({planned, loose});

        if (what == u"event"_s) selection().select(e);
        if (what == u"planned"_s) selection().select(planned, false, onCalendar);
        if (what == u"loose"_s) selection().select(loose, false, onCalendar);
        if (what.isEmpty()) selection().setSelectionOnCalendar(onCalendar);

        QCOMPARE(selection().removeCalendarSelection(), removed);
        QStringList cancelled;
        // Keeps only the cancel lines and cuts the seven characters of "cancel ", leaving the bare
        // event id.
        for (const QString& call : std::as_const(m_world.calls))
            if (call.startsWith(u"cancel "_s)) cancelled << call.mid(7);
        QCOMPARE(cancelled, calls);
        // The planned time is gone only in the row that removes the planned task. The lookup also
        // needs the task to exist still, so it is unplanned and not deleted.
        QCOMPARE(tasks().task(planned.id)->scheduledStart.has_value(), !(what == u"planned"_s && removed));
    }

    // ---- drags ------------------------------------------------------------------------------------------

    void dropPreviewDayMovesByColumn() {
        // Two signals at different rates: the preview changes with each step of the pointer, the
        // day only when the pointer enters another column.
        QSignalSpy day(&selection(), &Selection::dropPreviewDayChanged);
        QSignalSpy preview(&selection(), &Selection::dropPreviewChanged);
        DropPreview p;
        p.day = at("2025-03-04T00:00:00+01:00");
        p.start = at("2025-03-04T09:00:00+01:00");
        p.durationMinutes = 30;
        selection().setDropPreview(p);
        p.start = at("2025-03-04T09:15:00+01:00");
        // A different time on the same date. Days are compared as calendar days, so 00:00 and
        // 09:15 on 4 March are one column and the count stays at 1.
        p.day = at("2025-03-04T09:15:00+01:00");
        selection().setDropPreview(p);
        QCOMPARE(preview.count(), 2);
        QCOMPARE(day.count(), 1);
        p.day = at("2025-03-05T00:00:00+01:00");
        selection().setDropPreview(p);
        QCOMPARE(day.count(), 2);
        // Ending the drag clears the day too, which is its third change: the 4th, the 5th, none.
        selection().setDropPreview(std::nullopt);
        QCOMPARE(day.count(), 3);
        QVERIFY(!selection().dropPreviewDay());
    }

    void theGrabOffsetStaysWithTheDraggedItem() {
        TaskItem t = task(u"Dragged"_s);
        QSignalSpy dragging(&selection(), &Selection::isDraggingItemChanged);
        selection().setDraggingTask(t);
        selection().setDragGrabMinutes(12.5);
        // The id stays the same, so this is still the same drag and the offset of 12.5 minutes
        // holds.
        t.title = u"Dragged, edited"_s;
        selection().setDraggingTask(t);
        QCOMPARE(selection().dragGrabMinutes(), 12.5);
        // Another id means another item, and an offset measured on the first would be wrong for
        // it.
        selection().setDraggingTask(task(u"Another"_s));
        QVERIFY(!selection().dragGrabMinutes());
        selection().setDragGrabMinutes(3);
        selection().setDraggingTask(std::nullopt);
        QVERIFY(!selection().dragGrabMinutes());
        // Once when the drag begins and once when it ends. Changing the item in between keeps the
        // flag true and signals nothing.
        QCOMPARE(dragging.count(), 2);
        QVERIFY(!selection().isDraggingItem());
    }

    // ---- the slot prompt --------------------------------------------------------------------------------

    // A stretch writes the prompt's length: observers hear of a new length only.
    void settingThePromptsLengthNotifiesOnChange() {
        QSignalSpy changed(&selection(), &Selection::slotPromptChanged);
        // Without a prompt there is no length to set: nothing is created and nobody is notified.
        selection().setPromptDuration(45);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!selection().slotPrompt());

        selection().setSlotPrompt(SlotPrompt{kNow, kNow, 30, std::nullopt, false});
        QCOMPARE(changed.count(), 1);
        // The prompt already has 30 minutes, so the count stays at 1. The 45 after it is a real
        // change and makes it 2.
        selection().setPromptDuration(30);
        QCOMPARE(changed.count(), 1);
        selection().setPromptDuration(45);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(selection().slotPrompt()->duration, 45);
        QCOMPARE(selection().slotPrompt()->start, kNow);

        // QML reads it as a value and closes it by writing undefined.
        const QVariant value = selection().property("slotPrompt");
        QCOMPARE(value.value<SlotPrompt>().duration, 45);
        QVERIFY(!value.value<SlotPrompt>().taskID);
        // An invalid QVariant is what undefined from QML arrives as. It has to clear the prompt,
        // not fill it with default values.
        selection().setProperty("slotPrompt", QVariant());
        QVERIFY(!selection().slotPrompt());
        QCOMPARE(changed.count(), 3);
    }

    // ---- event pages ------------------------------------------------------------------------------------

    void openingAnEventsPage_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("no link") << QString() << QStringList();
        // The account is added as authuser behind the existing query, joined with an ampersand
        // because the link already has a parameter.
        QTest::newRow("Google: the account chosen")
            << u"https://calendar.google.com/event?eid=abc"_s
            << QStringList{u"open https://calendar.google.com/event?eid=abc&authuser=ann@acme.com"_s};
        QTest::newRow("another host unchanged") << u"https://outlook.office.com/calendar/item/1"_s
                                                << QStringList{u"open https://outlook.office.com/calendar/item/1"_s};
        // Only web links are passed on. A file link coming with an event opens nothing.
        QTest::newRow("not a web page: refused") << u"file:///etc/passwd"_s << QStringList();
    }

    void openingAnEventsPage() {
        QFETCH(QString, link);
        QFETCH(QStringList, calls);
        CalendarEvent e = readmodel::event(kCal + u"|e"_s, u"Review"_s, kNow, kNow.addSecs(3600));
        // A null link leaves htmlLink unset, which is the "no link" row.
        if (!link.isNull()) e.htmlLink = QUrl(link);
        selection().openInGoogleCalendar(e);
        QCOMPARE(m_world.calls, calls);
    }
};

// Runs with a core application only, so no display is needed. Selection is tested here without any
// window.
QTEST_GUILESS_MAIN(TestSelection)
}  // namespace tst_Selection
#include "tst_Selection.moc"
