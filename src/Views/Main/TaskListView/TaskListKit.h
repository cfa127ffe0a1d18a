#pragma once

// What the Tasks page's rows and controls ask of C++ (QML singleton
// TaskListKit): the row's texts, caption and menu, the operations behind the
// menu entries that are more than one store call, the add field's line, the
// Slack message card and the scroll thumb's place. Links from a task (Linear,
// GitHub, Slack, Fireflies) open only through the store's web-page opener.

#include "Support/Kit/Motion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class QJSEngine;
class QQmlEngine;

// The row's due column; `urgent` draws it in the accent.
struct TaskDueText {
    Q_GADGET
    QML_VALUE_TYPE(taskDueText)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool urgent MEMBER urgent CONSTANT)

public:
    QString text;
    bool urgent = false;

    bool operator==(const TaskDueText&) const = default;
};

// The row's caption of where the task came from.
struct TaskSourceCaption {
    Q_GADGET
    QML_VALUE_TYPE(taskSourceCaption)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString icon;
    QString text;
    QString help;

    bool operator==(const TaskSourceCaption&) const = default;
};

// What an entry of the row's context menu is.
class TaskMenuKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TaskMenuKind holds the kinds of a task menu entry only")

public:
    enum Kind { Item, Divider, Durations };
    Q_ENUM(Kind)
};

struct TaskMenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(taskMenuEntry)
    Q_PROPERTY(TaskMenuKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool destructive MEMBER destructive CONSTANT)

public:
    TaskMenuKind::Kind kind = TaskMenuKind::Item;
    QString action;
    QString title;
    bool destructive = false;

    bool operator==(const TaskMenuEntry&) const = default;
};

// A length offered by a Duration sub-menu.
struct TaskDurationChoice {
    Q_GADGET
    QML_VALUE_TYPE(taskDurationChoice)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    int minutes = 0;
    QString title;

    bool operator==(const TaskDurationChoice&) const = default;
};

// The Slack message card of a Slack task; `link` is undefined without a permalink.
struct TaskSlackCard {
    Q_GADGET
    QML_VALUE_TYPE(taskSlackCard)
    Q_PROPERTY(QString author MEMBER author CONSTANT)
    Q_PROPERTY(QString context MEMBER context CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QVariant link MEMBER link CONSTANT)

public:
    QString author;
    QString context;
    QString message;
    QVariant link;

    bool operator==(const TaskSlackCard&) const = default;
};

class TaskListKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The row check's mark drawing itself: a timing curve (0.3, 0), (0.2, 1) over 0.32 s.
    Q_PROPERTY(kit::MotionCurve markDraw READ markDraw CONSTANT)

public:
    explicit TaskListKit(AppStore& store, QObject* parent = nullptr);
    static TaskListKit* create(QQmlEngine* engine, QJSEngine* script);

    // The row's due column; `now` is the store's clock.
    Q_INVOKABLE TaskDueText dueText(const QVariant& task, bool showsDone, const QDateTime& now) const;
    Q_INVOKABLE QString estimate(int minutes) const;
    Q_INVOKABLE QString chipText(const QDateTime& start) const;
    Q_INVOKABLE TaskSourceCaption sourceLabel(const QVariant& task) const;
    // The context menu, as TaskMenuEntry values.
    Q_INVOKABLE QVariantList menu(const QVariant& task) const;
    // TaskDurationChoice values titled "15 min" … "2 hr", for 15, 30, 45, 60, 90 and 120.
    Q_INVOKABLE QVariantList durations() const;
    // Carries out a menu action that acts on the store alone ("complete",
    // "scheduleToday", "unschedule", "someday", "unplan", "open…", "copySlackLink",
    // "delete", "restore", "deleteForever"); whether it knew the action.
    Q_INVOKABLE bool perform(const QString& action, const QVariant& task);
    // The Duration sub-menu's choice.
    Q_INVOKABLE void setDuration(const QVariant& task, int minutes);
    // Keeps the edited title; a blank one changes nothing.
    Q_INVOKABLE void rename(const QVariant& task, const QString& draft);
    // Selects the task; with `reveal`, the calendar shows its day.
    Q_INVOKABLE void select(const QVariant& task, bool reveal);
    // The add field's Return: the task with its day or time booked; whether one was added.
    Q_INVOKABLE bool quickAdd(const QString& text, const QString& list);
    Q_INVOKABLE bool openLink(const QUrl& url);
    Q_INVOKABLE void copyLink(const QUrl& url);
    // The row check's mark and the empty illustration's tick in a box that
    // size, drawn as far as `fraction` (0 to 1), as an SVG path.
    Q_INVOKABLE QString checkMarkPath(double width, double height, double fraction) const;
    Q_INVOKABLE QString tickPath(double width, double height, double fraction) const;
    // The thumb's rectangle in a view of that size, or undefined when it draws nothing.
    Q_INVOKABLE QVariant thumb(double width, double height, double offset, double content, double visible) const;

    static kit::MotionCurve markDraw() { return kit::MotionCurve::timingCurve({0.3, 0}, {0.2, 1}, 0.32); }

private:
    AppStore& m_store;
};
