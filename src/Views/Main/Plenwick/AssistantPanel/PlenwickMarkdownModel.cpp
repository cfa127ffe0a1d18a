/*
 * Turns Markdown text into list-model rows for a QML view and keeps them current while the text
 * streams in. Text enters through setText() or, once setStream() has a store, through
 * followText(); both end in rebuild(), which parses the text into groups and draws them as rows.
 * New rows are prepared beside the old ones, compared with them, and only then stored with model
 * signals, so views hear just of what draws differently. The last block is handled apart while
 * streaming: its finished pieces go to MarkdownLivePieces, its remaining styled runs are read
 * through liveRuns(), and list items go to one MarkdownListItems per row. ChatText holds stateless
 * helpers for links, the clipboard and captions.
 */
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantMessages.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/Fonts.h"
#include "Support/Kit/Tokens.h"
#include "Support/SafeLinks.h"
#include "Views/Kit/KitAppearance.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;
using PlenwickMarkdown::Block;
using PlenwickMarkdown::Group;

namespace {

// Counts what a reader sees as characters, not UTF-16 units: an "e" followed by a combining accent
// has size 2 but counts as 1. The finder returns -1 past the end, which stops the loop, so empty
// text gives 0.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() > 0) ++n;
    return n;
}

// The list flag is tested before the block kind because a list group carries its content in
// `items`, not in `block`. The switch has no default, so a compiler can warn when a new kind is
// added.
ChatBlockKind::Kind chatBlockKindOf(const Group& g) {
    if (g.isList) return ChatBlockKind::List;
    switch (g.block.kind) {
    case Block::Kind::paragraph: return ChatBlockKind::Paragraph;
    case Block::Kind::heading: return ChatBlockKind::Heading;
    case Block::Kind::code: return ChatBlockKind::Code;
    case Block::Kind::item: return ChatBlockKind::List;
    case Block::Kind::agenda: return ChatBlockKind::Agenda;
    }
    return ChatBlockKind::Paragraph;
}

bool appearsDark() { return KitAppearance::instance().dark(); }

// Two texts alike, at once when they share their characters.
bool sameText(const QString& a, const QString& b) {
    // The pointer test only saves time for implicitly shared strings; texts in separate buffers
    // still get the full comparison.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// A list group is judged by its items alone and another group by its block alone, so the unused
// half never makes two groups differ. The text comes last since it is the costliest to compare.
bool sameGroup(const Group& a, const Group& b) {
    if (a.isList != b.isList) return false;
    if (a.isList) {
        if (a.items.size() != b.items.size()) return false;
        for (qsizetype i = 0; i < a.items.size(); ++i)
            if (a.items.at(i).marker != b.items.at(i).marker || !sameText(a.items.at(i).text, b.items.at(i).text))
                return false;
        return true;
    }
    return a.block.kind == b.block.kind && a.block.marker == b.block.marker && a.block.day == b.block.day &&
           sameText(a.block.text, b.block.text);
}

// Whether two states of a row draw alike but for the live runs, which the
// live block follows by itself.
bool drawnAlike(const PlenwickMarkdownModel::Row& a, const PlenwickMarkdownModel::Row& b) {
    // Code text and day are compared only for the kinds whose roles hand them out. A paragraph
    // whose source changed but whose rich text did not therefore counts as alike, and no
    // dataChanged is sent for it.
    const auto code = [](const PlenwickMarkdownModel::Row& r) {
        return r.group.block.kind == Block::Kind::code ? r.group.block.text : QString();
    };
    const auto day = [](const PlenwickMarkdownModel::Row& r) {
        return r.group.block.kind == Block::Kind::agenda ? r.group.block.day : QDate();
    };
    return a.isLead == b.isLead && a.live == b.live && a.html == b.html &&
           chatBlockKindOf(a.group) == chatBlockKindOf(b.group) && code(a) == code(b) && day(a) == day(b);
}

bool drawnAlike(const PlenwickMarkdownModel::ListRow& a, const PlenwickMarkdownModel::ListRow& b) {
    return a.number == b.number && a.hasLead == b.hasLead && a.hasBody == b.hasBody && a.live == b.live &&
           a.leadHtml == b.leadHtml && a.bodyHtml == b.bodyHtml;
}

// Used when a live paragraph is patched in place: the freshly built row then has no runs, so a
// plain == would report a difference as soon as the stored row holds some.
bool sameButRuns(const PlenwickMarkdownModel::Row& a, const PlenwickMarkdownModel::Row& b) {
    return a.group == b.group && a.isLead == b.isLead && a.live == b.live && a.html == b.html && a.items == b.items;
}

// Returns a reference, hence the static empty value for rows with nothing live. Looking at the
// last item is enough, because rowFor() and growList() mark no earlier item as live.
const PlenwickMarkdown::Styled& liveRunsOf(const PlenwickMarkdownModel::Row& row) {
    static const PlenwickMarkdown::Styled none;
    if (!row.live) return none;
    if (!row.group.isList) return row.runs;
    if (row.items.isEmpty()) return none;
    const PlenwickMarkdownModel::ListRow& item = row.items.last();
    return item.live == ChatListLive::Lead ? item.leadRuns : item.live == ChatListLive::Body ? item.bodyRuns : none;
}

// The runs of `text` while it is live, else its rich text.
void styleText(const QString& text, const QColor& base, const QColor& strong, bool live, QString& html,
               PlenwickMarkdown::Styled& runs, const QColor& fallback, const PlenwickMarkdown::InlineStyle& style) {
    // Only one of `html` and `runs` is written and the other is left as the caller had it, so
    // callers pass the fields of a newly made row.
    PlenwickMarkdown::Styled r = PlenwickMarkdown::inlineRuns(text, base, strong, style);
    if (live) runs = std::move(r);
    else html = PlenwickMarkdown::richText(r, fallback, style);
}

}  // namespace

PlenwickMarkdownModel::PlenwickMarkdownModel(QObject* parent)
    : QAbstractListModel(parent), m_livePieces(new MarkdownLivePieces(this)) {
    m_color = kit::Theme::ink().resolve(appearsDark());
    // Colours are baked into the rich text and runs, so a change of appearance needs every row
    // drawn again, not just a repaint. Passing `this` as context ends the connection with the
    // model.
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, [this] { rebuild(true); });
}

void PlenwickMarkdownModel::setText(const QString& text) {
    if (!m_stream) takeText(text);
}

void PlenwickMarkdownModel::takeText(const QString& text) {
    // Forgotten even when the text turns out equal: text given whole has no generation, and a
    // later followText() must not append to it as if it were the start of its stream.
    m_generation.reset();
    if (text == m_text) return;
    m_text = text;
    emit textChanged();
    rebuild(false);
}

void PlenwickMarkdownModel::followText(const QString& text, quint64 generation) {
    // Within one generation the old text is taken to be a prefix of the new one without checking.
    // With 10 characters held and 14 given, only the last 4 are appended and rebuild() is told
    // that the first 10 are unchanged. A shorter text or another generation is taken whole below.
    if (m_generation == generation && text.size() >= m_text.size()) {
        if (text.size() == m_text.size()) return;
        // The model's own copy grows in place; the follower's buffer is never shared, so it grows in place too.
        const qsizetype unchanged = m_text.size();
        m_text.append(QStringView(text).mid(unchanged));
        emit textChanged();
        rebuild(false, unchanged);
        return;
    }
    m_generation = generation;
    if (text == m_text) return;
    // Going through a view forces a deep copy. A plain assignment would share the buffer, and the
    // next append on either side would then have to copy the whole text first.
    m_text = QStringView(text).toString();
    emit textChanged();
    rebuild(false);
}

void PlenwickMarkdownModel::setStream(AppStore* store) {
    if (store == m_stream) return;
    // The old store's connections go before the new ones are made, otherwise two streams could
    // both feed m_text. They are kept as handles so that the appearance connection from the
    // constructor stays untouched.
    for (const QMetaObject::Connection& c : std::as_const(m_streamConnections)) disconnect(c);
    m_streamConnections.clear();
    m_stream = store;
    // Clears m_stream when the store dies, so no dangling pointer is left and setText() works
    // again. The text received so far stays.
    if (store) m_streamConnections << connect(store, &QObject::destroyed, this, [this] { setStream(nullptr); });
    if (AssistantStore* assistant = store ? store->assistantPart() : nullptr) {
        const auto follow = [this, assistant] {
            followText(assistant->chat()->streamingText(), assistant->chat()->streamingTextGeneration());
        };
        m_streamConnections << connect(assistant->chat(), &AssistantChat::streamingTextChanged, this, follow);
        // Takes over what the reply already holds; without this call the model would show its old
        // text until the next streamingTextChanged.
        follow();
    }
    emit streamChanged();
}

void PlenwickMarkdownModel::setStreaming(bool streaming) {
    if (streaming == m_streaming) return;
    m_streaming = streaming;
    emit streamingChanged();
    // No restyling is needed, but the groups now come from the other parser path and the last row
    // changes form: live runs become rich text when streaming ends, and the reverse when it
    // starts.
    rebuild(false);
}

void PlenwickMarkdownModel::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    rebuild(true);
}

void PlenwickMarkdownModel::setOwnPalette(bool own) {
    if (own == m_ownPalette) return;
    m_ownPalette = own;
    emit ownPaletteChanged();
    rebuild(true);
}

QString PlenwickMarkdownModel::codeFamily() {
    kit::BundledFonts& fonts = kit::BundledFonts::shared();
    // The bundled mono font is used only if it loads and names a family; otherwise the system's
    // fixed-width font stands in.
    if (fonts.ensure() && !fonts.monoFamily().isEmpty()) return fonts.monoFamily();
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

PlenwickMarkdown::InlineStyle PlenwickMarkdownModel::style() const {
    // The family is looked up once per process, while the gold colour is resolved on each call so
    // that it follows the appearance.
    static const QString family = codeFamily();
    return {kit::GK::goldText().resolve(appearsDark()), family, 12};
}

QObject* PlenwickMarkdownModel::livePieces() const { return m_livePieces; }

qsizetype PlenwickMarkdownModel::liveOffset() const { return m_livePieces->characters(); }

PlenwickMarkdownModel::Row PlenwickMarkdownModel::rowFor(const Group& group, bool isLead, bool live, const Row* before,
                                                         bool growing) const {
    using namespace PlenwickMarkdown;
    const bool d = appearsDark();
    const QColor ink = kit::V8::ink().resolve(d);
    const InlineStyle s = style();
    Row row;
    row.group = group;
    // Code and agenda rows are never live: the view gets them through CodeRole and DayRole, which
    // have no styled runs.
    row.live = live && group.block.kind != Block::Kind::code && group.block.kind != Block::Kind::agenda;
    const auto styled = [&](const QString& text, const QColor& base, const QColor& strong, bool liveRun, QString& html,
                            Styled& runs) { styleText(text, base, strong, liveRun, html, runs, m_color, s); };
    if (!group.isList) {
        const Block& b = group.block;
        if (b.kind == Block::Kind::paragraph) {
            // A lead is a one-line opening paragraph of at most 72 graphemes, so 72 qualifies and
            // 73 does not. `isLead` from the caller only says that the row is first and others
            // follow it.
            row.isLead = isLead && !b.text.contains(u'\n') && m_ownPalette && graphemeCount(b.text) <= 72;
            const QColor base = row.isLead ? ink : m_color;
            if (row.live && growing) {
                // Its runs come from m_growing (rebuild() patches them where they changed); the
                // live text stays the parser's alone, so it grows in place.
                row.group.block.text = QString();
            } else {
                styled(b.text, base, base, row.live, row.html, row.runs);
            }
        } else if (b.kind == Block::Kind::heading) {
            styled(b.text, m_color, m_color, row.live, row.html, row.runs);
        }
        return row;
    }
    const qsizetype n = group.items.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Item& item = group.items.at(i);
        // Streamed text lands at the end, so only the last item of a live list can still change;
        // those before it are drawn as settled rich text.
        const bool rowLive = row.live && i == n - 1;
        // A settled item that was settled before is drawn as it was.
        if (!rowLive && before && before->group.isList && i < before->items.size() && i < before->group.items.size() &&
            before->group.items.at(i) == item && before->items.at(i).live == ChatListLive::None) {
            row.items.append(before->items.at(i));
            continue;
        }
        row.items.append(listRow(item, i, rowLive));
    }
    return row;
}

PlenwickMarkdownModel::ListRow PlenwickMarkdownModel::listRow(const PlenwickMarkdown::Item& item, qsizetype at,
                                                              bool live) const {
    using namespace PlenwickMarkdown;
    const bool d = appearsDark();
    const QColor ink = kit::V8::ink().resolve(d);
    const QColor ink2 = kit::V8::ink2().resolve(d);
    const InlineStyle s = style();
    const auto styled = [&](const QString& text, const QColor& base, const QColor& strong, bool liveRun, QString& html,
                            Styled& runs) { styleText(text, base, strong, liveRun, html, runs, m_color, s); };
    ListRow r;
    // Bullets are shown as numbers by position, so the third bullet becomes "3". Any other marker
    // keeps its own number and loses its last character: "4." becomes "4".
    r.number = item.marker == u"\u2022"_s ? QString::number(at + 1) : item.marker.chopped(1);
    const auto [lead, body] = splitLead(item.text);
    r.hasLead = lead.has_value();
    r.hasBody = !body.isEmpty();
    if (lead) {
        // The lead is live only until body text exists. From then on it settles into rich text and
        // the body takes over, so a row has at most one live part.
        const bool leadLive = live && body.isEmpty();
        styled(*lead, ink, ink, leadLive, r.leadHtml, r.leadRuns);
        if (leadLive) r.live = ChatListLive::Lead;
    }
    if (!body.isEmpty()) {
        // With the own palette a body is toned down to the second ink only beneath a lead; a body
        // standing alone takes the main ink. Without it the text's colour is used throughout.
        const QColor base = m_ownPalette ? (lead ? ink2 : ink) : m_color;
        styled(body, base, m_color, live, r.bodyHtml, r.bodyRuns);
        if (live) r.live = ChatListLive::Body;
    }
    return r;
}

bool PlenwickMarkdownModel::followGrowing(PlenwickMarkdown::Styled& runs, const QString& text, bool whole) {
    using namespace PlenwickMarkdown;
    const std::optional<QList<markdown::InlineRun>>& tail = m_growing.tail();
    // Patching is possible only if `runs` were themselves made from the tail last time. After a
    // plain run, or when the caller asks for the whole, the old indexes mean nothing and styling
    // starts from 0.
    const bool patch = !whole && m_liveFromTail && tail;
    m_liveFromTail = tail.has_value();
    if (!tail) {
        m_liveUnchanged = 0;
        // Without a parsed tail, everything after the frozen part is shown as one plain run, so no
        // leading run can be reported as unchanged.
        Styled plain{plainRun(QStringView(text).mid(m_growing.frozen()), m_color)};
        if (plain == runs) return false;
        runs = std::move(plain);
        return true;
    }
    // Only the runs from the first the stream changed are styled and compared again.
    const qsizetype from = patch ? std::min(m_growing.tailChangedFrom(), runs.size()) : 0;
    Styled changed;
    appendStyledRuns(changed, *tail, from, m_color, m_color, style());
    m_liveUnchanged = from;
    // The size test must come first: std::equal walks the length of `changed`, which could
    // otherwise run past the end of `runs`.
    if (runs.size() - from == changed.size() && std::equal(changed.cbegin(), changed.cend(), runs.cbegin() + from))
        return false;
    runs.resize(from);
    runs.append(std::move(changed));
    return true;
}

// Works directly on the stored row, unlike rowFor(), so the caller must not overwrite that row
// later. Everything that can refuse is tested before the first change, so on false the row is
// intact and can be drawn the normal way.
bool PlenwickMarkdownModel::growList(qsizetype at, const Group& group, bool live, qsizetype kept) {
    Row& row = m_rows[at];
    // The kept items were followed by another before, so none of them was live.
    if (!row.group.isList || kept > row.items.size() || kept > row.group.items.size() || kept >= group.items.size())
        return false;
    row.live = live;
    row.group.items.resize(kept);
    row.items.resize(kept);
    const qsizetype n = group.items.size();
    // With 5 items kept and 7 in the group, items 5 and 6 are drawn, shown as "6" and "7" if
    // bulleted, and only item 6 can be live.
    for (qsizetype i = kept; i < n; ++i) {
        row.group.items.append(group.items.at(i));
        row.items.append(listRow(group.items.at(i), i, live && i == n - 1));
    }
    return true;
}

// The order of steps matters: m_rows keeps the old state while `next` is built, the live pieces
// and runs are settled next, then the rows change, then the per-row lists, and the count and
// live-run signals go out last. `restyle` means colours changed, which rules out reuse of drawn
// content.
void PlenwickMarkdownModel::rebuild(bool restyle, qsizetype unchanged) {
    const QList<Group>& groups =
        m_streaming ? m_incremental.update(m_text, unchanged) : PlenwickMarkdown::cachedGroups(m_text);
    // Settled groups of a growing text are those of the last update.
    const qsizetype kept = m_streaming && !restyle && !m_incremental.reparsed() ? m_incremental.keptGroups() : 0;
    const qsizetype n = groups.size();
    const qsizetype old = m_rows.size();
    // Settled rows stay as they are, untouched; the one that was live is drawn again.
    const qsizetype keep = std::max<qsizetype>(0, std::min({kept, old - 1, n}));
    // A live paragraph is styled from where its settled pieces end.
    const bool growing =
        m_streaming && n > 0 && !groups.last().isList && groups.last().block.kind == Block::Kind::paragraph;
    bool piecesReset = false;
    if (growing) {
        const qsizetype start = m_incremental.lastGroupStart();
        // Its settled pieces hold only while the lines before the last one are as they were.
        if (m_incremental.reparsed() || !m_incremental.resumed() || start != m_growingStart) {
            m_growing.reset();
            piecesReset = true;
        }
        m_growingStart = start;
        m_growing.update(groups.last().block.text);
    } else if (m_growingStart >= 0) {
        // The last block is no longer a streaming paragraph. Its pieces are dropped, and -1 makes
        // a later paragraph start afresh.
        m_growing.reset();
        m_growingStart = -1;
        piecesReset = true;
    }
    // A long list the text goes on growing keeps its settled items where they are: only those after them are drawn.
    const qsizetype keptItems = m_streaming && !restyle && !m_incremental.reparsed() ? m_incremental.keptItems() : 0;
    qsizetype grownList = -1;
    bool grownListNotify = false;
    QList<Row> next;
    next.reserve(n - keep);
    for (qsizetype i = keep; i < n; ++i) {
        // A sole group is never a lead; the first one becomes a candidate when a second group
        // arrives.
        const bool isLead = i == 0 && n > 1;
        const bool live = m_streaming && i == n - 1;
        // Only the first group that was not kept can be the list that went on growing; later
        // groups are new or parsed again.
        if (keptItems > 0 && i == kept && i < old && groups.at(i).isList) {
            const bool wasLive = m_rows.at(i).live;
            if (growList(i, groups.at(i), live, keptItems)) {
                grownListNotify = wasLive != live;
                grownList = i;
                // An empty placeholder, because growList() has already updated m_rows. It keeps
                // next[i - keep] lined up with row i.
                next.append(Row());
                continue;
            }
        }
        // A settled row whose group is the very one it was drawn from stays as drawn.
        if (!restyle && !live && i < old && !m_rows.at(i).live && (i != 0 || (old > 1) == (n > 1)) &&
            sameGroup(m_rows.at(i).group, groups.at(i))) {
            next.append(m_rows.at(i));
            continue;
        }
        // No earlier row is passed when restyling, as its settled items would bring the old
        // colours along.
        next.append(rowFor(groups.at(i), isLead, live, restyle || i >= old ? nullptr : &m_rows.at(i), growing));
    }
    // The live runs come first: a live block made by the changes below starts from them.
    const Row* lastRow = n == 0 ? nullptr : n - 1 >= keep && n - 1 != grownList ? &next.last() : &m_rows.at(n - 1);
    // `lastRow` may point into `next` or, if the last row was kept or grown in place, into m_rows.
    // It must not be used once the rows change below.
    const bool liveGrowing = growing && lastRow && lastRow->live;
    const qsizetype offsetBefore = m_livePieces->characters();
    m_livePieces->sync(m_growing.pieces(), piecesReset, restyle, [this](const QList<markdown::InlineRun>& piece) {
        const PlenwickMarkdown::InlineStyle s = style();
        PlenwickMarkdown::Styled runs = PlenwickMarkdown::styledRuns(piece, m_color, m_color, s);
        // The piece's closing line break is the gap to the next piece.
        if (!runs.isEmpty() && runs.last().text.endsWith(u'\n')) runs.last().text.chop(1);
        return PlenwickMarkdown::richText(runs, m_color, s);
    });
    // The live runs begin after the pieces' characters, so a shift of that offset matters to a
    // follower even if the runs themselves stay equal.
    bool liveChanged = offsetBefore != m_livePieces->characters();
    // A live paragraph that was live before grows in the row that holds its runs, patched where they changed.
    const bool inPlace = liveGrowing && !restyle && m_liveGrowing && n == old;
    if (inPlace) {
        // followGrowing() stands first in the condition so that it runs even if liveChanged is
        // already true.
        liveChanged = followGrowing(m_rows[n - 1].runs, groups.last().block.text, false) || liveChanged;
    } else {
        PlenwickMarkdown::Styled live;
        if (liveGrowing) {
            followGrowing(next.last().runs, groups.last().block.text, true);
            live = next.last().runs;
        } else if (lastRow) {
            live = liveRunsOf(*lastRow);
        }
        // Compared before m_liveRuns is replaced, while liveRuns() still answers with the old
        // state.
        if (live != liveRuns()) liveChanged = true;
        m_liveUnchanged = 0;
        // Shown while the rows change below, until the last row holds them.
        m_liveRuns = std::move(live);
        m_liveGrowing = false;
    }
    QList<Row> added;
    for (qsizetype i = keep; i < n; ++i) {
        if (i == grownList) {
            // Views get the grown items from the row's own list model, so the row itself is
            // announced only when its live flag flipped.
            if (grownListNotify) emit dataChanged(index(int(i)), index(int(i)));
            continue;
        }
        Row& row = next[i - keep];
        if (i >= old) {
            // Additional rows are collected first and stored between beginInsertRows() and
            // endInsertRows(), as Qt requires of a model.
            added.append(std::move(row));
            continue;
        }
        if (inPlace && i == n - 1) {
            // Its runs are patched already.
            if (sameButRuns(m_rows.at(i), row)) continue;
            // The patched runs are carried over into the new row, which has none; otherwise the
            // assignment below would discard them.
            row.runs = std::move(m_rows[i].runs);
        } else if (m_rows.at(i) == row) {
            continue;
        }
        // Decided before the move below, which overwrites the old row.
        const bool notify = !drawnAlike(m_rows.at(i), row);
        m_rows[i] = std::move(row);
        if (notify) emit dataChanged(index(int(i)), index(int(i)));
    }
    if (n > old) {
        beginInsertRows({}, int(old), int(n - 1));
        m_rows.append(std::move(added));
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, int(n), int(old - 1));
        m_rows.resize(n);
        endRemoveRows();
    }
    // Each list group's rows, in place.
    while (m_lists.size() < n) m_lists.append(new MarkdownListItems(this));
    // Every row has a list object, left empty for rows that are not lists, so m_lists and m_rows
    // share their indexes. For a grown list the kept items are skipped without comparison.
    for (qsizetype i = keep; i < n; ++i) m_lists[i]->setItems(m_rows.at(i).items, i == grownList ? keptItems : 0);
    while (m_lists.size() > n) m_lists.takeLast()->deleteLater();
    if (liveGrowing && !inPlace) {
        // The last row holds the live runs from now on, unshared, so the next delta patches them in place.
        m_liveGrowing = true;
        m_liveRuns = {};
    }
    if (n != old) emit countChanged();
    // Sent after rows, pieces and lists are in place, so a receiver reading liveRuns() and
    // liveOffset() finds them matching.
    if (liveChanged) emit liveRunsChanged();
}

int PlenwickMarkdownModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlenwickMarkdownModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& r = m_rows.at(index.row());
    switch (role) {
    case KindRole: return int(chatBlockKindOf(r.group));
    case IsLeadRole: return r.isLead;
    case LiveRole: return r.live;
    case HtmlRole: return r.html;
    case CodeRole: return r.group.block.kind == Block::Kind::code ? r.group.block.text : QString();
    case DayRole:
        // The day's own start: some days have no midnight.
        return r.group.block.kind == Block::Kind::agenda ? QVariant(Calendar::current().startOfDay(r.group.block.day))
                                                         : QVariant();
    case ItemsRole:
        return index.row() < m_lists.size() ? QVariant::fromValue(static_cast<QObject*>(m_lists.at(index.row())))
                                            : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> PlenwickMarkdownModel::roleNames() const {
    return {{KindRole, "kind"}, {IsLeadRole, "isLead"}, {LiveRole, "live"},  {HtmlRole, "html"},
            {CodeRole, "code"}, {DayRole, "day"},       {ItemsRole, "items"}};
}

bool ChatText::open(const QString& link) {
    const QUrl url(link);
    // The gate for both branches: a link that mayOpen() refuses opens nothing and yields false.
    if (!PlenwickMarkdown::mayOpen(url)) return false;
    return url.scheme().toLower() == u"mailto"_s ? SafeLinks::openMailLink(url) : SafeLinks::openExternalLink(url);
}

void ChatText::copyPlain(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(PlenwickMarkdown::plainText(text));
}

QString ChatText::block(const QString& html, double spacing) {
    // The spacing is filled in before the html on purpose. Inserted last, the html is not scanned
    // for place markers, so a literal "%1" in a message stays as written. A spacing of 4.5 gives
    // "line-height:4.5px".
    return u"<div style=\"-qt-line-height-type:line-distance; line-height:%1px\">%2</div>"_s.arg(spacing).arg(html);
}

int MarkdownListItems::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant MarkdownListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const PlenwickMarkdownModel::ListRow& r = m_items.at(index.row());
    switch (role) {
    case NumberRole: return r.number;
    case HasLeadRole: return r.hasLead;
    case HasBodyRole: return r.hasBody;
    case LiveRole: return int(r.live);
    case LeadHtmlRole: return r.leadHtml;
    case BodyHtmlRole: return r.bodyHtml;
    default: return {};
    }
}

QHash<int, QByteArray> MarkdownListItems::roleNames() const {
    return {{NumberRole, "number"}, {HasLeadRole, "hasLead"},   {HasBodyRole, "hasBody"},
            {LiveRole, "live"},     {LeadHtmlRole, "leadHtml"}, {BodyHtmlRole, "bodyHtml"}};
}

// Compares row by row, then adds or removes at the end only. With 3 rows held, 5 given and `same`
// 2, row 2 is compared and rows 3 and 4 are inserted. A row whose runs alone changed is stored
// without dataChanged.
void MarkdownListItems::setItems(const QList<PlenwickMarkdownModel::ListRow>& items, qsizetype same) {
    const qsizetype old = m_items.size(), n = items.size();
    for (qsizetype i = same; i < std::min(old, n); ++i) {
        if (m_items.at(i) == items.at(i)) continue;
        const bool notify = !drawnAlike(m_items.at(i), items.at(i));
        m_items[i] = items.at(i);
        if (notify) emit dataChanged(index(int(i)), index(int(i)));
    }
    if (n > old) {
        beginInsertRows({}, int(old), int(n - 1));
        for (qsizetype i = old; i < n; ++i) m_items.append(items.at(i));
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, int(n), int(old - 1));
        m_items.resize(n);
        endRemoveRows();
    }
}

QString ChatText::dayCaption(QObject* messages, int) {
    const auto* model = qobject_cast<AssistantMessages*>(messages);
    // A null object, one of another type, or an empty thread gives an empty caption; the check
    // also protects front() below.
    if (!model || model->messages().isEmpty()) return {};
    return (u"Today  "_s + Fmt::time().string(model->messages().front().at)).toUpper();
}

int MarkdownLivePieces::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_html.size()); }

QVariant MarkdownLivePieces::data(const QModelIndex& index, int role) const {
    // There is a single role, and its number must match the one in roleNames().
    if (!index.isValid() || index.row() >= m_html.size() || role != Qt::UserRole + 1) return {};
    return m_html.at(index.row());
}

QHash<int, QByteArray> MarkdownLivePieces::roleNames() const { return {{Qt::UserRole + 1, "html"}}; }

void MarkdownLivePieces::sync(const QList<QList<markdown::InlineRun>>& pieces, bool fresh, bool redraw,
                              const std::function<QString(const QList<markdown::InlineRun>&)>& draw) {
    const auto characters = [](const QList<markdown::InlineRun>& piece) {
        qsizetype n = 0;
        for (const markdown::InlineRun& r : piece) n += r.text.size();
        return n;
    };
    // Fewer pieces than rows means the held rows cannot be a prefix of the new ones, so it is
    // treated like another paragraph. An empty model skips the reset and its signals.
    if ((fresh || pieces.size() < m_html.size()) && !m_html.isEmpty()) {
        beginResetModel();
        m_html.clear();
        m_characters = 0;
        endResetModel();
    }
    if (redraw) {
        // Every index is valid here, since the reset above leaves no more rows than pieces. The
        // character count stays, because redrawing changes only the look.
        for (qsizetype i = 0; i < m_html.size(); ++i) m_html[i] = draw(pieces.at(i));
        if (!m_html.isEmpty()) emit dataChanged(index(0), index(int(m_html.size() - 1)));
    }
    if (pieces.size() > m_html.size()) {
        const qsizetype old = m_html.size();
        beginInsertRows({}, int(old), int(pieces.size() - 1));
        for (qsizetype i = old; i < pieces.size(); ++i) {
            m_html.append(draw(pieces.at(i)));
            // Counts the source runs, including a closing line break that the drawing may drop, so
            // the total is an offset into the paragraph and not the length of what is shown.
            m_characters += characters(pieces.at(i));
        }
        endInsertRows();
    }
}
