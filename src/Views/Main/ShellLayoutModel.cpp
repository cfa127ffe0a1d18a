/*
 * Turns application-wide notifications into changes of the shell and words the prompt about
 * telling guests of an event change. Notifications arrive in handle(), which acts on the shell,
 * the stored sidebar flag or the store's selection. The pending change sits in m_change, from
 * which title and message are derived on demand; resolve() and drop() clear it and signal the
 * answer, without touching the event themselves.
 */
#include "Views/Main/ShellLayoutModel.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Support/Fmt.h"
#include "Support/NotificationCenter.h"
#include "Views/Kit/KitPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// Starts with a space because it is appended straight after a finished sentence.
const QString kSeriesNote = u" Only this occurrence changes; the rest of the series stays."_s;

QString clock(const QDateTime& date) { return Fmt::time().string(date).toLower(); }

// Tells a resize from a real move: an event from 10:00 to 11:00 changed to end at 11:30 keeps its
// start, so the title says Change and the body compares the two ends.
bool keepsStart(const GuestPromptChange& change) { return change.start == change.event.start; }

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
    m_store = store;
    emit inputsChanged();
}

void ShellLayoutModel::setPages(const QStringList& pages) {
    if (pages == m_pages) return;
    m_pages = pages;
    emit inputsChanged();
}

// Pages are listed by raw value, so the Tasks page counts as present when the list holds exactly
// "tasks".
bool ShellLayoutModel::hasPage(ShellState::Page page) const { return m_pages.contains(ShellState::rawValue(page)); }

void ShellLayoutModel::handle(const QString& name, const QVariant& object) {
    // Without a shell a notification is dropped, not kept for later; this covers the sidebar
    // toggle too, although that one touches only the defaults.
    if (!m_shell) return;
    using Page = ShellState::Page;
    const auto is = [&](const char* notification) { return name == QLatin1StringView(notification); };

    if (is(NotificationNames::toggleSidebar)) {
        UserDefaults& defaults = UserDefaults::instance();
        const QString key = QString::fromLatin1(kRailOpenKey);
        defaults.setValue(key, !defaults.flag(key, false));
    } else if (is(NotificationNames::toggleTaskPanel)) {
        // A docked composer or an event's inspector on the right closes first.
        const Selection* selection = m_store ? m_store->selectionPart() : nullptr;
        // The store has no composer on a grid slot yet: every open composer is docked.
        const bool dockedComposer = selection && selection->hasComposer();
        const bool inspector = selection && selection->showInspector() && selection->selectedEvent().has_value();
        // Either the right-hand side closes or the panel flips, not both, so panelOpen keeps its
        // value when a composer or inspector was in the way. Both flags require a selection, which
        // exists only with a store, so m_store is not null here.
        if (dockedComposer || inspector) m_store->selectionPart()->closeInspector();
        else m_shell->setPanelOpen(!m_shell->panelOpen());
    } else if (is(NotificationNames::focusSearch)) {
        // Without a Tasks page the focus counter must stay put as well. Otherwise the page is
        // switched first, so it is current when the focus request is heard.
        if (!hasPage(Page::Tasks)) return;
        m_shell->setPage(Page::Tasks);
        m_shell->requestTaskSearchFocus();
    } else if (is(NotificationNames::openNewTray)) {
        m_shell->openNew(ShellState::newKindFromObject(object));
    } else if (is(NotificationNames::openPlenwickPanel)) {
        // The tab is chosen before the panel opens, so a closed panel comes up on the requested
        // tab and does not show the previous one first.
        m_shell->setPanelTab(ShellState::panelTabFromObject(object));
        m_shell->setPanelOpen(true);
    } else if (is(NotificationNames::revealToday)) {
        // This notification brings up the Tasks page, not Page::Today.
        if (hasPage(Page::Tasks)) m_shell->setPage(Page::Tasks);
    } else if (is(NotificationNames::showCalendarPage)) {
        if (hasPage(Page::Calendar)) m_shell->setPage(Page::Calendar);
    }
}

QString ShellLayoutModel::guestPromptTitle(const GuestPromptChange& change) {
    QString opening;
    switch (change.kind) {
    case GuestPromptChange::Kind::move: opening = keepsStart(change) ? u"Change \u201C"_s : u"Move \u201C"_s; break;
    case GuestPromptChange::Kind::edit: opening = u"Save changes to \u201C"_s; break;
    case GuestPromptChange::Kind::cancel: opening = u"Cancel \u201C"_s; break;
    }
    // The number decides the plural: a move to a new start with one other guest ends in "and tell
    // 1 guest?", with three it ends in "and tell 3 guests?".
    const qsizetype guests = change.event.otherGuests().size();
    return opening + change.event.title + u"\u201D and tell "_s + QString::number(guests) + u" guest"_s +
           (guests == 1 ? QString() : u"s"_s) + u'?';
}

QString ShellLayoutModel::guestPromptBody(const GuestPromptChange& change) {
    const QString google = u"The change is saved either way; this only decides whether Google emails the guests."_s;
    switch (change.kind) {
    case GuestPromptChange::Kind::move:
        if (keepsStart(change))
            return u"Now ends at "_s + clock(change.end) + u" instead of "_s + clock(change.event.end) + u". "_s + google;
        return u"Moving from "_s + Fmt::fullDay().string(change.event.start) + u" at "_s + clock(change.event.start) +
               u" to "_s + Fmt::fullDay().string(change.start) + u" at "_s + clock(change.start) + u". "_s + google;
    case GuestPromptChange::Kind::edit:
        return u"The change is saved either way; this only decides whether Google emails the guests about it."_s;
    case GuestPromptChange::Kind::cancel:
        // The two cancel texts differ in what is left to decide: for Microsoft the emails are
        // stated as a fact, for other providers they are presented as the choice.
        if (change.event.calendarProvider == u"microsoft"_s)
            return u"The event is removed from everyone's calendar and Outlook emails each guest. This can't be undone."_s;
        return u"The event is removed from everyone's calendar. This only decides whether Google emails the guests to say so."_s;
    }
    return {};
}

QString ShellLayoutModel::guestPromptMessage(const GuestPromptChange& change) {
    QString message = guestPromptBody(change);
    if (change.event.recurringSeriesId()) message += kSeriesNote;
    return message;
}

void ShellLayoutModel::setPendingChange(std::optional<GuestPromptChange> change) {
    // An equal change returns early, so the prompt's bindings are not run again for nothing.
    if (change == m_change) return;
    m_change = std::move(change);
    emit pendingChangeChanged();
}

QString ShellLayoutModel::guestPromptTitle() const { return m_change ? guestPromptTitle(*m_change) : QString(); }

QString ShellLayoutModel::guestPromptMessage() const { return m_change ? guestPromptMessage(*m_change) : QString(); }

bool ShellLayoutModel::microsoftEvent() const {
    return m_change && m_change->event.calendarProvider == u"microsoft"_s;
}

QString ShellLayoutModel::declineTitle(const QVariant& event) {
    // Checked before value(), which would give a default-constructed event for a foreign type and
    // so a sentence without a title.
    if (!event.canConvert<CalendarEvent>() || event.isNull()) return {};
    return u"You declined "_s + event.value<CalendarEvent>().title;
}

void ShellLayoutModel::resolve(bool notify) {
    if (!m_change) return;
    // Cleared before the answer is signalled, so a second click finds nothing pending and returns,
    // and a new change set by a listener is not wiped afterwards. The signal carries just the
    // notify flag: a listener that needs the change itself must not look for it here.
    setPendingChange(std::nullopt);
    emit resolvePendingEventChange(notify);
}

void ShellLayoutModel::drop() {
    if (!m_change) return;
    // The same order as in resolve(), for the same reasons; once either has run, the other does
    // nothing until a new change is set.
    setPendingChange(std::nullopt);
    emit dropPendingEventChange();
}
