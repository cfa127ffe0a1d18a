#pragma once

// The event composer's C++ side: a private copy of the store's composer draft,
// read once when the sheet is made (a new draft makes a new sheet), edited by
// the sheet's fields and handed whole to the store's create. Everything the
// sheet shows of it is worked out here: the calendar and its colour, the
// writable calendars by account, the video call the calendar offers, the when
// card's labels, time lists and presets, the footer's summary, the Create
// button and the store's create error. Main thread only.

#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Views/Main/NewEventSheet/CalendarChoices.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// A row of the sheet's start or end list.
struct SheetTimeOption {
    Q_GADGET
    QML_VALUE_TYPE(sheetTimeOption)
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    Q_PROPERTY(bool marked MEMBER marked CONSTANT)

public:
    QDateTime date;
    QString text;
    // Empty for none.
    QString note;
    bool marked = false;

    bool operator==(const SheetTimeOption&) const = default;
};

// A length preset chip.
struct SheetPreset {
    Q_GADGET
    QML_VALUE_TYPE(sheetPreset)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    int minutes = 0;
    QString label;
    bool on = false;

    bool operator==(const SheetPreset&) const = default;
};

class NewEventSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY draftChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QString calendarKey READ calendarKey NOTIFY draftChanged)
    Q_PROPERTY(QDateTime start READ start NOTIFY timeChanged)
    Q_PROPERTY(QDateTime end READ end NOTIFY timeChanged)
    Q_PROPERTY(qint64 durationMinutes READ durationMinutes NOTIFY timeChanged)
    Q_PROPERTY(bool addMeet READ addMeet WRITE setAddMeet NOTIFY draftChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY draftChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY draftChanged)
    Q_PROPERTY(int guestCount READ guestCount NOTIFY guestsChanged)

    Q_PROPERTY(bool hasCalendar READ hasCalendar NOTIFY shownChanged)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY shownChanged)
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY shownChanged)
    Q_PROPERTY(QString calendarColor READ calendarColor NOTIFY shownChanged)
    // The account the guests are searched in: the calendar's, empty without one.
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY shownChanged)
    // A calendarChoiceGroup per account (no account heading with one account).
    Q_PROPERTY(QVariantList calendarGroups READ calendarGroups NOTIFY shownChanged)
    // "Google Meet", "Teams meeting", "Skype meeting", or "" when the calendar offers none.
    Q_PROPERTY(QString meetingName READ meetingName NOTIFY shownChanged)
    Q_PROPERTY(QString meetHint READ meetHint NOTIFY draftChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY shownChanged)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY guestsChanged)
    // The store's failed create, or undefined.
    Q_PROPERTY(QVariant errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY creatingChanged)

    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY timeChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY timeChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY timeChanged)
    // [{minutes, label, on}].
    Q_PROPERTY(QVariantList presets READ presets NOTIFY timeChanged)

public:
    explicit NewEventSheetModel(QObject* parent = nullptr);

    AppStore* store() const;
    // Also reads the store's composer draft, once.
    void setStore(AppStore* store);
    bool loaded() const { return m_loaded; }
    const EventDraft& draft() const { return m_draft; }

    const QString& title() const { return m_draft.title; }
    void setTitle(const QString& title);
    const QString& calendarKey() const { return m_draft.calendarKey; }
    const QDateTime& start() const { return m_draft.start; }
    void setStart(const QDateTime& start);
    QDateTime end() const { return m_draft.start.addSecs(m_draft.durationMinutes * 60); }
    qint64 durationMinutes() const { return m_draft.durationMinutes; }
    Q_INVOKABLE void setDuration(qint64 minutes);
    bool addMeet() const { return m_draft.addMeet; }
    void setAddMeet(bool addMeet);
    const QString& location() const { return m_draft.location; }
    void setLocation(const QString& location);
    const QString& notes() const { return m_draft.notes; }
    void setNotes(const QString& notes);
    const QList<GuestPick>& guests() const { return m_draft.guests; }
    void setGuests(const QList<GuestPick>& guests);
    int guestCount() const { return int(m_draft.guests.size()); }

    std::optional<GCalendar> calendar() const;
    bool hasCalendar() const { return calendar().has_value(); }
    QString calendarName() const;
    QString accountLine() const;
    QString calendarColor() const;
    QString accountEmail() const;
    QVariantList calendarGroups() const;
    QString meetingName() const;
    QString meetHint() const;
    QString summary() const;
    QString createLabel() const;
    QVariant errorText() const;
    bool creating() const;
    bool canCreate() const { return !creating() && hasCalendar(); }

    QString dayLabel() const;
    QString startLabel() const;
    QString endLabel() const;
    QVariantList presets() const;
    // The lists a popover opens with, sheetTimeOption each.
    Q_INVOKABLE QVariantList startOptions() const;
    Q_INVOKABLE QVariantList endOptions() const;
    // The row each list opens on.
    Q_INVOKABLE int startCentre() const;
    Q_INVOKABLE int endCentre() const;

    // The day picker's month heading: "March 2026" (month 1 to 12).
    Q_INVOKABLE QString monthTitle(int year, int month) const;
    // The day picker's pick: that day at the start's time of day.
    Q_INVOKABLE void pickDay(const QDateTime& day);
    Q_INVOKABLE void pickStart(const QDateTime& start) { setStart(start); }
    // The end list's pick: the length up to it, five minutes at least.
    Q_INVOKABLE void pickEnd(const QDateTime& end);
    Q_INVOKABLE void chooseCalendar(const QString& key);
    // Hands the draft to the store; nothing while a create runs.
    Q_INVOKABLE void create();
    // Closes the composer (Cancel, Escape, the close button).
    Q_INVOKABLE void close();
    QCoro::Task<bool> createNow();

signals:
    void storeChanged();
    void draftChanged();
    void timeChanged();
    void guestsChanged();
    void shownChanged();
    void errorChanged();
    void creatingChanged();
    // The store took the event: the sheet plays its exit.
    void created();

private:
    void load();

    QPointer<AppStore> m_store;
    EventDraft m_draft;
    bool m_loaded = false;
    QList<QMetaObject::Connection> m_watch;
};
