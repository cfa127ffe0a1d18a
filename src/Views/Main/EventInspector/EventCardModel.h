#pragma once

// The state of one event details card and everything it does, for the event
// with `eventID` as the store publishes it now: the head (calendar, edit
// button, the more menu's items), the title block and its live status, the
// join button, the assistant's note, the guests and their answers, place and
// notes, the foot (reply or the calendar's name) and the inline editor. One
// per card, made with the card, so opening another event starts afresh.
//
// Nothing reaches the store before an explicit action: a reply choice calls
// the store's respond and waits for it here (the card only shows `replying`,
// so closing it mid-reply is safe), Save hands the edits to saveEventEdits.

#include "Models/CalendarEvent.h"
#include "Store/Events/EventEdits.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// A time field's parts, as a 12-hour clock shows them: hour "9", minute "05".
struct ClockParts {
    Q_GADGET
    QML_VALUE_TYPE(clockParts)
    Q_PROPERTY(QString hour MEMBER hour CONSTANT)
    Q_PROPERTY(QString minute MEMBER minute CONSTANT)
    Q_PROPERTY(bool pm MEMBER pm CONSTANT)

public:
    QString hour;
    QString minute;
    bool pm = false;

    bool operator==(const ClockParts&) const = default;
};

class EventCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString eventID READ eventID WRITE setEventID NOTIFY eventIDChanged)

    // ---- the event and the head ----
    Q_PROPERTY(bool present READ present NOTIFY changed)
    // The event as a calendarEvent, or undefined once it has gone.
    Q_PROPERTY(QVariant event READ qmlEvent NOTIFY changed)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY changed)
    // The user organises the event on a calendar they may change.
    Q_PROPERTY(bool mayEdit READ mayEdit NOTIFY changed)
    Q_PROPERTY(QString openInText READ openInText NOTIFY changed)
    Q_PROPERTY(bool hasMeetingURL READ hasMeetingURL NOTIFY changed)

    // ---- title block and join ----
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY changed)
    // The stored title when the shown one differs from it, else "".
    Q_PROPERTY(QString storedTitle READ storedTitle NOTIFY changed)
    Q_PROPERTY(bool declined READ declined NOTIFY changed)
    Q_PROPERTY(QString whenText READ whenText NOTIFY changed)
    // "" while there is no status.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusLive READ statusLive NOTIFY changed)
    // The user's own answer for the badge under the title, or "".
    Q_PROPERTY(QString ownAnswer READ ownAnswer NOTIFY changed)
    Q_PROPERTY(bool showsJoin READ showsJoin NOTIFY changed)
    Q_PROPERTY(QString joinLabel READ joinLabel NOTIFY changed)
    Q_PROPERTY(QString opensAs READ opensAs NOTIFY changed)

    // ---- the assistant's note, guests, place and notes ----
    // The assistant's note about the event, or "".
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // The lists a view repeats notify only when their rows change.
    Q_PROPERTY(QVariantList guests READ qmlGuests NOTIFY guestsChanged)
    Q_PROPERTY(QVariantList faces READ qmlFaces NOTIFY guestsChanged)
    Q_PROPERTY(QVariantList rooms READ qmlRooms NOTIFY guestsChanged)
    Q_PROPERTY(int extraFaces READ extraFaces NOTIFY guestsChanged)
    Q_PROPERTY(QString guestCountText READ guestCountText NOTIFY guestsChanged)
    Q_PROPERTY(QString rsvpSummary READ rsvpSummary NOTIFY guestsChanged)
    // Guest photos need the event's account signed in again; the button waits while a sign-in runs.
    Q_PROPERTY(bool showsReconnect READ showsReconnect NOTIFY changed)
    Q_PROPERTY(bool reconnectEnabled READ reconnectEnabled NOTIFY changed)
    // "" for none.
    Q_PROPERTY(QString place READ place NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)

    // ---- the foot ----
    Q_PROPERTY(bool footReplies READ footReplies NOTIFY changed)
    // "accepted", "tentative", "declined" or "needsAction".
    Q_PROPERTY(QString currentAnswer READ currentAnswer NOTIFY changed)
    Q_PROPERTY(QString replyHelp READ replyHelp NOTIFY changed)
    Q_PROPERTY(QString calendarFootText READ calendarFootText NOTIFY changed)
    Q_PROPERTY(bool replying READ replying NOTIFY changed)

    // ---- the editor ----
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    // The values being edited (the event's when not editing).
    Q_PROPERTY(QString editTitle READ editTitle NOTIFY changed)
    Q_PROPERTY(QString editLocation READ editLocation NOTIFY changed)
    Q_PROPERTY(QString editNotes READ editNotes NOTIFY changed)
    Q_PROPERTY(QDateTime editStart READ editStart NOTIFY changed)
    Q_PROPERTY(QDateTime editEnd READ editEnd NOTIFY changed)
    // What "Ends" shows: an all-day event's last day.
    Q_PROPERTY(QDateTime endsShown READ endsShown NOTIFY changed)
    Q_PROPERTY(bool isAllDay READ isAllDay NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool timeError READ timeError NOTIFY changed)
    Q_PROPERTY(bool isOccurrence READ isOccurrence NOTIFY changed)
    // "2 guests will be asked about the change.", or "".
    Q_PROPERTY(QString guestChangeNote READ guestChangeNote NOTIFY changed)

public:
    explicit EventCardModel(QObject* parent = nullptr);
    ~EventCardModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QString& eventID() const { return m_eventID; }
    void setEventID(const QString& id);
    // The event as the store has it now.
    const std::optional<CalendarEvent>& event() const { return m_event; }

    bool present() const { return m_event.has_value(); }
    QVariant qmlEvent() const;
    QString calendarName() const;
    bool mayEdit() const;
    QString openInText() const;
    bool hasMeetingURL() const;
    QString displayTitle() const;
    QString storedTitle() const;
    bool declined() const;
    QString whenText() const;
    QString statusText() const;
    bool statusLive() const;
    QString ownAnswer() const;
    bool showsJoin() const;
    QString joinLabel() const;
    QString opensAs() const;
    QString note() const;
    QVariantList qmlGuests() const;
    QVariantList qmlFaces() const;
    QVariantList qmlRooms() const;
    int extraFaces() const;
    QString guestCountText() const;
    QString rsvpSummary() const;
    bool showsReconnect() const;
    bool reconnectEnabled() const;
    QString place() const;
    // Converted once per text of the notes.
    QString notes() const;
    bool footReplies() const;
    QString currentAnswer() const;
    QString replyHelp() const;
    QString calendarFootText() const;
    bool replying() const { return m_replying; }
    bool editing() const { return m_editing; }
    QString editTitle() const { return fields().title; }
    QString editLocation() const { return fields().location; }
    QString editNotes() const { return fields().notes; }
    QDateTime editStart() const { return fields().start; }
    QDateTime editEnd() const { return fields().end; }
    QDateTime endsShown() const;
    bool isAllDay() const;
    bool canSave() const;
    bool timeError() const;
    bool isOccurrence() const;
    QString guestChangeNote() const;
    const std::optional<EventEdits>& edits() const { return m_edits; }
    const std::optional<EventEdits>& baseline() const { return m_baseline; }

    // The scrolling body's height for content this tall in a card that must stay within `maxHeight`.
    Q_INVOKABLE double bodyHeight(double contentHeight, double maxHeight) const;
    // A date chip's text, "Tue, Mar 4".
    Q_INVOKABLE QString dayText(const QDateTime& day) const;
    // A time field's parts.
    Q_INVOKABLE ClockParts clockParts(const QDateTime& time) const;
    // "March 2025" for a month of the date picker (month 1–12).
    Q_INVOKABLE QString monthTitle(int year, int month) const;

    // ---- what the card does ----
    Q_INVOKABLE void close();
    Q_INVOKABLE void join();
    Q_INVOKABLE void openInCalendar();
    // The meeting link as plain text on the clipboard, with the alignment haptic.
    Q_INVOKABLE void copyMeetingLink();
    // Fetches every attendee's photo again, rooms included.
    Q_INVOKABLE void refreshGuestPhotos();
    Q_INVOKABLE void cancelEvent();
    // The place in a map search, in the browser.
    Q_INVOKABLE void openPlace();
    // Closes the card, then opens the assistant's chat with a request to prepare
    // for the event in its composer; nothing is sent.
    Q_INVOKABLE void prepMe(ShellState* shell);
    // Answers the invitation; nothing while a reply runs or for the answer already given.
    Q_INVOKABLE void reply(const QString& status);
    // Signs the event's account in again, for guest photos.
    Q_INVOKABLE void reconnect();

    // ---- the editor ----
    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE void save();
    Q_INVOKABLE void setEditTitle(const QString& title);
    Q_INVOKABLE void setEditLocation(const QString& location);
    Q_INVOKABLE void setEditNotes(const QString& notes);
    Q_INVOKABLE void setEditStart(const QDateTime& start);
    Q_INVOKABLE void setEditEnd(const QDateTime& end);
    // The day picked for "Starts" (the time kept), and for "Ends" (as shown: an
    // all-day event's last day).
    Q_INVOKABLE void pickStartDay(const QDateTime& day);
    Q_INVOKABLE void pickEndDay(const QDateTime& day);
    // A time typed into "Starts" or "Ends"; false (nothing changed) for no such time.
    Q_INVOKABLE bool typeStartTime(const QString& hour, const QString& minute, bool pm);
    Q_INVOKABLE bool typeEndTime(const QString& hour, const QString& minute, bool pm);

signals:
    void storeChanged();
    void eventIDChanged();
    void changed();
    void guestsChanged();

private:
    void watchStore();
    void refresh();
    void refreshGuests();
    EventEdits fields() const;
    void editFields(const std::function<void(EventEdits&)>& edit);
    QCoro::Task<void> sendReply(CalendarEvent event, QString status);

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    QString m_eventID;
    std::optional<CalendarEvent> m_event;
    QList<Attendee> m_guests;
    QList<Attendee> m_rooms;
    bool m_replying = false;
    bool m_editing = false;
    std::optional<EventEdits> m_edits;
    std::optional<EventEdits> m_baseline;
    // The notes as converted, for the text they were converted from.
    mutable bool m_notesConverted = false;
    mutable std::optional<QString> m_notesSource;
    mutable QString m_notesShown;
};
