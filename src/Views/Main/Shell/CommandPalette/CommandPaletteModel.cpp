/*
 * Connects the palette's rules to QML. Each use builds a Run from a new snapshot of the store, the
 * query, the highlight, the row actions and the search index, and lets the rules work on it.
 * Results are kept in m_items and mirrored in m_rows, so an index from the view means the same
 * item in both, and running a row uses the items last shown. The pointer and the keys share one
 * highlight; m_keyedAt remembers where the pointer stood when the keys or a new list last set it.
 */
#include "Views/Main/Shell/CommandPalette/CommandPaletteModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AppActions.h"
#include "Support/AsyncDetach.h"
#include "Support/Kit/KeyGlyphs.h"
#include "Support/Logging.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

#include <QCursor>

using namespace Qt::StringLiterals;

namespace {

using Item = pw::CommandPalette::Item;

// The searches' tables, kept with the store they were built from for as long as it lives.
class PaletteIndexHolder final : public QObject {
public:
    static constexpr auto kName = "app.plenwick.paletteIndex";
    explicit PaletteIndexHolder(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(kName)); }
    pw::PaletteIndex index;

    // Looks for the holder among the store's direct children and makes it on first use; as a child
    // it is deleted with the store, and the reference is valid no longer than that. The class has
    // no Q_OBJECT, so the cast relies on the name alone: no other child of the store may carry it.
    static pw::PaletteIndex& of(AppStore& store) {
        auto* holder = static_cast<PaletteIndexHolder*>(
            store.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
        if (!holder) holder = new PaletteIndexHolder(&store);
        return holder->index;
    }
};

// Each kind's value in the rows and the label of the group it starts.
struct KindNames {
    PaletteRow::Kind kind;
    const char* label;
};
// Indexed by the number of Item::Kind, so the rows must stand in that enum's order and a new kind
// needs its row at the matching place.
constexpr KindNames kKindNames[] = {
    {PaletteRow::Plenwick, "Plenwick suggests"},
    {PaletteRow::Person, "People"},
    {PaletteRow::Event, "Matching"},
    {PaletteRow::Task, "Tasks"},
    {PaletteRow::Action, "Actions"},
};
const KindNames& namesOf(Item::Kind kind) { return kKindNames[int(kind)]; }

// The lists and their versions are read here, once, while the functions ask the store when called.
// They hold a guarded pointer because they may be called after the store is gone; then they answer
// with an empty list, the event's plain title or the day passed in. A null store gives a default
// snapshot.
pw::CommandPalette::Snapshot snapshotOf(AppStore* store) {
    pw::CommandPalette::Snapshot s;
    if (!store) return s;
    QPointer<AppStore> guard(store);
    s.now = store->now();
    s.events = store->events();
    s.tasks = store->tasks();
    s.eventsVersion = store->derivedVersion();
    s.tasksVersion = store->tasksVersion();
    s.accounts = store->accounts();
    s.writableCalendars = store->eventsPart()->writableCalendars();
    s.knownPeople = [guard](const QString& email) {
        return guard ? guard->eventsPart()->knownPeople(email) : QList<GuestPick>();
    };
    s.myTimedEvents = [guard](const QDateTime& day) {
        return guard ? guard->eventsPart()->myTimedEvents(day) : QList<CalendarEvent>();
    };
    s.displayTitle = [guard](const CalendarEvent& event) {
        return guard ? guard->eventsPart()->displayTitle(event) : event.title;
    };
    s.nextFreeSlot = [guard](const QDateTime& day, int minutes) {
        return guard ? guard->taskStorePart()->nextFreeSlot(day, minutes, std::nullopt) : day;
    };
    return s;
}

}  // namespace

// The rows' actions on the window's shell state and the central store.
class CommandPaletteModel::Actions final : public pw::CommandPalette::Actions {
public:
    // Guarded pointers, since running a row can outlast either object. A method whose target is
    // gone does nothing.
    QPointer<AppStore> store;
    QPointer<ShellState> shell;

    void closePalette() override {
        if (shell) shell->setPaletteOpen(false);
    }
    void openNew(QuickCreateKind kind) override {
        if (shell) shell->openNew(kind);
    }
    void openFindTime(const QString& text) override {
        if (shell) shell->openFindTime(text);
    }
    void ask(const QString& text) override {
        if (!shell || !store) return;
        StoreShellAssistant assistant(store);
        shell->ask(text, assistant);
    }
    void showPage(Page page) override {
        if (!shell) return;
        switch (page) {
        case Page::today: shell->setPage(ShellState::Page::Today); break;
        case Page::calendar: shell->setPage(ShellState::Page::Calendar); break;
        case Page::tasks: shell->setPage(ShellState::Page::Tasks); break;
        }
    }
    void showNeedsYou() override {
        if (!shell) return;
        // The tab is chosen before the panel opens, so the panel does not come up on the former
        // one.
        shell->setPanelTab(ShellState::PanelTab::NeedsYou);
        shell->setPanelOpen(true);
    }
    void goToToday() override {
        if (store) store->navigationPart()->goToToday();
    }
    void setMode(CalendarMode mode) override {
        if (store) store->navigationPart()->setMode(mode);
    }
    void refresh() override {
        if (store) async::detach(store->refreshAll(/*userInitiated=*/true, /*catchUp=*/false), lcStore, u"Refresh"_s);
    }
    void openSettings() override {
        AppActions::showSettingsWindow();
        AppActions::activateApplication();
    }
    void jump(const QDateTime& date) override {
        if (store) store->navigationPart()->jump(date);
    }
    void createEvent(const EventDraft& draft) override {
        if (store)
            async::detach(store->eventsPart()->createEvent(draft, /*onGrid=*/true), lcStore,
                          u"Creating the palette's event"_s);
    }
    void revealEvent(const QString& id) override {
        if (store) store->selectionPart()->revealEvent(id);
    }
    // The search and the source filter go first, as either could keep the task's row out of the
    // list. Then the sidebar switches to the list that holds the task, completed or inbox, and
    // only then is the task selected there.
    void showTask(const TaskItem& task) override {
        if (!store) return;
        TaskStore& tasks = *store->taskStorePart();
        tasks.setSearchQuery(QString());
        if (tasks.sourceFilter() != TaskSourceFilter::all) tasks.setSourceFilter(TaskSourceFilter::all);
        Selection& selection = *store->selectionPart();
        selection.selectSidebar(task.isCompleted ? SidebarItem::completed : SidebarItem::inbox);
        selection.select(task, /*reveal=*/false, /*fromCalendar=*/false);
        // The row opened from the keyboard holds the keys, so Space ticks it.
        if (shell) shell->focusTask(task.id);
    }
    // Left in the shared intent for whatever creates the new item; nothing is opened here.
    void setPendingText(const QString& text) override { NewIntent::shared().pendingText = text; }
};

// One use of the rules: the store as it stands now and the rows' actions, kept
// alive until the use ends even when running a row closes the palette.
struct CommandPaletteModel::Run {
    // The order of the members matters: palette is built from the snapshot, the actions and the
    // index, so it comes last and is destroyed first. Where there is no store, index points at
    // scratch, which is built before palette and lasts as long as this use.
    std::shared_ptr<Actions> actions;
    pw::CommandPalette::Snapshot snapshot;
    pw::PaletteIndex* index;
    pw::PaletteIndex scratch;
    pw::CommandPalette palette;

    Run(std::shared_ptr<Actions> a, pw::CommandPalette::Snapshot s, AppStore* store, const QString& query,
        int highlighted)
        : actions(std::move(a)),
          snapshot(std::move(s)),
          index(store ? &PaletteIndexHolder::of(*store) : &scratch),
          palette(snapshot, *actions, *index) {
        palette.query = query;
        palette.highlighted = highlighted;
    }
    // The rules hold on to the snapshot: a use stays where it was made.
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};

// ---- PaletteRows ------------------------------------------------------------------------------------

QString PaletteRows::groupLabel(Item::Kind kind) { return QString::fromLatin1(namesOf(kind).label); }

void PaletteRows::setItems(const QList<Item>& items) {
    QList<Row> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Only the first row of a run of equal kinds carries the label: event, event, task gives
        // "Matching", an empty label, "Tasks". Items must therefore arrive grouped by kind, or a
        // label appears twice.
        const bool starts = i == 0 || items[i - 1].kind != item.kind;
        const PaletteLine line{
            .id = item.id,
            .kind = namesOf(item.kind).kind,
            .title = item.title,
            .detail = item.detail,
            .twoLine = !item.detail.isEmpty(),
            .glyph = item.glyph.type == Item::Glyph::Type::initials ? PaletteRow::Initials : PaletteRow::Lucide,
            .icon = item.glyph.name,
            .email = item.glyph.email,
            .keyText = item.key ? kit::KeyGlyphs::native(*item.key) : QString(),
            .verb = item.verb,
            .hasEdit = bool(item.edit),
            .group = starts ? groupLabel(item.kind) : QString(),
            .strong = i == 0 && item.kind == Item::Kind::plenwick,
        };
        rows << Row{item.id, QVariant::fromValue(line)};
    }
    setRows(std::move(rows));
}

// ---- CommandPaletteModel ------------------------------------------------------------------------

CommandPaletteModel::CommandPaletteModel(QObject* parent)
    : QObject(parent), m_actions(std::make_shared<Actions>()), m_rows(new PaletteRows(this)) {
    // Starts as the labels of an empty list, so the first setHighlighted() signals only a real
    // change.
    m_labels = returnLabel() + u'\n' + tabLabel();
}

CommandPaletteModel::~CommandPaletteModel() = default;

AppStore* CommandPaletteModel::store() const { return m_store; }

// The actions object is shared with any Run in progress, which from here on acts on the new store
// although its snapshot came from the old one. The rows are not rebuilt here.
void CommandPaletteModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    m_actions->store = store;
    emit storeChanged();
}

ShellState* CommandPaletteModel::shell() const { return m_shell; }

void CommandPaletteModel::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    m_actions->shell = shell;
    emit shellChanged();
}

void CommandPaletteModel::setWindow(QWindow* window) {
    if (window == m_window) return;
    m_window = window;
    emit windowChanged();
}

// Run cannot be copied or moved; returning it as a temporary builds it straight in the caller's
// variable, so the references inside it stay valid.
CommandPaletteModel::Run CommandPaletteModel::begin() {
    return Run(m_actions, snapshotOf(m_store), m_store, m_query, m_highlighted);
}

// Prefers the last position reported by the view, then the injected source, then the system
// cursor. The cursor is mapped into the window, to be comparable with the positions that hover()
// receives; without a window it stays global.
QPointF CommandPaletteModel::pointer() const {
    if (m_pointer) return *m_pointer;
    if (m_pointerSource) return m_pointerSource();
    const QPoint global = QCursor::pos();
    return m_window ? QPointF(m_window->mapFromGlobal(global)) : QPointF(global);
}

// Leaves the highlight alone, so callers set it afterwards; this also brings the key labels up to
// date with the new rows. The revision rises before the signal, so handlers already read the new
// number.
void CommandPaletteModel::rebuild() {
    Run run = begin();
    m_items = run.palette.results();
    m_rows->setItems(m_items);
    ++m_revision;
    emit itemsChanged();
}

void CommandPaletteModel::appear() {
    rebuild();
    setHighlighted(0);
    // Rows that come up under a resting pointer report a hover here: the first row keeps the highlight.
    m_keyedAt = pointer();
}

void CommandPaletteModel::setQuery(const QString& query) {
    if (query == m_query) return;
    // Stored before rebuild(), whose Run reads the query from here.
    m_query = query;
    emit queryChanged();
    rebuild();
    setKeyed(false);
    setHighlighted(0);
    m_keyedAt = pointer();
}

void CommandPaletteModel::notePointer(const QPointF& at) { m_pointer = at; }

// A hover at the very point kept in m_keyedAt is ignored; the first one elsewhere clears it, and
// from then on the pointer leads until a key or a new list sets it again. The position is noted in
// either case.
void CommandPaletteModel::hover(int index, const QPointF& at) {
    m_pointer = at;
    // The list moved under a pointer that stood still.
    if (m_keyedAt && *m_keyedAt == at) return;
    m_keyedAt.reset();
    // The row may have left the list by the time its hover arrives.
    if (index >= 0 && index < count()) setHighlighted(index);
}

void CommandPaletteModel::moveHighlight(int delta) {
    const int n = count();
    if (n == 0) return;
    m_keyedAt = pointer();
    setKeyed(true);
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // n: with 5 rows, -1 from row 0 gives (-1 + 5) % 5 = 4, and +1 from row 4 gives 0.
    setHighlighted(((m_highlighted + delta) % n + n) % n);
}

void CommandPaletteModel::setHighlighted(int index) {
    if (index != m_highlighted) {
        m_highlighted = index;
        emit highlightedChanged();
    }
    // Compared even when the index stays the same: after a new query row 0 is still highlighted
    // but may be another item with another verb.
    const QString labels = returnLabel() + u'\n' + tabLabel();
    if (labels != m_labels) {
        m_labels = labels;
        emit labelsChanged();
    }
}

void CommandPaletteModel::setKeyed(bool keyed) {
    if (keyed == m_keyed) return;
    m_keyed = keyed;
    emit keyedChanged();
}

QString CommandPaletteModel::returnLabel() const {
    // With no row highlighted, as in an empty list, the key's label offers to ask the assistant.
    if (m_highlighted < 0 || m_highlighted >= count()) return u"Ask Plenwick"_s;
    return m_items[m_highlighted].verb;
}

QString CommandPaletteModel::tabLabel() const {
    if (m_highlighted < 0 || m_highlighted >= count()) return u"Ask Plenwick"_s;
    return m_items[m_highlighted].edit ? u"Edit details"_s : u"Ask Plenwick"_s;
}

void CommandPaletteModel::click(int index) {
    if (index < 0 || index >= count()) return;
    setHighlighted(index);
    // The item is copied, since running it may change m_items. The rules get a list of this single
    // row, hence row 0 whatever the index clicked.
    const QList<Item> one{m_items[index]};
    Run run = begin();
    run.palette.run(one, 0);
}

void CommandPaletteModel::submit() {
    // A copy, so the rules keep a steady list even if an action leads to a rebuild. No row is
    // named; the highlight travels in the Run.
    const QList<Item> items = m_items;
    Run run = begin();
    run.palette.run(items, std::nullopt);
}

bool CommandPaletteModel::altReturn() {
    const QList<Item> items = m_items;
    const std::optional<int> row = pw::CommandPalette::altReturnRow(items);
    // False tells the caller that no row takes this key, and no snapshot has been made for it.
    if (!row) return false;
    Run run = begin();
    run.palette.run(items, *row);
    return true;
}

void CommandPaletteModel::tab() {
    const QList<Item> items = m_items;
    Run run = begin();
    run.palette.tab(items);
}

void CommandPaletteModel::close() {
    Run run = begin();
    run.palette.close();
}

// Passes no rows: the rules have the query that the Run carries.
void CommandPaletteModel::askPlenwick() {
    Run run = begin();
    run.palette.askPlenwick();
}
