// The working shell's answers: the notify-guests prompt's texts and answers,
// what each in-process notification of the menu commands and the menu-bar
// panel does to the shell state, the store and the rail's user default, and
// the housekeeping when the shell comes on screen.

#include "ReadModelFixtures.h"
#include "Services/Desktop/DockBadge.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncClock.h"
#include "Support/Fmt.h"
#include "Support/NotificationCenter.h"
#include "TimeZoneScope.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/Shell/ShellLayoutModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_ShellLayoutModel {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// All ages and cut-offs below are counted from this moment, which the manual clock also starts at.
// It is a Tuesday, five and a half hours before the standup.
const QDateTime kNow = at("2025-03-04T10:00:00+01:00");

// The two flags mark attendees that the prompt leaves out of its number of guests.
Attendee guest(const QString& email, bool self = false, bool resource = false) {
    Attendee a;
    a.email = email;
    a.isSelf = self;
    a.isResource = resource;
    return a;
}

// Standup 15:30–16:00 on Tuesday 4 March with `guests` other people, the user and a room.
CalendarEvent standup(int guests, const QString& eventId = u"standup"_s) {
    // The id joins account, calendar and event id with bars, and names the same account and
    // calendar that init() puts into the store.
    CalendarEvent e = event(u"ann@acme.com|primary|"_s + eventId, u"Standup"_s, at("2025-03-04T15:30:00+01:00"),
                            at("2025-03-04T16:00:00+01:00"));
    e.eventId = eventId;
    // The user and the room come on top of the guests: standup(1) has three attendees, and its
    // prompt must still say "1 guest".
    e.attendees = {guest(u"ann@acme.com"_s, true), guest(u"room@acme.com"_s, false, true)};
    for (int i = 0; i < guests; ++i) e.attendees << guest(u"g"_s + QString::number(i) + u"@acme.com"_s);
    return e;
}

enum class Kind { move, edit, cancel };

// The times are used by a move only; an edit or a cancel ignores them, so callers leave them out.
PendingEventChange change(const CalendarEvent& event, Kind kind, const QDateTime& start = {},
                          const QDateTime& end = {}) {
    PendingEventChange c;
    c.event = event;
    switch (kind) {
    case Kind::move: c.kind = PendingEventChange::Move{start, end}; break;
    case Kind::edit: {
        // The new title differs from the event's on purpose of the check: the prompt must go on
        // naming "Standup", the title the event has now. Start and end are unchanged.
        EventEdits edits;
        edits.title = u"Retro"_s;
        edits.start = event.start;
        edits.end = event.end;
        c.kind = edits;
        break;
    }
    case Kind::cancel: c.kind = PendingEventChange::Cancel{}; break;
    }
    return c;
}

// Expected texts go through the same formatter as the prompt, so the rows do not depend on how Fmt
// writes a time of day.
QString clock(const char* iso) { return Fmt::clock(at(iso)); }

// The task is created 60 days back, well beyond the 30-day limit. A task without deletedAt can
// therefore survive the clean-up only if the deletion date counts and not the age. An empty
// deletedAt means the task is not in the trash.
TaskItem trashed(const QString& title, const std::optional<QDateTime>& deletedAt) {
    TaskItem t = TaskItem::created(kNow.addDays(-60));
    t.title = title;
    t.deletedAt = deletedAt;
    return t;
}

}  // namespace

class TestShellLayoutModel : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Holds the defaults file for the run; QTemporaryDir removes the folder when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    std::optional<ScratchData> m_data;
    // The store is given a bare pointer to this clock, so the clock has to outlive it.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<ShellState> m_shell;
    std::unique_ptr<ShellLayoutModel> m_model;

    // Posts through the process-wide centre, as a menu command would. The tests read the state
    // right after the call, so they rely on the model having reacted by the time post() returns.
    void post(const char* name, const QVariant& object = {}) {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }

private slots:
    void initTestCase() {
        // The dates in this file are written with +01:00, Berlin's winter offset. Fixing the zone
        // makes 15:30+01:00 read as 15:30 on the same day on every machine.
        m_zone.emplace("Europe/Berlin");
        // Set before the first init(), so the rail's flag is read from and written to the
        // temporary file and not the user's own settings.
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
    }
    void cleanupTestCase() {
        UserDefaults::useFileForTesting(QString());
        m_zone.reset();
    }

    // Runs before each test function and each data row, so no row sees the state of another. The
    // clock has to exist before the store that takes its address, and the shell and store before
    // the model that is pointed at them.
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(kNow);
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setAccounts({account(u"ann@acme.com"_s)});
        m_store->setCalendars({calendar(u"ann@acme.com"_s, u"primary"_s)});
        m_shell = std::make_unique<ShellState>();
        m_model = std::make_unique<ShellLayoutModel>();
        m_model->setShell(m_shell.get());
        m_model->setStore(m_store.get());
        // The model goes only to pages named here; some tests shorten the list to see a
        // notification ignored.
        m_model->setPages({u"calendar"_s, u"tasks"_s});
    }

    // Takes things down in reverse: the model before the shell and store it was handed, and the
    // store before the scratch data. The clock stays until the next init() replaces it, when the
    // old store is already gone.
    void cleanup() {
        m_model.reset();
        m_shell.reset();
        m_store.reset();
        m_data.reset();
    }

    // ---- the notify-guests prompt -------------------------------------------------------------------

    void guestPrompt_data() {
        QTest::addColumn<PendingEventChange>("change");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        using K = Kind;
        // The shared ending of the two move messages. The edit message has its own wording, ending
        // in "about it", and the series sentence starts with a space because it is appended to a
        // finished one.
        const QString google = u"The change is saved either way; this only decides whether Google emails the guests."_s;
        const QString series = u" Only this occurrence changes; the rest of the series stays."_s;

        // The start stays at 15:30 and only the end goes from 16:00 to 16:30, so the title says
        // "Change" and the message names just the two end times.
        QTest::newRow("end moved, one guest")
            << change(standup(1), K::move, at("2025-03-04T15:30:00+01:00"), at("2025-03-04T16:30:00+01:00"))
            << u"Change \u201CStandup\u201D and tell 1 guest?"_s
            << u"Now ends at "_s + clock("2025-03-04T16:30:00+01:00") + u" instead of "_s +
                   clock("2025-03-04T16:00:00+01:00") + u". "_s + google;
        // Here the start itself changes, from 4 to 6 March, so the title says "Move" and the
        // message gives day and time for both ends of the move.
        QTest::newRow("moved to another day, two guests")
            << change(standup(2), K::move, at("2025-03-06T09:00:00+01:00"), at("2025-03-06T09:30:00+01:00"))
            << u"Move \u201CStandup\u201D and tell 2 guests?"_s
            << u"Moving from "_s + Fmt::fullDay().string(at("2025-03-04T15:30:00+01:00")) + u" at "_s +
                   clock("2025-03-04T15:30:00+01:00") + u" to "_s +
                   Fmt::fullDay().string(at("2025-03-06T09:00:00+01:00")) + u" at "_s +
                   clock("2025-03-06T09:00:00+01:00") + u". "_s + google;
        // The event id ends in a UTC stamp, 14:30, which is the standup's 15:30 in Berlin. An id
        // of this form marks one occurrence of a series and brings in the extra sentence.
        QTest::newRow("edited, a recurring occurrence")
            << change(standup(3, u"standup_20250304T143000Z"_s), K::edit)
            << u"Save changes to \u201CStandup\u201D and tell 3 guests?"_s
            << u"The change is saved either way; this only decides whether Google emails the guests about it."_s +
                   series;
        QTest::newRow("cancelled")
            << change(standup(2), K::cancel) << u"Cancel \u201CStandup\u201D and tell 2 guests?"_s
            << u"The event is removed from everyone's calendar. This only decides whether Google emails the guests to say so."_s;
        // Only the provider differs from the other standups. The message then offers no choice
        // about the emails, since Outlook sends them itself.
        CalendarEvent outlook = standup(1);
        outlook.calendarProvider = u"microsoft"_s;
        QTest::newRow("an Outlook event cancelled")
            << change(outlook, K::cancel) << u"Cancel \u201CStandup\u201D and tell 1 guest?"_s
            << u"The event is removed from everyone's calendar and Outlook emails each guest. This can't be undone."_s;
    }
    void guestPrompt() {
        QFETCH(PendingEventChange, change);
        // Both texts are static functions of the change, so these rows need nothing parked in the
        // store.
        QTEST(ShellLayoutModel::guestPromptTitle(change), "title");
        QTEST(ShellLayoutModel::guestPromptMessage(change), "message");
    }

    // The prompt follows the change the store parked; its answers go to the store.
    void guestPromptAnswers() {
        CalendarEvents& events = *m_store->eventsPart();
        const CalendarEvent meeting = standup(1);
        m_store->setEvents({meeting});
        // With nothing parked the title is empty, and the same goes for the message further down.
        QCOMPARE(m_model->guestPromptTitle(), QString());
        QSignalSpy changed(m_model.get(), &ShellLayoutModel::pendingChangeChanged);

        events.setPendingEventChange(change(meeting, Kind::edit));
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_model->hasPendingChange());
        QCOMPARE(m_model->guestPromptTitle(), u"Save changes to \u201CStandup\u201D and tell 1 guest?"_s);
        QVERIFY(!m_model->microsoftEvent());
        // Answering "don't tell" still settles the change: it leaves the store, and the prompt
        // loses its texts with it.
        m_model->resolve(false);
        QVERIFY(!events.pendingEventChange());
        QVERIFY(!m_model->hasPendingChange());
        QCOMPARE(m_model->guestPromptTitle(), QString());
        // Answering again, with nothing parked, does nothing.
        const int seen = changed.count();
        m_model->resolve(true);
        m_model->drop();
        QCOMPARE(changed.count(), seen);

        // Dropping leaves the event as it was.
        CalendarEvent outlook = standup(1, u"outlook"_s);
        // microsoftEvent() is read from the parked change, so it was false for the first meeting
        // and has to turn true for this one.
        outlook.calendarProvider = u"microsoft"_s;
        m_store->setEvents({outlook});
        events.setPendingEventChange(change(outlook, Kind::cancel));
        QVERIFY(m_model->microsoftEvent());
        m_model->drop();
        QVERIFY(!events.pendingEventChange());
        QCOMPARE(m_model->guestPromptMessage(), QString());
        // A cancel that had gone through would have taken the event away; the single event with
        // its old title shows that it was dropped, not carried out.
        QCOMPARE(m_store->events().size(), 1);
        QCOMPARE(m_store->events().first().title, u"Standup"_s);
    }

    void declineTitle() {
        QCOMPARE(ShellLayoutModel::declineTitle(QVariant::fromValue(standup(0))), u"You declined Standup"_s);
        // A notification without an event gives an empty title, not a sentence with the name
        // missing.
        QCOMPARE(ShellLayoutModel::declineTitle(QVariant()), QString());
    }

    // ---- notifications ------------------------------------------------------------------------------

    void toggleSidebar() {
        // Starts without a stored value, which the toggle treats as a closed rail: the first post
        // stores true.
        UserDefaults::instance().remove(u"v8.railOpen"_s);
        post(NotificationNames::toggleSidebar);
        // The fallback is the opposite of the expected value here and in the second check, so a
        // flag that was not written at all would fail both.
        QVERIFY(UserDefaults::instance().flag(u"v8.railOpen"_s, false));
        post(NotificationNames::toggleSidebar);
        QVERIFY(!UserDefaults::instance().flag(u"v8.railOpen"_s, true));
    }

    void toggleTaskPanel() {
        // A new shell has its panel open, so the first post closes it.
        post(NotificationNames::toggleTaskPanel);
        QVERIFY(!m_shell->panelOpen());
        post(NotificationNames::toggleTaskPanel);
        QVERIFY(m_shell->panelOpen());

        // The inspector of a selected event closes instead.
        Selection& selection = *m_store->selectionPart();
        const CalendarEvent meeting = standup(0);
        m_store->setEvents({meeting});
        selection.setSelectedEventID(meeting.id);
        selection.setShowInspector(true);
        // One post clears both the inspector and the selection, and the panel must not be toggled
        // by the same post.
        post(NotificationNames::toggleTaskPanel);
        QVERIFY(!selection.showInspector());
        QVERIFY(!selection.selectedEventID());
        QVERIFY(m_shell->panelOpen());

        // So does a composer docked in the panel.
        selection.setComposer(EventDraft());
        post(NotificationNames::toggleTaskPanel);
        QVERIFY(!selection.composer());
        QVERIFY(m_shell->panelOpen());

        // A composer floating on a grid slot leaves the panel to the toggle.
        selection.setComposerSlot(SlotPrompt{kNow, kNow, 30, std::nullopt, false});
        selection.setComposer(EventDraft());
        // Checks the premise first: a composer counts as floating because of the slot set before
        // it. Were it docked, the toggle would close the composer and leave the panel.
        QVERIFY(selection.isComposerFloating());
        post(NotificationNames::toggleTaskPanel);
        QVERIFY(selection.composer());
        QVERIFY(!m_shell->panelOpen());
    }

    void focusSearch() {
        // Counts over both posts: one request comes with the switch to the tasks page and one
        // while already on it.
        QSignalSpy focus(m_shell.get(), &ShellState::taskSearchFocusRequestChanged);
        post(NotificationNames::focusSearch);
        QCOMPARE(m_shell->page(), ShellState::Page::Tasks);
        // Already on the tasks page: the field is asked again.
        post(NotificationNames::focusSearch);
        QCOMPARE(focus.count(), 2);

        // Without a tasks page nothing moves.
        m_shell->setPage(ShellState::Page::Calendar);
        m_model->setPages({u"calendar"_s});
        post(NotificationNames::focusSearch);
        QCOMPARE(m_shell->page(), ShellState::Page::Calendar);
        // Still 2, so a missing tasks page stops the focus request as well as the page change.
        QCOMPARE(focus.count(), 2);
    }

    void pagesFollowTheirNotifications() {
        post(NotificationNames::revealToday);
        QCOMPARE(m_shell->page(), ShellState::Page::Tasks);
        post(NotificationNames::showCalendarPage);
        QCOMPARE(m_shell->page(), ShellState::Page::Calendar);
        // With no pages at all, the notification leaves the shell on the page it was on.
        m_model->setPages({});
        post(NotificationNames::revealToday);
        QCOMPARE(m_shell->page(), ShellState::Page::Calendar);
    }

    void openNewTray_data() {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QuickCreateKind>("kind");
        // Only the text "task" picks a task. A missing object or another word falls back to an
        // event, as the last two rows check.
        QTest::newRow("task") << QVariant(u"task"_s) << QuickCreateKind::task;
        QTest::newRow("event") << QVariant(u"event"_s) << QuickCreateKind::event;
        QTest::newRow("nothing") << QVariant() << QuickCreateKind::event;
        QTest::newRow("anything else") << QVariant(u"note"_s) << QuickCreateKind::event;
    }
    void openNewTray() {
        QFETCH(QVariant, object);
        // Opened first, so that the last check proves the tray closes the palette and did not just
        // find it closed.
        m_shell->setPaletteOpen(true);
        post(NotificationNames::openNewTray, object);
        QTEST(m_shell->newKind(), "kind");
        // init() builds a new shell for each row, so exactly one request is expected every time.
        QCOMPARE(m_shell->newKindRequest(), 1);
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::New);
        QVERIFY(!m_shell->paletteOpen());
    }

    void openPlenwickPanel() {
        // Closed first, so the notification has to open the panel as well as choose the tab.
        m_shell->setPanelOpen(false);
        post(NotificationNames::openPlenwickPanel, u"chat"_s);
        QCOMPARE(m_shell->panelTab(), ShellState::PanelTab::Chat);
        QVERIFY(m_shell->panelOpen());
        // Without an object the tab goes to NeedsYou, even though Chat was showing.
        post(NotificationNames::openPlenwickPanel);
        QCOMPARE(m_shell->panelTab(), ShellState::PanelTab::NeedsYou);
    }

    // ---- coming on screen -----------------------------------------------------------------------------

    // Trash older than 30 days (calendar days back from the store's clock) goes
    // for good; younger trash and live tasks stay.
    void shownClearsOldTrash_data() {
        QTest::addColumn<QDateTime>("deletedAt");
        QTest::addColumn<bool>("kept");
        QTest::newRow("31 days ago") << kNow.addDays(-31) << false;
        // The cut-off is 30 days before 4 March 10:00, which is 2 February 10:00. Deleted at 09:59
        // that day, a task goes; deleted at exactly 10:00, it stays, so the limit itself still
        // counts as young.
        QTest::newRow("30 days and a minute ago") << kNow.addDays(-30).addSecs(-60) << false;
        QTest::newRow("30 days ago to the minute") << kNow.addDays(-30) << true;
        QTest::newRow("29 days ago") << kNow.addDays(-29) << true;
        QTest::newRow("an hour ago") << kNow.addSecs(-3600) << true;
    }
    void shownClearsOldTrash() {
        QFETCH(QDateTime, deletedAt);
        QFETCH(bool, kept);
        // The open task is in every row, so a clean-up that emptied the whole list would fail even
        // where the trashed one should go.
        m_store->setTasks({trashed(u"Trashed"_s, deletedAt), trashed(u"Open"_s, std::nullopt)});
        m_model->shown();
        const QStringList expected = kept ? QStringList{u"Trashed"_s, u"Open"_s} : QStringList{u"Open"_s};
        QCOMPARE(titles(m_store->tasks()), expected);
    }

    // The cut-off follows the store's clock, not the wall clock.
    void shownReadsTheStoresClock() {
        m_store->setTasks({trashed(u"Trashed"_s, kNow.addDays(-20))});
        m_model->shown();
        QCOMPARE(m_store->tasks().size(), 1);
        // 20 days in the trash plus 11 more makes 31, past the limit, although hardly any real
        // time goes by between the two calls.
        m_clock->advance(std::chrono::hours(24 * 11));
        m_model->shown();
        QVERIFY(m_store->tasks().isEmpty());
    }

    // Then the dock badge counts the invitations waiting for an answer.
    void shownUpdatesTheDockBadge() {
        m_store->setEvents({withResponse(standup(2), u"needsAction"_s)});
        // Setting the events does not touch the badge; its label stays unset until shown() runs.
        QCOMPARE(m_store->dockBadge()->label(), std::nullopt);
        m_model->shown();
        // The label counts invitations and not people: one unanswered meeting with two guests
        // gives "1".
        QCOMPARE(m_store->dockBadge()->label(), std::optional(u"1"_s));
    }
};

QTEST_GUILESS_MAIN(TestShellLayoutModel)
}  // namespace tst_ShellLayoutModel
#include "tst_ShellLayoutModel.moc"
