/*
 * Turns posted notifications into changes of the shell state, and words the prompt for a calendar
 * change parked in the store. handle() compares the notification's name with the ones it knows and
 * ignores the rest, or everything while no shell is set. The prompt side keeps no copy of the
 * parked change: each getter asks the store again, and pendingChangeChanged tells bindings when to
 * do so. Shell and store are held by guarded pointers, so either may vanish, and what depends on
 * it then does nothing or returns an empty value.
 */
#include "Views/Main/Shell/ShellLayoutModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Fmt.h"
#include "Support/NotificationCenter.h"
#include "Views/Kit/KitPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// Begins with a space because it is appended directly to a body that ends in a full stop.
const QString kSeriesNote = u" Only this occurrence changes; the rest of the series stays."_s;

// Null for the other kinds. The pointer leads into `change` and is valid only as long as that
// object lives.
const PendingEventChange::Move* moveOf(const PendingEventChange& change) {
    return std::get_if<PendingEventChange::Move>(&change.kind);
}

// A move that keeps the start changes only the end (a resize).
bool keepsStart(const PendingEventChange::Move& move, const CalendarEvent& event) { return move.start == event.start; }

}  // namespace

ShellLayoutModel::ShellLayoutModel(QObject* parent) : QObject(parent) {
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this, &ShellLayoutModel::handle);
}

void ShellLayoutModel::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    emit inputsChanged();
}

AppStore* ShellLayoutModel::store() const { return m_store; }

void ShellLayoutModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The former store may live on, and its signal would otherwise keep refreshing a prompt that
    // now reads another store.
    disconnect(m_pendingConnection);
    m_store = store;
    if (m_store)
        m_pendingConnection = connect(m_store->eventsPart(), &CalendarEvents::pendingEventChangeChanged, this,
                                      &ShellLayoutModel::pendingChangeChanged);
    emit inputsChanged();
    // The new store may have a change parked already, or none where the former had one, so the
    // prompt is read afresh.
    emit pendingChangeChanged();
}

void ShellLayoutModel::setPages(const QStringList& pages) {
    if (pages == m_pages) return;
    m_pages = pages;
    emit inputsChanged();
}

bool ShellLayoutModel::hasPage(ShellState::Page page) const { return m_pages.contains(ShellState::rawValue(page)); }

void ShellLayoutModel::handle(const QString& name, const QVariant& object) {
    if (!m_shell) return;
    using Page = ShellState::Page;
    const auto is = [&](const char* notification) { return name == QLatin1StringView(notification); };

    if (is(NotificationNames::toggleSidebar)) {
        UserDefaults& defaults = UserDefaults::instance();
        // The rail's state lives in the user defaults, not in the shell state. An unset key reads
        // as false, so the first toggle stores true.
        const QString key = QString::fromLatin1(kRailOpenKey);
        defaults.setValue(key, !defaults.flag(key, false));
    } else if (is(NotificationNames::toggleTaskPanel)) {
        // A docked composer or an event's inspector on the right closes first.
        const Selection* selection = m_store ? m_store->selectionPart() : nullptr;
        const bool dockedComposer = selection && selection->hasComposer() && !selection->isComposerFloating();
        const bool inspector = selection && selection->showInspector() && selection->selectedEvent().has_value();
        // Either flag implies a selection and hence a store, so the dereference holds. With an
        // inspector and the panel both open, the first toggle closes the inspector, and the
        // panel's turn comes with the next one.
        if (dockedComposer || inspector) m_store->selectionPart()->closeInspector();
        else m_shell->setPanelOpen(!m_shell->panelOpen());
    } else if (is(NotificationNames::focusSearch)) {
        // The return skips the focus request as well as the page switch.
        if (!hasPage(Page::Tasks)) return;
        m_shell->setPage(Page::Tasks);
        m_shell->requestTaskSearchFocus();
    } else if (is(NotificationNames::openNewTray)) {
        m_shell->openNew(ShellState::newKindFromObject(object));
    } else if (is(NotificationNames::openPlenwickPanel)) {
        m_shell->setPanelTab(ShellState::panelTabFromObject(object));
        m_shell->setPanelOpen(true);
    } else if (is(NotificationNames::revealToday)) {
        if (hasPage(Page::Tasks)) m_shell->setPage(Page::Tasks);
    } else if (is(NotificationNames::showCalendarPage)) {
        if (hasPage(Page::Calendar)) m_shell->setPage(Page::Calendar);
    }
}

QString ShellLayoutModel::guestPromptTitle(const PendingEventChange& change) {
    QString opening;
    if (const PendingEventChange::Move* move = moveOf(change))
        opening = keepsStart(*move, change.event) ? u"Change \u201C"_s : u"Move \u201C"_s;
    else if (change.isCancel()) opening = u"Cancel \u201C"_s;
    else opening = u"Save changes to \u201C"_s;
    // Only 1 takes the singular: 0 and 2 both give "guests". A "Standup" moved to another start
    // with 2 other guests reads: Move “Standup” and tell 2 guests?
    const qsizetype guests = change.event.otherGuests().size();
    return opening + change.event.title + u"\u201D and tell "_s + QString::number(guests) + u" guest"_s +
           (guests == 1 ? QString() : u"s"_s) + u'?';
}

QString ShellLayoutModel::guestPromptBody(const PendingEventChange& change) {
    const QString google = u"The change is saved either way; this only decides whether Google emails the guests."_s;
    const CalendarEvent& event = change.event;
    if (const PendingEventChange::Move* move = moveOf(change)) {
        // A 10:00 to 11:00 event changed to end at 11:30 keeps its start and gets the first text.
        // Once the start differs, only the two starts are named, even if the length changed as
        // well.
        if (keepsStart(*move, event))
            return u"Now ends at "_s + Fmt::clock(move->end) + u" instead of "_s + Fmt::clock(event.end) + u". "_s +
                   google;
        return u"Moving from "_s + Fmt::fullDay().string(event.start) + u" at "_s + Fmt::clock(event.start) +
               u" to "_s + Fmt::fullDay().string(move->start) + u" at "_s + Fmt::clock(move->start) + u". "_s + google;
    }
    if (change.isCancel()) {
        if (event.calendarProvider == u"microsoft"_s)
            return u"The event is removed from everyone's calendar and Outlook emails each guest. This can't be undone."_s;
        return u"The event is removed from everyone's calendar. This only decides whether Google emails the guests to say so."_s;
    }
    return u"The change is saved either way; this only decides whether Google emails the guests about it."_s;
}

QString ShellLayoutModel::guestPromptMessage(const PendingEventChange& change) {
    QString message = guestPromptBody(change);
    if (change.event.recurringSeriesId()) message += kSeriesNote;
    return message;
}

std::optional<PendingEventChange> ShellLayoutModel::pendingChange() const {
    if (!m_store) return std::nullopt;
    return m_store->eventsPart()->pendingEventChange();
}

QString ShellLayoutModel::guestPromptTitle() const {
    const std::optional<PendingEventChange> change = pendingChange();
    return change ? guestPromptTitle(*change) : QString();
}

QString ShellLayoutModel::guestPromptMessage() const {
    const std::optional<PendingEventChange> change = pendingChange();
    return change ? guestPromptMessage(*change) : QString();
}

bool ShellLayoutModel::microsoftEvent() const {
    const std::optional<PendingEventChange> change = pendingChange();
    return change && change->event.calendarProvider == u"microsoft"_s;
}

QString ShellLayoutModel::declineTitle(const QVariant& event) {
    // A null value of the right type can still pass canConvert(), hence the second test.
    if (!event.canConvert<CalendarEvent>() || event.isNull()) return {};
    return u"You declined "_s + event.value<CalendarEvent>().title;
}

void ShellLayoutModel::resolve(bool notify) {
    // A parked change implies a store, so this test covers the null store too, and a repeated
    // answer is ignored once the store has let the change go.
    if (hasPendingChange()) m_store->eventsPart()->resolvePendingEventChange(notify);
}

void ShellLayoutModel::drop() {
    if (hasPendingChange()) m_store->eventsPart()->dropPendingEventChange();
}

void ShellLayoutModel::shown() {
    // Nothing is postponed: without a store the call is lost, so the store has to be set first.
    if (!m_store) return;
    m_store->taskStorePart()->purgeOldTrash(kTrashDays);
    m_store->updateDockBadge();
}
