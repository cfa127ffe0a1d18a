#pragma once

// What a row of the inbox tray asks of C++ (QML singleton InboxRows): its
// second line, the slot offer and its label, the line while it is dragged, the
// drag card's line, the source mark, the menu and the operations behind it.
// Links from a task open only through the store's web-page opener.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class QJSEngine;
class QQmlEngine;

// An entry of a tray row's menu; a divider has no action.
struct InboxMenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(inboxMenuEntry)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(bool destructive MEMBER destructive CONSTANT)

public:
    QString action;
    QString title;
    QString help;
    bool destructive = false;

    bool operator==(const InboxMenuEntry&) const = default;
};

class InboxRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How many tasks wait for a time (the tray's list, unfiltered).
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingCountChanged)

public:
    explicit InboxRows(AppStore& store, QObject* parent = nullptr);
    static InboxRows* create(QQmlEngine* engine, QJSEngine* script);

    int waitingCount() const;
    // The second line; `now` is the store's clock.
    Q_INVOKABLE QString detail(const QVariant& task, const QDateTime& now) const;
    Q_INVOKABLE QString slotLabel(const QDateTime& slot, const QDateTime& now) const;
    // The line of the dragged row: "Moving to Thu 9:00" over the grid, else "Drop on the calendar".
    Q_INVOKABLE QString movingLabel(const QVariant& preview, const QDateTime& now) const;
    // The next free slot from now for the task's own length, leaving the task out.
    Q_INVOKABLE QDateTime nextSlot(const QVariant& task) const;
    static QDateTime nextSlot(AppStore& store, const QVariant& task);
    Q_INVOKABLE QString sourceIcon(const QVariant& task) const;
    Q_INVOKABLE QString ghostLine(const QVariant& task) const;
    // InboxMenuEntry values.
    Q_INVOKABLE QVariantList menu(const QVariant& task) const;
    // TaskDurationChoice values for 15m … 2h.
    Q_INVOKABLE QVariantList durations() const;
    Q_INVOKABLE QString duration(int minutes) const;
    // Books the task at `slot`, keeping its length.
    Q_INVOKABLE void book(const QVariant& task, const QDateTime& slot);
    Q_INVOKABLE void setDuration(const QVariant& task, int minutes);
    // Completes the task as it was ticked, undoably, once the check has landed (0.42 s),
    // whether or not its row is still there then.
    Q_INVOKABLE void completeSoon(const QVariant& task);
    // A menu action other than "complete"; whether it knew it.
    Q_INVOKABLE bool perform(const QString& action, const QVariant& task);

signals:
    void waitingCountChanged();

private:
    AppStore& m_store;
    // Counted on the first read after the tasks changed.
    mutable std::optional<int> m_waitingCount;
};
