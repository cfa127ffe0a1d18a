#pragma once

// What the user sets on an action before it runs (`Store.assistant.edits`), a
// piece of the assistant's part: the calendar it goes on and its confirmation,
// the accept mode of a work item, and a Slack reply's text and send time. Every
// change emits editsChanged, which the assistant passes on as optionsChanged.

#include "Models/GCalendar.h"
#include "Models/PlenwickAction.h"
#include "Store/Ports/SlackSendTimes.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class AssistantStore;

class ActionEdits : public QObject, public ports::SlackSendTimes {
    Q_OBJECT
    QML_ANONYMOUS

public:
    ActionEdits(AppStore& store, AssistantStore& assistant);

    // The writable calendars an event or hold can go on, primary ones first.
    QList<GCalendar> eventCalendars() const;
    std::optional<GCalendar> taskBlockCalendar() const;
    std::optional<GCalendar> chosenCalendar(const PlenwickAction& action) const;
    void pickCalendar(const GCalendar& calendar, const PlenwickAction& action);
    bool offersCalendarPick(const PlenwickAction& action) const;
    bool needsCalendarPick(const PlenwickAction& action) const;
    // Marks the action's calendar confirmed, picking the chosen one when none was picked.
    void confirmCalendar(const PlenwickAction& action);
    Q_INVOKABLE bool offersBlockCalendarPick(const PlenwickAction& action) const;
    Q_INVOKABLE QString blockLabel(const PlenwickAction& action) const;
    // The accept mode of a work item: true accept and block.
    void pickBlock(const QString& id, bool block);
    QString slackText(const PlenwickAction& action) const;
    // None: send now.
    std::optional<QDateTime> slackSendAt(const PlenwickAction& action) const override;
    void setSlackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& date) override;
    QMetaObject::Connection watchSlackSendTimes(QObject* context, std::function<void()> changed) override;
    // The Slack draft editors write the user's text here; an empty text removes the edit.
    void setDraftEdit(const QString& id, const QString& text);
    // A Slack draft's editor that is open with text not yet kept: held here,
    // not in the editor, so an editor let go with its row opens again as it
    // was. Nothing is told of it; only the editor reads it back.
    struct Typing {
        QString text;
        int caret = 0;
        bool focused = false;  // the keys are the editor's, or nobody else's since it left
        bool operator==(const Typing&) const = default;
    };
    // Keeps whether the editor has the keys.
    void holdTyping(const QString& id, const QString& text, int caret);
    // Whether the held editor has the keys, or left them where nothing else took
    // them; nothing without held text.
    void holdFocus(const QString& id, bool focused);
    void dropTyping(const QString& id) { m_typing.remove(id); }
    std::optional<Typing> typing(const QString& id) const;
    // The action as the executor runs it, the user's edits merged.
    PlenwickAction withEdits(const PlenwickAction& action) const;
    // Forgets every edit; the assistant's reset calls it.
    void reset();

    const QHash<QString, QString>& draftEdits() const { return m_draftEdits; }
    const QHash<QString, QDateTime>& sendAtEdits() const { return m_sendAtEdits; }
    const QHash<QString, QString>& calendarPicks() const { return m_calendarPicks; }
    const QSet<QString>& calendarConfirmed() const { return m_calendarConfirmed; }
    const QHash<QString, bool>& blockPicks() const { return m_blockPicks; }

signals:
    void editsChanged();

private:
    AppStore& m_store;
    AssistantStore& m_assistant;
    QHash<QString, QString> m_draftEdits;
    QHash<QString, QDateTime> m_sendAtEdits;
    QHash<QString, QString> m_calendarPicks;
    QSet<QString> m_calendarConfirmed;
    QHash<QString, bool> m_blockPicks;
    QHash<QString, Typing> m_typing;
};
