#pragma once

// The store's part for the read side of the calendar (`Store.events`): which
// accounts and calendars are switched on, which events the user sees and on
// which days, which calendars the user can write, the colours of events, the
// display titles and today's agenda, and the menu-bar countdown. It also keeps
// the local changes the feed does not show yet (pending replies, edits,
// creates and removals) and lays them over the feed when the store publishes
// it (the store's PendingOverlays port).
//
// The derived lists are caches stamped with the store's derivedVersion and
// rebuilt on the first read after it moved; QML reads them through
// invokables and re-evaluates when `derivedVersion` changes, or through the
// list model DayEventsModel.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/MenuBarCountdown.h"
#include "Store/Events/EventEdits.h"
#include "Store/PendingReply.h"
#include "Store/Ports/PendingOverlays.h"
#include "Support/Kit/Palettes.h"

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
#include <optional>

class AppStore;
class Calendar;

class CalendarEvents : public QObject, public ports::PendingOverlays {
    Q_OBJECT
    QML_ANONYMOUS
    // The store's derivedVersion: bindings that read a derived list read this too.
    Q_PROPERTY(qint64 derivedVersion READ derivedVersion NOTIFY derivedVersionChanged)
    Q_PROPERTY(QVariantList enabledAccounts READ qmlEnabledAccounts NOTIFY derivedVersionChanged)
    // The event whose after-decline question is open, or undefined.
    Q_PROPERTY(QVariant declinePrompt READ qmlDeclinePrompt WRITE setQmlDeclinePrompt NOTIFY declinePromptChanged)
    Q_PROPERTY(QVariantList todaysAgenda READ qmlTodaysAgenda NOTIFY todaysAgendaChanged)
    // A text, or undefined when the menu bar shows no meeting.
    Q_PROPERTY(QVariant menuBarTitle READ qmlMenuBarTitle NOTIFY menuBarChanged)
    // A menuBarCountdown, or undefined.
    Q_PROPERTY(QVariant menuBarCountdown READ qmlMenuBarCountdown NOTIFY menuBarChanged)

public:
    using PendingReply = ::PendingReply;

    // A pending edit: the fields as edited, and when.
    struct PendingEdit {
        EventEdits fields;
        QDateTime at;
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

    // Made by the store it belongs to.
    explicit CalendarEvents(AppStore& store);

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
    QList<CalendarEvent> myTimedEvents(const QDateTime& day);

    // ---- colours ------------------------------------------------------------------------------

    // One palette per known calendar, by calendar key.
    const QHash<QString, kit::EventPalette>& calendarPalettes();
    // The calendar's palette, or the fixed blue one.
    kit::EventPalette palette(const QString& calendarKey);
    // The event's own colour when it has one, else its calendar's palette.
    kit::EventPalette palette(const CalendarEvent& event);

    // ---- titles, today and the menu bar ---------------------------------------------------------

    // The title as shown, with the user's own names left out; cached per title.
    Q_INVOKABLE QString displayTitle(const CalendarEvent& event);
    // The user's own timed events of today that are neither declined nor cancelled.
    QList<CalendarEvent> todaysAgenda();
    // "<title> · 12m left" or "<title> · in 1h 5m"; absent signed out, with the
    // setting off, or without a meeting under way or due within three hours.
    std::optional<QString> menuBarTitle();
    std::optional<MenuBarCountdown> menuBarCountdown();

    // ---- the decline question -------------------------------------------------------------

    const std::optional<CalendarEvent>& declinePrompt() const { return m_declinePrompt; }
    void setDeclinePrompt(std::optional<CalendarEvent> event);
    // Answers the open decline question: with `keep` the event stays on the
    // calendar, crossed out (its id joins settings.keptDeclinedEventIDs);
    // without, it leaves the views. Nothing while no question is open.
    Q_INVOKABLE void resolveDecline(bool keep);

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

    // ---- for QML ----------------------------------------------------------------------------

    Q_INVOKABLE QVariantList eventsOn(const QDateTime& date);
    Q_INVOKABLE QVariant accountFor(const QString& email) const;
    Q_INVOKABLE QVariantList calendarsFor(const QString& email) const;
    Q_INVOKABLE QVariant calendarFor(const CalendarEvent& event) const;
    // kit::EventPalette values; the design kit resolves them for the appearance.
    Q_INVOKABLE QVariant paletteForEvent(const CalendarEvent& event);
    Q_INVOKABLE QVariant paletteForCalendar(const QString& calendarKey);

signals:
    void derivedVersionChanged();
    void declinePromptChanged();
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

    QSet<QString> myCalendarKeys() const;
    QStringList selfNames() const;
    kit::EventPalette eventPalette(const QString& hex);
    std::optional<MenuBarMeeting> menuBarMeeting();
    QDateTime overlayNow() const;

    QVariantList qmlEnabledAccounts() const;
    QVariant qmlDeclinePrompt() const;
    void setQmlDeclinePrompt(const QVariant& value);
    QVariantList qmlTodaysAgenda();
    QVariant qmlMenuBarTitle();
    QVariant qmlMenuBarCountdown();

    AppStore& m_store;

    Stamped<QList<CalendarEvent>> m_visibleCache;
    // Longest visible event of m_visibleCache, so a day's look-up starts near it.
    qint64 m_longestVisibleMs = 0;
    Stamped<QHash<qint64, QList<CalendarEvent>>> m_dayCache;  // by the day's start, in ms
    Stamped<QList<CalendarEvent>> m_myTimedCache;
    Stamped<QHash<QString, kit::EventPalette>> m_paletteCache;
    QHash<QString, kit::EventPalette> m_palettesByHex;
    QHash<QString, QString> m_titleCache;
    QStringList m_titleCacheNames;

    std::optional<CalendarEvent> m_declinePrompt;

    QHash<QString, PendingEdit> m_pendingEdits;
    QHash<QString, PendingCreate> m_pendingCreates;
    QHash<QString, QDateTime> m_pendingRemovals;
};
