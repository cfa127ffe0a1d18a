/*
 * Decides whether a new item's card opens on the calendar grid or docked in the tray, and records
 * the choice as the slot prompt in the store's Selection. route() acts only when the grid takes
 * requests and dock() only when it does not, so the two do not both open a card for one request.
 * NewTrayModel forwards QML's calls once its store and shell are set, and watches the Selection,
 * so the tray's card follows the prompt whoever changed it.
 */
#include "Views/Main/Shell/NewTray/NewTray.h"

#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/Shell/ShellState.h"

namespace newtray {
namespace {

qint64 baseDuration(const AppStore& store, QuickCreateKind kind) {
    return kind == QuickCreateKind::event ? 60 : store.settings().defaultTaskDuration;
}

bool gridTakesRequests(AppStore& store, const ShellState& shell) {
    return shell.page() == ShellState::Page::Calendar && store.navigationPart()->calendarMode() != CalendarMode::month;
}

// The docked card's prompt at `start`, for a new item of `kind`.
void openDocked(AppStore& store, QuickCreateKind kind, const QDateTime& start) {
    Selection& selection = *store.selectionPart();
    // Kind, look and session are settled before the prompt is set, because the prompt's change
    // signal is what makes NewTrayModel show the card.
    NewIntent::shared().pendingKind = kind;
    selection.setQuickCreateLook(std::nullopt);
    selection.renewQuickCreateSession();
    selection.setSlotPrompt(
        SlotPrompt{Calendar::current().startOfDay(start), start, baseDuration(store, kind), std::nullopt, true});
}

}  // namespace

QDateTime defaultStart(AppStore& store, QuickCreateKind kind) {
    // A task looks for a free slot long enough for its default length; an event's start depends on
    // the clock alone, so it may fall on something already planned.
    if (kind == QuickCreateKind::task)
        return store.taskStorePart()->nextFreeSlot(store.now(), int(store.settings().defaultTaskDuration),
                                                   std::nullopt);
    return qcrules::eventStart(store.now());
}

void route(AppStore& store, ShellState& shell) {
    if (shell.dockTray() != ShellState::DockTray::New) return;
    if (!gridTakesRequests(store, shell)) return;
    Selection& selection = *store.selectionPart();
    // A new-item prompt already on the grid is kept with its own start, and only the tray closes.
    // A docked prompt does not count here and is replaced below.
    if (const auto& prompt = selection.slotPrompt(); prompt && !prompt->taskID && !prompt->docked) {
        shell.setDockTray(ShellState::DockTray::NoTray);
        return;
    }

    const QuickCreateKind kind = shell.newKind();
    const Calendar calendar = Calendar::current();
    // Only a starting point: a carried line that names a day or time replaces it below, and one
    // without leaves it as it is.
    QDateTime start = defaultStart(store, kind);
    // A line the card will start with that names a day opens the card on that
    // day, so the grid, the drawn slot and the card's own words agree.
    if (const auto carried = NewIntent::shared().carriedText())
        start = qcrules::slotLine(qcrules::oneLine(*carried), store.now(), start, calendar).target.value_or(start);
    const QDateTime day = calendar.startOfDay(start);
    // A lambda because the question is asked twice: moving the selected date can change the
    // visible days, so the first answer may no longer hold.
    const auto shows = [&] {
        return qcrules::onVisibleDay(store.navigationPart()->gridStrip().visibleDays(), day, calendar);
    };
    if (!shows()) store.navigationPart()->setSelectedDate(day);
    // A week of work days has no column for a Saturday or a Sunday: the card
    // docks in the tray rather than on a day the grid cannot show.
    if (!shows()) {
        openDocked(store, kind, start);
        return;
    }
    shell.setDockTray(ShellState::DockTray::NoTray);
    NewIntent::shared().pendingKind = kind;
    // The details of another event (the one just created, say) would stand
    // over the new card and take its clicks and keys.
    selection.closeEventDetails();
    selection.promptForSlot(day, start);
    // Applies to the prompt just made, so it has to follow promptForSlot().
    selection.setPromptDuration(qcrules::gridDuration(baseDuration(store, kind), start, day, calendar));
    selection.setRevealDate(start);
}

void dock(AppStore& store, ShellState& shell) {
    Selection& selection = *store.selectionPart();
    // A docked prompt that already stands is left alone, so a repeated call does not renew its
    // session and rebuild the card.
    if (const auto& prompt = selection.slotPrompt(); prompt && prompt->docked) return;
    if (gridTakesRequests(store, shell)) return;
    const QuickCreateKind kind = shell.newKind();
    openDocked(store, kind, defaultStart(store, kind));
}

void undock(AppStore& store) {
    Selection& selection = *store.selectionPart();
    // Only a docked prompt is cleared. When route() closes the tray and opens a prompt on the
    // grid, that one must survive the tray going away.
    if (const auto& prompt = selection.slotPrompt(); prompt && prompt->docked) selection.setSlotPrompt(std::nullopt);
}

}  // namespace newtray

NewTrayModel::NewTrayModel(QObject* parent) : QObject(parent) {}

AppStore* NewTrayModel::store() const { return m_store; }

void NewTrayModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // Both handles are empty on the first call, and disconnecting an empty handle does nothing.
    disconnect(m_promptWatch);
    disconnect(m_sessionWatch);
    m_store = store;
    if (store) {
        m_promptWatch = connect(store->selectionPart(), &Selection::slotPromptChanged, this, &NewTrayModel::refresh);
        m_sessionWatch =
            connect(store->selectionPart(), &Selection::quickCreateSessionChanged, this, &NewTrayModel::refresh);
    }
    emit storeChanged();
    // Also covers a null store: the card then counts as hidden and the session as empty.
    refresh();
}

void NewTrayModel::setShell(ShellState* shell) {
    if (m_shell == shell) return;
    m_shell = shell;
    emit shellChanged();
}

void NewTrayModel::refresh() {
    bool shows = false;
    QString session;
    if (m_store) {
        const auto& prompt = m_store->selectionPart()->slotPrompt();
        shows = prompt && prompt->docked && !prompt->taskID;
        session = m_store->selectionPart()->quickCreateSession().toString(QUuid::WithoutBraces);
    }
    // One signal serves both properties, so both are compared: a new session has to be told even
    // while the card stays on show.
    if (shows == m_showsCard && session == m_session) return;
    m_showsCard = shows;
    m_session = session;
    emit showsCardChanged();
}

void NewTrayModel::route() {
    // Both are QPointers, so a call that arrives after either object is destroyed does nothing.
    if (m_store && m_shell) newtray::route(*m_store, *m_shell);
}

void NewTrayModel::dock() {
    if (m_store && m_shell) newtray::dock(*m_store, *m_shell);
}

void NewTrayModel::undock() {
    if (m_store) newtray::undock(*m_store);
}

void NewTrayModel::close() {
    if (m_shell && m_shell->dockTray() != ShellState::DockTray::NoTray)
        m_shell->setDockTray(ShellState::DockTray::NoTray);
}
