/*
 * Holds a flat list of keyed rows and turns a whole new list into row signals. setRows() works in
 * a fixed order: it makes repeated keys distinct, removes gone rows, moves or inserts the rest
 * into place, and only then compares records. Each step changes m_rows between the matching begin
 * and end calls, so views stay in step with it throughout.
 */
#include "Support/KeyedListModel.h"

#include <QSet>

using namespace Qt::StringLiterals;

// A row has no children, so a valid parent has to report 0.
int KeyedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return row.key;
    case ItemRole:
    case Qt::DisplayRole: return row.item;
    default: return {};
    }
}

QHash<int, QByteArray> KeyedListModel::roleNames() const { return {{KeyRole, "key"}, {ItemRole, "item"}}; }

QVariant KeyedListModel::get(int row) const {
    if (row < 0 || row >= m_rows.size()) return {};
    return m_rows.at(row).item;
}

namespace {

// Which entries of `sequence` form one longest strictly increasing run (by position).
QList<bool> longestIncreasing(const QList<qsizetype>& sequence) {
    QList<qsizetype> tails;  // index into sequence of the last entry of each run length
    QList<qsizetype> previous(sequence.size(), -1);
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        qsizetype lo = 0;
        qsizetype hi = tails.size();
        // Finds the first run length whose last value is not below this one; the entry extends the
        // run before it. For 2, 0, 1 the 0 replaces the 2 and the 1 follows it, so the last two
        // entries are marked.
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (sequence.at(tails.at(mid)) < sequence.at(i)) lo = mid + 1;
            else hi = mid;
        }
        if (lo > 0) previous[i] = tails.at(lo - 1);
        if (lo == tails.size()) tails.append(i);
        else tails[lo] = i;
    }
    QList<bool> inRun(sequence.size(), false);
    // Walks back from the end of the longest run; an empty sequence starts at -1 and marks
    // nothing.
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous.at(i)) inRun[i] = true;
    return inRun;
}

}  // namespace

void KeyedListModel::setRows(QList<Row> rows) {
    // Repeated keys become distinct: the second "a" is "a\x01" "1", and so on.
    QHash<QString, int> seen;
    for (Row& row : rows) {
        const int n = seen[row.key]++;
        if (n > 0) row.key += u'\x01' + QString::number(n);
    }
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const Row& row : std::as_const(rows)) wanted.insert(row.key);

    const qsizetype before = m_rows.size();

    // Gone keys, removed from the end in runs.
    for (qsizetype i = m_rows.size() - 1; i >= 0;) {
        if (wanted.contains(m_rows.at(i).key)) {
            --i;
            continue;
        }
        // Widens to the whole stretch of gone rows so that one signal covers it. Working from the
        // end leaves the lower positions valid.
        qsizetype first = i;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).key)) --first;
        beginRemoveRows({}, int(first), int(i));
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // The rows that keep their order among themselves stay where they are; the
    // others (moved or new) go in after the row that precedes them, in order.
    QHash<QString, qsizetype> current;
    current.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) current.insert(m_rows.at(i).key, i);
    // Old positions of the surviving keys, listed in the new order. Going from A B C D to D A B C
    // gives 3, 0, 1, 2, so A, B and C stay and only D moves.
    QList<qsizetype> oldPositions;
    QList<qsizetype> targetOfOld;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const auto it = current.constFind(rows.at(k).key);
        if (it == current.cend()) continue;
        oldPositions.append(*it);
        targetOfOld.append(k);
    }
    const QList<bool> stays = longestIncreasing(oldPositions);
    QSet<QString> placed;
    for (qsizetype i = 0; i < stays.size(); ++i)
        if (stays.at(i)) placed.insert(rows.at(targetOfOld.at(i)).key);

    const auto indexOf = [this](const QString& key) {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).key == key) return i;
        return qsizetype(-1);
    };
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const Row& target = rows.at(k);
        if (placed.contains(target.key)) continue;
        // Every row before it in the new order is in place already.
        const qsizetype after = k == 0 ? -1 : indexOf(rows.at(k - 1).key);
        const qsizetype destination = after + 1;
        // The positions in `current` go stale once rows move, so it only tells whether the key
        // existed; indexOf() finds where it is now.
        const qsizetype from = current.contains(target.key) ? indexOf(target.key) : -1;
        if (from < 0) {
            beginInsertRows({}, int(destination), int(destination));
            m_rows.insert(destination, target);
            endInsertRows();
        } else if (from != destination) {
            beginMoveRows({}, int(from), int(from), {}, int(destination));
            // beginMoveRows() counts the destination before the row is taken out, QList::move()
            // after it. From A B C to B C A, A goes from 0 to destination 3, which is move(0, 2).
            m_rows.move(from, from < destination ? destination - 1 : destination);
            endMoveRows();
        }
        placed.insert(target.key);
    }

    // Both lists now have the same order, so positions match. Inserted rows already carry the new
    // record and send no extra signal.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (m_rows.at(i).item == rows.at(i).item) continue;
        m_rows[i].item = rows.at(i).item;
        emit dataChanged(index(int(i)), index(int(i)), {ItemRole, Qt::DisplayRole});
    }
    if (m_rows.size() != before) emit countChanged();
}
