/*
 * Turns the store's notices into the row and stack values that QML lists, and sends the user's
 * clicks, keys and swipes back to the store as changes. Data goes one way: a store signal, a tab
 * change or a stack opening or closing leads to refresh(), which rebuilds the lists and emits only
 * where something differs. Operations don't touch those lists; they change the store and rely on
 * its signals to bring the result back. Reads and deletes made in bulk also leave a toast holding
 * a closure that reverses them. Closures that may run later hold the store or the model through a
 * QPointer, because either can be gone by then.
 */
#include "Views/Main/NotificationCenter/NotificationCenterModel.h"

#include "Models/SettingsSection.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Notices/Notices.h"
#include "Store/Notify/Notifier.h"
#include "Store/Selection/Selection.h"
#include "Support/AppActions.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Calendar/CalendarView/SwipeScroll.h"
#include "Views/Kit/KitPlatform.h"

#include <QInputDevice>
#include <QPointingDevice>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Collects the ids of the notices whose read flag equals `read`; the result is empty when none
// match, which callers test before acting.
QSet<QUuid> idsWhere(const QList<Notice>& notices, bool read) {
    QSet<QUuid> ids;
    for (const Notice& n : notices)
        if (n.isRead == read) ids.insert(n.id);
    return ids;
}

}  // namespace

NoticeKind::Kind NoticeKind::of(Notice::Kind kind) {
    switch (kind) {
    case Notice::Kind::morning: return Morning;
    case Notice::Kind::eod: return Eod;
    case Notice::Kind::invite: return Invite;
    case Notice::Kind::newTask: return NewTask;
    case Notice::Kind::reauth: return Reauth;
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new kind is left out.
    return NewTask;
}

NotificationCenterModel::NotificationCenterModel(QObject* parent) : QObject(parent) {
    // The count lives in the user defaults, so its notify signal comes from there. A write from
    // countGesture() or from elsewhere reaches QML by the same path.
    connect(&UserDefaults::instance(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == kGesturesUsedKey) emit gesturesUsedChanged();
    });
}

NotificationCenterModel::~NotificationCenterModel() {
    // Timers still waiting find nothing to clear: the toast and the swipe go with the centre.
    if (m_store)
        for (async::Clock::TimerId id : std::as_const(m_timers)) m_store->clock().stopTimer(id);
}

// Moves the model to another store, or to none. The old store's connections are dropped before
// m_store changes, so a signal from it can no longer refresh this model.
void NotificationCenterModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    m_store = store;
    if (store) {
        // One handler serves five signals, as each can alter what is listed: the notices, the
        // tasks, the current time behind the "when" texts, the settings behind the digest line,
        // and the invitations.
        const auto again = [this] { refresh(); };
        m_watches << connect(store->noticesPart(), &Notices::noticesChanged, this, again);
        m_watches << connect(store, &AppStore::tasksVersionChanged, this, again);
        m_watches << connect(store, &AppStore::nowChanged, this, again);
        m_watches << connect(store, &AppStore::settingsChanged, this, again);
        m_watches << connect(store, &AppStore::invitesNeedingReplyChanged, this, again);
        m_watches << connect(store->noticesPart(), &Notices::reportToShowChanged, this,
                             [this] { takeReportRequest(); });
        m_watches << connect(store->notifierPart(), &Notifier::authorizationChanged, this,
                             &NotificationCenterModel::notificationsDeniedChanged);
    }
    // These run for a null store too, so that bindings fall back to their empty values and
    // refresh() clears the lists.
    emit storeChanged();
    emit notificationsDeniedChanged();
    refresh();
}

// The tab filters the lists, so they are rebuilt. The empty state depends on nothing but the tab
// and shares its signal, which is why refresh() doesn't deal with it.
void NotificationCenterModel::setTab(Tab tab) {
    if (tab == m_tab) return;
    m_tab = tab;
    emit tabChanged();
    refresh();
}

QVariant NotificationCenterModel::qmlReport() const { return m_report ? QVariant::fromValue(*m_report) : QVariant(); }

QStringList NotificationCenterModel::expanded() const {
    QStringList keys(m_expanded.cbegin(), m_expanded.cend());
    // A QSet iterates in no fixed order; sorting gives QML the same list for the same set.
    keys.sort();
    return keys;
}

QString NotificationCenterModel::hovered() const {
    return m_hovered ? m_hovered->toString(QUuid::WithoutBraces) : QString();
}

void NotificationCenterModel::setHovered(const QString& id) {
    const QUuid uuid(id);
    // An empty or malformed string parses to a null UUID, which is stored as "no row" so that
    // handleKey() never looks up a null id.
    const std::optional<QUuid> next = uuid.isNull() ? std::nullopt : std::optional<QUuid>(uuid);
    if (next == m_hovered) return;
    m_hovered = next;
    emit hoveredChanged();
}

QString NotificationCenterModel::swipeId() const {
    const auto& id = m_swipe.state().id;
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

QString NotificationCenterModel::toastId() const {
    return m_toast ? m_toast->id.toString(QUuid::WithoutBraces) : QString();
}

NoticeEmptyState NotificationCenterModel::emptyState() const {
    const noticecenter::EmptyState state = noticecenter::emptyState(ruleTab());
    return {state.icon, state.title, state.detail};
}

int NotificationCenterModel::gesturesUsed() const {
    return UserDefaults::instance().value(kGesturesUsedKey, 0).toInt();
}

bool NotificationCenterModel::notificationsDenied() const {
    // Without a store this is false, so nothing is reported as denied before the store is set.
    return m_store && m_store->notifierPart()->authorization() == Notifier::Authorization::denied;
}

// ---- coming on screen -------------------------------------------------------------------

void NotificationCenterModel::appeared() {
    takeReportRequest();
    if (m_store) m_store->notifierPart()->refreshAuthorization();
}

// Takes over the store's pending report, if there is one. It is called on completion, on appearing
// and on the store's signal, in whichever order these come; a call that finds no request changes
// nothing.
void NotificationCenterModel::takeReportRequest() {
    if (!m_store) return;
    Notices* notices = m_store->noticesPart();
    const std::optional<Notice> request = notices->reportToShow();
    if (!request) return;
    setReport(request);
    // Clearing the request marks it as taken, so a later call doesn't reopen a report the user has
    // already left with back(). Should the clearing itself signal, the nested call finds no
    // request and stops.
    notices->setReportToShow(std::nullopt);
}

void NotificationCenterModel::setReport(std::optional<Notice> notice) {
    // Compares the whole notice and not just its id, so the same notice with another read flag
    // still counts as a change.
    if (notice == m_report) return;
    m_report = std::move(notice);
    emit reportChanged();
}

void NotificationCenterModel::back() { setReport(std::nullopt); }

// ---- the notices' operations ----------------------------------------------------------------

std::optional<Notice> NotificationCenterModel::notice(const QUuid& id) const {
    // Returns a copy, or nothing for a null or unknown id. Callers keep using the copy after they
    // have changed the store's list.
    if (!m_store || id.isNull()) return std::nullopt;
    for (const Notice& n : m_store->notices())
        if (n.id == id) return n;
    return std::nullopt;
}

std::optional<Notice> NotificationCenterModel::notice(const QString& id) const { return notice(QUuid(id)); }

void NotificationCenterModel::open(const QString& id) {
    // Any offset other than zero means a row is open or moving, so this click only shuts it and no
    // notice is marked read.
    if (m_swipe.state().offset != 0) {
        m_swipe.close();
        return;
    }
    const std::optional<Notice> n = notice(id);
    if (!n || !m_store) return;
    m_store->noticesPart()->setNotices(QSet<QUuid>{n->id}, true);
    if (n->kind == Notice::Kind::morning || n->kind == Notice::Kind::eod) {
        // The copy was taken before the notice was marked read, so its flag is set by hand to make
        // the report agree with the store.
        Notice shown = *n;
        shown.isRead = true;
        setReport(shown);
        return;
    }
    emit closeRequested();
    // The wait outlives the centre, which closes now.
    const QPointer<AppStore> store = m_store;
    const Notice target = *n;
    // Started on the clock directly and not through startTimer(), which would tie it to this
    // model: the destructor stops the timers in m_timers, and this one has to fire after the
    // centre is gone.
    m_store->clock().startTimer(kOpenDelay, [store, target] {
        if (store) store->selectionPart()->open(target);
    });
}

void NotificationCenterModel::toggleRead(const QString& id) {
    if (const std::optional<Notice> n = notice(id)) toggleRead(n->id);
}

void NotificationCenterModel::toggleRead(const QUuid& id) {
    // Looks the notice up again for its present flag, so a key press, a button or a swipe flips
    // what the store holds now. An id no longer in the store is ignored.
    const std::optional<Notice> n = notice(id);
    if (!n || !m_store) return;
    m_store->noticesPart()->setNotices(QSet<QUuid>{id}, !n->isRead);
}

void NotificationCenterModel::swipeToggleRead(const QString& id) {
    toggleRead(id);
    m_swipe.close();
}

void NotificationCenterModel::remove(const QString& id) {
    const QUuid uuid(id);
    // A malformed id stops here, so neither the swipe nor the toast is touched.
    if (!uuid.isNull()) remove(QSet<QUuid>{uuid});
}

// Every delete ends here: a button, a key, a swipe or Clear Read. The store hands back what it
// removed, and the toast's undo gives exactly that to restoreNotices().
void NotificationCenterModel::remove(const QSet<QUuid>& ids) {
    if (!m_store) return;
    const QList<Notices::RemovedNotice> removed = m_store->noticesPart()->removeNotices(ids);
    // Every delete leaves the swipe idle, so a row's gap closes with its removal.
    m_swipe.reset();
    // When none of the ids was in the store there is nothing to restore, so an earlier toast keeps
    // its place.
    if (removed.isEmpty()) return;
    const QPointer<AppStore> store = m_store;
    show(Toast{QUuid::createUuid(), noticecenter::deletedMessage(removed.size()), u"trash-2"_s, [store, removed] {
                   if (store) store->noticesPart()->restoreNotices(removed);
               }});
}

// Undo marks every id in `ids` unread, whatever it was before. Pass only notices that are unread
// now, as markAllRead() and markStackRead() do, or undo would also turn notices unread that had
// been read earlier.
void NotificationCenterModel::markRead(const QSet<QUuid>& ids, const QString& toastLabel) {
    if (!m_store) return;
    m_store->noticesPart()->setNotices(ids, true);
    Haptics::shared().perform(u"alignment"_s);
    const QPointer<AppStore> store = m_store;
    show(Toast{QUuid::createUuid(), toastLabel, u"check-check"_s, [store, ids] {
                   if (store) store->noticesPart()->setNotices(ids, false);
               }});
}

void NotificationCenterModel::markAllRead() {
    if (!m_store) return;
    // Taken from all the notices and not from the tab on show, so unread ones hidden by the
    // current tab are marked too.
    const QSet<QUuid> ids = idsWhere(m_store->notices(), false);
    if (ids.isEmpty()) return;
    markRead(ids, noticecenter::markedReadMessage(ids.size()));
}

void NotificationCenterModel::clearRead() {
    if (!m_store) return;
    // Covers every tab as well; with nothing read, no toast appears and an open swipe stays as it
    // is.
    const QSet<QUuid> ids = idsWhere(m_store->notices(), true);
    if (!ids.isEmpty()) remove(ids);
}

void NotificationCenterModel::markStackRead(const QString& key) {
    if (!m_store) return;
    // Repeats the filtering, sectioning and grouping that refresh() uses, so a key taken from the
    // displayed list finds the same stack. Change the two together.
    const noticecenter::Sections sections = noticecenter::sections(noticecenter::shown(m_store->notices(), ruleTab()));
    Notices* notices = m_store->noticesPart();
    const auto sourceOf = [notices](const Notice& n) { return notices->noticeSource(n); };
    // The unread section is searched first and the search ends at the first stack with this key,
    // even if it has nothing unread.
    for (const QList<Notice>& part : {sections.unread, sections.read}) {
        for (const noticecenter::Entry& entry : noticecenter::entries(part, sourceOf)) {
            if (entry.kind != noticecenter::Entry::Kind::stack || entry.key != key) continue;
            const QSet<QUuid> unread = idsWhere(entry.items, false);
            if (!unread.isEmpty()) markRead(unread, noticecenter::markedReadMessage(unread.size()));
            return;
        }
    }
}

void NotificationCenterModel::expand(const QString& key) {
    if (m_expanded.contains(key)) return;
    m_expanded.insert(key);
    emit expandedChanged();
    // Each stack value carries its own expanded flag, so the entries must be rebuilt for the list
    // to show the change.
    refresh();
}

void NotificationCenterModel::collapse(const QString& key) {
    // QSet::remove() returns false when the key was absent, so collapsing a closed stack emits
    // nothing.
    if (!m_expanded.remove(key)) return;
    emit expandedChanged();
    refresh();
}

// ---- the toast --------------------------------------------------------------------------------

void NotificationCenterModel::show(Toast toast) {
    // Copied before the toast is moved from, because the timer below needs it.
    const QUuid id = toast.id;
    // No queue: only the newest change can be undone here.
    m_toast = std::move(toast);
    emit toastChanged();
    startTimer(kToastLifetime, [this, id] {
        // A newer toast doesn't stop the older one's timer. If A shows at 0 s and B at 4 s, A's
        // timer fires at 6 s, sees B's id and leaves it; B goes at 10 s.
        if (!m_toast || m_toast->id != id) return;
        m_toast.reset();
        emit toastChanged();
    });
}

void NotificationCenterModel::undoToast() {
    if (!m_toast) return;
    // The closure is copied out first because reset() destroys the toast that owns it. The toast
    // is hidden before the closure runs, so a second undo can't apply the same change twice.
    const std::function<void()> undo = m_toast->undo;
    m_toast.reset();
    emit toastChanged();
    if (undo) undo();
}

// Runs `fire` after `delay` on the store's clock, for work that must end with this model. The id
// is kept in m_timers so the destructor can stop it; without a store nothing is scheduled.
void NotificationCenterModel::startTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
    if (!m_store) return;
    const QPointer<NotificationCenterModel> self(this);
    // The callback needs its own timer id, which is known only once startTimer() has returned.
    // Both sides share this holder, filled in by the assignment.
    auto id = std::make_shared<async::Clock::TimerId>(0);
    *id = m_store->clock().startTimer(delay, [self, id, fire = std::move(fire)] {
        if (!self) return;
        // Dropped before `fire` runs, so the list holds only timers still waiting, whatever `fire`
        // goes on to start.
        self->m_timers.removeOne(*id);
        fire();
    });
    m_timers << *id;
}

// ---- settings ---------------------------------------------------------------------------------

void NotificationCenterModel::openNotificationSettings() {
    // The page is chosen before the window is asked for, so it opens there; a section already
    // chosen is not set again.
    if (m_store && m_store->settingsSection() != SettingsSection::notifications)
        m_store->setSettingsSection(SettingsSection::notifications);
    emit closeRequested();
    // Activating raises the window that was last active (the main one), so it
    // comes first and the settings window is raised over it.
    AppActions::activateApplication();
    emit openSettingsRequested();
}

void NotificationCenterModel::showSettingsWindow() { AppActions::showSettingsWindow(); }

void NotificationCenterModel::openSystemSettings() {
    if (m_store) m_store->notifierPart()->openSystemSettings();
}

// ---- keys -------------------------------------------------------------------------------------

bool NotificationCenterModel::handleKey(int key, int modifiers, const QString& text, bool autoRepeat) {
    const noticecenter::KeyPress press{key, Qt::KeyboardModifiers(modifiers), text, autoRepeat};
    // Keeps the four real modifiers and drops flags such as the keypad's, which would otherwise
    // make a plain Escape look modified.
    const Qt::KeyboardModifiers significant =
        press.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Escape && significant == Qt::NoModifier) {
        // A held Escape closes once. Its repeats are still reported as used, so they don't pass on
        // to whatever lies behind the centre.
        if (!autoRepeat) emit closeRequested();
        return true;
    }
    // The hovered id can outlast its notice, for example after a delete with the pointer at rest,
    // so it is checked against the store.
    const bool hoveredInStore = m_hovered && notice(*m_hovered).has_value();
    switch (noticecenter::keyAction(press, hasToast(), undoClaimedElsewhere(), hoveredInStore)) {
    case noticecenter::KeyAction::markAllRead: markAllRead(); return true;
    case noticecenter::KeyAction::undoToast: undoToast(); return true;
    // This case and the next dereference m_hovered, so keyAction() must answer them only when
    // hoveredInStore is true.
    case noticecenter::KeyAction::deleteHovered: remove(QSet<QUuid>{*m_hovered}); return true;
    case noticecenter::KeyAction::toggleHovered: toggleRead(*m_hovered); return true;
    case noticecenter::KeyAction::ignored: break;
    }
    return false;
}

// True while the calendar or the assistant has an undo of its own to offer; keyAction() weighs
// this against the toast when it decides who gets the key. The assistant may be null, the events
// part is taken as present.
bool NotificationCenterModel::undoClaimedElsewhere() const {
    if (!m_store) return false;
    const CalendarEvents* events = m_store->eventsPart();
    const AssistantStore* assistant = m_store->assistantPart();
    return events->undoableCreate() || events->undoableEdit() || events->undoableCancel() ||
           (assistant && assistant->undoOffer());
}

// ---- swipes -----------------------------------------------------------------------------------

bool NotificationCenterModel::handleWheel(QWheelEvent* event) {
    if (!event) return false;
    // A wheel event may come without a pointing device, hence the null test; such an event counts
    // as not from a touchpad.
    const bool touchpad =
        event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
    const swipe::WheelDeltas deltas = swipe::wheelDeltas(event->pixelDelta(), event->angleDelta(), touchpad);
    // A gesture's begin and end carry no movement; only precise devices report phases.
    const bool precise = deltas.precise || event->phase() != Qt::NoScrollPhase;
    const noticeswipe::QtScrollPhases::Read read =
        m_phases.read(event->phase(), precise, deltas.dx, deltas.dy, event->inverted(), qint64(event->timestamp()));
    // One event can both end the previous gesture and begin the next. The end must reach the swipe
    // first, or the new movement would be added to the old gesture. Only the new scroll decides
    // whether the event was consumed.
    if (read.endedBefore) m_swipe.handle(*read.endedBefore, m_hovered);
    return m_swipe.handle(read.scroll, m_hovered);
}

void NotificationCenterModel::wheelIdle(qint64 atMs) {
    // Gestures without phases have no end event, so silence ends them. m_phases returns an end
    // only if one was due, and the swipe then settles as it would after a real one.
    if (const std::optional<noticeswipe::Scroll> ended = m_phases.idle(atMs)) m_swipe.handle(*ended, m_hovered);
}

bool NotificationCenterModel::exists(const QUuid& id) const { return notice(id).has_value(); }

void NotificationCenterModel::levelChange() { Haptics::shared().perform(u"levelChange"_s); }

void NotificationCenterModel::countGesture() {
    // Writing the default triggers the changed signal watched in the constructor. The hint shows
    // while the count is at most 2, so it is there at 0, 1 and 2 and goes with the third gesture.
    UserDefaults::instance().setValue(kGesturesUsedKey, gesturesUsed() + 1);
}

void NotificationCenterModel::scheduleReset() {
    // Waits before clearing the swipe state. A row opened again in the meantime is left alone, as
    // resetIfClosed() acts on a closed one only.
    startTimer(std::chrono::milliseconds(noticeswipe::kResetDelayMs), [this] { m_swipe.resetIfClosed(); });
}

// Called by the swipe machine when its state moves. The motion is stored before the signal because
// id, offset and motion share it, and QML must read the new offset together with the way to get
// there.
void NotificationCenterModel::changed(noticeswipe::Motion motion) {
    switch (motion) {
    case noticeswipe::Motion::follow: m_swipeMotion = SwipeMotion::Follow; break;
    case noticeswipe::Motion::open: m_swipeMotion = SwipeMotion::Open; break;
    case noticeswipe::Motion::close: m_swipeMotion = SwipeMotion::Close; break;
    }
    emit swipeChanged();
}

// ---- the list ---------------------------------------------------------------------------------

noticecenter::Tab NotificationCenterModel::ruleTab() const {
    switch (m_tab) {
    case Tab::All: return noticecenter::Tab::all;
    case Tab::Unread: return noticecenter::Tab::unread;
    case Tab::Mentions: return noticecenter::Tab::mentions;
    }
    return noticecenter::Tab::all;
}

// Builds the value for one notice. It needs a store: refresh() is where the chain through
// entries() and entry() starts, and it checks for one.
NoticeRow NotificationCenterModel::row(const Notice& n) const {
    Notices* notices = m_store->noticesPart();
    const Notices::NoticeParts parts = notices->noticeParts(n);
    NoticeRow row;
    // The key starts as the notice's id, which serves rows inside a stack; entry() replaces it for
    // a row that stands alone.
    row.key = row.id = n.id.toString(QUuid::WithoutBraces);
    row.kind = NoticeKind::of(n.kind);
    row.isRead = n.isRead;
    row.title = notices->noticeTitle(n);
    row.body = n.body;
    row.source = notices->noticeSource(n).value_or(QString());
    row.tool = NoticeTool::of(row.source);
    row.when = noticecenter::when(n.date, m_store->now(), Calendar::current());
    row.ref = parts.ref.value_or(QString());
    row.partsTitle = parts.title;
    return row;
}

// Turns a grouped entry into what QML shows: a NoticeRow for a single notice, a NoticeStackEntry
// for a stack. Both have `key` and `stack`, so a delegate can tell them apart without knowing the
// type.
QVariant NotificationCenterModel::entry(const noticecenter::Entry& entry) const {
    if (entry.kind == noticecenter::Entry::Kind::single) {
        NoticeRow single = row(entry.lead());
        single.key = entry.id();
        return QVariant::fromValue(single);
    }
    Notices* notices = m_store->noticesPart();
    NoticeStackEntry stack;
    QStringList previews;
    qsizetype unread = 0;
    for (const Notice& n : entry.items) {
        stack.items << QVariant::fromValue(row(n));
        if (!n.isRead) ++unread;
        // Only the first two notices are previewed, in entry order; the full count goes to
        // stackPreview() as well, so it can account for the rest.
        if (previews.size() < 2) {
            const Notices::NoticeParts parts = notices->noticeParts(n);
            // A notice with ref "AB-12" and title "Fix login" gives "AB-12 Fix login"; without a
            // ref it gives just "Fix login".
            previews << (parts.ref ? *parts.ref + u' ' + parts.title : parts.title);
        }
    }
    const qsizetype count = entry.items.size();
    stack.key = entry.key;
    stack.source = entry.source;
    stack.tool = NoticeTool::of(entry.source);
    stack.sourceName = noticecenter::sourceName(entry.source);
    stack.count = int(count);
    stack.unread = int(unread);
    stack.anyUnread = unread > 0;
    // Looked up by key on each rebuild, so an opened stack stays open when its notices change, as
    // long as its key does not.
    stack.expanded = m_expanded.contains(entry.key);
    stack.title = noticecenter::stackTitle(count, entry.source, unread > 0);
    stack.preview = noticecenter::stackPreview(previews, count);
    stack.help = noticecenter::stackHelp(count);
    stack.newLabel = noticecenter::stackNewLabel(unread);
    stack.markLabel = noticecenter::markStackReadLabel(unread);
    // The stack's time is that of its lead notice.
    stack.when = noticecenter::when(entry.lead().date, m_store->now(), Calendar::current());
    return QVariant::fromValue(stack);
}

QVariantList NotificationCenterModel::entries(const QList<Notice>& part) const {
    Notices* notices = m_store->noticesPart();
    const auto sourceOf = [notices](const Notice& n) { return notices->noticeSource(n); };
    QVariantList out;
    for (const noticecenter::Entry& each : noticecenter::entries(part, sourceOf)) out << entry(each);
    return out;
}

// Rebuilds everything the list shows into locals first, then compares it with the members. With no
// store the locals keep their empty values, which clears the display.
void NotificationCenterModel::refresh() {
    QVariantList invitations, newEntries, earlierEntries;
    bool listEmpty = true;
    QString digest;
    int unread = 0, mentions = 0;
    bool anyUnread = false, anyRead = false;
    if (m_store) {
        const QList<Notice>& all = m_store->notices();
        // The counts cover all notices whatever the tab, so switching tabs leaves them unchanged.
        unread = noticecenter::unreadCount(all);
        mentions = noticecenter::mentionCount(all);
        // Tested on isRead itself and not derived from the counts, so the flags agree with the ids
        // that markAllRead() and clearRead() gather.
        anyUnread = std::any_of(all.cbegin(), all.cend(), [](const Notice& n) { return !n.isRead; });
        anyRead = std::any_of(all.cbegin(), all.cend(), [](const Notice& n) { return n.isRead; });
        const QList<Notice> shown = noticecenter::shown(all, ruleTab());
        const noticecenter::Sections sections = noticecenter::sections(shown);
        newEntries = entries(sections.unread);
        earlierEntries = entries(sections.read);
        listEmpty = shown.isEmpty();
        if (m_tab == Tab::All) {
            for (const CalendarEvent& e : m_store->invitesNeedingReply())
                invitations << QVariant::fromValue(NoticeInvitation{e.id, e});
            // The digest line needs at least one listed notice; with invitations alone it stays
            // empty.
            if (!listEmpty)
                digest = noticecenter::nextDigest(m_store->settings(), m_store->now(), Calendar::current())
                             .value_or(QString());
        }
    }
    // The counts and the list have separate signals, so new notice text with equal counts doesn't
    // wake the bindings on the counts.
    if (unread != m_unreadCount || mentions != m_mentionCount || anyUnread != m_anyUnread || anyRead != m_anyRead) {
        m_unreadCount = unread;
        m_mentionCount = mentions;
        m_anyUnread = anyUnread;
        m_anyRead = anyRead;
        emit countsChanged();
    }
    // The clock's ticks often change nothing visible, and this comparison keeps them from
    // rebuilding the rows. It compares by value, which relies on the operator== of the row, stack
    // and invitation types: a field left out of it would not refresh.
    if (invitations != m_invitations || newEntries != m_newEntries || earlierEntries != m_earlierEntries ||
        listEmpty != m_listEmpty || digest != m_nextDigest) {
        // All members are set before the signal, so a handler reading several of them sees one
        // consistent list.
        m_invitations = invitations;
        m_newEntries = newEntries;
        m_earlierEntries = earlierEntries;
        m_listEmpty = listEmpty;
        m_nextDigest = digest;
        emit listChanged();
    }
}
