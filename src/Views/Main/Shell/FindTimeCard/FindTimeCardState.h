#pragma once

// The find-time card's C++ side: the model of its one request, the keys the
// shell's key routing hands it (installed while the card is shown, removed
// only while the slot is still its own), closing, the hand-off to the event
// composer and to the assistant, sending the invitation, and everything the
// card shows worked out from the model and the store: which body and header
// parts are up, the scope line, the timeline's rows, window, ticks and
// blocks with their places, the slot rows, the calendar menu and the
// invitation's texts. Main thread only.

#include "Models/GCalendar.h"
#include "Views/Main/Shell/FindTimeCard/FindTimeModel.h"
#include "Views/Main/Shell/ShellState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// What the find-time card shows, for QML: `cardState.body === FindTimeBody.Plan`.
class FindTimeBody : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FindTimeBody holds the card's bodies only")

public:
    enum Body { NoBody, Loading, Plan, Suggestions };
    Q_ENUM(Body)
};

// The button beside the scope line.
class FindTimeAccessory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FindTimeAccessory holds the card's accessories only")

public:
    enum Accessory { NoAccessory, PlanAgain, Edit };
    Q_ENUM(Accessory)
};

// What the scope line says: the model's message, the prompt, or the plan's scope.
class FindTimeScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FindTimeScope holds the kinds of the scope line only")

public:
    enum Kind { Message, Prompt, Scope };
    Q_ENUM(Kind)
};

// How far the invitation's sending has come.
class FindTimeSend : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FindTimeSend holds the steps of sending only")

public:
    enum Step { Idle, Sending, Sent };
    Q_ENUM(Step)
};

// A stretch of time on the timeline.
struct FindTimeRange {
    Q_GADGET
    QML_VALUE_TYPE(findTimeRange)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QDateTime end MEMBER end CONSTANT)

public:
    QDateTime start;
    QDateTime end;

    bool operator==(const FindTimeRange&) const = default;
};

// A person's row of the timeline.
struct FindTimePerson {
    Q_GADGET
    QML_VALUE_TYPE(findTimePerson)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString initials MEMBER initials CONSTANT)
    Q_PROPERTY(bool isSelf MEMBER isSelf CONSTANT)
    Q_PROPERTY(int tint MEMBER tint CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool unknown MEMBER unknown CONSTANT)
    Q_PROPERTY(bool failed MEMBER failed CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading CONSTANT)
    // findTimeRange each: the person's busy stretches.
    Q_PROPERTY(QVariantList ranges MEMBER ranges CONSTANT)

public:
    QString key;
    QString initials;
    bool isSelf = false;
    int tint = 0;
    QString name;
    QString detail;
    bool unknown = false;
    bool failed = false;
    bool loading = false;
    QVariantList ranges;

    bool operator==(const FindTimePerson&) const = default;
};

// An hour mark of the timeline's axis.
struct FindTimeTick {
    Q_GADGET
    QML_VALUE_TYPE(findTimeTick)
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QDateTime date;
    QString label;

    bool operator==(const FindTimeTick&) const = default;
};

// A suggested time on the day shown.
struct FindTimeSuggestion {
    Q_GADGET
    QML_VALUE_TYPE(findTimeSuggestion)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QDateTime end MEMBER end CONSTANT)
    Q_PROPERTY(bool chosen MEMBER chosen CONSTANT)

public:
    QString key;
    QDateTime start;
    QDateTime end;
    bool chosen = false;

    bool operator==(const FindTimeSuggestion&) const = default;
};

// A slot to choose from.
struct FindTimeSlotLine {
    Q_GADGET
    QML_VALUE_TYPE(findTimeSlotLine)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString reason MEMBER reason CONSTANT)
    Q_PROPERTY(bool best MEMBER best CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString hint MEMBER hint CONSTANT)

public:
    QString key;
    QString label;
    QString reason;
    bool best = false;
    bool selected = false;
    int index = 0;
    // The key that picks it.
    QString hint;

    bool operator==(const FindTimeSlotLine&) const = default;
};

// A calendar of the invitation's calendar menu.
struct FindTimeCalendarEntry {
    Q_GADGET
    QML_VALUE_TYPE(findTimeCalendarEntry)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(bool checked MEMBER checked CONSTANT)

public:
    QString key;
    QString summary;
    bool checked = false;

    bool operator==(const FindTimeCalendarEntry&) const = default;
};

// An account's calendars in the calendar menu.
struct FindTimeCalendarGroup {
    Q_GADGET
    QML_VALUE_TYPE(findTimeCalendarGroup)
    Q_PROPERTY(QString account MEMBER account CONSTANT)
    // findTimeCalendarEntry each.
    Q_PROPERTY(QVariantList calendars MEMBER calendars CONSTANT)

public:
    QString account;
    QVariantList calendars;

    bool operator==(const FindTimeCalendarGroup&) const = default;
};

// A place on a track or the axis.
struct FindTimeSpan {
    Q_GADGET
    QML_VALUE_TYPE(findTimeSpan)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)

public:
    double x = 0;
    double width = 0;

    bool operator==(const FindTimeSpan&) const = default;
};

class FindTimeCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Setting it first takes the request on show, unless one was given.
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
    Q_PROPERTY(QString requestId READ requestId WRITE setRequestId NOTIFY requestChanged)
    // The request's text: the model starts from it.
    Q_PROPERTY(QString requestText READ requestText WRITE setRequestText NOTIFY requestChanged)
    Q_PROPERTY(FindTimeModel* model READ model CONSTANT)
    // The invitation's title field has the keyboard.
    Q_PROPERTY(bool titleFocused READ titleFocused WRITE setTitleFocused NOTIFY titleFocusedChanged)

    // What the card shows; each moves with the model and the store.
    Q_PROPERTY(FindTimeBody::Body body READ body NOTIFY changed)
    Q_PROPERTY(FindTimeAccessory::Accessory accessory READ accessory NOTIFY changed)
    Q_PROPERTY(FindTimeScope::Kind scopeKind READ scopeKind NOTIFY changed)
    Q_PROPERTY(QString scopeText READ scopeText NOTIFY changed)
    Q_PROPERTY(bool scopeFailed READ scopeFailed NOTIFY changed)
    Q_PROPERTY(QString scopeHelp READ scopeHelp NOTIFY changed)
    Q_PROPERTY(QString dayKey READ dayKey NOTIFY changed)
    Q_PROPERTY(QString skeletonText READ skeletonText NOTIFY changed)
    Q_PROPERTY(QStringList samplePrompts READ samplePrompts CONSTANT)
    // findTimePerson each.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    Q_PROPERTY(QDateTime windowFrom READ windowFrom NOTIFY changed)
    Q_PROPERTY(QDateTime windowTo READ windowTo NOTIFY changed)
    // findTimeTick each.
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY changed)
    // findTimeSuggestion each.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
    // findTimeSlotLine each.
    Q_PROPERTY(QVariantList slotRows READ slotRows NOTIFY changed)
    Q_PROPERTY(QString agendaNote READ agendaNote NOTIFY changed)
    Q_PROPERTY(bool agendaEnabled READ agendaEnabled NOTIFY changed)
    Q_PROPERTY(bool showsInvite READ showsInvite NOTIFY changed)
    Q_PROPERTY(QString inviteTitle READ inviteTitle NOTIFY changed)
    Q_PROPERTY(QString planTitle READ planTitle NOTIFY changed)
    Q_PROPERTY(bool meets READ meets NOTIFY changed)
    Q_PROPERTY(QString calendarLabel READ calendarLabel NOTIFY changed)
    // findTimeCalendarGroup each.
    Q_PROPERTY(QVariantList calendarMenu READ calendarMenu NOTIFY changed)
    Q_PROPERTY(bool showsSend READ showsSend NOTIFY changed)
    Q_PROPERTY(FindTimeSend::Step sending READ sending NOTIFY changed)
    Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)
    Q_PROPERTY(QString findLabel READ findLabel NOTIFY changed)
    Q_PROPERTY(bool findDimmed READ findDimmed NOTIFY changed)

public:
    // How long the card shows "Sent", and the waits around its going.
    static constexpr std::chrono::milliseconds kSentHold{850};
    static constexpr std::chrono::milliseconds kCloseDelay{140};
    static constexpr std::chrono::milliseconds kUndoDelay{160};

    explicit FindTimeCardState(QObject* parent = nullptr);
    ~FindTimeCardState() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    const QString& requestId() const { return m_requestId; }
    void setRequestId(const QString& id);
    const QString& requestText() const { return m_requestText; }
    void setRequestText(const QString& text);
    FindTimeModel* model() const { return m_model; }
    bool titleFocused() const { return m_titleFocused; }
    void setTitleFocused(bool focused);

    // The card came on screen: the morph flag read and reset (returned), the
    // keys installed, and a request with text planned at once.
    Q_INVOKABLE bool appear();
    // The card went: its keys removed unless a newer card's are installed.
    Q_INVOKABLE void disappear();
    // A key from the shell's routing (ShellState::FindTimeKey): whether the card used it.
    Q_INVOKABLE bool handle(int key);

    Q_INVOKABLE void close();
    Q_INVOKABLE void edit();
    Q_INVOKABLE void send();
    Q_INVOKABLE void followUp();
    // A sample prompt: the whole text replaced by it, and planned.
    Q_INVOKABLE void choosePrompt(const QString& prompt);
    Q_INVOKABLE void openAgenda();
    // What the user types in the invitation's title field.
    Q_INVOKABLE void setInviteTitle(const QString& title);

    // Places on a track or axis `width` wide, in the window on show.
    // A busy bar: a findTimeSpan, or undefined when too narrow to draw.
    Q_INVOKABLE QVariant barFrame(const QDateTime& start, const QDateTime& end, double width) const;
    Q_INVOKABLE FindTimeSpan blockFrame(const QDateTime& start, const QDateTime& end, double width) const;
    Q_INVOKABLE double labelX(const QDateTime& tick, double width, double labelWidth) const;
    // A track's line among its `suggestions` (as suggestions() gives them).
    Q_INVOKABLE FindTimeSpan textFrame(const QVariantList& suggestions, double width, double textWidth) const;

    // The calendar the invitation goes on.
    std::optional<GCalendar> chosenCalendar() const;

    FindTimeBody::Body body() const;
    FindTimeAccessory::Accessory accessory() const;
    FindTimeScope::Kind scopeKind() const;
    QString scopeText() const;
    bool scopeFailed() const;
    QString scopeHelp() const;
    QString dayKey() const;
    QString skeletonText() const;
    QStringList samplePrompts() const;
    QVariantList people() const;
    QDateTime windowFrom() const;
    QDateTime windowTo() const;
    QVariantList ticks() const;
    QVariantList suggestions() const;
    QVariantList slotRows() const;
    QString agendaNote() const;
    bool agendaEnabled() const;
    bool showsInvite() const;
    QString inviteTitle() const;
    QString planTitle() const;
    bool meets() const;
    QString calendarLabel() const;
    QVariantList calendarMenu() const;
    bool showsSend() const;
    FindTimeSend::Step sending() const;
    QString sendLabel() const;
    QString findLabel() const;
    bool findDimmed() const;

signals:
    void storeChanged();
    void shellChanged();
    void requestChanged();
    void titleFocusedChanged();
    void changed();
    // The card is going: its scrim fades and the card shrinks away.
    void leaving();
    // Return in the title field: the field lets the keyboard go.
    void releaseTitle();

private:
    bool planShown() const;
    void installKeys();
    QCoro::Task<> sendInvite(FindTimePlan::Draft proposal, QDateTime start, QDateTime end, QString message);
    void sendFailed(const QString& reason);

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QString m_requestId;
    QString m_requestText;
    FindTimeModel* m_model;
    bool m_titleFocused = false;
    bool m_appeared = false;
    QList<QMetaObject::Connection> m_storeWatch;
};
