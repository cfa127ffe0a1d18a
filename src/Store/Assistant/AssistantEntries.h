#pragma once

// What the assistant's day comes to for the side column, the assistant page,
// the rail and the Today page: the entries that wait for the user now (its
// proposals first, then the items it brought up), the day's actions that have
// an outcome, and the number of things done today. Worked out afresh from the
// assistant part's fields whenever one of them (or the hub's events) changes;
// QML reads the two lists as models keyed by entry id, so a change moves or
// redraws one delegate.
//
// The part owns one (`Store.assistant.entries`). Main thread only.

#include "Models/CalendarEvent.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickTriage.h"
#include "Support/KeyedListModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>
#include <variant>

class AppStore;
class AssistantStore;

// One entry of the needs-you list: a triage item or a proposal. Its id carries
// the kind, so an item and an action that share a server id stay apart.
struct PlenwickNeedsEntry {
    std::variant<PlenwickTriageItem, PlenwickAction> value;

    static PlenwickNeedsEntry triage(PlenwickTriageItem item) { return {std::move(item)}; }
    static PlenwickNeedsEntry proposal(PlenwickAction action) { return {std::move(action)}; }

    const PlenwickTriageItem* item() const { return std::get_if<PlenwickTriageItem>(&value); }
    const PlenwickAction* action() const { return std::get_if<PlenwickAction>(&value); }
    // "t-" and the item's id, or "p-" and the action's id.
    QString id() const;

    bool operator==(const PlenwickNeedsEntry&) const = default;
};

namespace assistant {

using EventByKey = std::function<std::optional<CalendarEvent>(const QString& key)>;

// What waits for the user: the proposals (proposed, lingering after an accept
// from a card, or shared and failed on this machine), oldest first and without
// those a kept item offers as a choice, then the server's items in its order,
// less the invitations whose event no longer needs a reply.
QList<PlenwickNeedsEntry> needsYouEntries(const PlenwickTriage& triage, const QList<PlenwickAction>& actions,
                                          const QSet<QString>& lingering, const QSet<QString>& failedHere,
                                          const EventByKey& event);

// The actions with an outcome (applied, accepted, undone, failed) not cleared
// from today's list, in list order.
QList<PlenwickAction> doneActions(const QList<PlenwickAction>& actions, const QSet<QString>& clearedDone);

// The done actions that took effect, plus the handled items: the loaded list,
// or the server's count while none is loaded.
int doneCount(const QList<PlenwickAction>& done, const QList<PlenwickTriageItem>& handled, qint64 handledCount);

}  // namespace assistant

// The needs-you entries as rows: key is the entry's id, item a map of
// kind ("triage" or "proposal"), id (the item's or action's), title, and for an
// item its source, for an action its status.
class PlenwickNeedsModel : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    void setEntries(const QList<PlenwickNeedsEntry>& entries);
};

// The done actions as rows keyed by action id: item a map of id, kind (the
// wire text), status, summary and detail.
class PlenwickDoneModel : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    void setActions(const QList<PlenwickAction>& actions);
};

class AssistantEntries : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PlenwickNeedsModel* needsYou READ needsYouModel CONSTANT)
    Q_PROPERTY(PlenwickDoneModel* done READ doneModel CONSTANT)
    Q_PROPERTY(int needsYouCount READ needsYouCount NOTIFY needsYouChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY doneChanged)

public:
    // Follows the part's fields and the hub's events from now on.
    AssistantEntries(AssistantStore& part, AppStore& store);

    const QList<PlenwickNeedsEntry>& needsYouEntries() const { return m_needsYou; }
    const QList<PlenwickAction>& doneActions() const { return m_done; }
    int doneCount() const { return m_doneCount; }
    int needsYouCount() const { return int(m_needsYou.size()); }
    PlenwickNeedsModel* needsYouModel() const { return m_needsYouModel; }
    PlenwickDoneModel* doneModel() const { return m_doneModel; }

    // Works everything out again from the part's fields.
    void update();

signals:
    void needsYouChanged();
    void doneChanged();

private:
    std::optional<CalendarEvent> eventByKey(const QString& key);

    AssistantStore& m_part;
    AppStore& m_store;
    PlenwickNeedsModel* m_needsYouModel = nullptr;
    PlenwickDoneModel* m_doneModel = nullptr;
    QList<PlenwickNeedsEntry> m_needsYou;
    QList<PlenwickAction> m_done;
    int m_doneCount = 0;
    // The hub's events by key, built when an invitation is first looked up
    // after the events changed.
    QHash<QString, qsizetype> m_eventIndex;
    bool m_eventIndexStale = true;
};
