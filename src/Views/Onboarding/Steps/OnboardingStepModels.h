#pragma once

// The companions of the first-run steps that talk to the store: the calendar
// step's two tiles and the tools step's three rows (each a ConnectRowState
// with its Cancel guard), the calendar pick's rows, defaults and keyboard
// cursor, and the ready step's cards, texts and summary. Their rules live in
// OnboardingStepRules. Each starts afresh when its step is shown. Main thread only.

#include "Support/KeyedListModel.h"
#include "Views/Onboarding/Steps/OnboardingStepRules.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The welcome screen's sizes for QML.
class OnboardingLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double welcomeStageHeight(double height) const { return onboarding::welcome::stageHeight(height); }
    Q_INVOKABLE double glimpseHeight(double height) const { return onboarding::welcome::glimpseHeight(height); }
    Q_INVOKABLE double glimpseWidth(double width) const { return onboarding::welcome::glimpseWidth(width); }
};

// The kinds of a calendar-pick row, for QML: `item.kind === PickRow.Heading`.
class PickRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PickRow holds the kinds of a row only")

public:
    enum Kind { Heading, Calendar };
    Q_ENUM(Kind)
};

// A row of the calendar pick; a heading fills email and first only.
struct CalendarPickLine {
    Q_GADGET
    QML_VALUE_TYPE(calendarPickLine)
    Q_PROPERTY(PickRow::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(bool first MEMBER first CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(bool isOn MEMBER isOn CONSTANT)
    Q_PROPERTY(QVariant palette MEMBER palette CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(double revealDelay MEMBER revealDelay CONSTANT)

public:
    PickRow::Kind kind = PickRow::Calendar;
    QString email;
    // The first heading of the list.
    bool first = false;
    QString key;
    QString title;
    QString name;
    QString badge;
    bool isOn = false;
    // The calendar's kit::EventPalette.
    QVariant palette;
    // Its place in its group.
    int index = 0;
    double revealDelay = 0;

    bool operator==(const CalendarPickLine&) const = default;
};

// A card of what the assistant found; the first is lit.
struct ReadyFoundCard {
    Q_GADGET
    QML_VALUE_TYPE(readyFoundCard)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(bool lit MEMBER lit CONSTANT)
    Q_PROPERTY(int order MEMBER order CONSTANT)

public:
    QString id;
    QString icon;
    QString title;
    QString meta;
    bool lit = false;
    int order = 0;

    bool operator==(const ReadyFoundCard&) const = default;
};

// A summary row of what was set up.
struct ReadySetupRow {
    Q_GADGET
    QML_VALUE_TYPE(readySetupRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool ready MEMBER ready CONSTANT)
    Q_PROPERTY(int order MEMBER order CONSTANT)

public:
    QString id;
    QString icon;
    QString title;
    QString detail;
    bool ready = false;
    int order = 0;

    bool operator==(const ReadySetupRow&) const = default;
};

// A Linear team chip of the setup panel.
struct SetupTeamChip {
    Q_GADGET
    QML_VALUE_TYPE(setupTeamChip)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString id;
    QString name;
    QString key;
    bool on = false;

    bool operator==(const SetupTeamChip&) const = default;
};

// A Linear column chip of the setup panel.
struct SetupColumnChip {
    Q_GADGET
    QML_VALUE_TYPE(setupColumnChip)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString name;
    bool on = false;

    bool operator==(const SetupColumnChip&) const = default;
};

// A completion choice of the setup panel's menu.
struct SetupCompleteChoice {
    Q_GADGET
    QML_VALUE_TYPE(setupCompleteChoice)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)

public:
    // The action's raw value.
    QString value;
    QString text;
    bool current = false;

    bool operator==(const SetupCompleteChoice&) const = default;
};

// A list of records keyed by id for a step's rows, so a row that stays keeps
// its delegate (and does not play its entrance again).
class OnboardingRows : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

// One connect tile or tool row: what it shows and its taps. A Cancel that lands
// within 0.8 s of the row turning busy does nothing.
class ConnectRowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A connect step makes its rows.")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    // The brand tile's fill, as hex text (empty for the calendar tiles).
    Q_PROPERTY(QString tile READ tile CONSTANT)
    // The connected account's e-mail, or the tool's detail line; empty while none is connected.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // Its key hint works.
    Q_PROPERTY(bool hintEnabled READ hintEnabled NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    struct Look {
        QString name, icon, tile;
    };
    struct State {
        QString detail;
        bool connected = false;
        bool busy = false;
        bool enabled = true;
        bool hintEnabled = true;
        bool operator==(const State&) const = default;
    };

    ConnectRowState(Look look, std::function<void()> connect, std::function<void()> cancel,
                    std::function<std::chrono::milliseconds()> now, QObject* parent);

    QString name() const { return m_look.name; }
    QString icon() const { return m_look.icon; }
    QString tile() const { return m_look.tile; }
    QString detail() const { return m_state.detail; }
    bool connected() const { return m_state.connected; }
    bool busy() const { return m_state.busy; }
    bool enabled() const { return m_state.enabled; }
    bool hintEnabled() const { return m_state.hintEnabled; }
    QString help() const { return onboarding::connect::tileHelp(m_look.name, m_state.busy); }
    QString accessibleName() const { return onboarding::connect::tileAccessibleName(m_look.name, m_state.busy); }

    // The first state is how the row is shown; later ones are changes.
    void update(const State& state);

    // The row's button: Connect, or, while busy, Cancel (unless it came too soon).
    Q_INVOKABLE void tap();
    // Its key hint and its Connect button.
    Q_INVOKABLE void connect();

signals:
    void changed();

private:
    Look m_look;
    State m_state;
    bool m_shown = false;
    onboarding::connect::CancelGuard m_guard;
    std::function<void()> m_connect;
    std::function<void()> m_cancel;
    std::function<std::chrono::milliseconds()> m_now;
};

// What the calendar and tools steps share: the store, the latest outcome at the
// user's last start from the step, and the failure line it gives.
class ConnectStepModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The failure of a connect the user started from this step; empty while none.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    // No sign-in or connect runs: Continue and the hints work.
    Q_PROPERTY(bool idle READ idle NOTIFY changed)

public:
    explicit ConnectStepModel(onboarding::connect::Family family, QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString failure() const;
    bool idle() const;
    // Cancels the running connect task, if any.
    Q_INVOKABLE void cancel();
    // What a start from the step records, without starting a flow: for
    // pictures of a step answering its own start.
    void recordStartForTesting();

signals:
    void storeChanged();
    void changed();

protected:
    // Records the outcome a start from the step answers to, then starts it.
    void start(const std::function<void(AppStore&)>& operation);
    ConnectRowState* makeRow(ConnectRowState::Look look, std::function<void(AppStore&)> operation);
    virtual void refreshRows() = 0;

    QPointer<AppStore> m_store;

private:
    void storeMoved();
    void recordStart();

    onboarding::connect::Family m_family;
    std::optional<qint64> m_attemptSeq;
    QList<QMetaObject::Connection> m_connections;
};

// The calendar step (ConnectCalendarStep): the Google and Outlook tiles.
class ConnectCalendarModel : public ConnectStepModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectRowState* google READ google CONSTANT)
    Q_PROPERTY(ConnectRowState* outlook READ outlook CONSTANT)
    Q_PROPERTY(bool hasAccounts READ hasAccounts NOTIFY changed)

public:
    explicit ConnectCalendarModel(QObject* parent = nullptr);
    ConnectRowState* google() const { return m_google; }
    ConnectRowState* outlook() const { return m_outlook; }
    bool hasAccounts() const;
    // Continue: the calendar step is done.
    Q_INVOKABLE void finishStep();

protected:
    void refreshRows() override;

private:
    ConnectRowState* m_google;
    ConnectRowState* m_outlook;
};

// The tools step (ToolsStep): the Slack, Linear and GitHub rows.
class ToolsStepModel : public ConnectStepModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectRowState* slack READ slack CONSTANT)
    Q_PROPERTY(ConnectRowState* linear READ linear CONSTANT)
    Q_PROPERTY(ConnectRowState* github READ github CONSTANT)
    // The first Linear connection's id, for the setup panel; empty while there is none.
    Q_PROPERTY(QString linearConnectionId READ linearConnectionId NOTIFY changed)

public:
    explicit ToolsStepModel(QObject* parent = nullptr);
    ConnectRowState* slack() const { return m_slack; }
    ConnectRowState* linear() const { return m_linear; }
    ConnectRowState* github() const { return m_github; }
    QString linearConnectionId() const;

protected:
    void refreshRows() override;

private:
    ConnectRowState* m_slack;
    ConnectRowState* m_linear;
    ConnectRowState* m_github;
};

// The calendar pick step (CalendarPickStep).
class CalendarPickModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Lower-cased e-mails of the accounts connected in this run (the flow's addedAccounts).
    Q_PROPERTY(QStringList defaultsFor READ defaultsFor WRITE setDefaultsFor NOTIFY defaultsForChanged)
    // The list has the keyboard: the cursor shows.
    Q_PROPERTY(bool listFocused READ listFocused WRITE setListFocused NOTIFY listFocusedChanged)
    // The row under the cursor, by key; empty while none.
    Q_PROPERTY(QString cursor READ cursor NOTIFY cursorChanged)
    // Headings and rows in order, a calendarPickLine each.
    Q_PROPERTY(OnboardingRows* rows READ rows CONSTANT)
    // No calendar is known yet.
    Q_PROPERTY(bool loading READ loading NOTIFY calendarsChanged)
    Q_PROPERTY(bool showsSharedNote READ showsSharedNote NOTIFY calendarsChanged)

public:
    explicit CalendarPickModel(QObject* parent = nullptr);

    // The calendars already switched off by default, once per process.
    static QSet<QString>& handled();

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QStringList defaultsFor() const { return QStringList(m_defaultsFor.cbegin(), m_defaultsFor.cend()); }
    void setDefaultsFor(const QStringList& emails);
    bool listFocused() const { return m_listFocused; }
    void setListFocused(bool focused);
    QString cursor() const { return m_cursor.value_or(QString()); }
    OnboardingRows* rows() const { return m_rows; }
    bool loading() const;
    bool showsSharedNote() const;
    QStringList keys() const;

    // The step came on screen: the first defaults pass and the cursor.
    Q_INVOKABLE void show();
    // An arrow key (+1 down, -1 up); returns the row to bring into view, or "".
    Q_INVOKABLE QString move(int step);
    // The space bar: switches the cursor's row (else the first); false without rows.
    Q_INVOKABLE bool space();
    // A click on a row.
    Q_INVOKABLE void click(const QString& key);
    // The pointer entered a row.
    Q_INVOKABLE void hover(const QString& key);

signals:
    void storeChanged();
    void defaultsForChanged();
    void listFocusedChanged();
    void cursorChanged();
    void calendarsChanged();

private:
    void calendarsMoved();
    void applyDefaults();
    void toggle(const QString& key);
    void setCursor(std::optional<QString> cursor);
    void rebuild();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QSet<QString> m_defaultsFor;
    bool m_listFocused = false;
    std::optional<QString> m_cursor;
    QStringList m_calendarKeys;
    bool m_shown = false;
    OnboardingRows* m_rows;
};

// The ready step (ReadyStep): what the assistant found, or what was set up.
class ReadyStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // A readyFoundCard per found item, by item id.
    Q_PROPERTY(OnboardingRows* found READ found CONSTANT)
    // A readySetupRow per summary row, while nothing was found.
    Q_PROPERTY(OnboardingRows* setup READ setup CONSTANT)
    // "… handled quietly while you set up", or empty.
    Q_PROPERTY(QString handledText READ handledText NOTIFY changed)

public:
    explicit ReadyStepModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    OnboardingRows* found() const { return m_found; }
    OnboardingRows* setup() const { return m_setup; }
    QString handledText() const { return m_handled; }

signals:
    void storeChanged();
    void changed();

private:
    void refresh();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QString m_title, m_subtitle, m_handled;
    OnboardingRows* m_found;
    OnboardingRows* m_setup;
};
