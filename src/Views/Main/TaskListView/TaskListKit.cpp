/*
 * Gives the task list's QML its texts, menus, shapes and actions. Tasks arrive as variants and are
 * first converted with taskValue(); one that cannot be converted yields an empty result or no
 * action. Display methods delegate to the row rules and repackage the results in types for QML,
 * while editing methods pass the change to the task store. The methods keep no state here beyond
 * the reference to the app store.
 */
#include "Views/Main/TaskListView/TaskListKit.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/QuickAddParser.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"
#include "Views/Main/TaskListView/TaskRowRules.h"
#include "Views/Main/TaskListView/TaskValue.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
using tasks::taskValue;

TaskListKit::TaskListKit(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {}

// Returns null when there is no app store, because the constructor needs a reference to one.
TaskListKit* TaskListKit::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    if (!store) return nullptr;
    return new TaskListKit(*store);
}

TaskDueText TaskListKit::dueText(const QVariant& task, bool showsDone, const QDateTime& now) const {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return {};
    const taskrow::DueText due = taskrow::dueText(*t, showsDone, now, Calendar::current());
    return {due.text, due.urgent};
}

QString TaskListKit::estimate(int minutes) const { return taskrow::estimate(minutes); }

QString TaskListKit::chipText(const QDateTime& start) const { return taskrow::chipText(start, Calendar::current()); }

// An unreadable task gets a default label, so QML still receives a caption object.
TaskSourceCaption TaskListKit::sourceLabel(const QVariant& task) const {
    const std::optional<TaskItem> t = taskValue(task);
    const taskrow::SourceLabel label = t ? taskrow::sourceLabel(*t) : taskrow::SourceLabel{};
    return {label.icon, label.text, label.help};
}

QVariantList TaskListKit::menu(const QVariant& task) const {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return {};
    QVariantList out;
    for (const taskrow::MenuEntry& e : taskrow::menu(*t)) {
        // Maps the rules' entry kinds to the enum for QML; whatever is neither a divider nor a
        // durations entry becomes an ordinary item.
        const TaskMenuKind::Kind kind = e.kind == taskrow::MenuEntry::Kind::divider     ? TaskMenuKind::Divider
                                        : e.kind == taskrow::MenuEntry::Kind::durations ? TaskMenuKind::Durations
                                                                                        : TaskMenuKind::Item;
        out << QVariant::fromValue(TaskMenuEntry{kind, e.action, e.title, e.destructive});
    }
    return out;
}

QVariantList TaskListKit::durations() const {
    QVariantList out;
    for (int minutes : taskrow::kDurations)
        out << QVariant::fromValue(TaskDurationChoice{minutes, Fmt::duration(minutes)});
    return out;
}

// Dispatches on the action name carried by the menu entries. False means an unreadable task or an
// unknown action; true means the action was recognised, not that the store changed something.
bool TaskListKit::perform(const QString& action, const QVariant& task) {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return false;
    TaskStore& taskStore = *m_store.taskStorePart();
    if (action == u"complete"_s) taskStore.toggleComplete(*t, true);
    else if (action == u"scheduleToday"_s)
        taskStore.schedule(*t, taskStore.nextFreeSlot(m_store.now(), int(t->durationMinutes), t->id), std::nullopt,
                           false);
    else if (action == u"unschedule"_s) taskStore.unschedule(*t);
    else if (action == u"someday"_s) taskStore.setSomeday(*t);
    else if (action == u"unplan"_s) taskStore.unplan(*t);
    else if (action == u"delete"_s) taskStore.deleteTask(*t, true, u"Deleted"_s);
    else if (action == u"restore"_s) taskStore.restore(*t);
    else if (action == u"deleteForever"_s) taskStore.deleteForever(*t);
    else if (action == u"copySlackLink"_s) {
        // A task without such a link leaves the clipboard alone, and the action still counts as
        // handled.
        if (const std::optional<QUrl> url = taskrow::link(*t, action)) copyLink(*url);
    } else if (action.startsWith(u"open"_s)) {
        // One prefix covers the whole family of open actions, and the full name goes to link(),
        // which picks the address. A new action whose name starts with "open" would end up here
        // unless it is tested earlier.
        if (const std::optional<QUrl> url = taskrow::link(*t, action)) openLink(*url);
    } else return false;
    return true;
}

// Zero or negative minutes are ignored, so they cannot overwrite an existing duration.
void TaskListKit::setDuration(const QVariant& task, int minutes) {
    std::optional<TaskItem> t = taskValue(task);
    if (!t || minutes <= 0) return;
    t->durationMinutes = minutes;
    m_store.taskStorePart()->update(*t);
}

void TaskListKit::rename(const QVariant& task, const QString& draft) {
    const std::optional<TaskItem> t = taskValue(task);
    if (!t) return;
    // The stored version: the row's copy may be older than the store's.
    std::optional<TaskItem> stored = m_store.taskStorePart()->task(t->id);
    // Nothing is written if the store no longer has the task or renamedTitle() returns no title.
    // The draft is compared with the stored title, not with the one the row shows.
    const std::optional<QString> title = stored ? cards::renamedTitle(draft, stored->title) : std::nullopt;
    if (!title) return;
    stored->title = *title;
    m_store.taskStorePart()->update(*stored);
}

void TaskListKit::select(const QVariant& task, bool reveal) {
    if (const std::optional<TaskItem> t = taskValue(task)) m_store.selectionPart()->select(*t, reveal, false);
}

// Splits the typed text into a title and an optional date, adds the task to the list, then
// schedules it if a date was found. Returns false only when no task was added.
bool TaskListKit::quickAdd(const QString& text, const QString& list) {
    const QuickAddParser::Result parsed = QuickAddParser::parse(text, m_store.clock().now());
    TaskStore& taskStore = *m_store.taskStorePart();
    // The task has to be added before it is scheduled, because the slot search needs its id and
    // duration.
    const std::optional<TaskItem> task = taskStore.addTask(parsed.title, json::fromRawValue<SidebarItem>(list));
    if (!task) return false;
    if (parsed.date) {
        // A typed time is used exactly as given; a date alone only tells the search for a free
        // slot where to begin.
        const QDateTime start =
            parsed.hasTime ? *parsed.date : taskStore.nextFreeSlot(*parsed.date, int(task->durationMinutes), task->id);
        taskStore.schedule(*task, start, std::nullopt, false);
    }
    return true;
}

bool TaskListKit::openLink(const QUrl& url) { return m_store.openLink(url); }

void TaskListKit::copyLink(const QUrl& url) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Checked before clearing, so an invalid link does not cost the user what is already on the
    // clipboard.
    if (!clipboard || !url.isValid()) return;
    clipboard->clear();
    // The fully encoded form keeps the copied link in plain ASCII, with a space written as %20 for
    // example.
    clipboard->setText(url.toString(QUrl::FullyEncoded));
}

// An invalid variant means there is no thumb to draw, which QML can tell apart from a rectangle.
QVariant TaskListKit::thumb(double width, double height, double offset, double content, double visible) const {
    const std::optional<QRectF> r = taskrow::thumb(width, height, offset, content, visible);
    if (!r) return {};
    return *r;
}

// Lays the mark out in a box at the origin, so the path is in the drawing item's own coordinates,
// and trims it by the fraction, so that animating the fraction draws the mark progressively.
QString TaskListKit::checkMarkPath(double width, double height, double fraction) const {
    return pk::polylinePath(pk::trimPolyline(taskrow::checkMark(QRectF(0, 0, width, height)), fraction));
}

// Works like checkMarkPath(), but with the points of the illustration's tick.
QString TaskListKit::tickPath(double width, double height, double fraction) const {
    return pk::polylinePath(pk::trimPolyline(taskrow::illustrationTick(QRectF(0, 0, width, height)), fraction));
}
