/*
 * Walks the text once, cuts it at newline characters and turns each line into a block or adds it
 * to the open paragraph. Two things carry over between lines: the pending paragraph lines and the
 * lines of an open code fence. A line that starts another block first flushes the pending ones,
 * which keeps the blocks in source order. Image links are found with tables, built per line, of
 * where the next bracket, space or quote lies.
 */
#include "Support/Markdown/MarkdownBlocks.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace markdown {

// Covers the same fields that the defaulted operator== compares, so equal blocks hash alike. A
// field that equality ignores must not be added here.
size_t qHash(const Block& b, size_t seed) {
    return qHashMulti(seed, int(b.kind), b.level, b.text, b.number, b.indent, b.url, b.alt);
}

namespace {

bool isNewline(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isTrimmable(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Returns a view into the same characters, so the result must not outlive the text behind it.
QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isTrimmable(s[b])) ++b;
    while (e > b && isTrimmable(s[e - 1])) --e;
    return s.mid(b, e - b);
}

bool isAsciiSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D);
}

// Positions of the next character of a kind at or after each index (n when none),
// built once per line so the image matcher never scans the same stretch twice.
struct NextIndex {
    std::vector<qsizetype> pos;
    template <class Pred>
    NextIndex(QStringView s, Pred is) : pos(size_t(s.size()) + 1) {
        // The extra slot at index n is the end marker, and filling from the right lets a slot copy
        // its neighbour: for "]" in "a]b]" the table is 1, 1, 3, 3, 4.
        pos[size_t(s.size())] = s.size();
        for (qsizetype i = s.size() - 1; i >= 0; --i) pos[size_t(i)] = is(s[i]) ? i : pos[size_t(i + 1)];
    }
    qsizetype operator[](qsizetype i) const { return pos[size_t(i)]; }
};

// The match of ![alt](<?address>? "title"?) starting at `i`, when there is one.
struct Matcher {
    QStringView s;
    NextIndex closeBracket, closeParen, space, gt, quote, nonSpace;

    explicit Matcher(QStringView line)
        : s(line),
          closeBracket(line, [](QChar c) { return c == u']'; }),
          closeParen(line, [](QChar c) { return c == u')'; }),
          space(line, isAsciiSpace),
          gt(line, [](QChar c) { return c == u'>'; }),
          quote(line, [](QChar c) { return c == u'"'; }),
          nonSpace(line, [](QChar c) { return !isAsciiSpace(c); }) {}

    // After the address: an optional ">", an optional title, then ")".
    std::optional<qsizetype> tail(qsizetype k) const {
        // In ![a](<u> "t") k comes in as 7; the ">" moves it to 8, the title's quotes lie at 9 and
        // 11, and the ")" at 12 gives the end, 13. The title stops at the next quote, so it cannot
        // hold one itself.
        const qsizetype n = s.size();
        if (k < n && s[k] == u'>') ++k;
        if (k < n && s[k] == u')') return k + 1;
        if (k >= n || !isAsciiSpace(s[k])) return std::nullopt;
        const qsizetype q = nonSpace[k];
        if (q >= n || s[q] != u'"') return std::nullopt;
        const qsizetype close = quote[q + 1];
        if (close >= n || close + 1 >= n || s[close + 1] != u')') return std::nullopt;
        return close + 2;
    }

    std::optional<ImageLink> at(qsizetype i) const {
        const qsizetype n = s.size();
        if (i + 1 >= n || s[i] != u'!' || s[i + 1] != u'[') return std::nullopt;
        // The first "]" ends the alternative text. With none, altEnd is n and the bound check
        // below ends the attempt.
        const qsizetype altEnd = closeBracket[i + 2];
        if (altEnd + 1 >= n || s[altEnd + 1] != u'(') return std::nullopt;
        const qsizetype open = altEnd + 2;
        // "<" is optional: first taken as the bracket, then as part of the address.
        for (const bool angle : {true, false}) {
            if (angle && (open >= n || s[open] != u'<')) continue;
            const qsizetype from = angle ? open + 1 : open;
            if (from >= n) continue;
            // The address stops at the first ")", ASCII space or ">"; with none of them `to` is n,
            // which tail() refuses.
            const qsizetype to = std::min({closeParen[from], space[from], gt[from]});
            // In "(<)" the first round finds nothing after "<", and the second takes "<" itself as
            // the address.
            if (to == from) continue;
            if (const std::optional<qsizetype> end = tail(to))
                return ImageLink{i, *end, s.mid(i + 2, altEnd - i - 2), s.mid(from, to - from)};
        }
        return std::nullopt;
    }
};

Block block(Block::Kind kind, QString text = {}) {
    Block b;
    b.kind = kind;
    b.text = std::move(text);
    return b;
}

// The spaces (U+0020 only) at the start of a line, halved.
int indentOf(QStringView line) {
    // Needs the untrimmed line. Five spaces give 2, and a leading tab gives 0.
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == u' ') ++spaces;
    return int(spaces / 2);
}

bool allNumeric(QStringView s) {
    if (s.isEmpty()) return false;
    // Whole code points are tested, since a digit beyond U+FFFF is two surrogates, neither of them
    // a number by itself.
    const QList<uint> codePoints = s.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](uint c) { return QChar::isNumber(char32_t(c)); });
}

class Parser {
public:
    // Serves for one text only, as the blocks are moved out at the end.
    QList<Block> run(QStringView text) {
        qsizetype start = 0;
        // i goes up to size() so that the last line is handled without a newline after it.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || isNewline(text[i])) {
                line(text.mid(start, i - start));
                start = i + 1;
            }
        }
        if (m_code) append(block(Block::Kind::code, m_code->join(u'\n')));
        flush();
        return std::move(m_blocks);
    }

private:
    void flush() {
        if (m_pending.isEmpty()) return;
        m_blocks.append(block(Block::Kind::paragraph, m_pending.join(u' ')));
        m_pending.clear();
    }
    void append(Block block) { m_blocks.append(std::move(block)); }

    // The order of the checks matters: fences come first because the lines inside one are kept as
    // written, and images come before the markers, so a marker in front of an image counts as
    // plain text.
    void line(QStringView raw) {
        const QStringView t = trimmed(raw);
        if (t.startsWith(u"```")) {
            if (!m_code) {
                flush();
                m_code.emplace();
            } else {
                append(block(Block::Kind::code, m_code->join(u'\n')));
                m_code.reset();
            }
            return;
        }
        if (m_code) {
            m_code->append(raw.toString());
            return;
        }
        if (t.isEmpty()) {
            flush();
            return;
        }
        if (images(t)) return;
        const int indent = indentOf(raw);
        qsizetype hashes = 0;
        while (hashes < t.size() && t[hashes] == u'#') ++hashes;
        // t is trimmed, so "# " alone has no space left and stays paragraph text, as "#tag" does.
        // The level has no upper limit.
        if (hashes > 0 && hashes < t.size() && t[hashes] == u' ') {
            flush();
            Block b = block(Block::Kind::heading, trimmed(t.mid(hashes)).toString());
            b.level = int(hashes);
            append(std::move(b));
            return;
        }
        if (t == u"---" || t == u"***" || t == u"___") {
            flush();
            append(block(Block::Kind::rule));
            return;
        }
        if (t.size() >= 2 && (t[0] == u'-' || t[0] == u'*' || t[0] == u'+') && t[1] == u' ') {
            flush();
            Block b = block(Block::Kind::bullet, t.mid(2).toString());
            b.indent = indent;
            append(std::move(b));
            return;
        }
        // "12. Buy milk" has its dot at 2, so the number is "12" and the text starts at 4; "3.5
        // km" fails for want of a space after the dot.
        if (const qsizetype dot = t.indexOf(u'.');
            dot > 0 && dot + 1 < t.size() && t[dot + 1] == u' ' && allNumeric(t.first(dot))) {
            flush();
            Block b = block(Block::Kind::numbered, t.mid(dot + 2).toString());
            b.number = t.first(dot).toString();
            b.indent = indent;
            append(std::move(b));
            return;
        }
        if (t.startsWith(u'>')) {
            flush();
            append(block(Block::Kind::quote, trimmed(t.mid(1)).toString()));
            return;
        }
        m_pending.append(t.toString());
    }

    // Lifts the line's images out; false when it has none with a usable address.
    bool images(QStringView t) {
        if (!t.contains(u"![")) return false;
        const QList<ImageLink> links = findImageLinks(t);
        QList<Block> found;
        for (const ImageLink& link : links) {
            const QUrl url(link.address.toString(), QUrl::StrictMode);
            if (!url.isValid()) continue;
            Block b = block(Block::Kind::image);
            b.url = url;
            b.alt = link.alt.toString();
            found.append(std::move(b));
        }
        // Leaves before any state is touched, so line() can go on to try the other rules on the
        // same text.
        if (found.isEmpty()) return false;
        // Gathers what lies between the links, which come in order and without overlap. This text
        // is flushed before the images are added, so it stands above them.
        QString rest;
        qsizetype from = 0;
        for (const ImageLink& link : links) {
            rest += t.mid(from, link.start - from);
            from = link.end;
        }
        rest += t.mid(from);
        const QStringView remainder = trimmed(rest);
        if (!remainder.isEmpty()) m_pending.append(remainder.toString());
        flush();
        m_blocks.append(found);
        return true;
    }

    QList<Block> m_blocks;
    QStringList m_pending;
    // Engaged while inside a fence, even before its first line has come.
    std::optional<QStringList> m_code;
};

}  // namespace

// The views in the result point into `line`, so its characters must outlive them.
QList<ImageLink> findImageLinks(QStringView line) {
    QList<ImageLink> links;
    if (!line.contains(u"![")) return links;
    const Matcher matcher(line);
    for (qsizetype i = line.indexOf(u"!["); i >= 0 && i < line.size();) {
        if (const std::optional<ImageLink> link = matcher.at(i)) {
            links.append(*link);
            i = line.indexOf(u"![", link->end);
        } else {
            i = line.indexOf(u"![", i + 1);
        }
    }
    return links;
}

// Judges the form alone, over the text as one line: a link in fenced code counts, and so does an
// address that parseBlocks() rejects as a URL.
bool containsImageLink(QStringView text) { return !findImageLinks(text).isEmpty(); }

QList<Block> parseBlocks(QStringView text) { return Parser().run(text); }

}  // namespace markdown
