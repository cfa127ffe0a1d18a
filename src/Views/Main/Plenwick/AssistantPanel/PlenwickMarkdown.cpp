#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"

#include "Support/SafeLinks.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PlenwickMarkdown {

namespace {

bool isBlank(QChar c) {
    if (c.unicode() < 0x80) return c == u'\t' || c == u' ';
    return c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView s) {
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.mid(from, to - from);
}

bool startsWithFence(QStringView line) { return line.startsWith(u"```"); }

std::optional<QString> heading(QStringView line) {
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#') ++hashes;
    if (hashes < 1 || hashes > 6) return std::nullopt;
    const QStringView rest = line.mid(hashes);
    if (rest.isEmpty() || rest.front() != u' ') return std::nullopt;
    return trimmed(rest).toString();
}

std::optional<Block> listItem(QStringView line) {
    for (QStringView prefix : {u"- ", u"* ", u"\u2022 "})
        if (line.startsWith(prefix))
            return Block{Block::Kind::item, line.mid(prefix.size()).toString(), u"\u2022"_s, {}};
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isNumber()) ++digits;
    if (digits < 1 || digits > 3 || digits + 1 >= line.size()) return std::nullopt;
    const QChar mark = line[digits];
    if ((mark != u'.' && mark != u')') || line[digits + 1] != u' ') return std::nullopt;
    return Block{Block::Kind::item, line.mid(digits + 2).toString(), line.left(digits).toString() + u'.', {}};
}

// A partial agenda marker, still arriving.
bool isPartialAgenda(QStringView line) {
    if (!line.startsWith(u"[[") || line.contains(u"]]")) return false;
    return QStringView(u"[[agenda:").startsWith(line.left(9));
}

}  // namespace

// The line-by-line parser, resumable at any line start with a fresh state.
namespace lines {

struct Parsed {
    QList<Block> blocks;
    // Where each block's first line starts in the text.
    QList<qsizetype> starts;
};

// The parser keeps what it is still collecting (a paragraph, a table, code) as
// one growing string, so a line can be fed for a while and taken back: what a
// streaming text's unfinished last line adds is undone before the line is fed
// again, in place, without copying what came before it.
class Parser {
public:
    explicit Parser(Parsed& out) : m_out(out) {}

    // What more characters at the end of the last line fed go to, when they can
    // change nothing but that text: a line long enough for its start to have
    // settled what it is (and not an agenda marker, whose end decides).
    enum class Sink : quint8 { none, paragraph, lastBlock, code };
    Sink sink() const { return m_sink; }
    // Adds characters at the end of the last line fed to the text it went to.
    void extendLine(QStringView more) {
        switch (m_sink) {
        case Sink::paragraph: m_paragraph += more; break;
        case Sink::lastBlock: m_out.blocks.back().text += more; break;
        case Sink::code: m_code += more; break;
        case Sink::none: break;
        }
    }

    void line(QStringView raw, qsizetype offset) {
        const QStringView t = trimmed(raw);
        const bool settled = t.size() >= 12 && !t.startsWith(u"[[");
        m_sink = Sink::none;
        if (m_codeOpen) {
            if (startsWithFence(t)) {
                flushCode();
            } else {
                if (m_codeLines++ > 0) m_code += u'\n';
                m_code += raw;
                if (t.size() >= 3) m_sink = Sink::code;
            }
            return;
        }
        if (startsWithFence(t)) {
            flushParagraph();
            flushTable();
            m_codeOpen = true;
            m_codeLines = 0;
            m_codeStart = offset;
            return;
        }
        if (t.startsWith(u'|')) {
            flushParagraph();
            if (!m_hasTable) {
                m_hasTable = true;
                m_tableStart = offset;
            } else {
                m_table += u'\n';
            }
            m_table += t;
            return;
        }
        flushTable();
        if (t.isEmpty()) {
            flushParagraph();
            return;
        }
        if (const std::optional<QDate> day = agendaDay(t)) {
            flushParagraph();
            append({Block::Kind::agenda, {}, {}, *day}, offset, Origin::line);
            return;
        }
        if (isPartialAgenda(t)) return;
        if (std::optional<Block> item = listItem(t)) {
            flushParagraph();
            append(std::move(*item), offset, Origin::line);
            if (settled) m_sink = Sink::lastBlock;
            return;
        }
        if (const std::optional<QString> text = heading(t)) {
            flushParagraph();
            append({Block::Kind::heading, *text, {}, {}}, offset, Origin::line);
            if (settled) m_sink = Sink::lastBlock;
            return;
        }
        if (!m_hasParagraph && !m_out.blocks.isEmpty() && m_out.blocks.back().kind == Block::Kind::item &&
            raw.startsWith(u"  ")) {
            Block& item = m_out.blocks.back();
            item.text += u'\n';
            item.text += t;
            if (settled) m_sink = Sink::lastBlock;
            return;
        }
        if (!m_hasParagraph) {
            m_hasParagraph = true;
            m_paragraphStart = offset;
        } else {
            m_paragraph += u'\n';
        }
        m_paragraph += t;
        if (settled) m_sink = Sink::paragraph;
    }

    void finish() {
        flushParagraph();
        flushTable();
        if (m_codeOpen) flushCode();
    }

    // What the parser holds, to go back to after lines fed for a while.
    struct Mark {
        qsizetype blocks = 0;
        qsizetype lastBlockText = 0;
        qsizetype paragraph = 0, table = 0, code = 0;
        bool hasParagraph = false, hasTable = false, codeOpen = false;
        qsizetype paragraphStart = 0, tableStart = 0, codeStart = 0, codeLines = 0;
    };
    Mark mark() const {
        return {m_out.blocks.size(), m_out.blocks.isEmpty() ? 0 : m_out.blocks.back().text.size(),
                m_paragraph.size(),  m_table.size(),
                m_code.size(),       m_hasParagraph,
                m_hasTable,          m_codeOpen,
                m_paragraphStart,    m_tableStart,
                m_codeStart,         m_codeLines};
    }
    // Back to `m`: blocks made since are dropped, or handed back to what they were collected in.
    // Nothing else may share their text, or it is copied.
    void undo(const Mark& m) {
        for (qsizetype i = m_out.blocks.size() - 1; i >= m.blocks; --i) {
            QString& text = m_out.blocks[i].text;
            switch (m_origins.at(i)) {
            case Origin::paragraph: m_paragraph = std::move(text); break;
            case Origin::table: m_table = std::move(text); break;
            case Origin::code: m_code = std::move(text); break;
            case Origin::line: break;
            }
        }
        m_out.blocks.resize(m.blocks);
        m_out.starts.resize(m.blocks);
        m_origins.resize(m.blocks);
        if (!m_out.blocks.isEmpty()) m_out.blocks.back().text.truncate(m.lastBlockText);
        m_paragraph.truncate(m.paragraph);
        m_table.truncate(m.table);
        m_code.truncate(m.code);
        m_hasParagraph = m.hasParagraph;
        m_hasTable = m.hasTable;
        m_codeOpen = m.codeOpen;
        m_paragraphStart = m.paragraphStart;
        m_tableStart = m.tableStart;
        m_codeStart = m.codeStart;
        m_codeLines = m.codeLines;
    }

    // Forgets the first `count` blocks, which no later line can change.
    void dropFirst(qsizetype count) {
        m_out.blocks.remove(0, count);
        m_out.starts.remove(0, count);
        m_origins.remove(0, count);
    }

private:
    enum class Origin : quint8 { line, paragraph, table, code };

    void append(Block block, qsizetype start, Origin origin) {
        m_out.blocks.append(std::move(block));
        m_out.starts.append(start);
        m_origins.append(origin);
    }
    void flushParagraph() {
        if (!m_hasParagraph) return;
        append({Block::Kind::paragraph, std::move(m_paragraph), {}, {}}, m_paragraphStart, Origin::paragraph);
        m_paragraph = QString();
        m_hasParagraph = false;
    }
    void flushTable() {
        if (!m_hasTable) return;
        append({Block::Kind::code, std::move(m_table), {}, {}}, m_tableStart, Origin::table);
        m_table = QString();
        m_hasTable = false;
    }
    void flushCode() {
        append({Block::Kind::code, std::move(m_code), {}, {}}, m_codeStart, Origin::code);
        m_code = QString();
        m_codeOpen = false;
        m_codeLines = 0;
    }

    Parsed& m_out;
    Sink m_sink = Sink::none;
    QList<Origin> m_origins;
    QString m_paragraph;
    bool m_hasParagraph = false;
    qsizetype m_paragraphStart = 0;
    QString m_table;
    bool m_hasTable = false;
    qsizetype m_tableStart = 0;
    QString m_code;
    bool m_codeOpen = false;
    qsizetype m_codeLines = 0;
    qsizetype m_codeStart = 0;
};

// Feeds the lines of text[from, to) (`to` at a line's end or the text's end).
void feedLines(Parser& parser, QStringView text, qsizetype from, qsizetype to) {
    qsizetype at = from;
    while (at <= to) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0 || end > to) end = to;
        parser.line(text.mid(at, end - at), at);
        at = end + 1;
    }
}

Parsed parse(QStringView text, qsizetype from) {
    Parsed out;
    Parser parser(out);
    feedLines(parser, text, from, text.size());
    parser.finish();
    return out;
}

}  // namespace lines

namespace {

// The groups of the blocks, with the index of each group's first block.
QList<Group> groupsOf(const QList<Block>& blocks, QList<qsizetype>* firstBlocks) {
    QList<Group> out;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks.at(i);
        if (b.kind == Block::Kind::item) {
            if (!out.isEmpty() && out.back().isList) {
                out.back().items.append({b.marker, b.text});
                continue;
            }
            Group g;
            g.isList = true;
            g.items.append({b.marker, b.text});
            out.append(std::move(g));
        } else {
            Group g;
            g.block = b;
            out.append(std::move(g));
        }
        if (firstBlocks) firstBlocks->append(i);
    }
    return out;
}

}  // namespace

std::optional<QDate> agendaDay(QStringView line) {
    constexpr QStringView open = u"[[agenda:";
    constexpr QStringView close = u"]]";
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return std::nullopt;
    const QStringView inner = line.mid(open.size(), line.size() - open.size() - close.size());
    QList<int> numbers;
    for (QStringView piece : inner.split(u'-', Qt::SkipEmptyParts)) {
        QStringView digits = piece.startsWith(u'+') ? piece.mid(1) : piece;
        bool allDigits = !digits.isEmpty();
        for (QChar c : digits) allDigits = allDigits && c >= u'0' && c <= u'9';
        if (!allDigits) continue;
        bool ok = false;
        const int value = digits.toInt(&ok);
        if (ok) numbers.append(value);
    }
    if (numbers.size() != 3) return std::nullopt;
    const QDate day(numbers[0], numbers[1], numbers[2]);
    if (!day.isValid()) return std::nullopt;
    return day;
}

QList<Block> blocks(QStringView text) {
    if (text.isEmpty()) return {};
    return lines::parse(text, 0).blocks;
}

QList<Group> grouped(const QList<Block>& blocks) { return groupsOf(blocks, nullptr); }

namespace {
QHash<QString, QList<Group>>& groupCache() {
    static QHash<QString, QList<Group>> cache;
    return cache;
}
}  // namespace

const QList<Group>& cachedGroups(const QString& text) {
    QHash<QString, QList<Group>>& cache = groupCache();
    if (const auto it = cache.constFind(text); it != cache.cend()) return *it;
    QList<Group> groups = grouped(blocks(text));
    if (cache.size() > 200) cache.clear();
    return *cache.insert(text, std::move(groups));
}

qsizetype cacheSize() { return groupCache().size(); }
void clearCache() { groupCache().clear(); }

std::pair<std::optional<QString>, QString> splitLead(const QString& text) {
    static const QRegularExpression lead(
        uR"(^(\*\*\[[^\]]+\]\([^)]+\)\*\*|\*\*[^*]+\*\*|\[[^\]]+\]\([^)]+\))\s*(?:[:—–]|-\s)?\s*(.*)$)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch() || m.capturedStart(1) < 0 || m.capturedStart(2) < 0) return {std::nullopt, text};
    QString phrase = m.captured(1);
    if (phrase.endsWith(u":**"_s)) phrase = phrase.left(phrase.size() - 3) + u"**"_s;
    return {phrase, trimmed(m.capturedView(2)).toString()};
}

StyledRun plainRun(QStringView text, const QColor& color) {
    StyledRun run;
    run.text = text.toString();
    run.color = color;
    return run;
}

Styled styledRuns(const QList<markdown::InlineRun>& runs, const QColor& base, const QColor& strong,
                  const InlineStyle& style) {
    Styled out;
    appendStyledRuns(out, runs, 0, base, strong, style);
    return out;
}

void appendStyledRuns(Styled& out, const QList<markdown::InlineRun>& runs, qsizetype from, const QColor& base,
                      const QColor& strong, const InlineStyle& style) {
    out.reserve(out.size() + runs.size() - from);
    for (qsizetype i = from; i < runs.size(); ++i) {
        const markdown::InlineRun& r = runs.at(i);
        StyledRun s;
        s.text = r.text;
        s.color = base;
        s.italic = r.emphasis;
        s.strike = r.strikethrough;
        if (r.link) {
            s.color = style.gold;
            s.bold = true;
            s.underline = true;
            s.link = r.link;
        } else {
            if (r.strong) {
                s.color = strong;
                s.bold = true;
            }
            s.code = r.code;
        }
        out.append(std::move(s));
    }
}

Styled inlineRuns(QStringView text, const QColor& base, const QColor& strong, const InlineStyle& style) {
    const std::optional<QList<markdown::InlineRun>> runs = markdown::parseInline(text, markdown::Links::webAndMail);
    if (!runs) return {plainRun(text, base)};
    return styledRuns(*runs, base, strong, style);
}

void GrowingInline::reset() {
    m_pieces.clear();
    m_frozen = 0;
    m_failed = 0;
    m_lastParsed = 0;
    m_stream.reset();
    m_scanned = 0;
    m_lastBreak = m_breakBefore = -1;
}

void GrowingInline::update(QStringView text) {
    m_lastParsed = 0;
    // The last two line breaks, found in what is new since the last update.
    if (text.size() < m_scanned) {
        m_scanned = 0;
        m_lastBreak = m_breakBefore = -1;
    }
    for (qsizetype at = text.indexOf(u'\n', m_scanned); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        m_breakBefore = m_lastBreak;
        m_lastBreak = at;
    }
    m_scanned = text.size();
    // Pieces end before the last finished line: it and the line after it stay live.
    const qsizetype limit = m_lastBreak <= 0 ? 0 : m_breakBefore + 1;
    const qsizetype frozenBefore = m_frozen;
    for (;;) {
        // The next line start to try: kPiece on from the last piece, or past the last one that failed.
        const qsizetype from = std::max(m_frozen + kPiece - 1, m_failed);
        const qsizetype breakAt = from < limit ? text.indexOf(u'\n', from) : -1;
        if (breakAt < 0 || breakAt + 1 > limit) break;
        const qsizetype end = breakAt + 1;
        bool closed = false;
        std::optional<QList<markdown::InlineRun>> runs =
            markdown::parseInline(text.mid(m_frozen, end - m_frozen), markdown::Links::webAndMail, &closed);
        m_lastParsed += end - m_frozen;
        if (!closed) {
            m_failed = end;
            continue;
        }
        m_pieces.append(std::move(*runs));
        m_frozen = end;
        m_failed = 0;
    }
    // The tail goes on from where it was, unless it now starts after a new piece.
    if (m_frozen != frozenBefore) m_stream.reset();
    m_stream.update(text.mid(m_frozen));
    m_lastParsed += m_stream.lastParsed();
}

qsizetype length(const Styled& runs) {
    qsizetype n = 0;
    for (const StyledRun& r : runs) n += r.text.size();
    return n;
}

void appendRichRun(QString& html, const StyledRun& r, const QColor& fallback, const InlineStyle& style) {
    if (r.text.isEmpty()) return;
    QString css = u"color:"_s;
    markdown::appendCssColor(css, r.color.isValid() ? r.color : fallback);
    css += u';';
    if (r.code)
        css += u" font-family:'%1'; font-size:%2px; font-weight:400;"_s.arg(style.codeFamily.toHtmlEscaped())
                   .arg(style.codePixelSize);
    if (r.underline) css += u" text-decoration:underline;"_s;
    if (r.link) {
        html += u"<a href=\""_s;
        html += r.link->toString(QUrl::FullyEncoded).toHtmlEscaped();
        html += u"\" style=\""_s;
        html += css;
        html += u"\">"_s;
    }
    if (r.strike) html += u"<s>"_s;
    if (r.bold) html += u"<b>"_s;
    if (r.italic) html += u"<i>"_s;
    html += u"<span style=\""_s;
    html += css;
    html += u"\">"_s;
    markdown::appendEscaped(html, r.text);
    html += u"</span>"_s;
    if (r.italic) html += u"</i>"_s;
    if (r.bold) html += u"</b>"_s;
    if (r.strike) html += u"</s>"_s;
    if (r.link) html += u"</a>"_s;
}

QString richText(const Styled& runs, const QColor& fallback, const InlineStyle& style) {
    QString html = kRichTextOpen.toString();
    html.reserve(64 + length(runs) * 2 + runs.size() * 96);
    for (const StyledRun& r : runs) appendRichRun(html, r, fallback, style);
    html += kRichTextClose;
    return html;
}

QString plainText(const QString& text) {
    QStringList out;
    bool fence = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView t = trimmed(line);
        if (startsWithFence(t)) {
            fence = !fence;
            continue;
        }
        if (fence || t.startsWith(u'|')) {
            out.append(line.toString());
            continue;
        }
        if (agendaDay(t)) continue;
        QString prefix;
        QString content;
        if (const std::optional<QString> h = heading(t)) {
            content = *h;
        } else if (const std::optional<Block> item = listItem(t)) {
            prefix = item->marker + u' ';
            content = item->text;
        } else {
            content = t.toString();
        }
        const std::optional<QList<markdown::InlineRun>> runs =
            markdown::parseInline(content, markdown::Links::webAndMail);
        if (!runs) {
            out.append(prefix + content);
            continue;
        }
        QString line2;
        for (qsizetype i = 0; i < runs->size(); ++i) {
            const markdown::InlineRun& r = runs->at(i);
            line2 += r.text;
            if (!r.link) continue;
            const bool last = i + 1 == runs->size() || runs->at(i + 1).link != r.link;
            if (!last) continue;
            const QString target = r.link->toString().remove(u"mailto:"_s);
            if (target != r.text) line2 += u" ("_s + target + u')';
        }
        out.append(prefix + line2);
    }
    return out.join(u'\n');
}

const QSet<QString>& openableSchemes() {
    static const QSet<QString> schemes{u"http"_s, u"https"_s, u"mailto"_s};
    return schemes;
}

bool mayOpen(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || !openableSchemes().contains(scheme)) return false;
    return scheme == u"mailto"_s ? SafeLinks::isMailLink(url) : SafeLinks::isWebLink(url);
}

// The parser of the tail: its lines up to `lineStart` fed for good, and the
// unfinished last line fed for the time being, taken back at the next update.
struct Incremental::Resume {
    lines::Parsed parsed;
    lines::Parser parser{parsed};
    qsizetype lineStart = 0;
    lines::Parser::Mark mark;
    // The parser just after the unfinished line (before the end of text was
    // applied), where the line ends, and where its text without trailing blanks ends.
    lines::Parser::Mark lineMark;
    qsizetype lineEnd = 0;
    qsizetype trimEnd = 0;
};

Incremental::Incremental() = default;
Incremental::~Incremental() = default;

const QList<Group>& Incremental::update(QStringView text, qsizetype unchanged) {
    // Only what lies before the tail has to be as it was; of that, only what the caller cannot vouch for is compared.
    const qsizetype sure = std::min({unchanged, text.size(), m_text.size()});
    const auto sameUpTo = [&](qsizetype from, qsizetype to) {
        from = std::max(from, sure);
        return from >= to || text.mid(from, to - from) == QStringView(m_text).mid(from, to - from);
    };
    const bool grows = m_started && text.size() >= m_tailStart && sameUpTo(0, m_tailStart);
    // The tail's parser goes on from its last line when the lines it took are still there.
    const bool resumes =
        grows && m_resume && text.size() >= m_resume->lineStart && sameUpTo(m_tailStart, m_resume->lineStart);
    m_reparsed = !grows;
    m_resumed = resumes;
    m_started = true;
    if (!grows) {
        m_groups.clear();
        m_starts.clear();
        m_stableGroups = 0;
        m_tailStart = 0;
    }
    // Frozen items belong to the parser's first group; a fresh parser holds them again.
    if (!resumes || m_groups.size() <= m_stableGroups || !m_groups.at(m_stableGroups).isList) m_frozenItems = 0;
    // The last line break, looked for only in what is new when the rest is known.
    if (!grows || sure < m_breaksScanned || m_breaksScanned > text.size()) {
        m_lastBreak = text.lastIndexOf(u'\n');
    } else {
        const qsizetype found = text.mid(m_breaksScanned).lastIndexOf(u'\n');
        if (found >= 0) m_lastBreak = m_breaksScanned + found;
    }
    m_breaksScanned = text.size();
    const qsizetype lastBreak = m_lastBreak;
    // The same unfinished line as last time, longer: only what it gained is added.
    const bool grownLine = resumes && m_resume->lineEnd > m_resume->lineStart && lastBreak < m_resume->lineStart &&
                           text.size() >= m_resume->lineEnd && m_resume->parser.sink() != lines::Parser::Sink::none &&
                           sameUpTo(m_resume->lineStart, m_resume->lineEnd);
    m_kept = m_stableGroups;
    m_keptItems = m_frozenItems;
    // The tail's groups share the parser's text: let go of them before it is changed in place.
    const qsizetype base = m_stableGroups;
    m_groups.resize(m_stableGroups + (m_frozenItems > 0 ? 1 : 0));
    m_starts.resize(m_groups.size());
    if (m_frozenItems > 0) m_groups.last().items.resize(m_frozenItems);
    if (resumes) {
        Resume& r = *m_resume;
        r.parser.undo(grownLine ? r.lineMark : r.mark);
        // Blocks before the tail belong to settled groups now.
        qsizetype before = 0;
        while (before < r.parsed.starts.size() && r.parsed.starts.at(before) < m_tailStart) ++before;
        if (before > 0) r.parser.dropFirst(before);
        // The mark before the unfinished line stays, less the blocks dropped.
        if (grownLine) r.mark.blocks -= before;
    } else {
        m_resume = std::make_unique<Resume>();
        m_resume->lineStart = m_tailStart;
    }
    // The copy grows in place: what is known to be the same stays, the rest is taken anew.
    const qsizetype same = grows ? std::max(grownLine ? m_resume->lineEnd
                                            : resumes ? m_resume->lineStart
                                                      : m_tailStart,
                                            sure)
                                 : 0;
    m_text.resize(std::min(same, m_text.size()));
    m_text.append(text.mid(m_text.size()));
    Resume& r = *m_resume;
    qsizetype fedFrom = r.lineStart;
    if (grownLine) {
        if (r.parser.sink() == lines::Parser::Sink::code) {
            r.parser.extendLine(text.mid(r.lineEnd));
            r.trimEnd = text.size();
        } else {
            qsizetype end = text.size();
            while (end > r.trimEnd && isBlank(text[end - 1])) --end;
            r.parser.extendLine(text.mid(r.trimEnd, end - r.trimEnd));
            r.trimEnd = end;
        }
        fedFrom = r.lineEnd;
        r.lineEnd = text.size();
        r.lineMark = r.parser.mark();
        r.parser.finish();
    } else if (!text.isEmpty()) {
        // Finished lines are fed for good, the last one for now.
        if (lastBreak >= r.lineStart) {
            lines::feedLines(r.parser, text, r.lineStart, lastBreak);
            r.lineStart = lastBreak + 1;
        }
        r.mark = r.parser.mark();
        r.parser.line(text.mid(r.lineStart), r.lineStart);
        r.lineMark = r.parser.mark();
        r.lineEnd = text.size();
        r.trimEnd = text.size();
        while (r.trimEnd > r.lineStart && isBlank(text[r.trimEnd - 1])) --r.trimEnd;
        r.parser.finish();
    } else {
        r.mark = r.parser.mark();
        r.lineMark = r.mark;
        r.lineEnd = r.trimEnd = 0;
    }
    m_lastParsed = text.size() - fedFrom;
    QList<qsizetype> firstBlocks;
    QList<Group> tail = groupsOf(r.parsed.blocks, &firstBlocks);
    m_lastGrouped = r.parsed.blocks.size();
    qsizetype first = 0;
    // The parser's first block is an item after the frozen ones: its list goes on.
    if (m_frozenItems > 0 && !tail.isEmpty() && tail.first().isList) {
        m_groups.last().items.append(std::move(tail.first().items));
        first = 1;
    }
    for (qsizetype i = first; i < tail.size(); ++i) {
        m_groups.append(std::move(tail[i]));
        m_starts.append(r.parsed.starts.at(firstBlocks.at(i)));
    }
    if (m_groups.isEmpty()) return m_groups;
    // The next update parses from the last group's first line; from the group
    // before it when that line is still unfinished, since it may yet turn into
    // part of that group (an item of its list, a line of its paragraph: a marker
    // that stops being one as the line grows).
    qsizetype from = m_groups.size() - 1;
    if (from > 0 && lastBreak < m_starts.at(from)) --from;
    m_stableGroups = from;
    m_tailStart = m_starts.at(from);
    if (from != base) {
        m_frozenItems = 0;
    } else if (m_groups.at(from).isList) {
        // Items before the last one fed for good are settled: a later line can
        // only add items or lines to the last. One settled item stays, so the
        // parser's first block goes on being an item of this list.
        qsizetype leading = 0;
        while (leading < r.parsed.blocks.size() && r.parsed.blocks.at(leading).kind == Block::Kind::item) ++leading;
        const qsizetype drop = std::min(leading - 1, r.mark.blocks - 1);
        if (drop > 0) {
            r.parser.dropFirst(drop);
            r.mark.blocks -= drop;
            r.lineMark.blocks -= drop;
            m_frozenItems += drop;
        }
    }
    return m_groups;
}

qsizetype Incremental::lastGroupStart() const { return m_starts.isEmpty() ? -1 : m_starts.back(); }

}  // namespace PlenwickMarkdown
