#pragma once

// The state of one find-time request while its card is open: the typed text,
// the plan the server returned for it, where the request stands, the chosen
// slot, every person's busy time by day, and the progress of sending the
// invitation. The card makes one per request and drops it when it closes;
// nothing is kept.
//
// It plans through the store's meeting planner (the assistant's client), once
// for the plan and once for each further day a chosen slot lies on. A newer
// run supersedes an older one, whose answer then changes nothing; a day's busy
// time fetched for an earlier plan is dropped when it arrives after a newer
// plan. Its waits run on the store's clock. Main thread only; a write of an
// equal value notifies nobody.

#include "Models/FindTimePlan.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class FindTimeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The find-time card makes its model.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY planChanged)
    // A text, or undefined.
    Q_PROPERTY(QVariant message READ qmlMessage NOTIFY messageChanged)
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(int loadingStep READ loadingStep NOTIFY loadingStepChanged)
    Q_PROPERTY(Sending sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QVariant sendError READ qmlSendError NOTIFY sendErrorChanged)
    // The picked calendar's key, or undefined.
    Q_PROPERTY(QVariant calendarKey READ qmlCalendarKey NOTIFY calendarKeyChanged)
    // The title as edited, or undefined for the plan's own.
    Q_PROPERTY(QVariant title READ qmlTitle WRITE setQmlTitle NOTIFY titleChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY dirtyChanged)
    Q_PROPERTY(QString draftTitle READ draftTitle NOTIFY titleChanged)
    Q_PROPERTY(QDateTime shownDay READ shownDay NOTIFY selectedChanged)
    // Moves with every change of the busy time on file (days loaded, loading or failed).
    Q_PROPERTY(int busyRevision READ busyRevision NOTIFY busyChanged)

public:
    enum class Phase { Empty, Loading, Ready, Failed };
    Q_ENUM(Phase)
    enum class Sending { Idle, Sending, Sent };
    Q_ENUM(Sending)

    // How long each skeleton step waits.
    static constexpr std::chrono::milliseconds kFirstStep{550};
    static constexpr std::chrono::milliseconds kSecondStep{1100};

    // Starts nothing: the card runs it when shown.
    FindTimeModel(AppStore* store, QString text, QObject* parent = nullptr);
    ~FindTimeModel() override;

    // The store it plans with and whose clock it waits on.
    void setStore(AppStore* store) { m_store = store; }

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const std::optional<QString>& plannedText() const { return m_plannedText; }
    Phase phase() const { return m_phase; }
    const std::optional<FindTimePlan>& plan() const { return m_plan; }
    bool hasPlan() const { return m_plan.has_value(); }
    const std::optional<QString>& message() const { return m_message; }
    int selected() const { return m_selected; }
    int loadingStep() const { return m_loadingStep; }
    const QHash<QString, QList<FindTimePlan::Busy>>& dayBusy() const { return m_dayBusy; }
    const QSet<QString>& loadingDays() const { return m_loadingDays; }
    const QSet<QString>& failedDays() const { return m_failedDays; }
    Sending sending() const { return m_sending; }
    void setSending(Sending sending);
    const std::optional<QString>& sendError() const { return m_sendError; }
    void setSendError(std::optional<QString> error);
    const std::optional<QString>& calendarKey() const { return m_calendarKey; }
    Q_INVOKABLE void setCalendarKey(const QString& key);
    const std::optional<QString>& title() const { return m_title; }
    void setTitle(std::optional<QString> title);
    int busyRevision() const { return m_busyRevision; }

    QString draftTitle() const;
    bool isDirty() const;
    std::optional<FindTimePlan::Slot> selectedSlot() const;
    std::optional<QDateTime> draftStart() const;
    std::optional<QDateTime> draftEnd() const;
    QDateTime shownDay() const;

    // Plans the current text (a blank one asks who to meet).
    Q_INVOKABLE void run();
    // Chooses a slot of the plan by its place; nothing for the chosen one or one not in it.
    Q_INVOKABLE void select(int index);

signals:
    void textChanged();
    void phaseChanged();
    void planChanged();
    void messageChanged();
    void selectedChanged();
    void loadingStepChanged();
    void sendingChanged();
    void sendErrorChanged();
    void calendarKeyChanged();
    void titleChanged();
    void dirtyChanged();
    void busyChanged();

private:
    void setPlannedText(std::optional<QString> text);
    void setPhase(Phase phase);
    void setMessage(std::optional<QString> message);
    void setSelected(int selected);
    void setLoadingStep(int step);
    void busyMoved();
    QVariant qmlMessage() const { return m_message ? QVariant(*m_message) : QVariant(); }
    QVariant qmlSendError() const { return m_sendError ? QVariant(*m_sendError) : QVariant(); }
    QVariant qmlCalendarKey() const { return m_calendarKey ? QVariant(*m_calendarKey) : QVariant(); }
    QVariant qmlTitle() const { return m_title ? QVariant(*m_title) : QVariant(); }
    void setQmlTitle(const QVariant& title);

    void ensureBusy(const QDateTime& date);
    QCoro::Task<> plan(QString query, std::optional<QString> prior, async::CancelToken run);
    QCoro::Task<> tick(async::CancelToken ticker);
    QCoro::Task<> fetchDay(QString text, QDateTime day, QString key, quint64 generation);

    QPointer<AppStore> m_store;
    QString m_text;
    std::optional<QString> m_plannedText;
    Phase m_phase = Phase::Empty;
    std::optional<FindTimePlan> m_plan;
    std::optional<QString> m_message;
    int m_selected = 0;
    int m_loadingStep = 0;
    QHash<QString, QList<FindTimePlan::Busy>> m_dayBusy;
    QSet<QString> m_loadingDays;
    QSet<QString> m_failedDays;
    Sending m_sending = Sending::Idle;
    std::optional<QString> m_sendError;
    std::optional<QString> m_calendarKey;
    std::optional<QString> m_title;
    int m_busyRevision = 0;
    // The running plan request; cancelled by the next run and when the model goes.
    async::CancelToken m_planRun;
    // Moves each time a plan arrives: a day fetched for an earlier one is dropped.
    quint64 m_generation = 0;
    bool m_dirty = false;
};
