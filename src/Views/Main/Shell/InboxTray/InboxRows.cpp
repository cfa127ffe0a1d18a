/*
 * Answers a tray row's calls by unpacking the QVariant from QML with taskValue, then asking the
 * inbox rules for texts and menus or the store's task and selection parts for operations. A
 * variant that yields no task gives an empty or default answer, and operations on it do nothing.
 * The waiting count is cached until the tasks change.
 */
#include "Views/Main/Shell/InboxTray/InboxRows.h"

#include "Models/DropPreview.h"
#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"
#include "Views/Main/Shell/InboxTray/InboxRules.h"
#include "Views/Main/Shell/InboxTray/InboxTrayModel.h"
#include "Views/Main/TaskListView/TaskListKit.h"
#include "Views/Main/TaskListView/TaskRowRules.h"
#include "Views/Main/TaskListView/TaskValue.h"

#include <QPointer>

#include <chrono>

using namespace Qt::StringLiterals;
using tasks::taskValue;

InboxRows::InboxRows(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {
    // The cache is cleared before the signal, because a binding may read waitingCount while the
    // signal is being delivered and would otherwise get the old number. Counting itself waits for
    // that read.
    connect(&store, &AppStore::tasksVersionChanged, this, [this] {
        m_waitingCount.reset();
        emit waitingCountChanged();
    });
}

// The QML engine obtains the singleton through this function, as the constructor needs a store.
// m_store is a reference, so without a store there is no object to build and the result is null.
InboxRows* InboxRows::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    if (!store) return nullptr;
    return new InboxRows(*store);
}

int InboxRows::waitingCount() const {
    // The optional tells "not counted yet" from a counted 0, so an empty tray is not recounted at
    // each read.
    if (!m_waitingCount) m_waitingCount = int(InboxTrayModel::items(m_store).size());
    return *m_waitingCount;
}

QString InboxRows::detail(const QVariant& task, const QDateTime& now) const {
    const std::optional<TaskItem> t = taskValue(task);
    return t ? inbox::toScheduleDetail(*t, now, Calendar::current()) : QString();
}

QString InboxRows::slotLabel(const QDateTime& slot, const QDateTime& now) const {
    return slot.isValid() ? inbox::slotLabel(slot, now, Calendar::current()) : QString();
}

QString InboxRows::movingLabel(const QVariant& preview, const QDateTime& now) const {
    // Only a variant holding exactly a DropPreview counts as being over the grid; an undefined or
    // null value from QML gets the other line.
    if (preview.metaType() == QMetaType::fromType<DropPreview>())
        return u"Moving to "_s + slotLabel(preview.value<DropPreview>().start, now);
    return u"Drop on the calendar"_s;
}

QDateTime InboxRows::nextSlot(const QVariant& task) const { return nextSlot(m_store, task); }

QDateTime InboxRows::nextSlot(AppStore& store, const QVariant& task) {
    const std::optional<TaskItem> t = taskValue(task);
    // An invalid QDateTime stands for no slot: slotLabel turns it into an empty string and book
    // ignores it.
    if (!t) return {};
    return store.taskStorePart()->nextFreeSlot(store.now(), int(t->durationMinutes), t->id);
}

QString InboxRows::sourceIcon(const QVariant& task) const {
    const std::optional<TaskItem> t = taskValue(task);
    return t ? inbox::sourceIcon(*t) : u"circle"_s;
}

QString InboxRows::ghostLine(const QVariant& task) const {
    const std::optional<TaskItem> t = taskValue(task);
    return t ? inbox::ghostLine(*t) : QString();
}

QVariantList InboxRows::menu(const QVariant& task) const {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return {};
    QVariantList out;
    // Each rule entry is copied into the gadget type, whose properties QML can read by name.
    for (const inbox::MenuEntry& e : inbox::menu(*t))
        out << QVariant::fromValue(InboxMenuEntry{e.action, e.title, e.help, e.destructive});
    return out;
}

QVariantList InboxRows::durations() const {
    QVariantList out;
    for (int minutes : inbox::kDurations)
        out << QVariant::fromValue(TaskDurationChoice{minutes, pk::plenwickDuration(minutes)});
    return out;
}

QString InboxRows::duration(int minutes) const { return pk::plenwickDuration(minutes); }

void InboxRows::book(const QVariant& task, const QDateTime& slot) {
    const std::optional<TaskItem> t = taskValue(task);
    if (t && slot.isValid()) m_store.taskStorePart()->schedule(*t, slot, std::nullopt, false);
}

void InboxRows::setDuration(const QVariant& task, int minutes) {
    std::optional<TaskItem> t = taskValue(task);
    if (!t || minutes <= 0) return;
    // This changes a local copy; the store learns of the new length only through update below.
    t->durationMinutes = minutes;
    m_store.taskStorePart()->update(*t);
}

void InboxRows::completeSoon(const QVariant& task) {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return;
    // Held here rather than by the row, which a tab switch, a fold or a scroll may take away first.
    QPointer<InboxRows> self(this);
    // The timer may fire after this object is gone, and m_store is reached through it, so the
    // pointer is checked first. The task is captured by value: a later change to the row's variant
    // does not alter what is toggled.
    m_store.clock().startTimer(std::chrono::milliseconds(420), [self, ticked = *t] {
        if (self) self->m_store.taskStorePart()->toggleComplete(ticked, true);
    });
}

// True means that the action was recognised, not that it had an effect: "scheduleNext" returns
// true even when nextSlot gives an invalid time and book does nothing. "complete" matches no
// branch and returns false.
bool InboxRows::perform(const QString& action, const QVariant& task) {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return false;
    TaskStore& taskStore = *m_store.taskStorePart();
    if (action == u"scheduleNext"_s) book(task, nextSlot(task));
    else if (action == u"schedule"_s) m_store.selectionPart()->promptToSchedule(*t);
    else if (action == u"someday"_s) taskStore.setSomeday(*t);
    else if (action == u"skip"_s) taskStore.deleteTask(*t, true, u"Skipped"_s);
    else if (action == u"delete"_s) taskStore.deleteTask(*t, true, u"Deleted"_s);
    else if (action == u"reveal"_s) m_store.selectionPart()->reveal(t->id);
    else if (action.startsWith(u"open"_s)) {
        // Any action beginning with "open" counts as known, even when the task has no link for it
        // and nothing opens.
        if (const std::optional<QUrl> url = taskrow::link(*t, action)) m_store.openLink(*url);
    } else return false;
    return true;
}
