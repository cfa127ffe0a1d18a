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
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class QJSEngine;
class QQmlEngine;

class TaskListKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The row check's mark drawing itself: a timing curve (0.3, 0), (0.2, 1) over 0.32 s.
    Q_PROPERTY(kit::MotionCurve markDraw READ markDraw CONSTANT)

public:
    explicit TaskListKit(AppStore& store, QObject* parent = nullptr);
    static TaskListKit* create(QQmlEngine* engine, QJSEngine* script);

    // { text, urgent } for the row's due column; `now` is the store's clock.
    Q_INVOKABLE QVariantMap dueText(const QVariant& task, bool showsDone, const QDateTime& now) const;
    Q_INVOKABLE QString estimate(int minutes) const;
    Q_INVOKABLE QString chipText(const QDateTime& start) const;
    // { icon, text, help }
    Q_INVOKABLE QVariantMap sourceLabel(const QVariant& task) const;
    // The context menu: { kind ("item", "divider", "durations"), action, title, destructive }.
    Q_INVOKABLE QVariantList menu(const QVariant& task) const;
    // "15 min" … "2 hr", the Duration sub-menu's titles for 15, 30, 45, 60, 90 and 120.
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
    // The Slack message card of a Slack task: { author, context, message, link }; empty for others.
    Q_INVOKABLE QVariantMap slackCard(const QVariant& task) const;
    Q_INVOKABLE bool openLink(const QUrl& url);
    Q_INVOKABLE void copyLink(const QUrl& url);
    // The row check's mark and the empty illustration's tick in a box that
    // size, drawn as far as `fraction` (0 to 1), as an SVG path.
    Q_INVOKABLE QString checkMarkPath(double width, double height, double fraction) const;
    Q_INVOKABLE QString tickPath(double width, double height, double fraction) const;
    // The thumb's { x, y, width, height } in a view of that size, or undefined when it draws nothing.
    Q_INVOKABLE QVariant thumb(double width, double height, double offset, double content, double visible) const;

    static kit::MotionCurve markDraw() { return kit::MotionCurve::timingCurve({0.3, 0}, {0.2, 1}, 0.32); }

private:
    AppStore& m_store;
};
