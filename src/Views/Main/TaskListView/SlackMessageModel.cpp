/*
 * Builds a task's Slack card on demand and keeps it until the task, the store or the store's data
 * changes.
 */
#include "Views/Main/TaskListView/SlackMessageModel.h"

#include "Store/AppStore.h"
#include "Views/Main/TaskListView/TaskRowRules.h"
#include "Views/Main/TaskListView/TaskValue.h"

using namespace Qt::StringLiterals;

SlackMessageModel::SlackMessageModel(QObject* parent) : QObject(parent) {}

AppStore* SlackMessageModel::store() const { return m_store; }

void SlackMessageModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // Without this, a replaced store would go on invalidating the card.
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::tasksVersionChanged, this, &SlackMessageModel::invalidate);
        connect(m_store, &AppStore::slackConnectionsChanged, this, &SlackMessageModel::invalidate);
    }
    emit storeChanged();
    invalidate();
}

void SlackMessageModel::setTask(const QVariant& task) {
    if (m_task == task) return;
    m_task = task;
    emit taskChanged();
    invalidate();
}

TaskSlackCard SlackMessageModel::card() const {
    if (m_card) return *m_card;
    // An empty card is cached first, so a task without a Slack reference is not converted again on
    // each read.
    m_card.emplace();
    const std::optional<TaskItem> t = tasks::taskValue(m_task);
    const SlackRef* ref = t ? t->source.slackRef() : nullptr;
    // Missing parts have fallbacks: a generic name for an empty author, the title for empty notes,
    // and a null value for an absent permalink.
    if (m_store && ref)
        m_card = TaskSlackCard{ref->authorName.isEmpty() ? u"Slack message"_s : ref->authorName,
                               taskrow::slackContext(*ref, m_store->slackConnections()),
                               t->notes.isEmpty() ? t->title : t->notes,
                               ref->permalink ? QVariant(*ref->permalink) : QVariant()};
    return *m_card;
}

void SlackMessageModel::invalidate() {
    // Dropped before the signal, since a handler that reads card() must get a rebuilt one.
    m_card.reset();
    emit cardChanged();
}
