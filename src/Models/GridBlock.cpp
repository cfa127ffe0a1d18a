#include "Models/GridBlock.h"

#include "Models/RecordHash.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kEventFloorMs = 900'000;
constexpr double kParentMinimum = 7200;  // seconds a block must be drawn to hold others
constexpr double kParentMargin = 1800;   // seconds a parent is drawn longer than its child

// 0001-01-01T00:00:00Z.
constexpr qint64 kDistantPastSecs = -62135596800;

double seconds(const QDateTime& t) { return double(t.toMSecsSinceEpoch()) / 1000.0; }

}  // namespace

QDateTime GridBlock::distantPast() { return QDateTime::fromSecsSinceEpoch(kDistantPastSecs, Qt::UTC); }

QString GridBlock::id() const {
    if (const CalendarEvent* e = event()) return u"e:"_s + e->id;
    return u"t:"_s + task()->id.toString(QUuid::WithoutBraces).toUpper();
}

QDateTime GridBlock::start() const {
    if (const CalendarEvent* e = event()) return e->start;
    const TaskItem* t = task();
    return t->scheduledStart ? *t->scheduledStart : distantPast();
}

QDateTime GridBlock::end() const {
    if (const CalendarEvent* e = event()) {
        const QDateTime floor = e->start.addMSecs(kEventFloorMs);
        return e->end > floor ? e->end : floor;
    }
    const TaskItem* t = task();
    return t->scheduledStart ? t->scheduledStart->addSecs(t->durationMinutes * 60) : distantPast();
}

QVariant GridBlock::qmlEvent() const { return event() ? QVariant::fromValue(*event()) : QVariant(); }
QVariant GridBlock::qmlTask() const { return task() ? QVariant::fromValue(*task()) : QVariant(); }

size_t qHash(const GridBlock& block, size_t seed) {
    if (const CalendarEvent* e = block.event()) return recordhash::mix(recordhash::mix(seed, 0), qHash(*e, 0));
    return recordhash::mix(recordhash::mix(seed, 1), qHash(*block.task(), 0));
}

namespace gridorder {

QDateTime drawnEnd(const GridBlock& block, double minDuration) {
    const QDateTime booked = block.end();
    const double drawn = seconds(block.start()) + minDuration;
    return seconds(booked) >= drawn ? booked
                                    : QDateTime::fromMSecsSinceEpoch(qint64(std::llround(drawn * 1000)), Qt::UTC);
}

double drawnDuration(const GridBlock& block, double minDuration) {
    const double start = seconds(block.start());
    return std::max(seconds(block.end()), start + minDuration) - start;
}

bool placementBefore(const GridBlock& a, const GridBlock& b, double minDuration) {
    const double sa = seconds(a.start()), sb = seconds(b.start());
    if (sa != sb) return sa < sb;
    return std::max(seconds(a.end()), sa + minDuration) > std::max(seconds(b.end()), sb + minDuration);
}

bool resultBefore(const PositionedBlock& a, const PositionedBlock& b, double minDuration) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return drawnDuration(a.block, minDuration) > drawnDuration(b.block, minDuration);
}

bool monthCellBefore(const GridBlock& a, const GridBlock& b) {
    const bool allDayA = a.event() && a.event()->isAllDay;
    const bool allDayB = b.event() && b.event()->isAllDay;
    if (allDayA != allDayB) return allDayA;
    return a.start() < b.start();
}

void sortForPlacement(QList<GridBlock>& blocks, double minDuration) {
    std::stable_sort(blocks.begin(), blocks.end(), [minDuration](const GridBlock& a, const GridBlock& b) {
        return placementBefore(a, b, minDuration);
    });
}

void sortForMonthCell(QList<GridBlock>& blocks) { std::stable_sort(blocks.begin(), blocks.end(), monthCellBefore); }

QHash<QString, GridBlock> indexById(const QList<GridBlock>& blocks) {
    QHash<QString, GridBlock> index;
    index.reserve(blocks.size());
    for (const GridBlock& block : blocks) {
        const QString id = block.id();
        if (!index.contains(id)) index.insert(id, block);
    }
    return index;
}

}  // namespace gridorder

namespace {

// The times of one block, read once: start, booked end and drawn end in seconds.
struct Times {
    double start;
    double booked;
    double drawn;
    double bookedDuration() const { return booked - start; }
    double drawnDuration() const { return drawn - start; }
};

// Max-tree over candidate parents (ordered by drawn duration): each slot holds the
// drawn end of a candidate once it has been inserted.
class EndTree {
public:
    explicit EndTree(int n) : m_size(1) {
        while (m_size < std::max(n, 1)) m_size *= 2;
        m_max.assign(size_t(2 * m_size), -std::numeric_limits<double>::infinity());
    }
    void set(int pos, double value) {
        size_t i = size_t(pos + m_size);
        m_max[i] = value;
        for (i /= 2; i >= 1; i /= 2) m_max[i] = std::max(m_max[2 * i], m_max[2 * i + 1]);
    }
    // The first slot at or after `from` holding at least `value`, or -1.
    int firstAtLeast(int from, double value) const { return find(1, 0, m_size, from, value); }

private:
    int find(size_t node, int lo, int hi, int from, double value) const {
        if (hi <= from || m_max[node] < value) return -1;
        if (hi - lo == 1) return lo;
        const int mid = (lo + hi) / 2;
        const int left = find(2 * node, lo, mid, from, value);
        return left >= 0 ? left : find(2 * node + 1, mid, hi, from, value);
    }

    int m_size;
    std::vector<double> m_max;
};

struct Emitted {
    int index;
    double lead;
    double span;
    int depth;
    bool atParentTop;
};

class Layout {
public:
    Layout(const QList<GridBlock>& blocks, double minDuration) : m_blocks(blocks), m_min(minDuration) {
        const int n = int(blocks.size());
        m_times.reserve(size_t(n));
        m_canon.reserve(size_t(n));
        // Blocks are told apart by id: each block's id stands as the index of its
        // first block, so the tables below are arrays rather than text maps.
        QHash<QString, int> first;
        first.reserve(n);
        for (int i = 0; i < n; ++i) {
            const GridBlock& block = blocks[i];
            const double start = seconds(block.start());
            const double booked = seconds(block.end());
            m_times.push_back({start, booked, std::max(booked, start + minDuration)});
            const QString id = block.id();
            const auto known = first.constFind(id);
            if (known == first.cend()) first.insert(id, i);
            m_canon.push_back(known == first.cend() ? i : *known);
        }
    }

    QList<PositionedBlock> run() {
        findParents();
        std::vector<int> top;
        for (int i = 0; i < int(m_blocks.size()); ++i)
            if (m_parentOf[size_t(m_canon[size_t(i)])] < 0) top.push_back(i);
        m_emitted.reserve(size_t(m_blocks.size()));
        place(top, 0, 1, 0, std::nullopt);

        std::stable_sort(m_emitted.begin(), m_emitted.end(), [this](const Emitted& a, const Emitted& b) {
            if (a.depth != b.depth) return a.depth < b.depth;
            return m_times[size_t(a.index)].drawnDuration() > m_times[size_t(b.index)].drawnDuration();
        });
        QList<PositionedBlock> out;
        out.reserve(qsizetype(m_emitted.size()));
        for (const Emitted& e : m_emitted)
            out.append(PositionedBlock{m_blocks[e.index], e.lead, e.span, e.depth, e.atParentTop});
        return out;
    }

private:
    // Each block's parent: of the blocks that start no later, end no earlier, are
    // drawn two hours or more and 30 minutes longer, the one drawn shortest (the
    // first in input order among equals). Candidates enter a max-tree of drawn
    // ends, ordered by drawn duration, as the sweep over starts passes them; the
    // answer is the first slot long enough whose end reaches the block's end.
    void findParents() {
        const int n = int(m_blocks.size());
        std::vector<int> candidates;
        for (int i = 0; i < n; ++i)
            if (m_times[size_t(i)].drawnDuration() >= kParentMinimum) candidates.push_back(i);
        std::stable_sort(candidates.begin(), candidates.end(), [this](int a, int b) {
            return m_times[size_t(a)].drawnDuration() < m_times[size_t(b)].drawnDuration();
        });
        std::vector<int> slotOf(size_t(n), -1);
        for (size_t p = 0; p < candidates.size(); ++p) slotOf[size_t(candidates[p])] = int(p);

        std::vector<int> byStart(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) byStart[size_t(i)] = i;
        std::stable_sort(byStart.begin(), byStart.end(),
                         [this](int a, int b) { return m_times[size_t(a)].start < m_times[size_t(b)].start; });
        std::vector<int> inserting;  // candidates by start
        for (int i : byStart)
            if (slotOf[size_t(i)] >= 0) inserting.push_back(i);

        std::vector<int> parent(size_t(n), -1);
        EndTree tree(int(candidates.size()));
        size_t next = 0;
        for (int b : byStart) {
            const Times& tb = m_times[size_t(b)];
            while (next < inserting.size() && m_times[size_t(inserting[next])].start <= tb.start) {
                const int a = inserting[next++];
                tree.set(slotOf[size_t(a)], m_times[size_t(a)].drawn);
            }
            // The first slot whose block is drawn long enough to hold b.
            const auto longEnough = std::partition_point(candidates.begin(), candidates.end(), [&](int a) {
                return m_times[size_t(a)].drawnDuration() - tb.drawnDuration() < kParentMargin;
            });
            int from = int(longEnough - candidates.begin());
            while (from < int(candidates.size())) {
                const int slot = tree.firstAtLeast(from, tb.drawn);
                if (slot < 0) break;
                if (m_canon[size_t(candidates[size_t(slot)])] != m_canon[size_t(b)]) {
                    parent[size_t(b)] = candidates[size_t(slot)];
                    break;
                }
                from = slot + 1;
            }
        }
        // The parent table, by id: a later block with the same id overwrites.
        m_parentOf.assign(size_t(n), -1);
        for (int b = 0; b < n; ++b)
            if (parent[size_t(b)] >= 0) m_parentOf[size_t(m_canon[size_t(b)])] = m_canon[size_t(parent[size_t(b)])];
        // Each id's children, in input order.
        m_children.assign(size_t(n), {});
        for (int b = 0; b < n; ++b) {
            const int p = m_parentOf[size_t(m_canon[size_t(b)])];
            if (p >= 0) m_children[size_t(p)].push_back(b);
        }
    }

    // Lays out siblings in the band [lead, lead + span): clusters of blocks that
    // overlap, each cluster split into as many equal columns as it needs, each
    // block in the first column free at its start.
    void place(std::vector<int> list, double lead, double span, int depth, std::optional<double> parentStart) {
        std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
            const Times& ta = m_times[size_t(a)];
            const Times& tb = m_times[size_t(b)];
            if (ta.start != tb.start) return ta.start < tb.start;
            return ta.drawn > tb.drawn;
        });

        struct Busy {
            double end;
            int column;
            int generation;
            bool operator>(const Busy& o) const { return end > o.end; }
        };
        using BusyQueue = std::priority_queue<Busy, std::vector<Busy>, std::greater<Busy>>;
        using FreeQueue = std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>>;

        std::vector<std::pair<int, int>> cluster;  // block, column
        std::vector<int> generation;               // per column: bumped when the column is taken again
        BusyQueue busyBooked, busyDrawn;
        FreeQueue freeBooked, freeDrawn;  // (column, generation), lowest column first
        double clusterBooked = -std::numeric_limits<double>::infinity();
        double clusterDrawn = clusterBooked;

        const auto flush = [&] {
            const double n = double(std::max<size_t>(generation.size(), 1));
            for (const auto& [index, column] : cluster) {
                const double blockLead = lead + span * double(column) / n;
                const double blockSpan = span / n;
                const double start = m_times[size_t(index)].start;
                const bool atTop = parentStart && start - *parentStart < m_min;
                m_emitted.push_back({index, blockLead, blockSpan, depth, atTop});
                const std::vector<int>& children = m_children[size_t(m_canon[size_t(index)])];
                if (!children.empty()) place(children, blockLead, blockSpan, depth + 1, start);
            }
            cluster.clear();
            generation.clear();
            busyBooked = {};
            busyDrawn = {};
            freeBooked = {};
            freeDrawn = {};
            clusterBooked = clusterDrawn = -std::numeric_limits<double>::infinity();
        };
        const auto release = [&](BusyQueue& busy, FreeQueue& free, double at) {
            while (!busy.empty() && busy.top().end <= at) {
                const Busy b = busy.top();
                busy.pop();
                if (b.generation == generation[size_t(b.column)]) free.push({b.column, b.generation});
            }
        };
        const auto firstFree = [&](FreeQueue& free) {
            while (!free.empty() && free.top().second != generation[size_t(free.top().first)]) free.pop();
            return free.empty() ? -1 : free.top().first;
        };

        for (int index : list) {
            const Times& t = m_times[size_t(index)];
            const bool isShort = t.bookedDuration() < m_min;
            if (!cluster.empty() && t.start >= (isShort ? clusterDrawn : clusterBooked)) flush();

            release(busyBooked, freeBooked, t.start);
            release(busyDrawn, freeDrawn, t.start);
            int column = firstFree(isShort ? freeDrawn : freeBooked);
            if (column < 0) {
                column = int(generation.size());
                generation.push_back(0);
            } else {
                ++generation[size_t(column)];
            }
            const int gen = generation[size_t(column)];
            busyBooked.push({t.booked, column, gen});
            busyDrawn.push({t.drawn, column, gen});
            cluster.emplace_back(index, column);
            clusterBooked = std::max(clusterBooked, t.booked);
            clusterDrawn = std::max(clusterDrawn, t.drawn);
        }
        flush();
    }

    const QList<GridBlock>& m_blocks;
    double m_min;
    std::vector<Times> m_times;
    std::vector<int> m_canon;                  // the first block with each block's id
    std::vector<int> m_parentOf;               // by id (first index): the parent's id, or -1
    std::vector<std::vector<int>> m_children;  // by id (first index)
    std::vector<Emitted> m_emitted;
};

}  // namespace

QList<PositionedBlock> layoutBlocks(const QList<GridBlock>& blocks, double minDuration) {
    if (blocks.isEmpty()) return {};
    if (!std::isfinite(minDuration)) minDuration = 0;
    return Layout(blocks, minDuration).run();
}
