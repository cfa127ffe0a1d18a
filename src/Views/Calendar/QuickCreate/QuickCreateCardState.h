#pragma once

// The state of one quick-create card and everything it does: the typed line
// and what it parses to (place, slot, the with-guest), the kind, the guests
// and their availability, free times, the inbox tasks that could take the
// slot, the fields of an event or a task, and creating the item. One per card;
// its background work (the account's colleagues, the guests' free/busy state,
// free times) runs as tasks keyed by what they depend on, the newest
// cancelling the older, all ended with the card. Waits run on the store's clock.

#include "Models/GCalendar.h"
#include "Models/GuestPick.h"
#include "Models/QuickCreateKind.h"
#include "Models/TaskItem.h"
#include "Services/Google/PeopleAPI.h"
#include "Services/Providers/CalendarWriter.h"
#include "Support/AsyncCancel.h"
#include "Support/QuickAddParser.h"
#include "Views/Main/NewEventSheet/CalendarChoices.h"
#include "Views/Main/NewEventSheet/GuestAvailability.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class NewIntent;
struct EventDraft;
struct GCalendar;
Q_MOC_INCLUDE("Store/AppStore.h")

// The colours of the card's free/busy summary, for QML:
// `cardState.freeTone === QCFreeTone.Danger`.
class QCFreeTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("QCFreeTone holds the tones of the summary only")

public:
    // Someone is busy, everyone is free, or nothing to say.
    enum Tone { Quiet, Danger, Free };
    Q_ENUM(Tone)
};

// A guest or a suggested person of the card.
struct QCPerson {
    Q_GADGET
    QML_VALUE_TYPE(qcPerson)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool hasName MEMBER hasName CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(GuestAvailability::Value availability MEMBER availability CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)

public:
    QString email;
    QString name;
    bool hasName = false;
    QString displayName;
    GuestAvailability::Value availability = GuestAvailability::None;
    // What a screen reader says for the suggestion: the name and the address.
    QString spoken;

    bool operator==(const QCPerson&) const = default;
};

// An inbox task the blank card offers to plan.
struct QCPlanRow {
    Q_GADGET
    QML_VALUE_TYPE(qcPlanRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString length MEMBER length CONSTANT)
    Q_PROPERTY(bool lit MEMBER lit CONSTANT)

public:
    QString id;
    QString title;
    QString meta;
    QString icon;
    QString length;
    bool lit = false;

    bool operator==(const QCPlanRow&) const = default;
};

class QuickCreateCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY changed)
    // The card sits in the New tray (it closes through the tray) rather than on the grid.
    Q_PROPERTY(bool docked READ docked WRITE setDocked NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(bool isTask READ isTask NOTIFY changed)
    Q_PROPERTY(bool isBlank READ isBlank NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QVariant errorText READ qmlErrorText NOTIFY changed)
    Q_PROPERTY(QDateTime start READ start NOTIFY changed)
    Q_PROPERTY(qint64 duration READ duration NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    Q_PROPERTY(bool made READ made NOTIFY changed)
    Q_PROPERTY(QString conflictSentence READ conflictSentence NOTIFY changed)
    // The lists that views repeat change only with their rows, so a repeater keeps
    // its items (and their hover and press) while the rest of the card changes.
    Q_PROPERTY(QList<QDateTime> freeTimes READ freeTimes NOTIFY freeTimesChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    // The primary button sends invitations: an event with guests.
    Q_PROPERTY(bool primarySendsInvite READ primarySendsInvite NOTIFY changed)
    Q_PROPERTY(bool showsPlan READ showsPlan NOTIFY changed)
    Q_PROPERTY(QVariantList guests READ qmlGuests NOTIFY guestsChanged)
    Q_PROPERTY(QString freeStatus READ qmlFreeStatus NOTIFY changed)
    // The summary's colours.
    Q_PROPERTY(QCFreeTone::Tone freeTone READ qmlFreeTone NOTIFY changed)
    Q_PROPERTY(QVariantList planRows READ qmlPlanRows NOTIFY planRowsChanged)
    Q_PROPERTY(QString meetingLine READ meetingLine NOTIFY changed)
    // The video row in its two inks: the call ("Add Google Meet" while off) and, while on, "at " and the account.
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY changed)
    Q_PROPERTY(QString meetingAccount READ meetingAccount NOTIFY changed)
    Q_PROPERTY(bool meets READ meets NOTIFY changed)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY changed)
    // With two or more accounts, the account of the card's calendar (unless
    // its name is the address): the events go on it, the guests come from it.
    Q_PROPERTY(QString calendarAccount READ calendarAccount NOTIFY changed)
    // The calendar row as a screen reader says it: "Calendar: Work".
    Q_PROPERTY(QString calendarSpoken READ calendarSpoken NOTIFY changed)
    // The user has a writable calendar for the event.
    Q_PROPERTY(bool hasCalendar READ hasCalendar NOTIFY changed)
    // The card's calendar's colour, and the writable calendars by account for
    // its menu: a calendarChoiceGroup each.
    Q_PROPERTY(QString calendarKey READ calendarKey NOTIFY changed)
    Q_PROPERTY(QString calendarColor READ calendarColor NOTIFY changed)
    Q_PROPERTY(QVariantList calendarGroups READ qmlCalendarGroups NOTIFY changed)
    // The task's due day (undefined when none) and how far it is from today.
    Q_PROPERTY(QVariant due READ qmlDue NOTIFY changed)
    Q_PROPERTY(QString dueRelative READ dueRelative NOTIFY changed)
    Q_PROPERTY(QString peopleQuery READ peopleQuery WRITE setPeopleQuery NOTIFY changed)
    Q_PROPERTY(QVariantList suggestions READ qmlSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
    // Tasks on the calendar hold their time as private events (an application-wide setting).
    Q_PROPERTY(bool privateBlock READ privateBlock NOTIFY changed)
    Q_PROPERTY(bool canBlock READ canBlock NOTIFY changed)
    // The system's reduce-motion setting: a made card closes without its collapse.
    Q_PROPERTY(bool reduceMotion MEMBER m_reduceMotion NOTIFY changed)

public:
    using Availability = calendarwriter::Availability;

    struct Origin {
        QDateTime day;
        QDateTime start;
    };

    explicit QuickCreateCardState(QObject* parent = nullptr);
    ~QuickCreateCardState() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    bool docked() const { return m_docked; }
    void setDocked(bool docked);
    // Where an unused line is parked, and the intent the card starts from (the shared one by default).
    void setIntent(NewIntent* intent) { m_intent = intent; }
    // Run instead of clearing the prompt when the card closes (the tray's close).
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }
    // The people search's token and root (the program's own by default).
    void setPeopleSetup(PeopleAPI::Setup setup) { m_peopleSetup = std::move(setup); }

    // ---- life -----------------------------------------------------------------------------------
    // The card is shown: its origin, the pending intent, the look.
    Q_INVOKABLE void appear();
    // The card goes away: the look it published is cleared; an unused line is
    // parked, unless the card was cancelled.
    Q_INVOKABLE void disappear();

    // ---- the typed line ---------------------------------------------------------------------
    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    QuickCreateKind kind() const { return m_kind; }
    bool isTask() const { return m_kind == QuickCreateKind::task; }
    bool kindChosen() const { return m_kindChosen; }
    Q_INVOKABLE void choose(bool task) { choose(task ? QuickCreateKind::task : QuickCreateKind::event); }
    void choose(QuickCreateKind kind);
    // The shell asked the open card to switch kind.
    void followNewKind(QuickCreateKind kind);
    Q_INVOKABLE void followNewKind(bool task) { followNewKind(task ? QuickCreateKind::task : QuickCreateKind::event); }
    void reparse();
    const QString& cleanTitle() const { return m_cleanTitle; }
    const std::optional<QString>& place() const { return m_place; }
    const std::optional<QDateTime>& parsedStart() const { return m_parsedStart; }
    // A day or time phrase of the line that gave no date (its time has gone).
    const std::optional<QuickAddParser::Unused>& unusedPhrase() const { return m_unused; }
    const std::optional<QDateTime>& offscreenStart() const { return m_offscreenStart; }
    const std::optional<Origin>& origin() const { return m_origin; }
    const std::optional<std::pair<QString, GuestPick>>& autoGuest() const { return m_autoGuest; }
    // The prompt moved by hand (the preview dragged): it becomes the origin.
    void promptMoved();

    // ---- derived ------------------------------------------------------------------------------
    QDateTime start() const;
    qint64 duration() const;
    bool isBlank() const;
    QList<TaskItem> planTasks() const;
    std::optional<GCalendar> calendar() const;
    QString accountEmail() const;
    std::optional<QString> meetingName() const;
    QString meetingTitle() const;
    bool hasCalendar() const { return calendar().has_value(); }
    QString meetingAccount() const;
    bool meets() const;
    QString hint() const;
    QStringList clashes() const;
    QList<GuestPick> busyGuests() const;
    QString conflictSentence() const;
    std::optional<EventDraft> draft() const;
    bool showsPlan() const { return isBlank() && !planTasks().isEmpty(); }
    QString primaryLabel() const;
    bool primarySendsInvite() const { return m_kind == QuickCreateKind::event && !m_guests.isEmpty(); }
    QString meetingLine() const;
    QString calendarName() const;
    QString calendarAccount() const;
    QString calendarSpoken() const;

    // ---- slot -----------------------------------------------------------------------------------
    Q_INVOKABLE void moveSlot(const QDateTime& date);
    Q_INVOKABLE void setDuration(qint64 minutes);
    // The day picker's pick: that day at the start's time of day.
    Q_INVOKABLE void moveToDay(const QDateTime& day);
    // The end list's pick: the whole minutes from the start to it.
    Q_INVOKABLE void setEnd(const QDateTime& end);

    // ---- guests ---------------------------------------------------------------------------------
    const QList<GuestPick>& guests() const { return m_guests; }
    const QList<GuestPick>& suggestions() const { return m_suggestions; }
    int highlighted() const { return m_highlighted; }
    void search(const QString& query);
    bool commitSuggestion();
    void add(const GuestPick& guest);
    void remove(const GuestPick& guest);
    Q_INVOKABLE void removeGuest(const QString& email);
    // Return in the people field: a suggestion or a typed address, else the card's primary action.
    Q_INVOKABLE void submitPeople();
    // Tab in the people field: whether a guest was added.
    Q_INVOKABLE bool tabPeople() { return commitSuggestion(); }
    Q_INVOKABLE void addSuggestion(int index);
    // Up and Down in the people field.
    Q_INVOKABLE void moveHighlight(int delta);
    // The pointer entered the suggestion at `index`.
    Q_INVOKABLE void highlight(int index);
    const QHash<QString, Availability>& availability() const { return m_availability; }
    const QString& peopleQuery() const { return m_peopleQuery; }
    void setPeopleQuery(const QString& query);
    void setColleagues(const QList<GuestPick>& colleagues);
    bool addMeet() const { return m_addMeet; }
    bool meetTouched() const { return m_meetTouched; }
    Q_INVOKABLE void toggleMeet();
    void setCalendarKey(const std::optional<QString>& key);
    Q_INVOKABLE void chooseCalendar(const QString& key) { setCalendarKey(key); }
    QString calendarColor() const;
    QString calendarKey() const;

    // ---- fields ----------------------------------------------------------------------------------
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes);
    const std::optional<QDateTime>& due() const { return m_due; }
    bool privateBlock() const;
    bool canBlock() const;
    Q_INVOKABLE void togglePrivateBlock();
    void setDue(const std::optional<QDateTime>& day);
    Q_INVOKABLE void pickDue(const QDateTime& day) { setDue(day); }
    Q_INVOKABLE void clearDue() { setDue(std::nullopt); }
    QString dueRelative() const;

    // ---- free times and plan ----------------------------------------------------------------
    const QList<QDateTime>& freeTimes() const { return m_freeTimes; }
    // The tooltip of the free-time chip at `time`, for the slot's length.
    Q_INVOKABLE QString freeChipTip(const QDateTime& time) const;
    std::optional<int> planCursor() const { return m_planCursor; }
    // An arrow key in the title: whether the list took it.
    Q_INVOKABLE bool movePlan(int delta);
    void setHoveredPlan(const std::optional<QUuid>& id);
    // The pointer entered (or left) the inbox task's row at `index`.
    Q_INVOKABLE void hoverPlan(int index, bool hovered);
    int litPlan() const;
    void schedulePlanned(const TaskItem& task);
    Q_INVOKABLE void schedulePlannedAt(int index);

    // ---- keys and creating --------------------------------------------------------------------
    // A key press reaching the card (no text field took it): whether it was handled.
    Q_INVOKABLE bool handleKey(int key, const QString& text, int modifiers, bool textFieldFocused);
    Q_INVOKABLE void primary();
    QCoro::Task<> createEvent();
    Q_INVOKABLE void createTask(bool scheduled);
    Q_INVOKABLE void moreOptions();
    Q_INVOKABLE void close();
    // Escape or the exit command: closes, and the line is dropped rather than parked.
    Q_INVOKABLE void cancel();
    const std::optional<QString>& errorText() const { return m_errorText; }
    bool creating() const { return m_creating; }
    bool made() const { return m_made; }
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }

signals:
    void changed();
    // The title field is to take the keyboard focus.
    void focusTitle();
    // The people field is to take the keyboard focus (a guest was just added).
    void focusPeople();
    // The card is to play its closing animation, then close.
    void collapse();
    // A docked card without a close callback closed: its host closes it.
    void closeRequested();
    void freeTimesChanged();
    void guestsChanged();
    void planRowsChanged();
    void suggestionsChanged();

private:
    void resolveWith();
    void publishLook();
    void restartTasks();
    void applyPrompt(const QDateTime& start);
    QVariant qmlErrorText() const { return m_errorText ? QVariant(*m_errorText) : QVariant(); }
    QVariantList qmlGuests() const;
    QString qmlFreeStatus() const;
    QCFreeTone::Tone qmlFreeTone() const;
    QVariantList qmlPlanRows() const;
    QVariantList qmlSuggestions() const;
    QVariantList qmlCalendarGroups() const;
    QVariant qmlDue() const { return m_due ? QVariant(*m_due) : QVariant(); }
    void finish();
    // After any change: signals the repeated lists whose rows differ from those last shown.
    void notifyLists();

    QCoro::Task<> loadColleagues(QString account, async::CancelToken token);
    QCoro::Task<> refreshAvailability(async::CancelToken token);
    QCoro::Task<> findFreeTimes(async::CancelToken token);
    QCoro::Task<> remoteSearch(QString query);

    QPointer<AppStore> m_store;
    NewIntent* m_intent = nullptr;
    std::function<void()> m_onClose;
    bool m_docked = false;
    bool m_appeared = false;
    bool m_reduceMotion = false;

    QuickCreateKind m_kind = QuickCreateKind::event;
    bool m_kindChosen = false;
    QString m_title;
    QString m_notes;
    QList<GuestPick> m_guests;
    std::optional<std::pair<QString, GuestPick>> m_autoGuest;
    QSet<QString> m_dismissed;
    bool m_addMeet = true;
    bool m_meetTouched = false;
    std::optional<QString> m_calendarKey;
    QString m_peopleQuery;
    QList<GuestPick> m_suggestions;
    int m_highlighted = 0;
    QList<GuestPick> m_colleagues;
    PeopleAPI::Setup m_peopleSetup;
    QHash<QString, Availability> m_availability;
    std::optional<QDateTime> m_due;
    QList<QDateTime> m_freeTimes;
    std::optional<Origin> m_origin;
    std::optional<QDateTime> m_parsedStart;
    std::optional<QuickAddParser::Unused> m_unused;
    std::optional<QDateTime> m_titleSlot;
    std::optional<QDateTime> m_offscreenStart;
    QString m_cleanTitle;
    std::optional<QString> m_place;
    bool m_creating = false;
    std::optional<QString> m_errorText;
    std::optional<int> m_planCursor;
    std::optional<QUuid> m_hoveredPlan;
    bool m_made = false;
    bool m_cancelled = false;

    // The keyed background tasks: their key and their token.
    struct Keyed {
        std::optional<QString> key;
        async::CancelToken token;
    };
    Keyed m_colleaguesTask;
    Keyed m_availabilityTask;
    Keyed m_freeTimesTask;
    async::CancelToken m_life;
    QMetaObject::Connection m_promptWatch;
    // The repeated lists as last signalled.
    struct ShownLists {
        QList<QDateTime> freeTimes;
        QVariantList guests;
        QVariantList planRows;
        QVariantList suggestions;
    } m_shown;
};
