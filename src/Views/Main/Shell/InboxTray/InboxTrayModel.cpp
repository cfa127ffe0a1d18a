/*
 * Keeps the tray's lists, rows and chips in step with the store and the saved filter. Task changes
 * arrive through refreshSoon(), while a new store or filter calls refresh() directly, which
 * rebuilds everything and emits changed() at the end. pick() only writes the user defaults; their
 * change signal leads back to readFilter(), so a pick made here and one made in another tray take
 * the same path.
 */
#include "Views/Main/Shell/InboxTray/InboxTrayModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/Integrations.h"
#include "Store/Tasks/TaskStore.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

InboxTrayModel::InboxTrayModel(QObject* parent) : QObject(parent), m_rows(new TaskRowsModel(this)) {
    readFilter();
    // Another tray (or a restart) may have picked a filter.
    connect(&UserDefaults::instance(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1StringView(inbox::kFilterKey)) readFilter();
    });
}

InboxTrayModel::~InboxTrayModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void InboxTrayModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The connections have different senders (the store, its task store and the chat), so each is
    // cut by its handle rather than by one disconnect on the store.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        m_connections << connect(store, &AppStore::tasksVersionChanged, this, &InboxTrayModel::refreshSoon)
                      << connect(store->taskStorePart(), &TaskStore::lingeringCompletedChanged, this,
                                 &InboxTrayModel::refreshSoon);
        if (AssistantStore* assistant = store->assistantPart())
            m_connections << connect(assistant->chat(), &AssistantChat::isSendingChanged, this,
                                     &InboxTrayModel::sendingChanged);
    }
    emit storeChanged();
    // The new store's chat may be in another state than the old one's, so this is told along with
    // the store.
    emit sendingChanged();
    refresh();
}

bool InboxTrayModel::sending() const {
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    return assistant && assistant->chat()->isSending();
}

QList<TaskItem> InboxTrayModel::items(AppStore& store) {
    return inbox::items(store.taskStorePart()->tasks(SidebarItem::inbox));
}

void InboxTrayModel::readFilter() {
    const QString raw = UserDefaults::instance().value(QString::fromLatin1(inbox::kFilterKey), u"all"_s).toString();
    const inbox::InboxFilter filter = inbox::selectedFilter(raw);
    // Stops when the stored text reads as the current filter, for instance an unknown text while
    // "all" is chosen.
    if (filter == m_filter) return;
    m_filter = filter;
    emit filterChanged();
    refresh();
}

void InboxTrayModel::pick(const QString& raw) {
    const std::optional<inbox::InboxFilter> filter = inbox::filterFromRaw(raw);
    // Unknown text is ignored here, unlike in readFilter(), where it falls back to "all".
    if (!filter || *filter == m_filter) return;
    UserDefaults::instance().setValue(QString::fromLatin1(inbox::kFilterKey), raw);
}

QString InboxTrayModel::planText() const { return inbox::planText(m_shown); }

void InboxTrayModel::placeAll(ShellState* shell) {
    AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    if (!assistant) return;
    // Built before the shell is asked for anything, so the request holds the tasks shown at that
    // moment.
    const QString text = planText();
    if (shell) {
        StoreShellAssistant bridge(m_store);
        shell->ask(QString(), bridge);
    }
    // The store refuses it while a turn runs; the chat is open all the same.
    assistant->chat()->send(text, std::nullopt, false);
}

void InboxTrayModel::glanceAtSlack() {
    if (m_store && m_store->ports().integrations) m_store->ports().integrations->glanceAtSlack();
}

void InboxTrayModel::refresh() {
    m_soon.done();
    // The unfiltered list is kept beside the shown one because the count and the chips are drawn
    // from it.
    m_items = m_store ? items(*m_store) : QList<TaskItem>();
    m_shown = inbox::shown(m_items, m_filter);
    m_rows->setTasks(m_shown);
    m_shownIds.clear();
    for (const TaskItem& task : std::as_const(m_shown)) m_shownIds << qmlvalue::id(task.id);
    m_chips.clear();
    for (inbox::InboxFilter filter : inbox::visibleFilters(m_items, m_filter))
        m_chips << QVariant::fromValue(
            InboxChip{.raw = inbox::rawValue(filter), .title = inbox::title(filter), .selected = filter == m_filter});
    emit changed();
}

void InboxTrayModel::refreshSoon() {
    m_soon.request(this, [this] { refresh(); });
}
