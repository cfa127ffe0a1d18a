/*
 * Builds the sections of the Tasks page for one tab and keeps them in step with the store. Store
 * signals go through refreshSoon() to refresh(), which groups the tasks, hands each group's rows
 * to a TaskRowsModel of its own and then publishes the sections, while setStore() and setTab()
 * call refresh() directly. The assistant's suggestions are a separate list, filled on the Today
 * tab only, and are rebuilt by refresh() or by the assistant's own signal.
 */
#include "Views/Main/TaskListView/TasksListModel.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/TaskListView/TaskRowRules.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;
using tasks::TasksTab;

void TaskRowsModel::setTasks(const QList<TaskItem>& tasks) {
    QList<Row> rows;
    rows.reserve(tasks.size());
    for (const TaskItem& task : tasks) rows.append({qmlvalue::id(task.id), QVariant::fromValue(task)});
    setRows(std::move(rows));
}

int TaskRowsModel::indexOf(const QString& taskId) const {
    const QList<Row>& all = rows();
    // Letter case is ignored, as in holds(), so an id written in the other case still finds its
    // row.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).key.compare(taskId, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

TasksListModel::TasksListModel(QObject* parent) : KeyedListModel(parent) {}

TasksListModel::~TasksListModel() {
    // Cut here, while the members still exist: QObject's own destructor would drop the connections
    // only after this class's members are gone.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void TasksListModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The previous store's signals are cut before the new one is taken, so a change there can't
    // rebuild this list.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        TaskStore* taskStore = store->taskStorePart();
        m_connections << connect(store, &AppStore::tasksVersionChanged, this, &TasksListModel::refreshSoon)
                      << connect(store, &AppStore::todayChanged, this, &TasksListModel::refreshSoon)
                      << connect(taskStore, &TaskStore::lingeringCompletedChanged, this, &TasksListModel::refreshSoon)
                      << connect(taskStore, &TaskStore::searchQueryChanged, this, &TasksListModel::refreshSoon);
        if (AssistantStore* assistant = store->assistantPart())
            m_connections << connect(assistant, &AssistantStore::actionsChanged, this,
                                     &TasksListModel::refreshSuggestions);
    }
    emit storeChanged();
    // Without a tab chosen there is nothing to show yet; the first setTab() then does the first
    // build.
    if (m_tabSet) refresh();
}

void TasksListModel::setTab(int tab) {
    const std::optional<TasksTab> next = tasks::tabFromRaw(tab);
    // m_tabSet lets the first call through even when it names the tab m_tab starts with. A number
    // that is no tab changes nothing.
    if (!next || (m_tabSet && *next == m_tab)) return;
    m_tab = *next;
    m_tabSet = true;
    emit tabChanged();
    refresh();
}

// Empty when the tab has no list to add to.
QString TasksListModel::addList() const {
    const std::optional<SidebarItem> list = tasks::addList(m_tab);
    return list ? json::rawValue(*list) : QString();
}

QString TasksListModel::dropList() const { return json::rawValue(tasks::sidebarItem(m_tab)); }

QStringList TasksListModel::suggestionIds() const {
    QStringList ids;
    for (const QVariant& s : m_suggestions) ids << s.value<TaskSuggestion>().id;
    return ids;
}

bool TasksListModel::holds(const QString& taskId) const { return m_rowIds.contains(taskId, Qt::CaseInsensitive); }

QList<tasks::TaskGroup> TasksListModel::groupsFor(AppStore& store, TasksTab tab) {
    TaskStore& taskStore = *store.taskStorePart();
    // Only the lists the tab is grouped from are filled; the others stay empty. Today takes the
    // completed tasks besides the inbox.
    tasks::GroupLists lists;
    switch (tab) {
    case TasksTab::today:
        lists.inbox = taskStore.searchedTasks(SidebarItem::inbox);
        lists.completed = taskStore.tasks(SidebarItem::completed);
        break;
    case TasksTab::upcoming:
    case TasksTab::someday: lists.inbox = taskStore.searchedTasks(SidebarItem::inbox); break;
    case TasksTab::done: lists.completed = taskStore.tasks(SidebarItem::completed); break;
    case TasksTab::trash: lists.trashed = taskStore.searchedTasks(SidebarItem::trashed); break;
    }
    return tasks::groups(tab, lists, store.now(), Calendar::current(), Fmt::locale());
}

void TasksListModel::refresh() {
    m_soon.done();
    QList<tasks::TaskGroup> groups;
    if (m_store) groups = groupsFor(*m_store, m_tab);

    QHash<QString, TaskRowsModel*> kept;
    QList<Row> rows;
    QStringList ids;
    int total = 0;
    for (const tasks::TaskGroup& group : std::as_const(groups)) {
        // Taking the model out of m_sections reuses it for the same key and leaves behind the
        // sections that are gone. Going from groups a, b to b, c keeps the model of b, creates one
        // for c and leaves a to be deleted after the loop.
        TaskRowsModel* model = m_sections.take(group.key);
        if (!model) model = new TaskRowsModel(this);
        model->setTasks(group.rows);
        kept.insert(group.key, model);
        total += int(group.rows.size());
        for (const TaskItem& task : group.rows) ids << qmlvalue::id(task.id);
        rows.append({group.key,
                     QVariant::fromValue(TaskSection{group.key, group.title, group.detail,
                                                     group.rows.size() > kLazyRows, int(group.rows.size()), model})});
    }
    // The sections that went keep their rows until their delegates are gone.
    for (TaskRowsModel* gone : std::as_const(m_sections)) gone->deleteLater();
    m_sections = std::move(kept);

    // The totals, ids and texts are set before setRows(), so whoever reacts to the row changes
    // already reads values that match the new rows.
    m_total = total;
    m_rowIds = ids;
    m_empty = tasks::emptyTexts(m_tab, m_store ? m_store->taskStorePart()->searchQuery() : QString());
    m_trashCount = m_store ? int(m_store->taskStorePart()->tasks(SidebarItem::trashed).size()) : 0;
    setRows(std::move(rows));
    refreshSuggestions();
    emit changed();
}

void TasksListModel::refreshSuggestions() {
    QVariantList out;
    AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    // On the other tabs the list stays empty, so leaving Today clears the suggestions through the
    // comparison below.
    if (assistant && m_tab == TasksTab::today) {
        for (const PlenwickAction& action : assistant->proposals()) {
            // Proposals of other kinds are not tasks to add and are passed over.
            if (action.kind != PlenwickAction::Kind::createTask) continue;
            out << QVariant::fromValue(TaskSuggestion{action.id, taskrow::suggestionTitle(action),
                                                      taskrow::suggestionOrigin(action),
                                                      action.status == PlenwickAction::Status::proposed, action});
        }
    }
    // refresh() comes through here each time, so an unchanged list returns without a signal and
    // the suggestion rows are left alone.
    if (out == m_suggestions) return;
    m_suggestions = out;
    emit suggestionsChanged();
}

void TasksListModel::refreshSoon() {
    // refresh() reports done() to the same m_soon as it starts, so the direct calls from
    // setStore() and setTab() are reported to it as well as the requested ones.
    m_soon.request(this, [this] { refresh(); });
}
