#include "Support/Markdown/InlineMarkdown.h"

#include "Support/SafeLinks.h"

#include <algorithm>
#include <charconv>
#include <vector>

using namespace Qt::StringLiterals;

namespace markdown {

namespace {

enum class Mark { emphasis, strong, strike };

struct Token {
    enum class Kind { text, delimiter, linkStart, linkEnd };
    Kind kind = Kind::text;
    QString text;
    bool code = false;
    // delimiter runs
    QChar ch;
    int original = 0;
    int count = 0;
    bool canOpen = false;
    bool canClose = false;
    QList<Mark> opens;   // outer first, drawn after what is left of the run
    QList<Mark> closes;  // inner first, drawn before what is left of the run
    // linkStart
    std::optional<QUrl> url;
};

struct Delimiter {
    int token = 0;
    int prev = -1;
    int next = -1;
};

struct Bracket {
    int token = 0;
    int delimiterBottom = -1;  // the last delimiter before the bracket
    bool active = true;
};

bool isWhitespace(QChar c) {
    if (c.unicode() < 0x80) return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
    return c.category() == QChar::Separator_Space;
}

bool isAsciiPunct(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
}

bool isPunctuation(QChar c) {
    if (c.unicode() < 0x80) return isAsciiPunct(c);
    return c.isPunct() || c.isSymbol();
}

// For each index, the next index at or after it whose character passes `is`
// (the text's length when none), in `next`, whose room is kept.
template <class Pred>
void nextWhere(QStringView s, Pred is, std::vector<qsizetype>& next) {
    next.resize(size_t(s.size()) + 1);
    next[size_t(s.size())] = s.size();
    for (qsizetype i = s.size() - 1; i >= 0; --i) next[size_t(i)] = is(s[i]) ? i : next[size_t(i + 1)];
}

// What one parse works in. Each thread keeps one, so its room is reused from
// one text to the next (a streaming block is parsed again at every delta).
struct Scratch {
    std::vector<qsizetype> nextSpace, nextNonSpace, nextParen, nextGt, nextLtOrBreak, nextAutolinkStop, nextDoubleQuote,
        nextSingleQuote;
    std::vector<std::vector<qsizetype>> runsByLength;
    std::vector<size_t> runCursor;
    std::vector<Token> tokens;
    std::vector<Delimiter> delimiters;
    std::vector<Bracket> brackets;
};

class InlineParser {
public:
    InlineParser(QStringView s, Links links, Scratch& scratch)
        : s(s),
          n(s.size()),
          m_links(links),
          nextSpace(scratch.nextSpace),
          nextNonSpace(scratch.nextNonSpace),
          nextParen(scratch.nextParen),
          nextGt(scratch.nextGt),
          nextLtOrBreak(scratch.nextLtOrBreak),
          nextAutolinkStop(scratch.nextAutolinkStop),
          nextDoubleQuote(scratch.nextDoubleQuote),
          nextSingleQuote(scratch.nextSingleQuote),
          m_runsByLength(scratch.runsByLength),
          m_runCursor(scratch.runCursor),
          m_tokens(scratch.tokens),
          m_delimiters(scratch.delimiters),
          m_brackets(scratch.brackets) {
        m_tokens.clear();
        m_delimiters.clear();
        m_brackets.clear();
        indexBacktickRuns();
    }

    QList<InlineRun> run() {
        qsizetype i = 0;
        while (i < n) {
            const QChar c = s[i];
            if (c == u'\\' && i + 1 < n && isAsciiPunct(s[i + 1])) {
                text(QString(s[i + 1]));
                i += 2;
            } else if (c == u'`') {
                i = codeSpan(i);
            } else if (c == u'<') {
                i = autolink(i);
            } else if (c == u'[') {
                // A token of its own: it becomes the link's start when a destination follows.
                m_brackets.push_back({int(m_tokens.size()), m_tail, true});
                Token bracket;
                bracket.text = u"["_s;
                m_tokens.push_back(std::move(bracket));
                ++i;
            } else if (c == u']') {
                i = closeBracket(i);
            } else if (c == u'*' || c == u'_' || c == u'~') {
                i = delimiterRun(i);
            } else {
                qsizetype j = i + 1;
                while (j < n && !isSpecial(s[j])) ++j;
                text(s.mid(i, j - i).toString());
                i = j;
            }
        }
        processEmphasis(-1);
        return render();
    }

    // Whether the text after this one can change none of its runs: no emphasis,
    // bracket or code span is left waiting for its end, and no link's address
    // ran off its end. Valid after run().
    bool closed() const { return m_brackets.empty() && !m_openerLeft && !m_openCode && !m_cutLink; }

private:
    // The look-ahead tables links and autolinks need, made the first time one may start.
    void indexLookAhead() {
        if (m_indexed) return;
        m_indexed = true;
        nextWhere(s, isWhitespace, nextSpace);
        nextWhere(
            s, [](QChar c) { return !isWhitespace(c); }, nextNonSpace);
        nextWhere(
            s, [](QChar c) { return c == u'(' || c == u')'; }, nextParen);
        nextWhere(
            s, [](QChar c) { return c == u'>'; }, nextGt);
        nextWhere(
            s, [](QChar c) { return c == u'<' || c == u'\n' || c == u'\r'; }, nextLtOrBreak);
        nextWhere(
            s, [](QChar c) { return c == u'<' || isWhitespace(c) || c.unicode() < 0x20; }, nextAutolinkStop);
        nextWhere(
            s, [](QChar c) { return c == u'"'; }, nextDoubleQuote);
        nextWhere(
            s, [](QChar c) { return c == u'\''; }, nextSingleQuote);
    }

    static bool isSpecial(QChar c) {
        return c == u'\\' || c == u'`' || c == u'<' || c == u'[' || c == u']' || c == u'*' || c == u'_' || c == u'~';
    }

    void text(QString t) {
        if (!m_tokens.empty() && m_tokens.back().kind == Token::Kind::text && !m_tokens.back().code &&
            (m_brackets.empty() || m_brackets.back().token != int(m_tokens.size()) - 1)) {
            m_tokens.back().text += t;
            return;
        }
        Token token;
        token.text = std::move(t);
        m_tokens.push_back(std::move(token));
    }

    // ---- code spans ----

    void indexBacktickRuns() {
        for (std::vector<qsizetype>& runs : m_runsByLength) runs.clear();
        for (qsizetype i = 0; i < n;) {
            if (s[i] != u'`') {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < n && s[j] == u'`') ++j;
            const size_t length = size_t(j - i);
            if (m_runsByLength.size() <= length) m_runsByLength.resize(length + 1);
            m_runsByLength[length].push_back(i);
            i = j;
        }
        m_runCursor.assign(m_runsByLength.size(), 0);
    }

    qsizetype codeSpan(qsizetype i) {
        qsizetype j = i;
        while (j < n && s[j] == u'`') ++j;
        const size_t length = size_t(j - i);
        // The closing run is the next run of the same length; the cursor only moves forward.
        std::vector<qsizetype>& runs = m_runsByLength[length];
        size_t& cursor = m_runCursor[length];
        while (cursor < runs.size() && runs[cursor] <= i) ++cursor;
        if (cursor >= runs.size()) {
            m_openCode = true;
            text(s.mid(i, j - i).toString());
            return j;
        }
        const qsizetype close = runs[cursor];
        QString content = s.mid(j, close - j).toString();
        content.replace(u'\n', u' ').replace(u'\r', u' ');
        if (content.size() >= 2 && content.front() == u' ' && content.back() == u' ' &&
            content.count(u' ') != content.size())
            content = content.mid(1, content.size() - 2);
        Token token;
        token.text = std::move(content);
        token.code = true;
        m_tokens.push_back(std::move(token));
        return close + qsizetype(length);
    }

    // ---- autolinks ----

    qsizetype autolink(qsizetype i) {
        qsizetype j = i + 1;
        if (j < n && s[j].isLetter() && s[j].unicode() < 0x80) {
            while (j < n && j - i - 1 < 33 && s[j].unicode() < 0x80 &&
                   (s[j].isLetterOrNumber() || s[j] == u'+' || s[j] == u'.' || s[j] == u'-'))
                ++j;
            const qsizetype schemeLength = j - i - 1;
            if (schemeLength >= 2 && schemeLength <= 32 && j < n && s[j] == u':') {
                indexLookAhead();
                const qsizetype close = nextGt[size_t(j)];
                if (close < n && nextAutolinkStop[size_t(j)] > close) {
                    const QString address = s.mid(i + 1, close - i - 1).toString();
                    Token start;
                    start.kind = Token::Kind::linkStart;
                    start.url = QUrl(address);
                    m_tokens.push_back(std::move(start));
                    text(address);
                    Token end;
                    end.kind = Token::Kind::linkEnd;
                    m_tokens.push_back(std::move(end));
                    return close + 1;
                }
            }
        }
        text(u"<"_s);
        return i + 1;
    }

    // ---- links ----

    // The end of an inline link's "(destination "title")" after `]` at i, and its destination.
    // A destination that runs off the text's end marks the text as cut (more text could make it one).
    std::optional<std::pair<qsizetype, QString>> destination(qsizetype i) {
        if (i + 1 >= n || s[i + 1] != u'(') {
            m_cutLink = m_cutLink || i + 1 >= n;
            return std::nullopt;
        }
        indexLookAhead();
        const auto cut = [this] {
            m_cutLink = true;
            return std::nullopt;
        };
        qsizetype k = nextNonSpace[size_t(i + 2)];
        if (k >= n) return cut();
        QString address;
        if (s[k] == u'<') {
            const qsizetype close = nextGt[size_t(k + 1)];
            if (close >= n && nextLtOrBreak[size_t(k + 1)] >= n) return cut();
            if (close >= n || nextLtOrBreak[size_t(k + 1)] < close) return std::nullopt;
            address = s.mid(k + 1, close - k - 1).toString();
            k = close + 1;
        } else {
            const qsizetype end = std::min(nextSpace[size_t(k)], nextParen[size_t(k)]);
            if (end < n && s[end] == u'(') return std::nullopt;
            address = s.mid(k, end - k).toString();
            k = end;
        }
        k = nextNonSpace[size_t(k)];
        if (k >= n) return cut();
        if (s[k] == u'"' || s[k] == u'\'') {
            const std::vector<qsizetype>& quotes = s[k] == u'"' ? nextDoubleQuote : nextSingleQuote;
            const qsizetype close = quotes[size_t(k + 1)];
            if (close >= n) return cut();
            k = nextNonSpace[size_t(close + 1)];
        }
        if (k >= n) return cut();
        if (s[k] != u')') return std::nullopt;
        return std::pair{k + 1, address};
    }

    qsizetype closeBracket(qsizetype i) {
        if (m_brackets.empty()) {
            text(u"]"_s);
            return i + 1;
        }
        const Bracket opener = m_brackets.back();
        m_brackets.pop_back();
        const std::optional<std::pair<qsizetype, QString>> link = opener.active ? destination(i) : std::nullopt;
        if (!link) {
            text(u"]"_s);
            return i + 1;
        }
        processEmphasis(opener.delimiterBottom);
        Token& start = m_tokens[size_t(opener.token)];
        start.kind = Token::Kind::linkStart;
        start.text.clear();
        start.url = QUrl(link->second);
        Token end;
        end.kind = Token::Kind::linkEnd;
        m_tokens.push_back(std::move(end));
        // No links inside links.
        for (Bracket& b : m_brackets) b.active = false;
        return link->first;
    }

    // ---- emphasis ----

    qsizetype delimiterRun(qsizetype i) {
        const QChar c = s[i];
        qsizetype j = i;
        while (j < n && s[j] == c) ++j;
        const QChar before = i > 0 ? s[i - 1] : QChar(u' ');
        const QChar after = j < n ? s[j] : QChar(u' ');
        const bool left =
            !isWhitespace(after) && (!isPunctuation(after) || isWhitespace(before) || isPunctuation(before));
        const bool right =
            !isWhitespace(before) && (!isPunctuation(before) || isWhitespace(after) || isPunctuation(after));
        Token token;
        token.kind = Token::Kind::delimiter;
        token.ch = c;
        token.original = token.count = int(j - i);
        if (c == u'_') {
            token.canOpen = left && (!right || isPunctuation(before));
            token.canClose = right && (!left || isPunctuation(after));
        } else {
            token.canOpen = left;
            token.canClose = right;
        }
        // Strikethrough takes one or two tildes; longer runs stay text.
        if (c == u'~' && token.count > 2) token.canOpen = token.canClose = false;
        m_tokens.push_back(std::move(token));
        if (m_tokens.back().canOpen || m_tokens.back().canClose) {
            m_delimiters.push_back({int(m_tokens.size()) - 1, m_tail, -1});
            const int index = int(m_delimiters.size()) - 1;
            if (m_tail >= 0) m_delimiters[size_t(m_tail)].next = index;
            else m_head = index;
            m_tail = index;
        }
        return j;
    }

    void unlink(int d) {
        Delimiter& x = m_delimiters[size_t(d)];
        if (x.prev >= 0) m_delimiters[size_t(x.prev)].next = x.next;
        else m_head = x.next;
        if (x.next >= 0) m_delimiters[size_t(x.next)].prev = x.prev;
        else m_tail = x.prev;
    }

    static int charIndex(QChar c) { return c == u'*' ? 0 : c == u'_' ? 1 : 2; }

    // Matches the delimiter runs after `bottom` (a delimiter index, −1 for all)
    // and removes them from the list.
    void processEmphasis(int bottom) {
        int openersBottom[3][2][3];
        for (auto& a : openersBottom)
            for (auto& b : a)
                for (int& v : b) v = bottom;
        int current = bottom >= 0 ? m_delimiters[size_t(bottom)].next : m_head;
        while (current >= 0) {
            Token& closer = m_tokens[size_t(m_delimiters[size_t(current)].token)];
            if (!closer.canClose) {
                current = m_delimiters[size_t(current)].next;
                continue;
            }
            int& limit = openersBottom[charIndex(closer.ch)][closer.canOpen ? 1 : 0][closer.original % 3];
            int opener = m_delimiters[size_t(current)].prev;
            bool found = false;
            while (opener >= 0 && opener != bottom && opener != limit) {
                const Token& o = m_tokens[size_t(m_delimiters[size_t(opener)].token)];
                if (o.ch == closer.ch && o.canOpen) {
                    if (closer.ch == u'~') {
                        if (o.count == closer.count) {
                            found = true;
                            break;
                        }
                    } else {
                        const bool oddMatch = (o.canClose || closer.canOpen) &&
                                              (o.original + closer.original) % 3 == 0 &&
                                              !(o.original % 3 == 0 && closer.original % 3 == 0);
                        if (!oddMatch) {
                            found = true;
                            break;
                        }
                    }
                }
                opener = m_delimiters[size_t(opener)].prev;
            }
            if (!found) {
                limit = m_delimiters[size_t(current)].prev;
                const int next = m_delimiters[size_t(current)].next;
                if (!closer.canOpen) unlink(current);
                current = next;
                continue;
            }
            Token& o = m_tokens[size_t(m_delimiters[size_t(opener)].token)];
            int use = 1;
            Mark mark = Mark::emphasis;
            if (closer.ch == u'~') {
                use = closer.count;
                mark = Mark::strike;
            } else if (o.count >= 2 && closer.count >= 2) {
                use = 2;
                mark = Mark::strong;
            }
            o.count -= use;
            closer.count -= use;
            o.opens.prepend(mark);
            closer.closes.append(mark);
            // Runs between the two can no longer match.
            m_delimiters[size_t(opener)].next = current;
            m_delimiters[size_t(current)].prev = opener;
            if (o.count == 0) unlink(opener);
            if (closer.count == 0) {
                const int next = m_delimiters[size_t(current)].next;
                unlink(current);
                current = next;
            }
        }
        // Whatever is left above the bottom stays text.
        if (bottom >= 0) {
            m_delimiters[size_t(bottom)].next = -1;
            m_tail = bottom;
        } else {
            m_openerLeft = m_head >= 0;
            m_head = m_tail = -1;
        }
    }

    // ---- runs ----

    QList<InlineRun> render() const {
        QList<InlineRun> runs;
        int emphasis = 0, strong = 0, strike = 0;
        std::optional<QUrl> link;
        const auto add = [&](const QString& t, bool code) {
            if (t.isEmpty()) return;
            InlineRun run{t, emphasis > 0, strong > 0, code, strike > 0, link};
            if (!runs.isEmpty()) {
                InlineRun& last = runs.back();
                if (last.emphasis == run.emphasis && last.strong == run.strong && last.code == run.code &&
                    last.strikethrough == run.strikethrough && last.link == run.link) {
                    last.text += t;
                    return;
                }
            }
            runs.append(std::move(run));
        };
        const auto apply = [&](Mark m, int delta) {
            (m == Mark::emphasis ? emphasis : m == Mark::strong ? strong : strike) += delta;
        };
        for (const Token& token : m_tokens) {
            switch (token.kind) {
            case Token::Kind::text: add(token.text, token.code); break;
            case Token::Kind::delimiter:
                for (Mark m : token.closes) apply(m, -1);
                add(QString(token.count, token.ch), false);
                for (Mark m : token.opens) apply(m, +1);
                break;
            case Token::Kind::linkStart:
                // Only web pages (and mail where allowed) are links; any other address leaves plain text.
                link = token.url && (SafeLinks::isWebLink(*token.url) ||
                                     (m_links == Links::webAndMail && SafeLinks::isMailLink(*token.url)))
                           ? token.url
                           : std::nullopt;
                break;
            case Token::Kind::linkEnd: link.reset(); break;
            }
        }
        return runs;
    }

    QStringView s;
    qsizetype n;
    Links m_links;
    bool m_indexed = false;
    std::vector<qsizetype>&nextSpace, &nextNonSpace, &nextParen, &nextGt, &nextLtOrBreak, &nextAutolinkStop,
        &nextDoubleQuote, &nextSingleQuote;
    std::vector<std::vector<qsizetype>>& m_runsByLength;
    std::vector<size_t>& m_runCursor;
    std::vector<Token>& m_tokens;
    std::vector<Delimiter>& m_delimiters;
    std::vector<Bracket>& m_brackets;
    int m_head = -1;
    int m_tail = -1;
    bool m_openerLeft = false;
    bool m_openCode = false;
    bool m_cutLink = false;
};

void appendNumber(QString& out, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* c = digits; c != end; ++c) out += QLatin1Char(*c);
}

}  // namespace

std::optional<QList<InlineRun>> parseInline(QStringView text, Links links) { return parseInline(text, links, nullptr); }

std::optional<QList<InlineRun>> parseInline(QStringView text, Links links, bool* closed) {
    if (closed) *closed = false;
    if (!text.isValidUtf16()) return std::nullopt;
    thread_local Scratch scratch;
    InlineParser parser(text, links, scratch);
    QList<InlineRun> runs = parser.run();
    if (closed) *closed = parser.closed();
    return runs;
}

bool hasLink(const QList<InlineRun>& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const InlineRun& r) { return r.link.has_value(); });
}

QString plainText(const QList<InlineRun>& runs) {
    QString out;
    for (const InlineRun& r : runs) out += r.text;
    return out;
}

void appendCssColor(QString& out, const QColor& c) {
    out += u"rgba("_s;
    appendNumber(out, c.red());
    out += u',';
    appendNumber(out, c.green());
    out += u',';
    appendNumber(out, c.blue());
    out += u',';
    // Fixed with three decimals, correctly rounded, as QString::arg(double, 0, 'f', 3) writes it.
    char digits[32];
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, double(c.alphaF()), std::chars_format::fixed, 3);
    for (const char* d = digits; d != end; ++d) out += QLatin1Char(*d);
    out += u')';
}

void appendEscaped(QString& out, QStringView text) {
    out.reserve(out.size() + text.size());
    qsizetype plain = 0;
    const auto flush = [&](qsizetype to) {
        if (to > plain) out += text.mid(plain, to - plain);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringView with;
        switch (text[i].unicode()) {
        case u'<': with = u"&lt;"; break;
        case u'>': with = u"&gt;"; break;
        case u'&': with = u"&amp;"; break;
        case u'"': with = u"&quot;"; break;
        case u'\n': with = u"<br>"; break;
        case u'\r':
            with = u"<br>";
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                flush(i);
                out += with;
                plain = i + 2;
                ++i;
                continue;
            }
            break;
        default: continue;
        }
        flush(i);
        out += with;
        plain = i + 1;
    }
    flush(text.size());
}

QString richText(const QList<InlineRun>& runs, const InlineStyle& style) {
    QString html = u"<span style=\"white-space:pre-wrap\">"_s;
    for (const InlineRun& r : runs) {
        QString piece;
        appendEscaped(piece, r.text);
        if (r.code) {
            QString color;
            appendCssColor(color, style.codeBackground);
            piece =
                u"<span style=\"font-family:'%1'; font-size:%2px; font-weight:400; background-color:%3\">%4</span>"_s
                    .arg(style.codeFamily.toHtmlEscaped())
                    .arg(style.codePixelSize)
                    .arg(color, piece);
        }
        if (r.emphasis) piece = u"<i>"_s + piece + u"</i>"_s;
        if (r.strong) piece = u"<b>"_s + piece + u"</b>"_s;
        if (r.strikethrough) piece = u"<s>"_s + piece + u"</s>"_s;
        if (r.link) {
            const bool underlined = style.underlinedLink && *style.underlinedLink == *r.link;
            QString color;
            appendCssColor(color, style.linkColor);
            piece = u"<a href=\"%1\" style=\"color:%2; text-decoration:%3\">%4</a>"_s.arg(
                r.link->toString(QUrl::FullyEncoded).toHtmlEscaped(), color, underlined ? u"underline"_s : u"none"_s,
                piece);
        }
        html += piece;
    }
    html += u"</span>"_s;
    return html;
}

QString renderInline(QStringView text, const InlineStyle& style) {
    if (const std::optional<QList<InlineRun>> runs = parseInline(text)) return richText(*runs, style);
    QString html = u"<span style=\"white-space:pre-wrap\">"_s;
    appendEscaped(html, text);
    return html + u"</span>"_s;
}

}  // namespace markdown
