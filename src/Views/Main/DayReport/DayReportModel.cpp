#include "Views/Main/DayReport/DayReportModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/DayReport/DayReportRules.h"

using namespace Qt::StringLiterals;

namespace {

QString tintName(dayreport::Tint tint) {
    switch (tint) {
    case dayreport::Tint::secondary: return u"secondary"_s;
    case dayreport::Tint::tertiary: return u"tertiary"_s;
    case dayreport::Tint::danger: return u"danger"_s;
    case dayreport::Tint::ok: return u"ok"_s;
    }
    return u"secondary"_s;
}

}  // namespace

DayReportModel::DayReportModel(QObject* parent) : QObject(parent) {}

void DayReportModel::setStore(AppStore* store) {
    if (store == m_store) return;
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
    setNotice(notice.canConvert<Notice>() ? std::optional<Notice>(notice.value<Notice>()) : std::nullopt);
}

void DayReportModel::setNotice(const std::optional<Notice>& notice) {
    if (notice == m_notice) return;
    m_notice = notice;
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
            stats << QVariantMap{{u"value"_s, stat.value}, {u"label"_s, stat.label}};
        for (const dayreport::Block& block : dayreport::blocks(*m_notice, lists)) {
            QVariantList rows;
            for (const dayreport::Row& row : block.rows) {
                QVariant event;
                if (row.isEvent)
                    for (const CalendarEvent& e : std::as_const(events))
                        if (e.id == row.key) event = QVariant::fromValue(e);
                rows << QVariantMap{
                    {u"key"_s, row.key},     {u"isEvent"_s, row.isEvent},       {u"event"_s, event},
                    {u"icon"_s, row.icon},   {u"filledIcon"_s, row.filledIcon}, {u"tint"_s, tintName(row.tint)},
                    {u"title"_s, row.title}, {u"detail"_s, row.detail},         {u"trailing"_s, row.trailing}};
            }
            blocks << QVariantMap{{u"title"_s, block.title},
                                  {u"count"_s, block.count},
                                  {u"empty"_s, block.empty},
                                  {u"tint"_s, tintName(block.tint)},
                                  {u"rows"_s, rows}};
        }
    }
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
    for (const CalendarEvent& e : m_store->events())
        if (e.id == key) {
            selection->select(e);
            return;
        }
}
