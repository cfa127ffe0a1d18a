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
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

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
    // "loading", "plan", "suggestions" or "".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // "planAgain", "edit" or "".
    Q_PROPERTY(QString accessory READ accessory NOTIFY changed)
    // "message", "prompt" or "scope".
    Q_PROPERTY(QString scopeKind READ scopeKind NOTIFY changed)
    Q_PROPERTY(QString scopeText READ scopeText NOTIFY changed)
    Q_PROPERTY(bool scopeFailed READ scopeFailed NOTIFY changed)
    Q_PROPERTY(QString scopeHelp READ scopeHelp NOTIFY changed)
    Q_PROPERTY(QString dayKey READ dayKey NOTIFY changed)
    Q_PROPERTY(QString skeletonText READ skeletonText NOTIFY changed)
    Q_PROPERTY(QStringList samplePrompts READ samplePrompts CONSTANT)
    // Rows: {key, initials, isSelf, tint, name, detail, unknown, failed, loading, ranges: [{start, end}]}.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    Q_PROPERTY(QDateTime windowFrom READ windowFrom NOTIFY changed)
    Q_PROPERTY(QDateTime windowTo READ windowTo NOTIFY changed)
    // [{date, label}].
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY changed)
    // [{key, start, end, chosen}].
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
    // [{key, label, reason, best, selected, index, hint}].
    Q_PROPERTY(QVariantList slotRows READ slotRows NOTIFY changed)
    Q_PROPERTY(QString agendaNote READ agendaNote NOTIFY changed)
    Q_PROPERTY(bool agendaEnabled READ agendaEnabled NOTIFY changed)
    Q_PROPERTY(bool showsInvite READ showsInvite NOTIFY changed)
    Q_PROPERTY(QString inviteTitle READ inviteTitle NOTIFY changed)
    Q_PROPERTY(QString planTitle READ planTitle NOTIFY changed)
    Q_PROPERTY(bool meets READ meets NOTIFY changed)
    Q_PROPERTY(QString calendarLabel READ calendarLabel NOTIFY changed)
    // [{account, calendars: [{key, summary, checked}]}].
    Q_PROPERTY(QVariantList calendarMenu READ calendarMenu NOTIFY changed)
    Q_PROPERTY(bool showsSend READ showsSend NOTIFY changed)
    // "idle", "sending" or "sent".
    Q_PROPERTY(QString sending READ sending NOTIFY changed)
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
    // A busy bar: {x, width}, or undefined when too narrow to draw.
    Q_INVOKABLE QVariant barFrame(const QDateTime& start, const QDateTime& end, double width) const;
    Q_INVOKABLE QVariantMap blockFrame(const QDateTime& start, const QDateTime& end, double width) const;
    Q_INVOKABLE double labelX(const QDateTime& tick, double width, double labelWidth) const;
    // A track's line among its `suggestions` (as suggestions() gives them): {x, width}.
    Q_INVOKABLE QVariantMap textFrame(const QVariantList& suggestions, double width, double textWidth) const;

    // The calendar the invitation goes on.
    std::optional<GCalendar> chosenCalendar() const;

    QString body() const;
    QString accessory() const;
    QString scopeKind() const;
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
    QString sending() const;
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
