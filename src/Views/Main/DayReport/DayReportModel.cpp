/*
 * Turns one notice and the store's tasks and events into value lists that QML can bind to. Both
 * setters and the store's two version signals end in refresh(), which builds the dayreport lists
 * first, derives the statistics and blocks from them, and converts the plain structs to their QML
 * types. Results are kept and announced only when they differ from the last ones. Clicks come back
 * through activate(), which passes the row's key to the store's selection.
 */
#include "Views/Main/DayReport/DayReportModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/DayReport/DayReportRules.h"

using namespace Qt::StringLiterals;

namespace {

DayReportTint::Tint tintOf(dayreport::Tint tint) {
    switch (tint) {
    case dayreport::Tint::secondary: return DayReportTint::Secondary;
    case dayreport::Tint::tertiary: return DayReportTint::Tertiary;
    case dayreport::Tint::danger: return DayReportTint::Danger;
    case dayreport::Tint::ok: return DayReportTint::Ok;
    }
    return DayReportTint::Secondary;
}

}  // namespace

DayReportModel::DayReportModel(QObject* parent) : QObject(parent) {}

void DayReportModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's connections must go first, or its changes would keep driving refresh() after
    // the switch.
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    m_store = store;
    if (store) {
        m_watches << connect(store, &AppStore::tasksVersionChanged, this, &DayReportModel::refresh);
        m_watches << connect(store, &AppStore::derivedVersionChanged, this, &DayReportModel::refresh);
    }
    emit storeChanged();
    refresh();
}

void DayReportModel::setQmlNotice(const QVariant& notice) {
    // A value that does not convert to a Notice, such as undefined from QML, clears the notice,
    // and refresh() then empties the report.
    setNotice(notice.canConvert<Notice>() ? std::optional<Notice>(notice.value<Notice>()) : std::nullopt);
}

void DayReportModel::setNotice(const std::optional<Notice>& notice) {
    if (notice == m_notice) return;
    m_notice = notice;
    // The header texts read m_notice directly and are already new here, while stats and blocks
    // still hold the old content until refresh() ends.
    emit noticeChanged();
    refresh();
}

bool DayReportModel::isMorning() const { return m_notice && dayreport::isMorning(*m_notice); }

QString DayReportModel::dayText() const { return m_notice ? Fmt::fullDay().string(m_notice->date) : QString(); }

QString DayReportModel::kindIcon() const { return m_notice ? dayreport::kindIcon(m_notice->kind) : QString(); }

void DayReportModel::refresh() {
    QVariantList stats, blocks;
    if (m_store && m_notice) {
        const QList<CalendarEvent> events = m_store->eventsPart()->myTimedEvents(m_notice->date);
        const dayreport::Lists lists = dayreport::lists(*m_notice, events, m_store->tasks(), Calendar::current());
        for (const dayreport::Stat& stat : dayreport::stats(*m_notice, lists))
            stats << QVariant::fromValue(DayReportStat{stat.value, stat.label});
        for (const dayreport::Block& block : dayreport::blocks(*m_notice, lists)) {
            DayReportBlock out{block.title, block.count, block.empty, tintOf(block.tint), {}};
            for (const dayreport::Row& row : block.rows) {
                // Stays invalid for a task row, which QML sees as undefined.
                QVariant event;
                if (row.isEvent)
                    for (const CalendarEvent& e : std::as_const(events))
                        if (e.id == row.key) event = QVariant::fromValue(e);
                out.rows << QVariant::fromValue(DayReportRow{row.key, row.isEvent, event, row.icon, row.filledIcon,
                                                             tintOf(row.tint), row.title, row.detail, row.trailing});
            }
            blocks << QVariant::fromValue(out);
        }
    }
    // Tasks or events can change without touching this day, so equal content ends here and the
    // views keep their rows.
    if (stats == m_stats && blocks == m_blocks) return;
    m_stats = stats;
    m_blocks = blocks;
    emit contentChanged();
}

void DayReportModel::activate(const QString& key, bool isEvent) {
    if (!m_store) return;
    Selection* selection = m_store->selectionPart();
    if (!isEvent) {
        selection->reveal(key);
        return;
    }
    // Searches all the store's events, not just the report's day; a key that is no longer there
    // selects nothing.
    for (const CalendarEvent& e : m_store->events())
        if (e.id == key) {
            selection->select(e);
            return;
        }
}
