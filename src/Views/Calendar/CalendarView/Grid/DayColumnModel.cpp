/*
 * Supplies one day column with its cards, assistant ghosts, hour lines and clock marks, and
 * carries the column's gestures out on the store. Content and property changes lead to refresh(),
 * which renews the axis, lays out the stored events and tasks, places the ghosts, then the cards,
 * and hands over the rows. Pointer calls go to m_gestures first, and its answers become changes to
 * the selection, events and tasks. m_gestures and m_axis have to agree on day, hour height and day
 * length; the setters and updateAxis() keep them in step.
 */
#include "DayColumnModel.h"

#include "Store/Assistant/AssistantStore.h"
#include "Views/Main/Plenwick/PlenwickInspector/SideColumnRules.h"

#include "GridGeometry.h"
#include "Models/CalendarMode.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Calendar.h"
#include "Views/Calendar/CalendarView/Haptics.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tasks on the calendar on the day of `day`, in the list's order, completed ones too.
// The day's bounds are found once: a local date per task costs a time-zone look-up each.
QList<TaskItem> scheduledTasksOn(const QList<TaskItem>& tasks, const CalendarDay& day) {
    QList<TaskItem> out;
    for (const TaskItem& t : tasks) {
        if (t.deletedAt || !t.scheduledStart) continue;
        if (day.contains(*t.scheduledStart)) out.append(t);
    }
    return out;
}

}  // namespace

DayColumnModel::DayColumnModel(QObject* parent)
    : KeyedListModel(parent), m_gestures(QDateTime(), 56), m_axis(Calendar::current(), QDateTime(), 56) {
    m_clock.start();
    updateAxis();
}

void DayColumnModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // The old store's signals are cut first; otherwise both stores would drive this column.
    for (const auto& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        m_connections << connect(store->eventsPart(), &CalendarEvents::derivedVersionChanged, this,
                                 &DayColumnModel::refreshSoon);
        m_connections << connect(store, &AppStore::tasksVersionChanged, this, &DayColumnModel::refreshSoon);
        m_connections << connect(store->navigationPart(), &CalendarNavigation::calendarModeChanged, this,
                                 &DayColumnModel::refreshSoon);
        // refresh() reads nothing of the prompt, so a change of it is just announced.
        m_connections << connect(store->selectionPart(), &Selection::slotPromptChanged, this,
                                 &DayColumnModel::promptChanged);
        if (AssistantStore* assistant = store->assistantPart())
            m_connections << connect(assistant, &AssistantStore::actionsChanged, this, &DayColumnModel::refreshSoon);
    }
    emit storeChanged();
    refresh();
}

void DayColumnModel::setDay(const QDateTime& day) {
    // QDateTime compares instants, so the same moment given in another zone is no change.
    if (m_day == day) return;
    // Held in UTC: a date from QML is in local time, and each conversion of one
    // asks the C library about the system zone again.
    m_day = day.toUTC();
    m_gestures.setDay(m_day);
    updateAxis();
    emit dayChanged();
    emit promptChanged();
    refresh();
}

void DayColumnModel::setHourHeight(double hourHeight) {
    // Written as a negation so that NaN is turned away too.
    if (!(hourHeight > 0) || m_gestures.hourHeight() == hourHeight) return;
    // updateAxis() takes the hour height from m_gestures, so it is set there first.
    m_gestures.setHourHeight(hourHeight);
    updateAxis();
    emit hourHeightChanged();
    emit sweepChanged();
    refresh();
}

void DayColumnModel::setWidth(double width) {
    if (m_width == width) return;
    m_width = width;
    emit widthChanged();
    refresh();
}

void DayColumnModel::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
    refresh();
}

// QML sets the properties one after another while the object is built; refresh() holds off until
// componentComplete().
void DayColumnModel::classBegin() { m_building = true; }

void DayColumnModel::componentComplete() {
    m_building = false;
    refresh();
}

// Rebuilds the axis from m_day, the gestures' hour height and the current calendar, and announces
// it if a position changed. On a day the clocks go from 1 AM straight to 3 AM, the line for 3 AM
// is at minute 120, which is y 112 at 56 points an hour.
void DayColumnModel::updateAxis() {
    gridgeo::DayAxis axis(Calendar::current(), m_day, m_gestures.hourHeight());
    QList<double> lines;
    const QList<gridgeo::HourMark> hours = axis.hours();
    lines.reserve(hours.size());
    for (const gridgeo::HourMark& mark : hours) lines.append(axis.yOfMinute(mark.minute));
    // Every y follows from the day's bounds and the hour height: the same bounds
    // in another zone put everything where it was.
    const bool moved = axis.day().start() != m_axis.day().start() || axis.day().end() != m_axis.day().end() ||
                       axis.hourHeight() != m_axis.hourHeight() || lines != m_hourLines;
    // Taken over even when nothing moved, since the new axis may carry another zone's calendar.
    m_axis = std::move(axis);
    m_gestures.setDayMinutes(m_axis.lengthMinutes());
    if (!moved) return;
    m_hourLines = std::move(lines);
    updateClockMarks();
    emit axisChanged();
    emit promptChanged();
}

// The labels are placed with regard to m_cardFrames, so this has to run again once the cards have
// new frames, as refresh() does near its end.
void DayColumnModel::updateClockMarks() {
    constexpr double labelHeight = 14;
    QVariantList marks;
    for (const gridgeo::ClockChange& change : m_axis.changes()) {
        const double y = m_axis.yOfMinute(change.minute);
        const double labelY = gridgeo::clockLabelY(y, labelHeight, m_cardFrames, m_axis.height());
        marks.append(QVariant::fromValue(DayColumnClockMark{y, labelY, gridgeo::clockChangeText(change)}));
    }
    if (marks == m_clockMarks) return;
    m_clockMarks = std::move(marks);
    emit clockMarksChanged();
}

void DayColumnModel::refreshSoon() {
    m_soon.request(this, [this] { refresh(); });
}

void DayColumnModel::refresh() {
    if (m_building) return;
    // The zone may have changed since the day was set.
    updateAxis();
    // Frames need the column's width: a column not yet laid out has no cards.
    if (!m_store || !m_day.isValid() || !m_active || !(m_width > 0)) {
        // Nothing of an earlier layout may stay: the ghosts and clock labels below are worked out
        // from m_blocks and m_cardFrames.
        m_blocks.clear();
        m_cardFrames.clear();
        setRows({});
        updateGhosts();
        updateClockMarks();
        return;
    }
    const CalendarDay& day = m_axis.day();
    QList<GridBlock> input;
    for (const CalendarEvent& e : m_store->eventsPart()->events(m_day))
        if (!e.isAllDay) input.append(GridBlock(e));
    for (const TaskItem& t : scheduledTasksOn(m_store->tasks(), day)) input.append(GridBlock(t));
    // The layout takes the stored times, not a pending resize, so the cards' lanes do not shift
    // while one of them is being stretched.
    m_blocks = layoutBlocks(input, gridgeo::minDuration(m_gestures.hourHeight()));

    const auto& resize = m_gestures.resize();
    const bool dayMode = m_store->navigationPart()->calendarMode() == CalendarMode::day;
    const double indent = gridgeo::nestIndent(m_width, dayMode);
    // Ghosts first: one that leaves records its place before the block that lands
    // there is made, and the cards make room for those standing beside them.
    updateGhosts();
    QList<QRectF> ghostsBeside;
    for (const QVariant& ghost : std::as_const(m_ghosts)) {
        const DayColumnGhost g = ghost.value<DayColumnGhost>();
        if (g.overlapping) ghostsBeside.append(g.frame);
    }
    QList<QRectF> frames;
    frames.reserve(m_blocks.size());
    QList<Row> rows;
    rows.reserve(m_blocks.size());
    for (const PositionedBlock& p : std::as_const(m_blocks)) {
        const GridBlock drawn = m_gestures.displayed(p.block);
        const QString id = p.block.id();
        const bool resizing = resize && resize->id == id;
        std::optional<GCalendar> calendar;
        if (const CalendarEvent* e = p.block.event()) calendar = m_store->eventsPart()->calendar(*e);
        gridgeo::CardInput input{p.lead,
                                 p.span,
                                 p.depth,
                                 p.atParentTop,
                                 m_axis.minutes(drawn.start()),
                                 m_axis.minutes(drawn.end()),
                                 resizing ? resize->edgeY : std::nullopt};
        DayColumnCard card;
        // A card being stretched shows its pending end (an event's time, a task's length).
        card.block = drawn;
        card.isEvent = p.block.isEvent();
        card.frame = gridgeo::cardFrame(input, m_width, m_gestures.hourHeight(), indent);
        card.depth = p.depth;
        // Asked of the stored block: a pending end must not change whether the card can be
        // stretched.
        card.canResize = m_gestures.canResize(p.block, calendar, day);
        card.resizing = resizing;
        card.live = resizing && resize->edgeY.has_value();
        frames.append(card.frame);
        rows.append(Row{id, QVariant::fromValue(card)});
    }
    if (!ghostsBeside.isEmpty()) {
        // Frames and rows share one order, so an index means the same card in both.
        const QList<QRectF> placed = gridgeo::besideGhosts(frames, ghostsBeside, m_width);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (placed[i] == frames[i]) continue;
            // value() gives a copy of the card, so the changed one has to be boxed again; cards
            // whose frame stayed the same skip this.
            DayColumnCard card = rows[i].item.value<DayColumnCard>();
            card.frame = placed[i];
            rows[i].item = QVariant::fromValue(card);
        }
        frames = placed;
    }
    // Set before updateClockMarks(), which places its labels against the final frames.
    m_cardFrames = std::move(frames);
    updateClockMarks();
    setRows(std::move(rows));
}

// Reads m_blocks to tell which proposals overlap the day's cards, so refresh() fills or clears
// m_blocks first. Without a store, a valid day, a width or the active flag the list comes out
// empty and the old ghosts go.
void DayColumnModel::updateGhosts() {
    QVariantList ghosts;
    AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    if (assistant && m_day.isValid() && m_active && m_width > 0) {
        const QList<PlenwickAction> proposals = assistant->proposals(m_day);
        if (!proposals.isEmpty()) {
            QList<side::LaidBlock> laid;
            laid.reserve(m_blocks.size());
            for (const PositionedBlock& p : std::as_const(m_blocks))
                laid.append({p.block.start(), p.block.end(), p.block.isEvent()});
            const QTimeZone zone = Calendar::current().timeZone();
            for (const PlenwickAction& a : proposals) {
                const std::optional<PlenwickAction::Span> span = a.span();
                if (!span) continue;
                const bool over = side::overlapping(*span, laid);
                // The secondary text falls back to the summary; the detail does so too, except for
                // work time. Either is dropped when it merely repeats the title. A work-time
                // proposal with no detail thus keeps its summary as secondary, if that differs
                // from the title, and has an empty detail.
                const QString second = a.detail.value_or(a.summary);
                const QString detail = a.detail ? *a.detail : a.isWorkTime() ? QString() : a.summary;
                ghosts.append(QVariant::fromValue(DayColumnGhost{
                    .key = a.id,
                    .action = a,
                    .title = a.blockTitle(),
                    .workTime = a.isWorkTime(),
                    .start = span->start,
                    .end = span->end,
                    .secondary = second != a.blockTitle() ? second : QString(),
                    .detail = detail != a.blockTitle() ? detail : QString(),
                    .frame = side::ghostFrame(*span, m_day, zone, m_gestures.hourHeight(), m_width, over),
                    .overlapping = over,
                }));
            }
        }
    }
    if (ghosts == m_ghosts) return;
    m_ghosts = std::move(ghosts);
    emit ghostsChanged();
}

QRectF DayColumnModel::sweepBox() const {
    const auto& sweep = m_gestures.sweep();
    if (!sweep) return {};
    const gridgeo::Box box = gridgeo::sweepBox(sweep->anchor, sweep->current, m_gestures.hourHeight());
    return {3, box.y, 0, box.height};
}

QDateTime DayColumnModel::sweepStart() const {
    const auto& sweep = m_gestures.sweep();
    if (!sweep) return {};
    // The sweep's ends are in the order they were made: one drawn upward from 600 to 540 starts at
    // 540 and ends at 600.
    return m_axis.at(std::min(sweep->anchor, sweep->current));
}

QDateTime DayColumnModel::sweepEnd() const {
    const auto& sweep = m_gestures.sweep();
    if (!sweep) return {};
    return m_axis.at(std::max(sweep->anchor, sweep->current));
}

std::optional<SlotPrompt> DayColumnModel::prompt() const {
    if (!m_store || !m_day.isValid()) return std::nullopt;
    const auto& prompt = m_store->selectionPart()->slotPrompt();
    // The store holds one prompt for all days; a column answers for it on its own day alone.
    if (!prompt || !Calendar::current().isSameDay(prompt->day, m_day)) return std::nullopt;
    return prompt;
}

double DayColumnModel::promptY() const {
    const auto p = prompt();
    return p ? m_axis.y(p->start) : 0;
}

// Unlike prompt(), this looks at the store's prompt whatever its day, so a click or sweep here can
// also move or close one open in another column. It dereferences m_store unasked; callers check it
// first.
DayColumnGestures::PromptState DayColumnModel::promptState() const {
    const Selection& selection = *m_store->selectionPart();
    const auto& prompt = selection.slotPrompt();
    return {prompt.has_value(), prompt && prompt->taskID.has_value(), selection.hasTypedQuickCreate()};
}

// Needs m_store as well. The slot prompt is left alone: callers close it when the gesture's answer
// says so.
void DayColumnModel::clearSelection() {
    Selection& selection = *m_store->selectionPart();
    selection.setSelectedTaskID(std::nullopt);
    selection.setSelectedEventID(std::nullopt);
    selection.setShowInspector(false);
    selection.setEventPopover(std::nullopt);
}

void DayColumnModel::handleGridTap(double x, double y) {
    if (!m_store) return;
    // Qt gives milliseconds; the gestures compare seconds, so the clock's reading below is divided
    // the same way.
    const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    const auto tap = m_gestures.tap(QPointF(x, y), m_clock.elapsed() / 1000.0, interval, promptState());
    Selection& selection = *m_store->selectionPart();
    const QDateTime start = m_axis.at(tap.minute);
    switch (tap.action) {
    case DayColumnGestures::TapAction::none: break;
    case DayColumnGestures::TapAction::openPrompt:
        selection.setSelectedTaskID(std::nullopt);
        selection.promptForSlot(m_day, start);
        break;
    case DayColumnGestures::TapAction::movePrompt: selection.movePrompt(m_day, start); break;
    case DayColumnGestures::TapAction::clearSelection:
        clearSelection();
        if (tap.closePrompt) selection.setSlotPrompt(std::nullopt);
        break;
    }
}

void DayColumnModel::updateSweep(double y0, double y1) {
    if (!m_store) return;
    // A copy, not a reference: sweep() returns the live state, which the next call may replace.
    const auto before = m_gestures.sweep();
    const auto step = m_gestures.updateSweep(y0, y1, promptState());
    if (step.began) {
        clearSelection();
        if (step.closePrompt) m_store->selectionPart()->setSlotPrompt(std::nullopt);
    }
    if (step.tick) Haptics::shared().perform(u"alignment"_s);
    if (before != m_gestures.sweep()) emit sweepChanged();
}

void DayColumnModel::commitSweep() {
    if (!m_store) return;
    const auto commit = m_gestures.commitSweep();
    if (!commit) return;
    emit sweepChanged();
    Selection& selection = *m_store->selectionPart();
    selection.promptForSlot(m_day, m_axis.at(commit->startMinute));
    // promptForSlot() is given a start but no length, so the swept length is written into the
    // prompt afterwards, if there is one.
    if (std::optional<SlotPrompt> prompt = selection.slotPrompt()) {
        prompt->duration = commit->durationMinutes;
        selection.setSlotPrompt(prompt);
    }
}

void DayColumnModel::updateResize(const QString& id, double dy) {
    if (!m_store) return;
    const auto it =
        std::find_if(m_blocks.cbegin(), m_blocks.cend(), [&](const PositionedBlock& p) { return p.block.id() == id; });
    if (it == m_blocks.cend()) return;
    const auto before = m_gestures.resize();
    // The block comes from m_blocks with its stored end, as updateResize() needs, because dy
    // counts from the press.
    const auto step = m_gestures.updateResize(it->block, dy, Calendar::current());
    if (step.tick) Haptics::shared().perform(u"alignment"_s);
    if (before != m_gestures.resize()) {
        emit resizeChanged();
        // edgeY also changes between quarter hours, so the card is redrawn along with the pointer
        // and not just at a tick.
        refresh();
    }
}

void DayColumnModel::commitResize() {
    if (!m_store || !m_gestures.resize()) return;
    const auto commit = m_gestures.commitResize(m_blocks);
    emit resizeChanged();
    if (commit.event) m_store->eventsPart()->resizeEvent(*commit.event, commit.end);
    if (commit.task) m_store->taskStorePart()->update(*commit.task);
    // Needed even when the commit is empty: the card still has its stretched frame and must return
    // to the stored one.
    refresh();
}
