/*
 * Builds the model's rows from the list QML sets, and holds back those that have just gone. A
 * changed property leads to rebuild(), which makes the wanted rows, lets keepLeaving() weave the
 * departed ones back in, and hands the result to the base model. The same path runs when the
 * expiry timer fires, which is how a lingering row finally goes. m_leaving carries the departed
 * rows and their deadlines from one rebuild to the next.
 */
#include "Views/Kit/KeyedRows.h"

#include <QMetaProperty>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace {

// A row's property `name`: a member of a value type, else a key of a map.
QMetaProperty gadgetProperty(const QVariant& row, const QString& name) {
    const QMetaType type = row.metaType();
    const QMetaObject* meta = type.flags().testFlag(QMetaType::IsGadget) ? type.metaObject() : nullptr;
    return meta ? meta->property(meta->indexOfProperty(name.toUtf8().constData())) : QMetaProperty();
}

QVariant member(const QVariant& row, const QString& name) {
    if (row.metaType().flags().testFlag(QMetaType::IsGadget)) {
        const QMetaProperty p = gadgetProperty(row, name);
        return p.isValid() ? p.readOnGadget(row.constData()) : QVariant();
    }
    return row.toMap().value(name);
}

// The row marked leaving; a value type without a writable `leaving` stays as it is.
QVariant markedLeaving(const QVariant& row) {
    if (row.metaType().flags().testFlag(QMetaType::IsGadget)) {
        QVariant marked = row;
        const QMetaProperty p = gadgetProperty(row, QStringLiteral("leaving"));
        // The write goes through data() on the copy, which detaches it, so the row the caller
        // holds is not changed.
        if (p.isValid() && p.isWritable()) p.writeOnGadget(marked.data(), true);
        return marked;
    }
    QVariantMap marked = row.toMap();
    marked.insert(QStringLiteral("leaving"), true);
    return marked;
}

}  // namespace

KeyedRows::KeyedRows(QObject* parent) : KeyedListModel(parent) {
    m_clock.start();
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &KeyedRows::rebuild);
}

void KeyedRows::setRowMaps(const QVariantList& rows) {
    if (rows == m_maps) return;
    m_maps = rows;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::setLimit(int limit) {
    if (limit == m_limit) return;
    m_limit = limit;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::setKeyRole(const QString& role) {
    if (role == m_keyRole) return;
    m_keyRole = role;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::setLinger(int ms) {
    if (ms == m_linger) return;
    m_linger = std::max(0, ms);
    rebuild();
    emit rowsChanged();
}

void KeyedRows::rebuild() {
    QList<Row> rows;
    for (const QVariant& each : std::as_const(m_maps)) {
        // Tested before a row is added, so a limit of 0 gives an empty list; a negative limit
        // never stops the loop.
        if (m_limit >= 0 && rows.size() >= m_limit) break;
        rows << Row{member(each, m_keyRole).toString(), each};
    }
    // rows() is still what the model shows, lingering rows included. It has to be read before
    // setRows() replaces it, or there would be no old places to keep.
    keepLeaving(this->rows(), rows);
    setRows(std::move(rows));
}

void KeyedRows::keepLeaving(const QList<Row>& before, QList<Row>& rows) {
    if (m_linger <= 0) {
        m_leaving.clear();
        m_expiry.stop();
        return;
    }
    const qint64 now = m_clock.elapsed();
    QSet<QString> staying;
    for (const Row& row : std::as_const(rows)) staying.insert(row.key);
    // Those that came back, or whose time is up, go from the leaving.
    for (auto it = m_leaving.begin(); it != m_leaving.end();)
        it = staying.contains(it.key()) || it->until <= now ? m_leaving.erase(it) : std::next(it);
    for (const Row& row : before) {
        if (staying.contains(row.key) || m_leaving.contains(row.key)) continue;
        // Rows already marked leaving were dropped above when their time was up.
        if (member(row.item, QStringLiteral("leaving")).toBool()) continue;
        // Rows already in m_leaving were skipped above, so further rebuilds do not push their
        // deadline back.
        m_leaving.insert(row.key, Leaving{Row{row.key, markedLeaving(row.item)}, now + m_linger});
    }
    if (m_leaving.isEmpty()) {
        m_expiry.stop();
        return;
    }
    // Each leaving row keeps its place: after the row that came before it.
    qint64 next = std::numeric_limits<qint64>::max();
    // Going from A B C D to A D, B finds A and lands at 1, then C finds the B just inserted and
    // lands at 2, giving A B C D again. Walking `before` forwards is what makes B available to C.
    // A row with no surviving predecessor goes to the front.
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto leaving = m_leaving.constFind(before.at(i).key);
        if (leaving == m_leaving.cend()) continue;
        next = std::min(next, leaving->until);
        qsizetype at = 0;
        for (qsizetype j = i - 1; j >= 0; --j) {
            const auto found =
                std::find_if(rows.cbegin(), rows.cend(), [&](const Row& r) { return r.key == before.at(j).key; });
            if (found != rows.cend()) {
                at = std::distance(rows.cbegin(), found) + 1;
                break;
            }
        }
        rows.insert(at, leaving->row);
    }
    // Set for the nearest deadline: with rows due at 1300 and 1500 and the clock at 1200, it waits
    // 100 ms, and the rebuild it causes sets the next wait. If it fires slightly early, the row is
    // not yet due and the remainder is waited out.
    m_expiry.start(int(std::max<qint64>(0, next - now)));
}
