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

// The line-by-line parser, resumable at any line start with a fresh state.
struct Parsed {
    QList<Block> blocks;
    // Where each block's first line starts in the text.
    QList<qsizetype> starts;
};

class Parser {
public:
    explicit Parser(Parsed& out) : m_out(out) {}

    void line(QStringView raw, qsizetype offset) {
        const QStringView t = trimmed(raw);
        if (m_code) {
            if (startsWithFence(t)) {
                append({Block::Kind::code, m_code->join(u'\n'), {}, {}}, m_codeStart);
                m_code.reset();
            } else {
                m_code->append(raw.toString());
            }
            return;
        }
        if (startsWithFence(t)) {
            flushParagraph();
            flushTable();
            m_code.emplace();
            m_codeStart = offset;
            return;
        }
        if (t.startsWith(u'|')) {
            flushParagraph();
            if (m_table.isEmpty()) m_tableStart = offset;
            m_table.append(t.toString());
            return;
        }
        flushTable();
        if (t.isEmpty()) {
            flushParagraph();
            return;
        }
        if (const std::optional<QDate> day = agendaDay(t)) {
            flushParagraph();
            append({Block::Kind::agenda, {}, {}, *day}, offset);
            return;
        }
        if (isPartialAgenda(t)) return;
        if (std::optional<Block> item = listItem(t)) {
            flushParagraph();
            append(std::move(*item), offset);
            return;
        }
        if (const std::optional<QString> text = heading(t)) {
            flushParagraph();
            append({Block::Kind::heading, *text, {}, {}}, offset);
            return;
        }
        if (m_paragraph.isEmpty() && !m_out.blocks.isEmpty() && m_out.blocks.back().kind == Block::Kind::item &&
            raw.startsWith(u"  ")) {
            Block& item = m_out.blocks.back();
            item.text += u'\n';
            item.text += t;
            return;
        }
        if (m_paragraph.isEmpty()) m_paragraphStart = offset;
        m_paragraph.append(t.toString());
    }

    void finish() {
        flushParagraph();
        flushTable();
        if (m_code) {
            append({Block::Kind::code, m_code->join(u'\n'), {}, {}}, m_codeStart);
            m_code.reset();
        }
    }

private:
    void append(Block block, qsizetype start) {
        m_out.blocks.append(std::move(block));
        m_out.starts.append(start);
    }
    void flushParagraph() {
        if (m_paragraph.isEmpty()) return;
        append({Block::Kind::paragraph, m_paragraph.join(u'\n'), {}, {}}, m_paragraphStart);
        m_paragraph.clear();
    }
    void flushTable() {
        if (m_table.isEmpty()) return;
        append({Block::Kind::code, m_table.join(u'\n'), {}, {}}, m_tableStart);
        m_table.clear();
    }

    Parsed& m_out;
    QStringList m_paragraph;
    qsizetype m_paragraphStart = 0;
    QStringList m_table;
    qsizetype m_tableStart = 0;
    std::optional<QStringList> m_code;
    qsizetype m_codeStart = 0;
};

Parsed parse(QStringView text, qsizetype from) {
    Parsed out;
    Parser parser(out);
    qsizetype at = from;
    while (at <= text.size()) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0) end = text.size();
        parser.line(text.mid(at, end - at), at);
        at = end + 1;
    }
    parser.finish();
    return out;
}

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
    return parse(text, 0).blocks;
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

Styled inlineRuns(QStringView text, const QColor& base, const QColor& strong, const InlineStyle& style) {
    Styled out;
    const std::optional<QList<markdown::InlineRun>> runs = markdown::parseInline(text, markdown::Links::webAndMail);
    if (!runs) {
        out.append({text.toString(), base});
        return out;
    }
    for (const markdown::InlineRun& r : *runs) {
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
    return out;
}

qsizetype length(const Styled& runs) {
    qsizetype n = 0;
    for (const StyledRun& r : runs) n += r.text.size();
    return n;
}

QString richText(const Styled& runs, const QColor& fallback, const InlineStyle& style) {
    QString html = u"<span style=\"white-space:pre-wrap\">"_s;
    html.reserve(64 + length(runs) * 2 + runs.size() * 96);
    // The code face's declarations, the same for every code run.
    QString codeCss;
    QString css;
    for (const StyledRun& r : runs) {
        if (r.text.isEmpty()) continue;
        css = u"color:"_s;
        markdown::appendCssColor(css, r.color.isValid() ? r.color : fallback);
        css += u';';
        if (r.code) {
            if (codeCss.isEmpty())
                codeCss = u" font-family:'%1'; font-size:%2px; font-weight:400;"_s
                              .arg(style.codeFamily.toHtmlEscaped())
                              .arg(style.codePixelSize);
            css += codeCss;
        }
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
    html += u"</span>"_s;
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

const QList<Group>& Incremental::update(QStringView text, qsizetype unchanged) {
    // Only what lies before the tail has to be as it was; of that, only what the caller cannot vouch for is compared.
    const qsizetype sure = std::min({unchanged, text.size(), m_text.size()});
    const bool grows = m_started && text.size() >= m_tailStart &&
                       (sure >= m_tailStart || text.mid(sure, m_tailStart - sure) ==
                                                   QStringView(m_text).mid(sure, m_tailStart - sure));
    m_reparsed = !grows;
    m_started = true;
    if (!grows) {
        m_groups.clear();
        m_starts.clear();
        m_stableGroups = 0;
        m_tailStart = 0;
    }
    m_kept = m_stableGroups;
    // The copy grows in place: what is known to be the same stays, the rest is taken anew.
    const qsizetype same = grows ? std::max(m_tailStart, sure) : 0;
    m_text.resize(same);
    m_text.append(text.mid(same));
    const Parsed tail = text.isEmpty() ? Parsed{} : parse(text, m_tailStart);
    m_lastParsed = text.size() - m_tailStart;
    QList<qsizetype> firstBlocks;
    const QList<Group> tailGroups = groupsOf(tail.blocks, &firstBlocks);
    m_groups.resize(m_stableGroups);
    m_starts.resize(m_stableGroups);
    m_groups.append(tailGroups);
    for (qsizetype first : firstBlocks) m_starts.append(tail.starts.at(first));
    if (m_groups.isEmpty()) return m_groups;
    // The next update parses from the last group's first line; from the group
    // before it when that line is still unfinished, since it may yet turn into
    // part of that group (an item of its list, a line of its paragraph: a marker
    // that stops being one as the line grows).
    qsizetype from = m_groups.size() - 1;
    if (from > 0 && text.indexOf(u'\n', m_starts.at(from)) < 0) --from;
    m_stableGroups = from;
    m_tailStart = m_starts.at(from);
    return m_groups;
}

}  // namespace PlenwickMarkdown
