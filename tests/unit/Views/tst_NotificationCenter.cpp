// The notices centre's state and operations over a real store on a manual
// clock: the sections and the invitations, reading, deleting and opening with
// the undo toast and its 6 s, the keys, the day report requests, and row
// swipes fed as the window's wheel events.

#include "Models/SettingsSection.h"
#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Notices/Notices.h"
#include "Store/Selection/Selection.h"
#include "Support/AppActions.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/NotificationCenter/NotificationCenterModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace tst_NotificationCenter {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

namespace {

// Ten in the morning Berlin time, so the 5 pm summary the digest line announces is still ahead.
// The manual clock starts here, and sample() dates its notices back from it.
const QDateTime kNow = at("2025-01-14T10:00:00+01:00");

// The id is a version 5 UUID of the title, so the same title gives the same id on each call. That
// lets a test compare the store with a newly built sample(), and it means two notices in one test
// need different titles.
Notice notice(const QString& title, const QDateTime& date, bool isRead = false,
              Notice::Kind kind = Notice::Kind::newTask, const std::optional<QString>& source = std::nullopt) {
    Notice n;
    n.id = QUuid::createUuidV5(QUuid(), title);
    n.title = title;
    n.body = title + u" body"_s;
    n.kind = kind;
    n.date = date;
    n.isRead = isRead;
    n.source = source;
    return n;
}

QString idOf(const Notice& n) { return n.id.toString(QUuid::WithoutBraces); }

// Flattens a section into something QCOMPARE can print: a stack becomes "stack:" plus its source,
// and a single row becomes its title. The three linear notices under "New" therefore give the one
// key "stack:linear".
QStringList keysOf(const QVariantList& entries) {
    QStringList out;
    for (const QVariant& e : entries) {
        // Compares the exact metatype, since a section mixes both kinds in one QVariantList.
        // Whatever isn't a stack entry is read as a NoticeRow, and a variant holding neither would
        // yield a default row instead of an error.
        out << (e.metaType() == QMetaType::fromType<NoticeStackEntry>()
                    ? u"stack:"_s + e.value<NoticeStackEntry>().source
                    : e.value<NoticeRow>().title);
    }
    return out;
}

}  // namespace

// Each test calls the model directly and gets a fresh clock, store and model from init(). Toast
// lifetimes and delayed actions run on the manual clock, so a test moves time on with advance()
// instead of waiting.
class TestNotificationCenter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Optional so that the zone takes effect in initTestCase() and ends in cleanupTestCase(), not
    // with the construction and destruction of the test object.
    std::optional<TimeZoneScope> m_zone;
    std::optional<ScratchData> m_data;
    // The store keeps a raw pointer to this clock and the model one to the store. The declaration
    // order has them destroyed in reverse: model, store, clock.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<NotificationCenterModel> m_model;

    // Newest first: a Linear burst, a morning brief, an unread invitation notice, two read ones.
    QList<Notice> sample() const {
        // The counts in the tests come from this list: seven notices, five of them unread and two
        // read. One of the unread five is the invitation notice, which leaves four counted as new.
        return {notice(u"linear 1"_s, kNow.addSecs(-60), false, Notice::Kind::newTask, u"linear"_s),
                notice(u"linear 2"_s, kNow.addSecs(-600), false, Notice::Kind::newTask, u"linear"_s),
                notice(u"linear 3"_s, kNow.addSecs(-1200), false, Notice::Kind::newTask, u"linear"_s),
                notice(u"Good morning"_s, kNow.addSecs(-7200), false, Notice::Kind::morning),
                notice(u"Invitation: Planning"_s, kNow.addSecs(-7300), false, Notice::Kind::invite),
                notice(u"read task"_s, kNow.addDays(-1), true),
                notice(u"read summary"_s, kNow.addDays(-1).addSecs(-60), true, Notice::Kind::eod)};
    }

    // Returns a copy of the notice as it is now, so call it again after each change. A title not
    // in the store gives a default Notice, not a failure, so a misspelt title shows up only in
    // later checks.
    Notice stored(const QString& title) const {
        for (const Notice& n : m_store->notices())
            if (n.title == title) return n;
        return {};
    }

    // Hands a wheel event straight to the model, with no window involved. The final true marks the
    // deltas as inverted (natural scrolling), so a negative x means fingers moving left. The
    // timestamp is set by hand because gestures without phases are split by the time between
    // events.
    void send(Qt::ScrollPhase phase, QPoint pixels, ulong at) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, pixels, Qt::NoButton, Qt::NoModifier, phase, true);
        event.setTimestamp(at);
        m_model->handleWheel(&event);
    }

    // A two-finger swipe of `dx` points (fingers to the right positive) in `steps` moves.
    void swipe(double dx, int steps = 10) {
        ulong at = 1000;
        send(Qt::ScrollBegin, {}, at);
        // Each move is cut to whole pixels: -260 in 20 steps sends -13 each and adds up exactly,
        // but -155 in 10 steps would send -15 each and travel only -150. Choose totals that divide
        // evenly.
        for (int i = 0; i < steps; ++i) send(Qt::ScrollUpdate, QPoint(int(dx / steps), 0), at += 8);
        send(Qt::ScrollEnd, {}, at += 8);
    }

private slots:
    void initTestCase() {
        m_zone.emplace("Europe/Berlin");
        // The digest line is compared as English text with a 12-hour time ("today at 5 pm"), so
        // the result mustn't depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Points the defaults at a file in the temporary directory, so the swipe counter the tests
        // write stays out of the user's own settings.
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
    }
    void cleanupTestCase() {
        UserDefaults::useFileForTesting(QString());
        m_zone.reset();
    }

    void init() {
        m_data.emplace();
        // The count of used gestures is kept in the defaults, which outlive a single test. Without
        // this, swipes from an earlier test would add to the exact count of 3 checked in
        // swipesReadOpenAndDelete().
        UserDefaults::instance().remove(QString(NotificationCenterModel::kGesturesUsedKey));
        // Replacing the clock destroys the previous one, which is possible because cleanup() has
        // already released the store that pointed to it.
        m_clock = std::make_unique<async::ManualClock>(kNow);
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setNotices(sample());
        m_model = std::make_unique<NotificationCenterModel>();
        m_model->setStore(m_store.get());
        m_model->appeared();
    }

    // The model goes before the store it points to. A test may already have reset the model
    // itself; resetting an empty pointer does nothing.
    void cleanup() {
        m_model.reset();
        m_store.reset();
        m_data.reset();
    }

    // ---- the list -------------------------------------------------------------------------------

    void sectionsCountsAndTabs() {
        QCOMPARE(keysOf(m_model->newEntries()),
                 (QStringList{u"stack:linear"_s, u"Good morning"_s, u"Invitation: Planning"_s}));
        QCOMPARE(keysOf(m_model->earlierEntries()), (QStringList{u"read task"_s, u"read summary"_s}));
        // The invitation notice is not counted as new.
        QCOMPARE(m_model->unreadCount(), 4);
        QVERIFY(m_model->nextDigest().startsWith(u"Next: End-of-day summary today at 5 pm"_s));

        // The Unread tab drops the "Earlier" section and the digest line along with it.
        m_model->setTab(NotificationCenterModel::Tab::Unread);
        QVERIFY(m_model->earlierEntries().isEmpty());
        QCOMPARE(m_model->nextDigest(), QString());

        m_model->setTab(NotificationCenterModel::Tab::Mentions);
        QVERIFY(m_model->listEmpty());
        QCOMPARE(m_model->emptyState().title, u"No mentions"_s);

        // Even on All, the digest line needs at least one notice in the store to follow.
        m_store->setNotices({});
        m_model->setTab(NotificationCenterModel::Tab::All);
        QVERIFY(m_model->listEmpty());
        QCOMPARE(m_model->nextDigest(), QString());
    }

    void invitationsShowOnAllOnly() {
        m_store->setAccounts({account(u"ana@acme.com"_s)});
        m_store->setCalendars({calendar(u"ana@acme.com"_s, u"primary"_s)});
        // The id joins account, calendar and event with "|", matching the account and calendar set
        // just above.
        CalendarEvent invite = readmodel::event(u"ana@acme.com|primary|plan"_s, u"Planning"_s, kNow.addDays(2),
                                                kNow.addDays(2).addSecs(3600));
        // The answer is still open both on the event and on the attendee marked as self.
        invite.myResponse = u"needsAction"_s;
        Attendee ana;
        ana.email = u"ana@acme.com"_s;
        ana.isSelf = true;
        ana.responseStatus = u"needsAction"_s;
        invite.attendees = {ana};
        m_store->setEvents({invite});
        m_store->refreshInvites();
        // Polls while running the event loop, so the list need not be filled when refreshInvites()
        // returns. It is built from calendar events, not from notices: the sample already holds an
        // invitation notice and the expected size is still 1.
        QTRY_COMPARE(m_model->invitations().size(), 1);
        QCOMPARE(m_model->invitations().first().value<NoticeInvitation>().key, invite.id);
        m_model->setTab(NotificationCenterModel::Tab::Unread);
        QVERIFY(m_model->invitations().isEmpty());
    }

    void openStackAndMarkItRead() {
        // The key is saved before anything changes because the same one must still address the
        // stack after it has moved to "Earlier".
        const QString key = m_model->newEntries().first().value<NoticeStackEntry>().key;
        QVERIFY(!m_model->newEntries().first().value<NoticeStackEntry>().expanded);
        m_model->expand(key);
        QVERIFY(m_model->newEntries().first().value<NoticeStackEntry>().expanded);
        QCOMPARE(m_model->newEntries().first().value<NoticeStackEntry>().items.size(), 3);
        QCOMPARE(m_model->newEntries().first().value<NoticeStackEntry>().tool, NoticeTool::Linear);
        QCOMPARE(m_model->newEntries().first().value<NoticeStackEntry>().items.first().value<NoticeRow>().tool,
                 NoticeTool::Linear);

        m_model->markStackRead(key);
        QCOMPARE(m_model->toastMessage(), u"3 marked as read"_s);
        // The stack leaves "New" and forms again under "Earlier", led by the same notice: still open.
        QCOMPARE(keysOf(m_model->earlierEntries()).first(), u"stack:linear"_s);
        QVERIFY(m_model->earlierEntries().first().value<NoticeStackEntry>().expanded);

        m_model->collapse(key);
        QVERIFY(!m_model->earlierEntries().first().value<NoticeStackEntry>().expanded);
    }

    // ---- read, delete, undo -------------------------------------------------------------------------

    void markAllReadAndUndo() {
        // Haptics is a shared object, so the spy is made just before the action and counts only
        // what happens from here on.
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        m_model->markAllRead();
        // The invitation notice is marked read too.
        QCOMPARE(m_model->toastMessage(), u"5 marked as read"_s);
        QCOMPARE(m_model->toastIcon(), u"check-check"_s);
        QCOMPARE(haptics.count(), 1);
        QCOMPARE(haptics.first().first().toString(), u"alignment"_s);
        QCOMPARE(m_model->unreadCount(), 0);
        QVERIFY(!m_model->anyUnread());

        m_model->undoToast();
        QVERIFY(!m_model->hasToast());
        // Compares the whole list, so undo has to bring back the order and the read flags as well.
        // The two notices that were read before must stay read.
        QCOMPARE(m_store->notices(), sample());
        // Used once only.
        m_model->undoToast();
        QCOMPARE(m_store->notices(), sample());

        // Nothing unread: no change and no toast.
        m_store->noticesPart()->setNotices(
            QStringList{idOf(stored(u"linear 1"_s)), idOf(stored(u"linear 2"_s)), idOf(stored(u"linear 3"_s)),
                        idOf(stored(u"Good morning"_s)), idOf(stored(u"Invitation: Planning"_s))},
            true);
        // The five were marked read through the store, which raises no toast, so a toast here
        // could only come from markAllRead() itself.
        m_model->markAllRead();
        QVERIFY(!m_model->hasToast());
    }

    void clearReadAndUndoPutsThemBack() {
        m_model->clearRead();
        QCOMPARE(m_model->toastMessage(), u"2 deleted"_s);
        QCOMPARE(m_model->toastIcon(), u"trash-2"_s);
        QCOMPARE(m_store->notices().size(), 5);
        m_model->undoToast();
        // The deleted notices have to return to their old places, since the lists are compared in
        // order.
        QCOMPARE(m_store->notices(), sample());
    }

    void toastsReplaceAndLastSixSeconds() {
        m_model->remove(idOf(stored(u"read task"_s)));
        QCOMPARE(m_model->toastMessage(), u"Deleted"_s);
        const QString first = m_model->toastId();
        // Seconds after the first delete: the second toast appears at 4.0 and is due to go at
        // 10.0, while the first was due at 6.0. The steps below look at 6.5, 9.9 and 10.1, so a
        // timer that cleared whichever toast is showing would fail at 6.5.
        m_clock->advance(4000ms);
        m_model->remove(idOf(stored(u"read summary"_s)));
        QVERIFY(m_model->toastId() != first);
        // The first toast's time comes and leaves the second alone.
        m_clock->advance(2500ms);
        QVERIFY(m_model->hasToast());
        m_clock->advance(3400ms);
        QVERIFY(m_model->hasToast());
        m_clock->advance(200ms);
        QVERIFY(!m_model->hasToast());
        // Only the newest change could be undone: the first stays deleted.
        QCOMPARE(m_store->notices().size(), 5);
    }

    void toggleShowsNoToast() {
        m_model->toggleRead(idOf(stored(u"linear 1"_s)));
        QVERIFY(stored(u"linear 1"_s).isRead);
        QVERIFY(!m_model->hasToast());
        m_model->toggleRead(idOf(stored(u"linear 1"_s)));
        QVERIFY(!stored(u"linear 1"_s).isRead);
    }

    // ---- opening ------------------------------------------------------------------------------------

    void openingAMorningNoticeShowsItsReport() {
        QSignalSpy closed(m_model.get(), &NotificationCenterModel::closeRequested);
        // A morning notice is shown inside the centre, so it is marked read but no close is
        // requested, unlike a task notice.
        m_model->open(idOf(stored(u"Good morning"_s)));
        QVERIFY(stored(u"Good morning"_s).isRead);
        QVERIFY(m_model->hasReport());
        QCOMPARE(m_model->report()->title, u"Good morning"_s);
        QCOMPARE(closed.count(), 0);
        m_model->back();
        QVERIFY(!m_model->hasReport());
    }

    void openingATaskNoticeClosesThenRevealsTheTask() {
        TaskItem task;
        task.title = u"Fix the retry"_s;
        m_store->setTasks({task});
        Notice n = notice(u"New task from Linear"_s, kNow);
        n.taskID = task.id;
        m_store->setNotices({n});
        QSignalSpy closed(m_model.get(), &NotificationCenterModel::closeRequested);
        m_model->open(idOf(n));
        QCOMPARE(closed.count(), 1);
        QVERIFY(stored(n.title).isRead);
        // The centre goes at once; the task is revealed a quarter of a second later, also after it has gone.
        m_model.reset();
        // The delay is 250 ms: at 200 ms nothing may be revealed yet, and at 260 ms the task must
        // be. With the model already destroyed, the pending step can't rely on it.
        m_clock->advance(200ms);
        QVERIFY(!m_store->selectionPart()->taskDetailsToShow());
        m_clock->advance(60ms);
        QCOMPARE(m_store->selectionPart()->taskDetailsToShow(), std::optional<QUuid>(task.id));
    }

    void aClickWhileARowStandsOpenOnlyClosesIt() {
        // The model learns which row a swipe belongs to from the hovered id, not from the position
        // in the wheel event, so this has to come before swipe().
        m_model->setHovered(idOf(stored(u"read task"_s)));
        swipe(-150);
        QCOMPARE(m_model->swipeOffset(), -148.0);
        // A different notice is clicked than the one standing open. The click is used up by
        // closing the row, so this notice is neither read nor shown.
        m_model->open(idOf(stored(u"Good morning"_s)));
        QCOMPARE(m_model->swipeOffset(), 0.0);
        QVERIFY(!stored(u"Good morning"_s).isRead);
        QVERIFY(!m_model->hasReport());
    }

    void reportRequestsAreTakenOver() {
        const Notice evening = notice(u"Done today"_s, kNow, false, Notice::Kind::eod);
        m_store->noticesPart()->setReportToShow(evening);
        QCOMPARE(m_model->report(), std::optional<Notice>(evening));
        // Taking the request over also clears it in the store, so the same report isn't shown
        // again by the next centre.
        QVERIFY(!m_store->noticesPart()->reportToShow());

        // One waiting when a centre is made: taken as it comes on screen.
        m_model.reset();
        m_store->noticesPart()->setReportToShow(notice(u"Good morning"_s, kNow, false, Notice::Kind::morning));
        NotificationCenterModel later;
        later.setStore(m_store.get());
        // Called by hand because no QML engine creates this object. The request was set before
        // this model had a store, so there is no change to react to and it must be picked up here.
        later.componentComplete();
        QVERIFY(later.hasReport());
        QCOMPARE(later.report()->title, u"Good morning"_s);
    }

    // ---- keys ---------------------------------------------------------------------------------------

    void keysActOnTheHoveredRow() {
        const QString id = idOf(stored(u"linear 2"_s));
        // False means the key was not used and goes on to the window. With no row hovered, a plain
        // R has nothing to act on.
        QVERIFY(!m_model->handleKey(Qt::Key_R, Qt::NoModifier, u"r"_s, false));
        // No row hovered: Backspace and Delete are the window's.
        QVERIFY(!m_model->handleKey(Qt::Key_Backspace, Qt::NoModifier, QString(), false));
        QVERIFY(!m_model->handleKey(Qt::Key_Delete, Qt::NoModifier, QString(), false));
        QCOMPARE(m_store->notices().size(), 7);
        m_model->setHovered(id);
        QVERIFY(m_model->handleKey(Qt::Key_R, Qt::NoModifier, u"r"_s, false));
        QVERIFY(stored(u"linear 2"_s).isRead);
        // The last argument marks an auto-repeat. It is refused, since holding R down would
        // otherwise flip the notice between read and unread.
        QVERIFY(!m_model->handleKey(Qt::Key_R, Qt::NoModifier, u"r"_s, true));
        QVERIFY(stored(u"linear 2"_s).isRead);

        QVERIFY(m_model->handleKey(Qt::Key_Backspace, Qt::NoModifier, QString(), false));
        QCOMPARE(m_store->notices().size(), 6);
        QCOMPARE(m_model->toastMessage(), u"Deleted"_s);
        QVERIFY(m_model->handleKey(Qt::Key_Z, Qt::ControlModifier, u"z"_s, false));
        QCOMPARE(m_store->notices().size(), 7);
        QVERIFY(!m_model->hasToast());
        // The undo was used up by the first Ctrl+Z, so the second is passed on.
        QVERIFY(!m_model->handleKey(Qt::Key_Z, Qt::ControlModifier, u"z"_s, false));

        // Gone from the store: the hovered id no longer counts, and Delete goes on to the window.
        m_store->noticesPart()->removeNotices({stored(u"linear 2"_s).id});
        QVERIFY(!m_model->handleKey(Qt::Key_R, Qt::NoModifier, u"r"_s, false));
        QVERIFY(!m_model->handleKey(Qt::Key_Delete, Qt::NoModifier, QString(), false));
        QVERIFY(!m_model->handleKey(Qt::Key_Backspace, Qt::ShiftModifier, QString(), false));
        QCOMPARE(m_store->notices().size(), 6);
    }

    // Marking everything read needs no hovered row, unlike the plain R.
    void ctrlShiftRAndEscape() {
        QVERIFY(m_model->handleKey(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, u"R"_s, false));
        QCOMPARE(m_model->toastMessage(), u"5 marked as read"_s);
        QSignalSpy closed(m_model.get(), &NotificationCenterModel::closeRequested);
        QVERIFY(m_model->handleKey(Qt::Key_Escape, Qt::NoModifier, QString(), false));
        QCOMPARE(closed.count(), 1);
    }

    void ctrlZYieldsToTheWindowsUndoToast() {
        m_model->remove(idOf(stored(u"read task"_s)));
        // The undo action is empty, because only the presence of the window's own undo offer
        // matters. While it stands, Ctrl+Z is left to the window and the centre's toast stays;
        // once dismissed, the same key brings the deleted notice back.
        m_store->eventsPart()->offerUndoEdit(u"Moved"_s, [] {});
        QVERIFY(!m_model->handleKey(Qt::Key_Z, Qt::ControlModifier, u"z"_s, false));
        QVERIFY(m_model->hasToast());
        m_store->eventsPart()->dismissUndoEdit();
        QVERIFY(m_model->handleKey(Qt::Key_Z, Qt::ControlModifier, u"z"_s, false));
        QCOMPARE(m_store->notices().size(), 7);
    }

    void notificationSettingsCloseTheCentreAndComeToTheFront() {
        QStringList steps;
        AppActions::setActivateApplication([&] { steps << u"activate"_s; });
        connect(m_model.get(), &NotificationCenterModel::closeRequested, this, [&] { steps << u"close"_s; });
        connect(m_model.get(), &NotificationCenterModel::openSettingsRequested, this, [&] { steps << u"settings"_s; });
        m_model->openNotificationSettings();
        // The callback is global and captures the local steps by reference. It is cleared before
        // the first check, because a failing QCOMPARE returns at once and would leave it pointing
        // to a dead list.
        AppActions::setActivateApplication({});
        // The settings window opens last, so it stands over the window that was active.
        QCOMPARE(steps, (QStringList{u"close"_s, u"activate"_s, u"settings"_s}));
        QCOMPARE(m_store->settingsSection(), SettingsSection::notifications);
    }

    // ---- swipes ---------------------------------------------------------------------------------------

    void swipesReadOpenAndDelete() {
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        const QString id = idOf(stored(u"linear 1"_s));
        m_model->setHovered(id);

        // 140 is past the point where a release toggles the read state, so the row gives one
        // haptic and springs shut, with no toast.
        swipe(140);
        QVERIFY(stored(u"linear 1"_s).isRead);
        QCOMPARE(haptics.count(), 1);
        QCOMPARE(haptics.first().first().toString(), u"levelChange"_s);
        QCOMPARE(m_model->swipeMotion(), NotificationCenterModel::SwipeMotion::Close);
        QVERIFY(!m_model->hasToast());
        // The row's record outlives the release so that it can spring shut, and a delayed reset
        // then clears it. 400 ms is enough for that reset to have run.
        m_clock->advance(400ms);
        QCOMPARE(m_model->swipeId(), QString());

        swipe(-150);
        QCOMPARE(m_model->swipeId(), id);
        QCOMPARE(m_model->swipeOffset(), -148.0);
        QCOMPARE(m_model->swipeMotion(), NotificationCenterModel::SwipeMotion::Open);
        // The open row's Read button.
        m_model->swipeToggleRead(id);
        QVERIFY(!stored(u"linear 1"_s).isRead);
        QCOMPARE(m_model->swipeOffset(), 0.0);

        // Twenty moves of -13 carry the row far enough left for the release to delete it. The
        // record is dropped at once, with no wait on the clock as after the first swipe.
        swipe(-260, 20);
        QCOMPARE(m_store->notices().size(), 6);
        QCOMPARE(m_model->toastMessage(), u"Deleted"_s);
        QCOMPARE(m_model->swipeId(), QString());
        // Three swipes were released, to read, to open and to delete. Pressing the open row's
        // button adds nothing to the count, and at three the hint is no longer shown.
        QCOMPARE(m_model->gesturesUsed(), 3);
        QVERIFY(!m_model->showsGestureHint());

        // Undone, the row comes back at rest.
        m_model->undoToast();
        QCOMPARE(m_store->notices().size(), 7);
        QCOMPARE(m_model->swipeOffset(), 0.0);
    }

    void aSwipeWithoutPhasesEndsAfterAPause() {
        m_model->setHovered(idOf(stored(u"read task"_s)));
        ulong at = 5000;
        // Fifteen moves of -10, 16 ms apart, run from 5016 to 5240. The first both begins the
        // gesture and counts towards the travel, hence -150.
        for (int i = 0; i < 15; ++i) send(Qt::NoScrollPhase, QPoint(-10, 0), at += 16);
        QCOMPARE(m_model->swipeOffset(), -150.0);
        QVERIFY(m_model->wheelGestureOpen());
        // No end event arrives without phases, so the model is told the time instead: 150 ms after
        // the last move counts as the release, and the row settles at its open offset.
        m_model->wheelIdle(at + 150);
        QCOMPARE(m_model->swipeOffset(), -148.0);
        QVERIFY(!m_model->wheelGestureOpen());
    }

    void aMouseWheelNeverSwipes() {
        m_model->setHovered(idOf(stored(u"read task"_s)));
        // Has a sideways angle delta but no pixel delta and no phase, as a tilting mouse wheel
        // reports it. The model refuses it, leaving the event to scroll the list.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QVERIFY(!m_model->handleWheel(&wheel));
        QCOMPARE(m_model->swipeId(), QString());
    }
};

// A core application is enough, since the tests build their wheel events and key presses by hand
// and open no window.
QTEST_GUILESS_MAIN(TestNotificationCenter)
}  // namespace tst_NotificationCenter
#include "tst_NotificationCenter.moc"
