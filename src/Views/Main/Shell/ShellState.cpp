/*
 * Keeps the window's navigation state and tells views about changes. Simple setters pass a field
 * and its change signal to notifying::assign, while the request counters are raised and announced
 * by hand. The compound actions, such as openNew, ask, openFindTime and switchUser, are built from
 * those setters, so listeners can hear the steps one after another and the order of the steps
 * matters.
 */
#include "Views/Main/Shell/ShellState.h"

#include "Models/CalendarMode.h"
#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Support/NotifyingField.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the enum's numeric value, so the order must match Page in the header: Page::Tasks is
// 2 and reads "tasks". A new page needs its entry at the same position.
const std::array<QString, 4> kPageNames{u"today"_s, u"calendar"_s, u"tasks"_s, u"plenwick"_s};
const std::array<QString, 4> kTabNames{u"needsYou"_s, u"toSchedule"_s, u"chat"_s, u"done"_s};

}  // namespace

ShellState::ShellState(QObject* parent) : QObject(parent) {}

QString ShellState::rawValue(Page page) { return kPageNames[size_t(page)]; }

QString ShellState::rawValue(PanelTab tab) { return kTabNames[size_t(tab)]; }

// The inverse of rawValue: the index of the match is cast back to the enum, so "tasks" is found at
// 2 and gives Page::Tasks.
std::optional<ShellState::Page> ShellState::pageFromRawValue(const QString& text) {
    for (size_t i = 0; i < kPageNames.size(); ++i)
        if (kPageNames[i] == text) return Page(i);
    return std::nullopt;
}

std::optional<ShellState::PanelTab> ShellState::panelTabFromRawValue(const QString& text) {
    for (size_t i = 0; i < kTabNames.size(); ++i)
        if (kTabNames[i] == text) return PanelTab(i);
    return std::nullopt;
}

ShellState::PanelTab ShellState::panelTabFromObject(const QVariant& object) {
    // The type is checked first because toString() would also turn numbers and other convertible
    // values into text.
    if (object.typeId() != QMetaType::QString) return PanelTab::NeedsYou;
    return panelTabFromRawValue(object.toString()).value_or(PanelTab::NeedsYou);
}

QuickCreateKind ShellState::newKindFromObject(const QVariant& object) {
    const bool task = object.typeId() == QMetaType::QString && object.toString() == "task"_L1;
    return task ? QuickCreateKind::task : QuickCreateKind::event;
}

void ShellState::setPage(Page page) {
    // Runs before the page changes, so a listener to pageChanged already finds no task waiting.
    // The target page alone decides: setPage(Page::Tasks) keeps a waiting id,
    // setPage(Page::Calendar) drops it even when the calendar is already showing.
    if (page != Page::Tasks) taskFocusTaken();
    notifying::assign(*this, m_page, page, &ShellState::pageChanged);
}

void ShellState::focusTask(const QUuid& id) {
    notifying::assign(*this, m_taskToFocus, qmlvalue::id(id), &ShellState::taskToFocusChanged);
}

void ShellState::taskFocusTaken() {
    notifying::assign(*this, m_taskToFocus, QString(), &ShellState::taskToFocusChanged);
}

void ShellState::setPanelOpen(bool open) { notifying::assign(*this, m_panelOpen, open, &ShellState::panelOpenChanged); }

void ShellState::setPanelTab(PanelTab tab) { notifying::assign(*this, m_panelTab, tab, &ShellState::panelTabChanged); }

void ShellState::setPaletteOpen(bool open) {
    notifying::assign(*this, m_paletteOpen, open, &ShellState::paletteOpenChanged);
}

void ShellState::setNotificationsOpen(bool open) {
    notifying::assign(*this, m_notificationsOpen, open, &ShellState::notificationsOpenChanged);
}

void ShellState::setFindTimeMorph(bool morph) {
    notifying::assign(*this, m_findTimeMorph, morph, &ShellState::findTimeMorphChanged);
}

void ShellState::setDockTray(DockTray tray) {
    notifying::assign(*this, m_dockTray, tray, &ShellState::dockTrayChanged);
}

void ShellState::cancelNewTray() {
    // Emitted while the tray is still New, so the card hears of the cancel before the tray
    // changes. From another tray no signal goes out, but the tray closes all the same.
    if (m_dockTray == DockTray::New) emit newCancelled();
    setDockTray(DockTray::NoTray);
}

void ShellState::setInboxOpen(bool open) {
    if (open) setDockTray(DockTray::Inbox);
    else if (m_dockTray == DockTray::Inbox) setDockTray(DockTray::NoTray);
}

void ShellState::setNewKind(QuickCreateKind kind) {
    notifying::assign(*this, m_newKind, kind, &ShellState::newKindChanged);
}

void ShellState::setFindTime(std::optional<FindTimeRequest> request) {
    notifying::assign(*this, m_findTime, std::move(request), &ShellState::findTimeChanged);
}

void ShellState::requestTaskSearchFocus() {
    ++m_taskSearchFocusRequest;
    emit taskSearchFocusRequestChanged();
}

void ShellState::requestNewTaskFocus() {
    ++m_newTaskFocusRequest;
    emit newTaskFocusRequestChanged();
}

void ShellState::openNew(QuickCreateKind kind) {
    // The kind is set before the counter moves, so whoever reacts to the request reads the new
    // kind. The counter makes a repeat heard: a second request for a task leaves newKind as it
    // was, yet newKindRequest goes from 1 to 2.
    setNewKind(kind);
    ++m_newKindRequest;
    emit newKindRequestChanged();
    setPaletteOpen(false);
    setDockTray(DockTray::New);
}

void ShellState::openNew(const QString& kind) { openNew(newKindFromObject(kind)); }

void ShellState::ask(const QString& prompt, ShellAssistant& assistant) {
    if (!prompt.isEmpty()) assistant.setDraft(prompt);
    assistant.clearPanelForPlenwick();
    setPaletteOpen(false);
    setDockTray(DockTray::NoTray);
    setPanelTab(PanelTab::Chat);
    setPanelOpen(true);
    // Comes last, when the panel is already open on the chat tab that holds the composer.
    assistant.requestComposerFocus();
}

void ShellState::openFindTime(const QString& text) {
    // Read before the palette closes: a card opened from the palette grows out of it.
    setFindTimeMorph(m_paletteOpen);
    setPaletteOpen(false);
    setDockTray(DockTray::NoTray);
    // The fresh id makes this request unequal to the one before, so the change is announced even
    // for the same text.
    setFindTime(FindTimeRequest{.id = QUuid::createUuid(), .text = text});
}

void ShellState::openCalendar(const QDateTime& on, AppStore* store) {
    // A null store or an invalid date leaves the page and the calendar as they were.
    if (!store || !on.isValid()) return;
    CalendarNavigation& navigation = *store->navigationPart();
    navigation.jump(on);
    if (navigation.calendarMode() != CalendarMode::day) navigation.setMode(CalendarMode::day);
    setPage(Page::Calendar);
}

void ShellState::switchUser(const QString& leaving, const QString& arriving) {
    // Saved before anything below resets the state, and before the take, so equal ids get back the
    // place just stored. For an id with no entry, take() returns a default Place: the calendar
    // page with the panel open on NeedsYou.
    m_places.insert(leaving, Place{m_page, m_panelOpen, m_panelTab});
    const Place place = m_places.take(arriving);
    setPaletteOpen(false);
    setNotificationsOpen(false);
    setDockTray(DockTray::NoTray);
    setFindTime(std::nullopt);
    setFindTimeMorph(false);
    setNewKind(QuickCreateKind::event);
    setPage(place.page);
    setPanelOpen(place.panelOpen);
    setPanelTab(place.panelTab);
}

QString ShellState::qmlFindTimeId() const {
    return m_findTime ? m_findTime->id.toString(QUuid::WithoutBraces) : QString();
}
