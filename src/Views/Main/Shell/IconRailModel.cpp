/*
 * Mirrors parts of the AppStore for QML. Store signals run updateTasks, updateWatching or
 * updatePlenwick, which recompute their value, compare it with the cached one and emit only on a
 * difference. The account getters cache nothing: they read the session at each call and rely on
 * the forwarded sessionChanged. Without a store the counts are 0, the status is the one for
 * "unknown" and the account reads as signed out.
 */
#include "Views/Main/Shell/IconRailModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AppActions.h"
#include "Support/SafeLinks.h"

#include <QStringList>

using namespace Qt::StringLiterals;

// Fills the watching line for a model that has no store yet; the counts and the status already
// start at their no-store values through their initialisers.
IconRailModel::IconRailModel(QObject* parent) : QObject(parent) { updateWatching(); }

int IconRailModel::tasksDue(const QList<TaskItem>& tasks, const QDateTime& now, const Calendar& calendar) {
    const QDateTime dayStart = calendar.startOfDay(now);
    // 36 hours past midnight falls inside the next calendar day even when the clocks change: at
    // 11:00 after a 25-hour day, at 13:00 after a 23-hour one. startOfDay then trims it to that
    // day's midnight. Adding 24 hours to a 25-hour day would land at 23:00 of the same day and
    // leave the range empty.
    const QDateTime dayEnd = calendar.startOfDay(dayStart.addSecs(36 * 3600));
    // The range is half open, so a task at the next midnight belongs to tomorrow.
    const auto today = [&](const std::optional<QDateTime>& at) { return at && *at >= dayStart && *at < dayEnd; };
    int count = 0;
    for (const TaskItem& task : tasks) {
        if (task.deletedAt || task.isCompleted || task.isSomeday) continue;
        const bool overdue = task.dueDate && *task.dueDate < now;
        // A task counts once however many conditions hold. With now at 15:00, one due at 17:00
        // today counts and so does one due yesterday, but one merely scheduled for yesterday,
        // without a due date, does not.
        if (today(task.dueDate) || overdue || today(task.scheduledStart)) ++count;
    }
    return count;
}

QString IconRailModel::watching(bool slack, bool linear, bool github) {
    QStringList names;
    if (slack) names << u"Slack"_s;
    if (linear) names << u"Linear"_s;
    if (github) names << u"GitHub"_s;
    if (names.isEmpty()) return u"Your calendars"_s;
    if (names.size() == 1) return names.first();
    // Taking the last name off leaves the rest for the commas: three tools give "Slack, Linear and
    // GitHub", two give "Slack and GitHub", since joining a single name adds no separator.
    const QString last = names.takeLast();
    return names.join(u", "_s) + u" and "_s + last;
}

IconRailModel::Status IconRailModel::plenwickStatusOf(const QString& availability) {
    if (availability == "on"_L1) return {u"Plenwick is listening"_s, LiveDot::Sage};
    if (availability == "unreachable"_L1) return {u"Plenwick is out of reach"_s, LiveDot::Sand};
    // Every other value ends here, "off" and "unknown" included.
    return {u"Plenwick is paused"_s, LiveDot::Quiet};
}

AppStore* IconRailModel::store() const { return m_store; }

void IconRailModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // Disconnecting by handle also covers the assistant and its entries, which are senders of
    // their own. Left connected, the previous store's objects would go on triggering updates here.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        m_connections << connect(m_store, &AppStore::tasksVersionChanged, this, &IconRailModel::updateTasks)
                      << connect(m_store, &AppStore::todayChanged, this, &IconRailModel::updateTasks)
                      << connect(m_store, &AppStore::slackConnectionsChanged, this, &IconRailModel::updateWatching)
                      << connect(m_store, &AppStore::linearConnectionsChanged, this, &IconRailModel::updateWatching)
                      << connect(m_store, &AppStore::githubConnectionsChanged, this, &IconRailModel::updateWatching)
                      << connect(m_store, &AppStore::sessionChanged, this, &IconRailModel::sessionChanged);
        if (AssistantStore* assistant = m_store->assistantPart())
            m_connections << connect(assistant, &AssistantStore::availabilityChanged, this,
                                     &IconRailModel::updatePlenwick)
                          << connect(assistant->entries(), &AssistantEntries::needsYouChanged, this,
                                     &IconRailModel::updatePlenwick);
    }
    // Emitted once m_store is replaced, so bindings that read during the signal see the new store.
    // sessionChanged goes out unconditionally because there is no cached session to compare with.
    emit storeChanged();
    emit sessionChanged();
    updateTasks();
    updateWatching();
    updatePlenwick();
}

void IconRailModel::updatePlenwick() {
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    const int count = assistant ? assistant->entries()->needsYouCount() : 0;
    const Status status = plenwickStatusOf(assistant ? assistant->availabilityName() : u"unknown"_s);
    // One signal notifies the count, the text and the dot, so a change in any of them must get
    // past this check.
    if (count == m_plenwickCount && status == m_status) return;
    m_plenwickCount = count;
    m_status = status;
    emit plenwickChanged();
}

// Time passing within a day leaves the count alone: a task due today is counted before its hour as
// due today and after it as overdue. It therefore needs recounting only when the tasks or the day
// change.
void IconRailModel::updateTasks() {
    const int count = m_store ? tasksDue(m_store->tasks(), m_store->now(), Calendar::current()) : 0;
    if (count == m_tasksCount) return;
    m_tasksCount = count;
    emit tasksCountChanged();
}

void IconRailModel::updateWatching() {
    const QString text = m_store
                             ? watching(!m_store->slackConnections().isEmpty(), !m_store->linearConnections().isEmpty(),
                                        !m_store->githubConnections().isEmpty())
                             : watching(false, false, false);
    if (text == m_watching) return;
    m_watching = text;
    emit watchingChanged();
}

// The session getters call this before dereferencing the optional, which covers both a missing
// store and a store without a session.
bool IconRailModel::signedIn() const { return m_store && m_store->session().has_value(); }

QString IconRailModel::accountText() const {
    if (!signedIn()) return u"Signed out"_s;
    const UserSession session = *m_store->session();
    return session.name.isEmpty() ? session.email : session.name;
}

QString IconRailModel::accountTooltip() const { return signedIn() ? m_store->session()->email : u"Account"_s; }

QString IconRailModel::sessionEmail() const { return signedIn() ? m_store->session()->email : QString(); }

QString IconRailModel::sessionInitials() const { return signedIn() ? m_store->session()->initials() : QString(); }

QUrl IconRailModel::sessionPicture() const {
    if (!signedIn()) return {};
    const std::optional<QUrl> picture = m_store->session()->pictureURL;
    return picture && SafeLinks::isWebLink(*picture) ? *picture : QUrl();
}

void IconRailModel::openSettings() { AppActions::showSettingsWindow(); }

void IconRailModel::openAccount() {
    // The section is set before the window is shown, so that it comes up on the account page.
    // Without a store the window is still shown, with no page chosen here.
    if (m_store) m_store->setSettingsSection(SettingsSection::account);
    AppActions::showSettingsWindow();
}
