/*
 * Turns the store's requests into desktop notifications and brings clicks and buttons back as
 * calls on the installed actions. A request waits in ensureAuthorized(), then goes through show(),
 * which records it twice: m_shown maps the request identifier to the service's id, m_posted maps
 * that id back to the content so onAction() can route an answer. While a hold is open, held kinds
 * collect in m_held, and release() sends them through the same methods again. Scheduled digests
 * wait in m_queue, which is saved on change, with their timers in m_queueTimers. Coroutines take
 * their arguments by value and test a QPointer after waiting, because the notifier can be
 * destroyed meanwhile.
 */
#include "Store/Notify/Notifier.h"

#include "Services/Desktop/DesktopNotifications.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Support/AppActions.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

const QString Notifier::kAppName = u"Plenwick"_s;
const QString Notifier::kDesktopEntry = u"app.plenwick.Plenwick"_s;
const QString Notifier::kSoundName = u"message-new-instant"_s;

namespace {

// A new identifier on each call, so a notification posted under it never replaces an earlier one
// and cannot be withdrawn by name.
QString freshRequestID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The start of the local minute of `at`.
QDateTime minuteOf(const QDateTime& at) {
    // 09:30:42.250 gives 42 * 1000 + 250 = 42250 ms to take off, leaving 09:30:00.000. A time
    // without a valid wall time comes back unchanged.
    const QTime wall = Calendar::current().wallTime(at);
    if (!wall.isValid()) return at;
    return at.addMSecs(-(wall.second() * 1000 + wall.msec()));
}

QString describe(const std::exception& e) {
    // The service's own error type carries its text as a QString; other exceptions only offer
    // what(), read as UTF-8.
    if (const auto* error = dynamic_cast<const DesktopNotifications::Error*>(&e)) return error->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// ---- the queue's records -------------------------------------------------------------------------

Notifier::Queued Notifier::Queued::decode(json::ObjectReader& r) {
    Queued q;
    q.identifier = r.required<QString>("identifier"_L1);
    q.title = r.required<QString>("title"_L1);
    q.body = r.required<QString>("body"_L1);
    q.at = r.required<QDateTime>("at"_L1);
    return q;
}

// Writes the four keys decode() asks for. A key renamed here must be renamed there too, and queues
// already saved still hold the old one.
void Notifier::Queued::encode(json::ObjectWriter& w) const {
    w.put("identifier"_L1, identifier);
    w.put("title"_L1, title);
    w.put("body"_L1, body);
    w.put("at"_L1, at);
}

// ---- construction and authorisation ---------------------------------------------------------------

Notifier::Notifier(AppStore& store, DesktopNotifications* service)
    : QObject(&store),
      m_store(store),
      m_service(service ? service : new DesktopNotifications(this)),
      m_settingsCommand(systemSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), [](const QString& program) {
          return QStandardPaths::findExecutable(program);
      })) {
    // The signals are connected before the first presence read starts, so a change of owner during
    // that read is noticed and begins a newer one.
    connect(m_service, &DesktopNotifications::actionInvoked, this, &Notifier::onAction);
    connect(m_service, &DesktopNotifications::notificationClosed, this, [this](quint32 id, quint32) { onClosed(id); });
    // A token arrives as a signal of its own, so it is kept by id until onAction() takes it or the
    // notification goes.
    connect(m_service, &DesktopNotifications::activationToken, this,
            [this](quint32 id, const QString& token) { m_tokens.insert(id, token); });
    connect(m_service, &DesktopNotifications::ownerChanged, this, [this](const QString&) {
        // What the earlier service showed is gone with it.
        m_shown.clear();
        // Ids mean something only to the service that issued them. A successor may hand out the
        // same numbers, and a leftover record would then answer a click with the wrong content.
        m_posted.clear();
        m_tokens.clear();
        refreshAuthorization();
    });
    // Arms timers on the store's clock, so the store must already have its clock when it creates
    // the notifier.
    loadQueue();
    refreshAuthorization();
}

Notifier::~Notifier() {
    // Only the timers end here. The queued entries are already saved, and the next start loads
    // them again.
    for (const async::Clock::TimerId timer : std::as_const(m_queueTimers)) m_store.clock().stopTimer(timer);
}

QStringList Notifier::systemSettingsCommand(const QString& currentDesktop,
                                            const std::function<QString(const QString&)>& find) {
    struct Panel {
        QString program;
        QString argument;
    };
    const Panel gnome{u"gnome-control-center"_s, u"notifications"_s};
    const QList<Panel> plasma{{u"systemsettings"_s, u"kcm_notifications"_s},
                              {u"systemsettings5"_s, u"kcm_notifications"_s}};
    // XDG_CURRENT_DESKTOP is a colon-separated list, e.g. "ubuntu:GNOME".
    const bool onPlasma = currentDesktop.split(u':').contains(u"KDE"_s, Qt::CaseInsensitive);
    // The other desktop's panels stay in the list as a fallback. "ubuntu:GNOME" tries
    // gnome-control-center, systemsettings, systemsettings5; "KDE" tries the two Plasma programs
    // first.
    QList<Panel> order = onPlasma ? plasma : QList<Panel>{gnome};
    order += onPlasma ? QList<Panel>{gnome} : plasma;
    for (const Panel& panel : order) {
        const QString path = find(panel.program);
        if (!path.isEmpty()) return {path, panel.argument};
    }
    // The empty list is what makes canOpenSystemSettings() false.
    return {};
}

bool Notifier::openSystemSettings() {
    if (m_settingsCommand.isEmpty()) return false;
    // The first element is the program's path and the rest are its arguments; the result says
    // whether the process started.
    return QProcess::startDetached(m_settingsCommand.first(), m_settingsCommand.mid(1));
}

QString Notifier::authorizationText() const {
    switch (m_authorization) {
    case Authorization::notDetermined: return u"notDetermined"_s;
    case Authorization::authorized: return u"authorized"_s;
    case Authorization::denied: return u"denied"_s;
    }
    // Reached only by a value outside the enumeration. Without a default case, the compiler can
    // warn when an enumerator is added and not handled.
    return QString();
}

void Notifier::setAuthorization(Authorization authorization) {
    // The signal goes out on a real change only, so repeated presence reads do not disturb the
    // bindings on the property.
    if (m_authorization == authorization) return;
    m_authorization = authorization;
    emit authorizationChanged();
}

void Notifier::refreshAuthorization() {
    async::detach(refreshAuthorizationNow(), lcStore, u"Reading the notification service's presence"_s);
}

QCoro::Task<> Notifier::refreshAuthorizationNow() {
    QPointer<Notifier> self(this);
    // Each read takes the next number and may report only while it is still the newest. If reads 1
    // and 2 overlap and 1 answers last, 1 no longer equals m_presenceReads and its answer is
    // dropped without touching m_authorization.
    const quint64 read = ++m_presenceReads;
    const DesktopNotifications::Presence presence = co_await m_service->presence();
    if (!self || read != m_presenceReads) co_return;
    switch (presence) {
    case DesktopNotifications::Presence::running: setAuthorization(Authorization::authorized); break;
    // A service that could be started counts as undetermined, the one state in which
    // ensureAuthorized() goes on to start it.
    case DesktopNotifications::Presence::startable: setAuthorization(Authorization::notDetermined); break;
    case DesktopNotifications::Presence::absent: setAuthorization(Authorization::denied); break;
    }
}

// Answers whether a notification can be posted now, starting the service if need be. It also
// answers false when the notifier was destroyed while waiting, and callers test their own pointer
// before touching a member.
QCoro::Task<bool> Notifier::ensureAuthorized() {
    QPointer<Notifier> self(this);
    co_await refreshAuthorizationNow();
    if (!self) co_return false;
    if (m_authorization != Authorization::notDetermined) co_return m_authorization == Authorization::authorized;
    // Nobody is asked: the bus starts the desktop's service, which then answers.
    co_await m_service->start();
    if (!self) co_return false;
    // The state is read afresh after the start, so the answer rests on whether the service is
    // really there.
    co_await refreshAuthorizationNow();
    if (!self) co_return false;
    co_return m_authorization == Authorization::authorized;
}

// ---- showing and closing ----------------------------------------------------------------------------

QCoro::Task<> Notifier::show(QString requestID, notify::Content content) {
    QPointer<Notifier> self(this);
    const QStringList capabilities = co_await m_service->capabilities();
    // Nothing has been posted at this point, so the caller learns of it as a failure. After
    // notify() below, the notification is already out and the coroutine just ends.
    if (!self) throw DesktopNotifications::Error(u"the notifier has gone"_s);
    // The texts come from outside (titles, names, messages): shown as text, never as markup.
    const bool markup = capabilities.contains(u"body-markup"_s);
    // Escaped only for a service that interprets markup; one that does not would show the entities
    // literally. The title needs no escaping, since a notification's summary is plain text.
    const auto text = [markup](const QString& t) { return markup ? t.toHtmlEscaped() : t; };

    DesktopNotifications::Request request;
    request.appName = kAppName;
    if (const quint32 earlier = m_shown.value(requestID); earlier && m_service->isPosted(earlier))
        request.replacesId = earlier;
    request.summary = content.title;
    // Subtitle and body share the one body field, a line each. An empty one is skipped, so no
    // blank line appears.
    QStringList lines;
    if (!content.subtitle.isEmpty()) lines << text(content.subtitle);
    if (!content.body.isEmpty()) lines << text(content.body);
    request.body = lines.join(u'\n');
    if (capabilities.contains(u"actions"_s)) {
        // The list is flat: a key, then its label, pair after pair. The default key stands for a
        // click on the notification itself; the category's buttons follow in their order.
        request.actions << notify::id::kDefault << u"Open"_s;
        for (const notify::Action& action : notify::actions(content.category))
            request.actions << action.key << action.title;
    }
    request.hints.insert(u"desktop-entry"_s, kDesktopEntry);
    if (content.sound) request.hints.insert(u"sound-name"_s, kSoundName);

    // Other calls can run during this wait, so m_shown is looked up again afterwards instead of
    // relying on the id found before.
    const quint32 id = co_await m_service->notify(request);
    if (!self) co_return;
    // A service that showed it anew instead of replacing: the earlier one goes.
    if (const quint32 earlier = m_shown.value(requestID); earlier && earlier != id) {
        // The record goes before the close, so the closed signal for the earlier id finds nothing
        // left to undo.
        m_posted.remove(earlier);
        m_service->close(earlier);
    }
    // Both maps are filled together. With only one of them, either close() could not find the
    // notification or onAction() could not route its click.
    m_shown.insert(requestID, id);
    m_posted.insert(id, Posted{requestID, std::move(content)});
}

QCoro::Task<bool> Notifier::showLogged(QString requestID, notify::Content content, QString failureLine) {
    try {
        co_await show(std::move(requestID), std::move(content));
    } catch (const std::exception& e) {
        // The exception ends here as a log line, so callers may detach this coroutine without
        // handling failures themselves.
        DebugLog::log(failureLine + describe(e));
        co_return false;
    }
    co_return true;
}

void Notifier::close(const QString& requestID) {
    // take() gives 0 when nothing is shown under the identifier, which makes closing an unknown or
    // already closed request harmless.
    const quint32 id = m_shown.take(requestID);
    if (!id) return;
    m_posted.remove(id);
    m_tokens.remove(id);
    m_service->close(id);
}

// ---- invitations and meeting starts -------------------------------------------------------------------

QCoro::Task<> Notifier::notifyInvite(CalendarEvent event) {
    if (isHeld()) {
        // A repeated invitation replaces the held one and moves to the end. A reminder held for
        // the same event is dropped with it.
        dropHeldInvite(event.id);
        m_held.invites << event;
        co_return;
    }
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    const QString id = event.id;
    try {
        // The time is read after the wait for the service, so the choice of buttons fits the
        // moment of posting.
        co_await show(notify::inviteRequestID(id), notify::invite(event, false, m_store.clock().now()));
    } catch (const std::exception& e) {
        DebugLog::log(u"Notifier: invite add failed — "_s + describe(e));
        co_return;
    }
    DebugLog::log(u"Notifier: posted invite for "_s + id);
}

QCoro::Task<> Notifier::notifyInvites(int count, CalendarEvent first) {
    if (isHeld()) {
        // Summaries add up while held: one of 5 and then one of 2 leave 7 to announce, with the
        // event of the first summary as the example.
        m_held.summarised += count;
        if (!m_held.summaryFirst) m_held.summaryFirst = first;
        co_return;
    }
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    co_await showLogged(freshRequestID(), notify::invitesSummary(count, first), u"Notifier: add failed — "_s);
}

QCoro::Task<> Notifier::remindInvite(CalendarEvent event) {
    if (isHeld()) {
        // Only an earlier reminder of the same event is replaced; a held invitation for it stays.
        m_held.reminders.removeIf([&](const CalendarEvent& e) { return e.id == event.id; });
        m_held.reminders << event;
        co_return;
    }
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    co_await showLogged(notify::inviteReminderRequestID(event.id), notify::invite(event, true, m_store.clock().now()),
                        u"Notifier: invite reminder failed — "_s);
}

void Notifier::clearInvite(const QString& eventID) {
    // The invitation may still be held or already be on screen, so both places are cleared.
    dropHeldInvite(eventID);
    close(notify::inviteRequestID(eventID));
    close(notify::inviteReminderRequestID(eventID));
}

QCoro::Task<> Notifier::notifyEventStart(EventStartAlert alert) {
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    // The fire time is part of the identifier, so an alert for the same event at another time gets
    // a notification of its own.
    co_await showLogged(notify::startRequestID(alert), notify::eventStart(alert), u"Notifier: start alert failed — "_s);
}

// ---- holding while the first run is on screen -------------------------------------------------------------

void Notifier::hold() { ++m_holds; }

void Notifier::release() {
    // A release without a hold is ignored, and with nested holds only the one that brings the
    // count from 1 to 0 goes on.
    if (m_holds == 0 || --m_holds > 0) return;
    // Emptied first, with the count already at 0, so the calls below post instead of collecting
    // again. They take copies, so the local record may end with this method.
    Held held = std::exchange(m_held, {});
    const int invites = int(held.invites.size()) + held.summarised;
    // 3 held invitations and no summary give 3 notifications; 4 give one summary. 2 held and 3
    // summarised give one summary for 5.
    if (held.summarised > 0 || invites >= kInviteSummaryCount) {
        // Without a summaryFirst no summary was counted, so this branch was reached through at
        // least four held invitations and first() has an element.
        const CalendarEvent first = held.summaryFirst ? *held.summaryFirst : held.invites.first();
        async::detach(notifyInvites(invites, first), lcStore, u"Held invitations"_s);
    } else {
        for (const CalendarEvent& event : std::as_const(held.invites))
            async::detach(notifyInvite(event), lcStore, u"Held invitation"_s);
    }
    for (const CalendarEvent& event : std::as_const(held.reminders))
        async::detach(remindInvite(event), lcStore, u"Held invitation reminder"_s);
    for (const Held::Tasks& group : std::as_const(held.tasks))
        async::detach(notifyNewTasks(group.tasks, group.source, group.workspace), lcStore, u"Held new tasks"_s);
    for (const Held::Digest& digest : std::as_const(held.digests))
        async::detach(postDigest(digest.identifier, digest.title, digest.body), lcStore, u"Held digest"_s);
}

void Notifier::dropHeldInvite(const QString& eventID) {
    m_held.invites.removeIf([&](const CalendarEvent& e) { return e.id == eventID; });
    m_held.reminders.removeIf([&](const CalendarEvent& e) { return e.id == eventID; });
}

// ---- new tasks and reconnects ---------------------------------------------------------------------------

QCoro::Task<> Notifier::notifyNewTasks(QList<TaskItem> tasks, NotifierSource source, QString workspace) {
    if (tasks.isEmpty()) co_return;
    if (isHeld()) {
        // One group per tool and workspace, so the release summarises them together.
        auto group = std::find_if(m_held.tasks.begin(), m_held.tasks.end(),
                                  [&](const Held::Tasks& g) { return g.source == source && g.workspace == workspace; });
        // insert() returns the iterator to the new group; the old end iterator is not valid after
        // the list has grown.
        if (group == m_held.tasks.end()) group = m_held.tasks.insert(m_held.tasks.end(), {source, workspace, {}});
        // A task already in the group, by id, is not added again, and the copy that came first
        // stays.
        for (const TaskItem& task : std::as_const(tasks))
            if (std::none_of(group->tasks.cbegin(), group->tasks.cend(),
                             [&](const TaskItem& t) { return t.id == task.id; }))
                group->tasks << task;
        co_return;
    }
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    const QString failure = u"Notifier: add failed — "_s;
    if (tasks.size() < notify::kFirstSummaryCount) {
        // Every banner has a fresh identifier, so those of one batch stand side by side instead of
        // replacing one another.
        for (const TaskItem& task : std::as_const(tasks))
            async::detach(showLogged(freshRequestID(), notify::newTaskBanner(task, source, workspace), failure),
                          lcStore, u"New-task banner"_s);
    } else {
        async::detach(showLogged(freshRequestID(), notify::newTasksSummary(tasks, source, workspace), failure), lcStore,
                      u"New-task summary"_s);
    }
    // Written without waiting for the detached posts; one that fails adds its own line through
    // showLogged().
    DebugLog::log(u"Notifier: posted "_s + QString::number(tasks.size()) + u" new "_s + notify::kindNoun(source) +
                  u"(s) from "_s + workspace);
}

void Notifier::notifyReauthNeeded(const QString& id, const QString& title, const QString& detail) {
    async::detach(postReauth(id, title, detail), lcStore, u"Reconnect notification"_s);
}

QCoro::Task<> Notifier::postReauth(QString id, QString title, QString detail) {
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    // The identifier is built from the id, so a repeated request replaces the notice on screen and
    // clearReauthNotification() can find it.
    async::detach(
        showLogged(notify::reauthRequestID(id), notify::reauth(id, title, detail), u"Notifier: reauth add failed — "_s),
        lcStore, u"Reconnect notification"_s);
    DebugLog::log(u"Notifier: posted reauth notice for "_s + id);
}

void Notifier::clearReauthNotification(const QString& id) { close(notify::reauthRequestID(id)); }

// ---- the notification centre -------------------------------------------------------------------------------

void Notifier::setActions(ports::NotificationActions actions) { m_actions = std::move(actions); }

void Notifier::removeAllNotifications() {
    // Drops what was waiting but leaves the hold count alone, so a hold in progress goes on
    // collecting.
    m_held = {};
    // The loop runs over a detached copy, so a closed signal that arrives meanwhile cannot change
    // the hash being walked.
    const QHash<QString, quint32> shown = std::exchange(m_shown, {});
    for (const quint32 id : shown) m_service->close(id);
    m_posted.clear();
    m_tokens.clear();
    for (const async::Clock::TimerId timer : std::as_const(m_queueTimers)) m_store.clock().stopTimer(timer);
    m_queueTimers.clear();
    // An empty queue is not written again.
    if (!m_queue.isEmpty()) {
        m_queue.clear();
        saveQueue();
    }
}

void Notifier::onAction(quint32 id, const QString& actionKey) {
    const auto it = m_posted.constFind(id);
    // An id without a record was not posted from here or has already been closed, so there is
    // nothing to route.
    if (it == m_posted.cend()) return;
    // A copy, because the window or an action called below may close this notification and so
    // invalidate the iterator.
    const Posted posted = *it;
    // The token has to be in the environment before the window is asked to come forward. It is
    // taken out of the map, so it is used once.
    if (notify::isForeground(posted.content.category, actionKey)) {
        // The service's token lets the window come forward where the desktop asks for one.
        if (const QString token = m_tokens.take(id); !token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        AppActions::openMainWindow();
    }
    carryOut(notify::route(actionKey, posted.requestID, posted.content.userInfo, bool(m_actions.openDigest)));
}

void Notifier::onClosed(quint32 id) {
    m_tokens.remove(id);
    const auto it = m_posted.constFind(id);
    if (it == m_posted.cend()) return;
    const QString requestID = it->requestID;
    m_posted.erase(it);
    // The identifier may already belong to a newer notification. If "reauth.x" was shown as 7 and
    // is now 9, the late close of 7 must leave the entry for 9 in place.
    if (m_shown.value(requestID) == id) m_shown.remove(requestID);
}

// Calls the action that matches the route. Each action may be unset, before setActions() or by
// choice of the installer, and is tested first; a link goes straight to the store and needs none.
void Notifier::carryOut(const notify::Route& route) {
    using Kind = notify::Route::Kind;
    const ports::NotificationActions& a = m_actions;
    switch (route.kind) {
    case Kind::nothing: return;
    case Kind::markRead:
        if (a.markRead) a.markRead(route.taskID, route.eventID, route.digestID);
        return;
    case Kind::reconnect:
        if (a.reconnect) a.reconnect(route.target);
        return;
    case Kind::openDigest:
        if (a.openDigest) a.openDigest(route.target);
        return;
    case Kind::openToday:
        if (a.openToday) a.openToday();
        return;
    case Kind::joinEvent:
        if (a.joinEvent) a.joinEvent(route.target);
        return;
    case Kind::runningLate:
        if (a.runningLate) a.runningLate(route.target);
        return;
    case Kind::openEvent:
        if (a.openEvent) a.openEvent(route.target);
        return;
    case Kind::respond:
        if (a.respond) a.respond(route.target, route.response);
        return;
    case Kind::openLink: m_store.openLink(route.link); return;
    case Kind::openTask:
        // The id is optional in the route and must be present before it is dereferenced.
        if (a.openTask && route.taskID) a.openTask(*route.taskID);
        return;
    }
}

// ---- digests and the queue -----------------------------------------------------------------------------------

QCoro::Task<> Notifier::postDigest(QString identifier, QString title, QString body) {
    if (isHeld()) {
        // Only the newest digest of an identifier is kept while held.
        m_held.digests.removeIf([&](const Held::Digest& d) { return d.identifier == identifier; });
        m_held.digests << Held::Digest{identifier, title, body};
        co_return;
    }
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    // The standby copy would otherwise show the same digest a second time. It is removed after the
    // authorization check, so it stays queued when no service can show the live one.
    removePendingRequest(identifier);
    try {
        co_await show(notify::liveDigestRequestID(identifier), notify::digest(title, body));
    } catch (const std::exception& e) {
        DebugLog::log(u"Notifier: digest add failed — "_s + describe(e));
        co_return;
    }
    DebugLog::log(u"Notifier: posted "_s + identifier + u" — "_s + title + u": "_s + body);
}

QCoro::Task<> Notifier::scheduleDigest(QString identifier, QString title, QString body, QDateTime at) {
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    // Checked before the removal below, so a request without a valid time leaves an earlier queued
    // one untouched.
    if (!at.isValid()) {
        DebugLog::log(u"Notifier: digest schedule failed — no time for "_s + identifier);
        co_return;
    }
    // Together with the append this keeps one queue entry per identifier.
    removePendingRequest(identifier);
    const Queued entry{identifier, title, body, minuteOf(at)};
    m_queue.append(entry);
    saveQueue();
    armQueued(entry);
    DebugLog::log(u"Notifier: queued "_s + identifier + u" for "_s + Fmt::messageStamp().string(at));
}

QSet<QString> Notifier::pendingRequestIDs() const {
    QSet<QString> ids;
    // Overdue entries that were left unshown are included, although they no longer have a timer.
    for (const Queued& entry : m_queue) ids.insert(entry.identifier);
    return ids;
}

void Notifier::removePendingRequest(const QString& identifier) {
    // An overdue entry may have no timer; take() then yields an empty id and only the queue entry
    // is removed.
    if (const auto timer = m_queueTimers.take(identifier)) m_store.clock().stopTimer(timer);
    if (m_queue.removeIf([&](const Queued& q) { return q.identifier == identifier; }) > 0) saveQueue();
}

void Notifier::loadQueue() {
    const Persistence::Loaded<QList<Queued>> loaded = Persistence::loadChecked<QList<Queued>>(QString(kQueueKey));
    if (loaded.unreadable) DebugLog::log(u"Notifier: the queued notifications could not be read; none is kept"_s);
    m_queue = loaded.value.value_or(QList<Queued>());
    // One per identifier, the last one written winning.
    QSet<QString> seen;
    // Walking from the end meets the last written entry first, and removing one does not shift
    // those still to be visited. Of A, B, A the first A goes. An invalid time is dropped without
    // being marked as seen, so an earlier valid entry of that identifier survives.
    for (qsizetype i = m_queue.size() - 1; i >= 0; --i)
        if (seen.contains(m_queue[i].identifier) || !m_queue[i].at.isValid()) m_queue.removeAt(i);
        else seen.insert(m_queue[i].identifier);
    // What came due while the program was not running stays queued, unshown.
    const QDateTime now = m_store.clock().now();
    for (const Queued& entry : std::as_const(m_queue))
        if (entry.at > now) armQueued(entry);
}

void Notifier::saveQueue() { Persistence::save(m_queue, QString(kQueueKey)); }

void Notifier::armQueued(const Queued& entry) {
    async::Clock& clock = m_store.clock();
    // Stops the earlier timer, so an identifier cannot come due twice.
    if (const auto timer = m_queueTimers.take(entry.identifier)) clock.stopTimer(timer);
    // A time already past gives 0. Scheduled at 08:00:40 for 08:00:50, the entry is stored as
    // 08:00:00, the difference of -40000 ms becomes 0, and it is shown at once, 40 seconds being
    // within kLateLimit.
    const qint64 delay = std::max<qint64>(0, clock.now().msecsTo(entry.at));
    const QString identifier = entry.identifier;
    // The timer carries the identifier and not the entry, so queuedDue() works with what the queue
    // holds at that moment.
    m_queueTimers.insert(identifier,
                         clock.startPreciseTimer(std::chrono::milliseconds(delay), [self = QPointer(this), identifier] {
                             if (self) self->queuedDue(identifier);
                         }));
}

void Notifier::queuedDue(const QString& identifier) {
    // The timer has fired, so its id is forgotten before anything can try to stop it.
    m_queueTimers.remove(identifier);
    const auto it =
        std::find_if(m_queue.cbegin(), m_queue.cend(), [&](const Queued& q) { return q.identifier == identifier; });
    // With an entry due at 08:00:00, waking at 08:00:45 still shows it; waking at 08:01:01 is 61
    // seconds late and leaves it in the queue without a timer.
    if (it == m_queue.cend()) return;
    // Woken long after its time (the machine slept): left for the digest schedule to judge.
    if (it->at.secsTo(m_store.clock().now()) > kLateLimit.count()) return;
    // Copied before erase() invalidates the iterator. The queue is saved without the entry before
    // it is shown, so a restart in between does not show it twice.
    const Queued entry = *it;
    m_queue.erase(it);
    saveQueue();
    async::detach(showQueued(entry), lcStore, u"Queued notification"_s);
}

QCoro::Task<> Notifier::showQueued(Queued entry) {
    QPointer<Notifier> self(this);
    if (!co_await ensureAuthorized() || !self) co_return;
    // Posted under the plain identifier, whereas postDigest() uses the one from
    // liveDigestRequestID().
    co_await showLogged(entry.identifier, notify::digest(entry.title, entry.body), u"Notifier: digest add failed — "_s);
}
