#pragma once

// The Today page's companion: the date line, the greeting and the day's
// sentence, and the schedule as a list model keyed by entry id ("event-…",
// "task-…", "now", "evening"), so the minute clock moves the now marker as a
// move and a new event or a dropped task comes in as an insertion. It follows
// the store's clock, events, tasks and session and the assistant's held items,
// availability and waiting entries, and carries out what the rows offer.
//
// Roles: "key" (the entry id) and "item", a todayLine.

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"
#include "Support/KeyedListModel.h"
#include "Support/SoonOnce.h"
#include "Views/Main/Today/TodayRules.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// The kinds of a schedule row, for QML: `item.kind === TodayRow.Event`.
class TodayRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TodayRow holds the kinds of a row only")

public:
    enum Kind { Event, Task, Now, Evening };
    Q_ENUM(Kind)
};

// One row of the schedule; each kind fills its own fields:
//   Event: event, key, start, end, startText, endText, title, rawTitle, meta,
//          held, past, live, chipMinutes, chipText, joinShown, joinTip, hasLink
//   Task:  task, taskId, start, end, startText, endText, title, meta, held, past
//   Now:   timeText, label
//   Evening: text
struct TodayLine {
    Q_GADGET
    QML_VALUE_TYPE(todayLine)
    Q_PROPERTY(TodayRow::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(CalendarEvent event MEMBER event CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(TaskItem task MEMBER task CONSTANT)
    Q_PROPERTY(QString taskId MEMBER taskId CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QDateTime end MEMBER end CONSTANT)
    Q_PROPERTY(QString startText MEMBER startText CONSTANT)
    Q_PROPERTY(QString endText MEMBER endText CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString rawTitle MEMBER rawTitle CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(bool held MEMBER held CONSTANT)
    Q_PROPERTY(bool past MEMBER past CONSTANT)
    Q_PROPERTY(bool live MEMBER live CONSTANT)
    Q_PROPERTY(int chipMinutes MEMBER chipMinutes CONSTANT)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT)
    Q_PROPERTY(bool joinShown MEMBER joinShown CONSTANT)
    Q_PROPERTY(QString joinTip MEMBER joinTip CONSTANT)
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)
    Q_PROPERTY(QString timeText MEMBER timeText CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    TodayRow::Kind kind = TodayRow::Event;
    CalendarEvent event;
    // The event's id.
    QString key;
    TaskItem task;
    QString taskId;
    QDateTime start;
    QDateTime end;
    QString startText;
    QString endText;
    QString title;
    QString rawTitle;
    QString meta;
    bool held = false;
    bool past = false;
    bool live = false;
    int chipMinutes = 0;
    QString chipText;
    bool joinShown = false;
    QString joinTip;
    bool hasLink = false;
    QString timeText;
    QString label;
    QString text;

    bool operator==(const TodayLine&) const = default;
};

class TodayModel : public KeyedListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY textsChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY textsChanged)
    Q_PROPERTY(QString lede READ lede NOTIFY textsChanged)
    // "Ask Plenwick" is offered: the assistant is on, or not known yet.
    Q_PROPERTY(bool canAsk READ canAsk NOTIFY assistantChanged)
    // "Prep with Plenwick" is offered: the assistant is on and no chat turn is being sent.
    Q_PROPERTY(bool canPrep READ canPrep NOTIFY assistantChanged)

public:
    explicit TodayModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QString& dateLine() const { return m_dateLine; }
    const QString& greeting() const { return m_greeting; }
    const QString& lede() const { return m_lede; }
    bool canAsk() const;
    bool canPrep() const;
    const QList<today::Entry>& entries() const { return m_entries; }

    // Works the page out again now.
    Q_INVOKABLE void refresh();

    // Shows the event in the calendar: the calendar page, the event's day, the event selected.
    Q_INVOKABLE void reveal(ShellState* shell, const QString& eventKey);
    // Opens the task's details in its list; the page stays.
    Q_INVOKABLE void revealTask(const QString& taskId);
    // Opens the event's meeting link.
    Q_INVOKABLE void join(const QString& eventKey);
    // Opens the assistant's chat and asks it to prepare the user for the event.
    Q_INVOKABLE void prep(ShellState* shell, const QString& eventKey);
    // Opens the assistant's chat with its composer taking the keyboard.
    Q_INVOKABLE void ask(ShellState* shell);
    // Shows today in the calendar's day layout.
    Q_INVOKABLE void openToday(ShellState* shell);

    // Tasks dropped on the schedule, each booked into today's next free slot in
    // turn (a later work day when today is full), after those before it. The
    // drag state is cleared and the drop felt whatever came; true when a task came.
    bool drop(const QList<TaskItem>& tasks);
    // A drop from QML: the task drag's payload, or, when it carries none (a
    // drag inside the window), the task the store holds as dragged.
    Q_INVOKABLE bool drop(const QString& payload);

    void classBegin() override;
    void componentComplete() override;

signals:
    void storeChanged();
    void textsChanged();
    void assistantChanged();

private:
    void refreshSoon();
    std::optional<CalendarEvent> listedEvent(const QString& key) const;
    TodayLine rowOf(const today::Entry& entry, const QDateTime& now) const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QList<today::Entry> m_entries;
    QString m_dateLine;
    QString m_greeting;
    QString m_lede;
    bool m_building = false;
    SoonOnce m_soon;
};
