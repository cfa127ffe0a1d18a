#pragma once

// The store's part for the calendar (`Store.events`). Its read side: which
// accounts and calendars are switched on, which events the user sees and on
// which days, which calendars the user can write, the colours of events, the
// display titles and today's agenda, and the menu-bar countdown. It keeps the
// local changes the feed does not show yet (pending replies, edits, creates
// and removals) and lays them over the feed when the store publishes it (the
// store's PendingOverlays port).
//
// Its write side: every change to an event (move, resize, edit, cancel,
// create, reply) is made in the store at once and then written to the
// calendar service of the event's account in a coroutine; a failure takes
// back only what that call changed, and only while nothing newer replaced it.
// After every wait a coroutine checks that the part still exists and that the
// session is the one it began in, and finds its event again by id. Around the
// writes: the notify-guests question, the three undo slots (create, edit,
// cancel), the decline question, the re-read of calendars after a write, and
// the operations the assistant's action executor calls. It fills the store's
// EventChanges and EventResponses ports.
//
// The derived lists are caches stamped with the store's derivedVersion and
// rebuilt on the first read after it moved. The views read them through
// readers that notify when it moves: the list model DayEventsModel, one
// event's look (EventLook) and the calendar page's DayContent.

#include "Models/CalendarEvent.h"
#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/GuestPick.h"
#include "Models/MenuBarCountdown.h"
#include "Models/TaskItem.h"
#include "Services/Providers/CalendarWriter.h"
#include "Store/Events/AlertSchedule.h"
#include "Store/Events/EventEdits.h"
#include "Store/Events/PendingEventChange.h"
#include "Store/Events/UndoOffers.h"
#include "Store/Feed/PendingReply.h"
#include "Store/Ports/AssistantCalendar.h"
#include "Store/Ports/EventChanges.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/EventResponses.h"
#include "Store/Ports/NotificationPosts.h"
#include "Store/Ports/PendingOverlays.h"
#include "Store/Ports/RunningLate.h"
#include "Store/Ports/TaskCalendar.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDebouncer.h"
#include "Support/Kit/Palettes.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppStore;
class Calendar;

class CalendarEvents : public QObject,
                       public ports::PendingOverlays,
                       public ports::EventChanges,
                       public ports::EventResponses,
                       public ports::EventOperations,
                       public ports::RunningLate,
                       public ports::TaskCalendar,
                       public ports::AssistantCalendar {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList enabledAccounts READ qmlEnabledAccounts NOTIFY derivedVersionChanged)
    // Each account's calendars (gCalendar lists) by the account's email.
    Q_PROPERTY(QVariantMap calendarsByAccount READ qmlCalendarsByAccount NOTIFY derivedVersionChanged)
    // The event whose after-decline question is open, or undefined.
    Q_PROPERTY(QVariant declinePrompt READ qmlDeclinePrompt WRITE setQmlDeclinePrompt NOTIFY declinePromptChanged)
    Q_PROPERTY(QVariantList todaysAgenda READ qmlTodaysAgenda NOTIFY todaysAgendaChanged)
    // A text, or undefined when the menu bar shows no meeting.
    Q_PROPERTY(QVariant menuBarTitle READ qmlMenuBarTitle NOTIFY menuBarChanged)
    // A menuBarCountdown, or undefined.
    Q_PROPERTY(QVariant menuBarCountdown READ qmlMenuBarCountdown NOTIFY menuBarChanged)
    // The change waiting for the notify-guests question (a pendingEventChange), or undefined.
    Q_PROPERTY(QVariant pendingEventChange READ qmlPendingEventChange NOTIFY pendingEventChangeChanged)
    // The undo slots: an undoableCreate, undoableEdit or undoableCancel, or undefined.
    Q_PROPERTY(QVariant undoableCreate READ qmlUndoableCreate NOTIFY undoableCreateChanged)
    Q_PROPERTY(QVariant undoableEdit READ qmlUndoableEdit NOTIFY undoableEditChanged)
    Q_PROPERTY(QVariant undoableCancel READ qmlUndoableCancel NOTIFY undoableCancelChanged)
    Q_PROPERTY(bool isCreatingEvent READ isCreatingEvent NOTIFY isCreatingEventChanged)

public:
    using PendingReply = ::PendingReply;

    using GuestNotice = calendarwriter::GuestNotice;

    // A pending edit: the fields as edited, when, and the change that made it
    // (so a failing write can tell its own entry from a newer one).
    struct PendingEdit {
        EventEdits fields;
        QDateTime at;
        QUuid change{};
        bool operator==(const PendingEdit&) const = default;
    };
    // A created event the feed has not delivered yet, and when it was created.
    struct PendingCreate {
        CalendarEvent event;
        QDateTime at;
        bool operator==(const PendingCreate&) const = default;
    };

    // How long each kind of pending change is laid over the feed at most.
    static constexpr std::chrono::seconds kReplyWindow{21600};
    static constexpr std::chrono::seconds kEditWindow{600};
    static constexpr std::chrono::seconds kCreateWindow{600};
    static constexpr std::chrono::seconds kRemovalWindow{1800};
    // The menu bar shows the next meeting from this long before it starts.
    static constexpr qint64 kNextMeetingHorizonSeconds = 10800;
    // Titles longer than this are shortened in the menu bar.
    static constexpr int kMenuBarTitleLimit = 22;
    // How long each undo offer stands.
    static constexpr std::chrono::seconds kUndoCreateWindow{8};
    static constexpr std::chrono::seconds kUndoEditWindow{6};
    static constexpr std::chrono::seconds kUndoCancelWindow{6};
    // Occurrences of a series answered one by one after a series answer, at most.
    static constexpr int kMaxStragglers = 26;
    // The longest the program waits at quit for a held-back cancel to reach its calendar.
    static constexpr std::chrono::seconds kQuitSendLimit{3};

    // Made by the store it belongs to.
    explicit CalendarEvents(AppStore& store);
    ~CalendarEvents() override;

    qint64 derivedVersion() const;

    // ---- accounts and calendars -----------------------------------------------------------

    // In stored order.
    QList<GoogleAccount> enabledAccounts() const;
    // The first account with this e-mail, ignoring case, enabled or not.
    std::optional<GoogleAccount> account(const QString& email) const;
    // The calendars of exactly this account e-mail, in stored order.
    QList<GCalendar> calendars(const QString& email) const;
    // The calendar the event belongs to.
    std::optional<GCalendar> calendar(const CalendarEvent& event) const;
    // Keys of the calendars switched on, of accounts that are known and enabled.
    QSet<QString> enabledCalendarKeys() const;

    // ---- visible events ---------------------------------------------------------------------

    // The events the calendar shows, by start: enabled calendars only, declined
    // ones only when kept or asked for, each meeting once.
    const QList<CalendarEvent>& visibleEvents();
    // The visible events overlapping the local day of `date`, by start.
    QList<CalendarEvent> events(const QDateTime& date);
    // Visible timed events of the calendars the user can write.
    const QList<CalendarEvent>& myTimedEvents();
    // The same for the day of `day`.
    QList<CalendarEvent> myTimedEvents(const QDateTime& day) override;

    // ---- colours ------------------------------------------------------------------------------

    // One palette per known calendar, by calendar key.
    const QHash<QString, kit::EventPalette>& calendarPalettes();
    // The calendar's palette, or the fixed blue one.
    kit::EventPalette palette(const QString& calendarKey);
    // The event's own colour when it has one, else its calendar's palette.
    kit::EventPalette palette(const CalendarEvent& event);

    // ---- titles, today and the menu bar ---------------------------------------------------------

    // The title as shown, with the user's own names left out; cached per title.
    Q_INVOKABLE QString displayTitle(const CalendarEvent& event) override;
    // The user's own timed events of today that are neither declined nor cancelled.
    QList<CalendarEvent> todaysAgenda();
    // "<title> · 12m left" or "<title> · in 1h 5m"; absent signed out, with the
    // setting off, or without a meeting under way or due within three hours.
    std::optional<QString> menuBarTitle();
    std::optional<MenuBarCountdown> menuBarCountdown();

    // ---- the decline question -------------------------------------------------------------

    const std::optional<CalendarEvent>& declinePrompt() const { return m_declinePrompt; }
    // A change moves the derived version: the visible events keep the question's event.
    void setDeclinePrompt(std::optional<CalendarEvent> event);

    // ---- changes to events (CalendarEvents_Changes.cpp) -----------------------------------------
    //
    // Each checks that the user may change the event (its organiser, in a
    // calendar the user can write or one the store does not know); a refusal
    // goes to the store's error line. A change to an event with other guests
    // waits for the notify-guests question, except a move or edit of a
    // Microsoft event, which tells them.

    // The change waiting for the notify-guests question; a new one replaces it unsent.
    const std::optional<PendingEventChange>& pendingEventChange() const { return m_pendingEventChange; }
    void setPendingEventChange(std::optional<PendingEventChange> change);
    // Saves the details card's fields; nothing when they equal the event's.
    Q_INVOKABLE void saveEventEdits(const CalendarEvent& event, const EventEdits& edits);
    // Keeps the duration; a move of a second or less is no move. Offers an undo
    // for an event without other guests.
    Q_INVOKABLE void moveEvent(const CalendarEvent& event, const QDateTime& start);
    // Ends the event at `end`, which must be after its start.
    Q_INVOKABLE void resizeEvent(const CalendarEvent& event, const QDateTime& end);
    Q_INVOKABLE void cancelEvent(const CalendarEvent& event) override;
    // The question's answer: applies the waiting change, telling the guests or not.
    Q_INVOKABLE void resolvePendingEventChange(bool notify);
    // The question closed without an answer: the change is dropped unsent.
    Q_INVOKABLE void dropPendingEventChange() { setPendingEventChange(std::nullopt); }

    // ---- writing and re-reading (CalendarEvents_Sending.cpp) ---------------------------------

    // The writer of the account with this e-mail (Graph for a Microsoft account,
    // else Google); none while the program has no writer for that service.
    std::unique_ptr<CalendarWriter> calendarAPI(const QString& email) const override;
    // Asks the server to read the account's calendars (all of them for an empty
    // list) and pulls and publishes the feed. Failures are logged, never thrown.
    QCoro::Task<> pollAndPull(QString email, QStringList calendarIds) override;

    // ---- undo offers (CalendarEvents_Undo.cpp) -------------------------------------------------

    const std::optional<UndoableCreate>& undoableCreate() const { return m_undoableCreate; }
    const std::optional<UndoableEdit>& undoableEdit() const { return m_undoableEdit; }
    const std::optional<UndoableCancel>& undoableCancel() const { return m_undoableCancel; }
    // The general offer to take back the last change, for six seconds; `undo` replaces an earlier one unrun.
    void offerUndoEdit(const QString& message, std::function<void()> undo) override;
    Q_INVOKABLE void dismissUndoEdit();
    Q_INVOKABLE void undoEdit();
    // The offer to delete a just-created event again, for eight seconds.
    void offerUndoCreate(const QString& eventKey, const QString& message, bool invitedGuests);
    Q_INVOKABLE void dismissUndoCreate();
    Q_INVOKABLE void undoCreate();
    // Sends the held-back cancel now.
    Q_INVOKABLE void commitUndoableCancel();
    // Brings the held-back cancel's events back; nothing is sent.
    Q_INVOKABLE void undoCancel();
    // At quit: sends the held-back cancel and waits for its write, at most `limit`.
    void finishBeforeQuit(std::chrono::milliseconds limit = kQuitSendLimit);

    // Another user takes the computer: the changes laid over the feed, the
    // offers to take one back, the question about guests and the decline
    // prompt are the one leaving's. A held-back cancel still goes out on its
    // own time, as the one leaving asked.
    void forgetUser();

    // ---- creating (CalendarEvents_Create.cpp) -------------------------------------------------

    // Calendars the user may create in: owner or writer, of a connected, enabled account.
    QList<GCalendar> writableCalendars() const override;
    // Opens the composer with a new draft at `start` in the first writable primary calendar.
    Q_INVOKABLE void composeEvent(const QDateTime& start) { composeEvent(start, {}); }
    // The same, with `fill` given the new draft before the composer shows it:
    // the composer reads its draft once, as it opens.
    void composeEvent(const QDateTime& start, const std::function<void(EventDraft&)>& fill);
    // Creates the draft's event; true when the calendar service took it. From
    // the grid (`onGrid`) it opens its popover and offers an undo; from the
    // composer it closes the composer.
    QCoro::Task<bool> createEvent(EventDraft draft, bool onGrid);
    bool isCreatingEvent() const { return m_isCreatingEvent; }
    // Creates a proposed event (the find-time card's) in `calendar` and shows it
    // at once, kept over the feed until the feed has it, then has the server read
    // that calendar again. Throws the write's failure; absent when the session
    // ended before the answer, which records nothing.
    QCoro::Task<std::optional<CalendarEvent>> createOnCalendar(EventDraft draft, GCalendar calendar);

    // ---- replies (CalendarEvents_Replies.cpp) ---------------------------------------------------

    // Answers the invitation ("accepted", "tentative", "declined") on the event
    // and every occurrence of its series in its calendar, then writes it and
    // answers the occurrences the service left behind. Never throws.
    QCoro::Task<> respond(CalendarEvent event, QString status) override;
    // The decline question's answer: keep the event on the calendar, or not.
    Q_INVOKABLE void resolveDecline(bool keep);

    // ---- the assistant's operations (CalendarEvents_Assistant.cpp) ------------------------------
    //
    // Called by the assistant's action executor. Refusals throw
    // PlenwickExecutionError instead of touching the error line; a move, edit or
    // cancel returns once its write has ended and throws when the write failed
    // (the event is put back as for the user's own change).

    // The writable calendar an action's loose naming comes to: the named one, the
    // account's primary or first, else the first primary or first of all.
    std::optional<GCalendar> plenwickCalendar(const std::optional<QString>& accountEmail,
                                              const std::optional<QString>& calendarId) const override;
    QCoro::Task<CalendarEvent> plenwickCreateEvent(QString title, QDateTime start, QDateTime end, QStringList guests,
                                                   std::optional<QString> accountEmail,
                                                   std::optional<QString> calendarId, std::optional<QString> location,
                                                   std::optional<QString> notes, bool addMeet) override;
    // Throws when refused, and when the change waits for the notify-guests question.
    QCoro::Task<> plenwickMoveEvent(CalendarEvent event, QDateTime start, QDateTime end, bool userOK) override;
    QCoro::Task<> plenwickEditEvent(CalendarEvent event, EventEdits edits, bool notifyGuests, bool userOK) override;
    QCoro::Task<> plenwickCancelEvent(CalendarEvent event, bool notifyGuests, bool userOK) override;
    QCoro::Task<> plenwickReread(QString key) override;
    // Deletes the event with this id at once and waits for the write; a failed
    // write brings the event back and is thrown. An unknown id does nothing.
    QCoro::Task<> plenwickDeleteEvent(QString key, GuestNotice notify);
    QCoro::Task<> plenwickDeleteEvent(QString key) override {
        return plenwickDeleteEvent(std::move(key), GuestNotice::none);
    }
    // respond(), throwing the write's error once the answer is put back.
    QCoro::Task<> plenwickRespond(CalendarEvent event, QString status) override;

    // ---- invitations and meeting-start alerts (CalendarEvents_Invites.cpp) ----------------------

    using EventStartAlert = ports::NotificationPosts::EventStartAlert;
    // How far ahead invitations count, in days.
    static constexpr int kInviteHorizonDays = 14;
    // Alerts fire this long before the meeting starts.
    static constexpr qint64 kStartAlertLeadSeconds = 60;
    static constexpr qint64 kStartAlertHorizonSeconds = 86400;
    static constexpr int kMaxStartAlerts = 40;
    static constexpr qint64 kInviteReminderLeadSeconds = 3600;
    static constexpr std::chrono::milliseconds kStartAlertDebounce{1000};

    // Invitations still waiting for the user's answer, earliest first, each
    // recurring series once and equal one-off invitations once.
    QList<CalendarEvent> computeInvitesNeedingReply() override;
    // Announces each new invitation once, withdraws what no longer needs a reply
    // and times the reminders.
    void announceInvites() override;
    // Hands the wanted start alerts over 1 s after the last call.
    void scheduleEventStartAlertsSoon() override;
    // Times the alerts and reminders again from the wall clock; what a sleep or
    // a clock change carried past its moment is dropped.
    void retimeAlerts() override { m_alerts.retime(); }
    // The start alerts wanted now, at most 40, earliest first.
    QList<EventStartAlert> upcomingStartAlerts();
    EventStartAlert startAlert(const CalendarEvent& event);
    // Brings the timed start alerts in line with `alerts`: what is not listed
    // is dropped, what changed is timed again.
    void syncEventStarts(const QList<EventStartAlert>& alerts);
    // The notifications timed and not yet posted, by identifier.
    const AlertSchedule& alertSchedule() const { return m_alerts; }
    // "series|<account>|<calendar>|<series id>", or empty for an event outside a series.
    static QString seriesMarker(const CalendarEvent& event);

    // ---- meetings (CalendarEvents_Meetings.cpp) ---------------------------------------------------

    static constexpr qint64 kRunningLateBeforeSeconds = 300;
    static constexpr qint64 kRunningLateAfterSeconds = 900;
    static constexpr qint64 kFollowUpWindowSeconds = 1800;

    // From five minutes before the start until fifteen minutes after it, while
    // the meeting runs and someone can be told. `at` defaults to the store's now.
    Q_INVOKABLE bool canRunLate(const CalendarEvent& event, const QVariant& at = QVariant());
    bool canRunLate(const CalendarEvent& event, const std::optional<QDateTime>& at);
    // The other guests' usable addresses, trimmed, each once ignoring case.
    QStringList runningLateRecipients(const CalendarEvent& event) const;
    // A mail to them; none without recipients.
    std::optional<QUrl> runningLateURL(const CalendarEvent& event) const;
    Q_INVOKABLE void openRunningLate(const CalendarEvent& event) override;
    // Today's meetings with guests that ended in the last half hour and were not dismissed, latest first.
    QList<CalendarEvent> followUpMeetings();
    Q_INVOKABLE void dismissFollowUp(const CalendarEvent& event);
    // Asks the assistant for a follow-up when it can take one.
    Q_INVOKABLE void sendFollowUp(const CalendarEvent& event);
    // The best open inbox task that fits into `minutes`.
    std::optional<TaskItem> taskThatFits(int minutes);
    QString followUpKey(const CalendarEvent& event) const;

    // ---- guest lookup (CalendarEvents_Guests.cpp) ---------------------------------------------------

    // Everyone on the account's events, in order of first appearance.
    QList<GuestPick> knownPeople(const QString& accountEmail) const;
    // Colleagues of the account's domain from its events and its company directory,
    // the most met first.
    QCoro::Task<QList<GuestPick>> workspacePeople(QString accountEmail);

    // ---- pending changes ------------------------------------------------------------------------

    // Reply key → the answer sent; saved by whoever changes it (saveReplies()).
    QHash<QString, PendingReply>& pendingReplies();
    void savePendingReplies();
    // Event id → the edit.
    QHash<QString, PendingEdit>& pendingEdits() { return m_pendingEdits; }
    // Id of the created event → the event.
    QHash<QString, PendingCreate>& pendingCreates() { return m_pendingCreates; }
    // Removal key → when the event was removed.
    QHash<QString, QDateTime>& pendingRemovals() { return m_pendingRemovals; }

    // "<account e-mail>|<calendar id>|<series id, or the event id>".
    static QString replyKey(const CalendarEvent& event);
    // "<event id>|<title>|<start>|<end>", times as seconds since 1970.
    static QString removalKey(const CalendarEvent& event);

    bool hasPendingOverlays() const override;
    void applyPendingReplies(QList<CalendarEvent>& events) override;
    void applyPendingEdits(QList<CalendarEvent>& events) override;
    void applyPendingCreates(QList<CalendarEvent>& events, const QSet<QString>& hidden) override;
    void applyPendingRemovals(QList<CalendarEvent>& events) override;
    void carryAllDay(const Calendar& from, const Calendar& to) override;

    // ---- for QML ----------------------------------------------------------------------------

    Q_INVOKABLE QVariantList eventsOn(const QDateTime& date);
    // followUpMeetings(), taskThatFits() and knownPeople() for the views.
    Q_INVOKABLE QVariantList followUps();
    // A taskItem, or undefined.
    Q_INVOKABLE QVariant taskThatFitsIn(int minutes);
    Q_INVOKABLE QVariantList calendarsFor(const QString& email) const;
    Q_INVOKABLE QVariant calendarFor(const CalendarEvent& event) const;
    // kit::EventPalette values; the design kit resolves them for the appearance.
    Q_INVOKABLE QVariant paletteForEvent(const CalendarEvent& event);

signals:
    void derivedVersionChanged();
    void declinePromptChanged();
    void pendingEventChangeChanged();
    void undoableCreateChanged();
    void undoableEditChanged();
    void undoableCancelChanged();
    void isCreatingEventChanged();
    // A write the assistant waits for has ended.
    void changeSettled();
    void todaysAgendaChanged();
    // Anything the menu-bar title and countdown read may have changed.
    void menuBarChanged();

private:
    template <class T>
    struct Stamped {
        qint64 version = -1;
        T value{};
    };
    // The meeting the menu bar is about, with the others running at the same time.
    struct MenuBarMeeting {
        CalendarEvent event;
        bool isNow = false;
        int othersRunning = 0;
    };

    // ---- writes ----
    bool sameSession(quint64 epoch) const;
    std::optional<qsizetype> indexOfEvent(const QString& id) const;
    // The event's organiser is the user and its calendar is one the user writes (or unknown).
    bool mayChange(const CalendarEvent& event) const;
    // Sets the error line to the refusal, the title and "." when the user may not change the event.
    bool permitted(const CalendarEvent& event, const QString& refusal);
    // The notice a change goes out with without asking; none when the question must be asked.
    static std::optional<GuestNotice> noticeWithoutAsking(const PendingEventChange& change);
    void askAboutGuests(const PendingEventChange& change);
    // Makes the change in the store and hands it on; false when the event has gone.
    bool apply(const PendingEventChange& change, GuestNotice notify);
    // `epoch`: the session the change was made in (the current one when absent).
    void send(const PendingEventChange& change, GuestNotice notify, std::optional<quint64> epoch = std::nullopt);
    static QCoro::Task<> sendChange(QPointer<CalendarEvents> self, quint64 epoch, PendingEventChange change,
                                    GuestNotice notify, std::optional<PendingEdit> stamp, bool reread);
    void rollBack(const PendingEventChange& change, const std::optional<PendingEdit>& stamp,
                  std::exception_ptr failure);
    QCoro::Task<> rereadAfterWrite(CalendarEvent prior);
    // The account's writer, or throws when there is none.
    std::unique_ptr<CalendarWriter> writer(const QString& email) const;
    // `event` as it was before `change` moved it.
    void offerUndoMove(const CalendarEvent& event, const QString& verb, const QUuid& change);
    void offerUndo(const PendingEventChange& change, const QList<CalendarEvent>& removed);
    void setUndoableCreate(std::optional<UndoableCreate> offer);
    void setUndoableEdit(std::optional<UndoableEdit> offer);
    void setUndoableCancel(std::optional<UndoableCancel> offer);
    // Restarts a slot's timer; when `window` runs out, `close` runs only while `slot` still holds offer `id`.
    template <typename Offer>
    void startUndoWindow(async::Clock::TimerId& timer, std::chrono::seconds window,
                         std::optional<Offer> CalendarEvents::*slot, QUuid id, void (*close)(CalendarEvents&));
    void setIsCreatingEvent(bool creating);
    // A made event: a pending create and the store's events.
    void recordCreated(const CalendarEvent& created);
    void rereadAfterCreate(const GCalendar& calendar);
    // respond() and plenwickRespond(); `rethrow`: a failed write is thrown after the rollback.
    QCoro::Task<> answer(CalendarEvent event, QString status, bool rethrow);
    QCoro::Task<> answerStragglers(CalendarEvent event, QString status, CalendarWriter& writer);
    void rollBackReply(const CalendarEvent& event, const QString& key, const QUuid& token,
                       const QList<CalendarEvent>& before, std::exception_ptr failure);
    // An answered invitation's notices need no more attention.
    void markInviteNoticesRead(const QList<CalendarEvent>& answered);
    static GuestNotice assistantNotice(const CalendarEvent& event, bool notifyGuests);
    // Throws unless the user's OK stands behind a change to a meeting with guests
    // (as handed in, or as the store now holds it).
    void refuseGuestsWithoutOK(const CalendarEvent& event, bool userOK) const;
    // For the assistant: records the outcome of a change it waits for.
    void settle(const QUuid& change, std::exception_ptr failure);
    static QCoro::Task<> settled(QPointer<CalendarEvents> self, QUuid change);
    QCoro::Task<> applyAndWait(PendingEventChange change, GuestNotice notify);

    QSet<QString> myCalendarKeys() const;
    QStringList selfNames() const;
    kit::EventPalette eventPalette(const QString& hex);
    std::optional<MenuBarMeeting> menuBarMeeting();
    QDateTime overlayNow() const;

    QVariantList qmlEnabledAccounts() const;
    QVariantMap qmlCalendarsByAccount();
    QVariant qmlDeclinePrompt() const;
    void setQmlDeclinePrompt(const QVariant& value);
    QVariantList qmlTodaysAgenda();
    QVariant qmlMenuBarTitle();
    QVariant qmlMenuBarCountdown();
    QVariant qmlPendingEventChange() const;
    QVariant qmlUndoableCreate() const;
    QVariant qmlUndoableEdit() const;
    QVariant qmlUndoableCancel() const;

    AppStore& m_store;

    // The visible events as places in the published list they were picked from,
    // by start: the records stay where the store keeps them, not copied again.
    struct VisibleOrder {
        QList<CalendarEvent> events;  // shares the store's list
        std::vector<qsizetype> byStart;
        // The longest visible event, so a day's look-up starts near it.
        qint64 longestMs = 0;
        const CalendarEvent& at(size_t i) const { return events.at(byStart[i]); }
    };
    const VisibleOrder& visibleOrder();
    void forEachMyTimedEvent(const std::function<bool(const CalendarEvent&)>& visit);

    Stamped<VisibleOrder> m_visibleOrder;
    // The user's unanswered invitations in enabled calendars, whenever they
    // are, in published order: the events they are picked from change mostly
    // by a time block coming or going, which patches them.
    struct InviteCandidates {
        bool valid = false;
        quint64 eventsRevision = 0;
        QSet<QString> enabled;
        QList<CalendarEvent> events;
    };
    InviteCandidates m_inviteCandidates;
    const QList<CalendarEvent>& inviteCandidates(const QSet<QString>& enabled);
    // Lists made only when asked for as a whole.
    Stamped<QList<CalendarEvent>> m_visibleCache;
    Stamped<QHash<qint64, QList<CalendarEvent>>> m_dayCache;  // by the day's start, in ms
    Stamped<QList<CalendarEvent>> m_myTimedCache;
    Stamped<QHash<QString, kit::EventPalette>> m_paletteCache;
    Stamped<QVariantMap> m_calendarsByAccountCache;
    struct KnownPeople {
        qint64 derivedVersion = -1;
        qint64 peopleVersion = -1;
        QList<GuestPick> people;
    };
    mutable QHash<QString, KnownPeople> m_knownPeople;  // by account
    QHash<QString, kit::EventPalette> m_palettesByHex;
    QHash<QString, QString> m_titleCache;
    QStringList m_titleCacheNames;

    std::optional<CalendarEvent> m_declinePrompt;

    QHash<QString, PendingEdit> m_pendingEdits;
    QHash<QString, PendingCreate> m_pendingCreates;
    QHash<QString, QDateTime> m_pendingRemovals;
    // Reply key → the answer that recorded the pending reply now under it.
    QHash<QString, QUuid> m_replyAnswers;

    std::optional<PendingEventChange> m_pendingEventChange;
    std::optional<UndoableCreate> m_undoableCreate;
    std::optional<UndoableEdit> m_undoableEdit;
    std::optional<UndoableCancel> m_undoableCancel;
    std::function<void()> m_undoEditAction;
    async::Clock::TimerId m_undoCreateExpiry = 0;
    async::Clock::TimerId m_undoEditExpiry = 0;
    async::Clock::TimerId m_undoCommit = 0;
    // The session the held-back cancel was made in.
    quint64 m_undoCancelEpoch = 0;
    bool m_isCreatingEvent = false;

    // Invitations and start alerts.
    void postInviteNotices(const QList<CalendarEvent>& fresh);
    static QCoro::Task<> handOverInvites(QPointer<CalendarEvents> self, QList<CalendarEvent> fresh);
    // Forgets the announced invitations whose events are over or gone from the feed.
    void forgetWhatIsOver(const QSet<QString>& inviteIDs);
    void timeInviteReminders(const QList<CalendarEvent>& invites);
    void fire(const QString& what, QCoro::Task<> post);
    AlertSchedule m_alerts;
    async::Debouncer m_startAlertSync;

    // Changes whose write the assistant waits for, and the outcomes not yet taken.
    QSet<QUuid> m_awaitedChanges;
    QHash<QUuid, std::exception_ptr> m_settledChanges;
};
