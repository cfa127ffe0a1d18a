#include "Support/Markdown/InlineMarkdown.h"

#include "Support/SafeLinks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <deque>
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
    // Still in the list (not matched away, nor dropped with a link's inside).
    bool live = true;
};

struct Bracket {
    int token = 0;
    int delimiterBottom = -1;  // the last delimiter before the bracket
    bool active = true;
    // Taken as text for now, since no ']' in the text could close it (a stream's; see State::Held).
    bool asText = false;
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

// For each index from `from` on, the next index at or after it whose character
// passes `is` (the text's length when none), in `next` at index − from.
template <class Pred>
void nextWhere(QStringView s, qsizetype from, Pred is, std::vector<qsizetype>& next) {
    const qsizetype n = s.size();
    next.resize(size_t(n - from) + 1);
    next[size_t(n - from)] = n;
    for (qsizetype i = n - 1; i >= from; --i) next[size_t(i - from)] = is(s[i]) ? i : next[size_t(i - from + 1)];
}

// What one parse looks ahead with. Each thread keeps one, so its room is
// reused from one text to the next.
struct Scratch {
    std::vector<qsizetype> nextSpace, nextNonSpace, nextParen, nextGt, nextLtOrBreak, nextAutolinkStop, nextDoubleQuote,
        nextSingleQuote;
    std::vector<std::vector<qsizetype>> runsByLength;
    std::vector<size_t> runCursor;
};

using Bottoms = int[3][2][3];

// The parser's tokens, delimiter list and open brackets. A one-off parse
// starts from an empty one; a stream keeps one from update to update. While
// `logging`, every change to what was there at the mark is noted, so undo()
// can take the state back to the mark.
struct State {
    // Deques: a long text's tokens are never moved to grow the room they take.
    std::deque<Token> tokens;
    std::deque<Delimiter> delimiters;
    std::vector<Bracket> brackets;
    int head = -1;
    int tail = -1;
    // The list's matching so far: delimiters before `globalDone` have been
    // matched as closers, with these lower limits for the openers they sought.
    Bottoms bottoms;
    size_t globalDone = 0;
    bool openerLeft = false;
    bool openCode = false;
    bool cutLink = false;

    bool logging = false;
    struct TokenUndo {
        int index = 0;
        qsizetype length = -1;  // ≥ 0: only text was appended
        Token token;
    };
    struct BracketUndo {
        enum class What : quint8 { pushed, popped, active } what;
        int index = 0;
        Bracket bracket;
    };
    std::vector<TokenUndo> tokenLog;
    std::vector<std::pair<int, Delimiter>> delimiterLog;
    std::vector<BracketUndo> bracketLog;
    size_t markTokens = 0, markDelimiters = 0, markGlobalDone = 0;
    int markHead = -1, markTail = -1;
    Bottoms markBottoms;
    // The first token whose runs may differ from those last drawn, and how
    // many of the drawn tokens are still those drawn (not taken back and made anew).
    size_t dirty = 0;
    size_t survived = 0;
    // Text tokens the last undo() cut back, and to how many characters.
    std::vector<std::pair<int, qsizetype>> cut;

    // A stream keeps what follows an open bracket or a code span's opening run
    // that nothing closes yet, as a whole parse of the text so far reads it
    // (the bracket and the backticks as text); the state at each of them is
    // held here, with what was changed before it since, so that a ']' or a
    // closing run arriving later takes it all back to be parsed again.
    struct Held {
        // Where in the text it was taken; what takes it back: a ']' that closes one
        // of the brackets it took as text (those open there up to `lastBracket`),
        // or a run of backticks of this length.
        qsizetype at = 0;
        bool bracket = false;
        qsizetype lastBracket = -1;
        qsizetype codeLength = 0;
        size_t tokens = 0, delimiters = 0, globalDone = 0;
        int head = -1, tail = -1;
        Bottoms bottoms;
        std::vector<Bracket> brackets;
        bool openerLeft = false, openCode = false, cutLink = false;
        // The first change since of each token and delimiter before it (a text's: how long it was).
        std::vector<std::pair<int, Token>> tokenLog;
        std::vector<std::pair<int, qsizetype>> textLog;
        std::vector<std::pair<int, Delimiter>> delimiterLog;
        std::vector<bool> tokenLogged, delimiterLogged;
        size_t lowest = SIZE_MAX;
    };
    static constexpr size_t kMaxHolds = 8;
    std::vector<Held> holds;

    State() { resetBottoms(); }

    Held& hold(qsizetype at) {
        Held& h = holds.emplace_back();
        h.at = at;
        h.tokens = tokens.size();
        h.delimiters = delimiters.size();
        h.globalDone = globalDone;
        h.head = head;
        h.tail = tail;
        std::copy(&bottoms[0][0][0], &bottoms[0][0][0] + 18, &h.bottoms[0][0][0]);
        h.brackets = brackets;
        h.openerLeft = openerLeft;
        h.openCode = openCode;
        h.cutLink = cutLink;
        h.tokenLogged.assign(tokens.size(), false);
        h.delimiterLogged.assign(delimiters.size(), false);
        return h;
    }

    // Back to the state held at holds[k]; what follows it is to be parsed again. Not while logging.
    void restoreHeld(size_t k) {
        Held& h = holds[k];
        for (auto it = h.tokenLog.rbegin(); it != h.tokenLog.rend(); ++it)
            tokens[size_t(it->first)] = std::move(it->second);
        for (const auto& [index, length] : h.textLog) tokens[size_t(index)].text.truncate(length);
        for (auto it = h.delimiterLog.rbegin(); it != h.delimiterLog.rend(); ++it)
            delimiters[size_t(it->first)] = it->second;
        tokens.resize(h.tokens);
        delimiters.resize(h.delimiters);
        brackets = std::move(h.brackets);
        globalDone = h.globalDone;
        head = h.head;
        tail = h.tail;
        std::copy(&h.bottoms[0][0][0], &h.bottoms[0][0][0] + 18, &bottoms[0][0][0]);
        openerLeft = h.openerLeft;
        openCode = h.openCode;
        cutLink = h.cutLink;
        const size_t lowest = std::min(h.lowest, h.tokens);
        dirty = std::min(dirty, lowest);
        survived = std::min(survived, lowest);
        holds.resize(k);
    }

    void noteHeldToken(int k, bool textOnly) {
        for (Held& h : holds) {
            if (size_t(k) >= h.tokens || h.tokenLogged[size_t(k)]) continue;
            h.tokenLogged[size_t(k)] = true;
            if (textOnly) h.textLog.emplace_back(k, tokens[size_t(k)].text.size());
            else h.tokenLog.emplace_back(k, tokens[size_t(k)]);
            h.lowest = std::min(h.lowest, size_t(k));
        }
    }

    void resetBottoms() {
        for (auto& a : bottoms)
            for (auto& b : a)
                for (int& v : b) v = -1;
    }

    void clear() {
        tokens.clear();
        delimiters.clear();
        brackets.clear();
        head = tail = -1;
        resetBottoms();
        globalDone = 0;
        openerLeft = openCode = cutLink = false;
        logging = false;
        tokenLog.clear();
        delimiterLog.clear();
        bracketLog.clear();
        dirty = 0;
        survived = 0;
        holds.clear();
    }

    // From here on changes are noted for undo(); what came before is kept for good.
    void mark() {
        logging = true;
        tokenLog.clear();
        delimiterLog.clear();
        bracketLog.clear();
        markTokens = tokens.size();
        markDelimiters = delimiters.size();
        markGlobalDone = globalDone;
        markHead = head;
        markTail = tail;
        std::copy(&bottoms[0][0][0], &bottoms[0][0][0] + 18, &markBottoms[0][0][0]);
    }

    void undo() {
        cut.clear();
        for (auto it = tokenLog.rbegin(); it != tokenLog.rend(); ++it) {
            if (it->length >= 0) {
                tokens[size_t(it->index)].text.truncate(it->length);
                cut.emplace_back(it->index, it->length);
            } else {
                tokens[size_t(it->index)] = std::move(it->token);
            }
            dirty = std::min(dirty, size_t(it->index));
        }
        tokens.resize(markTokens);
        dirty = std::min(dirty, markTokens);
        survived = std::min(survived, markTokens);
        for (auto it = delimiterLog.rbegin(); it != delimiterLog.rend(); ++it)
            delimiters[size_t(it->first)] = it->second;
        delimiters.resize(markDelimiters);
        for (auto it = bracketLog.rbegin(); it != bracketLog.rend(); ++it) {
            switch (it->what) {
            case BracketUndo::What::pushed: brackets.pop_back(); break;
            case BracketUndo::What::popped: brackets.push_back(it->bracket); break;
            case BracketUndo::What::active: brackets[size_t(it->index)].active = it->bracket.active; break;
            }
        }
        globalDone = markGlobalDone;
        head = markHead;
        tail = markTail;
        std::copy(&markBottoms[0][0][0], &markBottoms[0][0][0] + 18, &bottoms[0][0][0]);
        tokenLog.clear();
        delimiterLog.clear();
        bracketLog.clear();
        logging = false;
    }

    Token& token(int k) {
        noteHeldToken(k, false);
        if (logging && size_t(k) < markTokens) tokenLog.push_back({k, -1, tokens[size_t(k)]});
        dirty = std::min(dirty, size_t(k));
        return tokens[size_t(k)];
    }
    void appendText(int k, const QString& t) {
        noteHeldToken(k, true);
        if (logging && size_t(k) < markTokens) tokenLog.push_back({k, tokens[size_t(k)].text.size(), {}});
        dirty = std::min(dirty, size_t(k));
        tokens[size_t(k)].text += t;
    }
    Delimiter& delimiter(int d) {
        for (Held& h : holds) {
            if (size_t(d) >= h.delimiters || h.delimiterLogged[size_t(d)]) continue;
            h.delimiterLogged[size_t(d)] = true;
            h.delimiterLog.emplace_back(d, delimiters[size_t(d)]);
        }
        if (logging && size_t(d) < markDelimiters) delimiterLog.emplace_back(d, delimiters[size_t(d)]);
        return delimiters[size_t(d)];
    }
    void pushBracket(Bracket b) {
        if (logging) bracketLog.push_back({BracketUndo::What::pushed, 0, {}});
        brackets.push_back(b);
    }
    Bracket popBracket() {
        const Bracket b = brackets.back();
        if (logging) bracketLog.push_back({BracketUndo::What::popped, 0, b});
        brackets.pop_back();
        return b;
    }
    void deactivateBrackets() {
        for (size_t i = 0; i < brackets.size(); ++i) {
            if (!brackets[i].active) continue;
            if (logging) bracketLog.push_back({BracketUndo::What::active, int(i), brackets[i]});
            brackets[i].active = false;
        }
    }
};

class InlineParser {
public:
    // `from`: where parsing starts, the state holding what came before (see feed()).
    InlineParser(QStringView s, qsizetype from, State& state, Scratch& scratch)
        : s(s),
          n(s.size()),
          m_from(from),
          st(state),
          nextSpace(scratch.nextSpace),
          nextNonSpace(scratch.nextNonSpace),
          nextParen(scratch.nextParen),
          nextGt(scratch.nextGt),
          nextLtOrBreak(scratch.nextLtOrBreak),
          nextAutolinkStop(scratch.nextAutolinkStop),
          nextDoubleQuote(scratch.nextDoubleQuote),
          nextSingleQuote(scratch.nextSingleQuote),
          m_runsByLength(scratch.runsByLength),
          m_runCursor(scratch.runCursor) {
        indexBacktickRuns();
    }

    // The whole text at once.
    void run() {
        for (qsizetype i = m_from; i < n;) i = step(i);
        processEmphasis(-1);
    }

    // Parses s[from, n) onto the state. Each construct whose outcome no later
    // character can change is kept for good as it ends (its emphasis matched at
    // once where no bracket is open); from the first that waits on what follows
    // (a delimiter run or escape at the end, a code span, autolink or link
    // destination not yet closed) the changes are logged. Returns where the
    // kept part ends; State::undo() takes back the rest.
    qsizetype feed() {
        qsizetype commit = m_from;
        m_feeding = true;
        m_committing = true;
        st.mark();
        for (qsizetype i = m_from; i < n;) {
            m_ranOff = false;
            i = step(i);
            if (!m_committing) continue;
            if (m_ranOff) {
                m_committing = false;
                continue;
            }
            // Open brackets that no ']' in the text can close yet are taken as text
            // from here on, until one comes (see State::Held): they hold no emphasis back.
            // (Those taken as text lie under those that are not.)
            if (!st.brackets.empty() && !st.brackets.back().asText && st.holds.size() < State::kMaxHolds &&
                !closeBracketAfter(i - 1)) {
                State::Held& h = st.hold(i);
                h.bracket = true;
                h.lastBracket = qsizetype(st.brackets.size()) - 1;
                for (Bracket& b : st.brackets) b.asText = true;
            }
            if (st.brackets.empty() || st.brackets.back().asText) processPending();
            commit = i;
            st.mark();
        }
        // What is left is matched as the end of a whole text matches it.
        processPending();
        return commit;
    }

    // Whether the text after this one can change none of its runs: no emphasis,
    // bracket or code span is left waiting for its end, and no link's address
    // ran off its end. Valid after run().
    bool closed() const { return st.brackets.empty() && !st.openerLeft && !st.openCode && !st.cutLink; }

private:
    qsizetype step(qsizetype i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < n && isAsciiPunct(s[i + 1])) {
            text(QString(s[i + 1]));
            return i + 2;
        }
        if (c == u'`') return codeSpan(i);
        if (c == u'<') return autolink(i);
        if (c == u'[') {
            // A token of its own: it becomes the link's start when a destination follows.
            st.pushBracket({int(st.tokens.size()), st.tail, true});
            Token bracket;
            bracket.text = u"["_s;
            st.tokens.push_back(std::move(bracket));
            return i + 1;
        }
        if (c == u']') return closeBracket(i);
        if (c == u'*' || c == u'_' || c == u'~') return delimiterRun(i);
        // A backslash at the very end may yet escape what follows.
        if (c == u'\\' && i + 1 >= n) m_ranOff = true;
        qsizetype j = i + 1;
        while (j < n && !isSpecial(s[j])) ++j;
        text(s.mid(i, j - i).toString());
        return j;
    }

    // The look-ahead tables links and autolinks need, made the first time one may start.
    void indexLookAhead() {
        if (m_indexed) return;
        m_indexed = true;
        nextWhere(s, m_from, isWhitespace, nextSpace);
        nextWhere(
            s, m_from, [](QChar c) { return !isWhitespace(c); }, nextNonSpace);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'(' || c == u')'; }, nextParen);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'>'; }, nextGt);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'<' || c == u'\n' || c == u'\r'; }, nextLtOrBreak);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'<' || isWhitespace(c) || c.unicode() < 0x20; }, nextAutolinkStop);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'"'; }, nextDoubleQuote);
        nextWhere(
            s, m_from, [](QChar c) { return c == u'\''; }, nextSingleQuote);
    }
    static qsizetype ahead(const std::vector<qsizetype>& table, qsizetype from, qsizetype i) {
        return table[size_t(i - from)];
    }

    static bool isSpecial(QChar c) {
        return c == u'\\' || c == u'`' || c == u'<' || c == u'[' || c == u']' || c == u'*' || c == u'_' || c == u'~';
    }

    void text(QString t) {
        if (!st.tokens.empty() && st.tokens.back().kind == Token::Kind::text && !st.tokens.back().code &&
            (st.brackets.empty() || st.brackets.back().token != int(st.tokens.size()) - 1)) {
            st.appendText(int(st.tokens.size()) - 1, t);
            return;
        }
        Token token;
        token.text = std::move(t);
        st.tokens.push_back(std::move(token));
    }

    // ---- code spans ----

    void indexBacktickRuns() {
        for (std::vector<qsizetype>& runs : m_runsByLength) runs.clear();
        for (qsizetype i = m_from; i < n;) {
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
            st.openCode = true;
            // A stream keeps what follows as text until a closing run comes (see State::Held).
            if (m_feeding && m_committing && j < n && st.holds.size() < State::kMaxHolds) {
                st.hold(i).codeLength = qsizetype(length);
            } else {
                m_ranOff = true;
            }
            text(s.mid(i, j - i).toString());
            return j;
        }
        const qsizetype close = runs[cursor];
        // A run that reaches the end may grow, and a longer one closes nothing.
        if (j >= n || close + qsizetype(length) >= n) m_ranOff = true;
        QString content = s.mid(j, close - j).toString();
        content.replace(u'\n', u' ').replace(u'\r', u' ');
        if (content.size() >= 2 && content.front() == u' ' && content.back() == u' ' &&
            content.count(u' ') != content.size())
            content = content.mid(1, content.size() - 2);
        Token token;
        token.text = std::move(content);
        token.code = true;
        st.tokens.push_back(std::move(token));
        return close + qsizetype(length);
    }

    // ---- autolinks ----

    qsizetype autolink(qsizetype i) {
        qsizetype j = i + 1;
        if (j >= n) m_ranOff = true;
        if (j < n && s[j].isLetter() && s[j].unicode() < 0x80) {
            while (j < n && j - i - 1 < 33 && s[j].unicode() < 0x80 &&
                   (s[j].isLetterOrNumber() || s[j] == u'+' || s[j] == u'.' || s[j] == u'-'))
                ++j;
            const qsizetype schemeLength = j - i - 1;
            if (j >= n) m_ranOff = true;
            if (schemeLength >= 2 && schemeLength <= 32 && j < n && s[j] == u':') {
                indexLookAhead();
                const qsizetype close = ahead(nextGt, m_from, j);
                const qsizetype stop = ahead(nextAutolinkStop, m_from, j);
                if (close >= n && stop >= n) m_ranOff = true;
                if (close < n && stop > close) {
                    const QString address = s.mid(i + 1, close - i - 1).toString();
                    Token start;
                    start.kind = Token::Kind::linkStart;
                    start.url = QUrl(address);
                    st.tokens.push_back(std::move(start));
                    text(address);
                    Token end;
                    end.kind = Token::Kind::linkEnd;
                    st.tokens.push_back(std::move(end));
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
        const auto cut = [this] {
            st.cutLink = true;
            m_ranOff = true;
            return std::nullopt;
        };
        if (i + 1 >= n) return cut();
        if (s[i + 1] != u'(') return std::nullopt;
        indexLookAhead();
        qsizetype k = ahead(nextNonSpace, m_from, i + 2);
        if (k >= n) return cut();
        QString address;
        if (s[k] == u'<') {
            const qsizetype close = ahead(nextGt, m_from, k + 1);
            const qsizetype stop = ahead(nextLtOrBreak, m_from, k + 1);
            if (close >= n && stop >= n) return cut();
            if (close >= n || stop < close) return std::nullopt;
            address = s.mid(k + 1, close - k - 1).toString();
            k = close + 1;
        } else {
            const qsizetype end = std::min(ahead(nextSpace, m_from, k), ahead(nextParen, m_from, k));
            if (end < n && s[end] == u'(') return std::nullopt;
            address = s.mid(k, end - k).toString();
            k = end;
        }
        k = ahead(nextNonSpace, m_from, k);
        if (k >= n) return cut();
        if (s[k] == u'"' || s[k] == u'\'') {
            const qsizetype close = ahead(s[k] == u'"' ? nextDoubleQuote : nextSingleQuote, m_from, k + 1);
            if (close >= n) return cut();
            k = ahead(nextNonSpace, m_from, close + 1);
        }
        if (k >= n) return cut();
        if (s[k] != u')') return std::nullopt;
        return std::pair{k + 1, address};
    }

    qsizetype closeBracket(qsizetype i) {
        if (st.brackets.empty()) {
            text(u"]"_s);
            return i + 1;
        }
        const Bracket opener = st.popBracket();
        const std::optional<std::pair<qsizetype, QString>> link = opener.active ? destination(i) : std::nullopt;
        if (!link) {
            text(u"]"_s);
            return i + 1;
        }
        processEmphasis(opener.delimiterBottom);
        Token& start = st.token(opener.token);
        start.kind = Token::Kind::linkStart;
        start.text.clear();
        start.url = QUrl(link->second);
        Token end;
        end.kind = Token::Kind::linkEnd;
        st.tokens.push_back(std::move(end));
        // No links inside links.
        st.deactivateBrackets();
        return link->first;
    }

    // ---- emphasis ----

    qsizetype delimiterRun(qsizetype i) {
        const QChar c = s[i];
        qsizetype j = i;
        while (j < n && s[j] == c) ++j;
        // A run at the end may grow, and what follows decides how it flanks.
        if (j >= n) m_ranOff = true;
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
        st.tokens.push_back(std::move(token));
        if (st.tokens.back().canOpen || st.tokens.back().canClose) {
            st.delimiters.push_back({int(st.tokens.size()) - 1, st.tail, -1, true});
            const int index = int(st.delimiters.size()) - 1;
            if (st.tail >= 0) st.delimiter(st.tail).next = index;
            else st.head = index;
            st.tail = index;
        }
        return j;
    }

    void unlink(int d) {
        Delimiter& x = st.delimiter(d);
        x.live = false;
        if (x.prev >= 0) st.delimiter(x.prev).next = x.next;
        else st.head = x.next;
        if (x.next >= 0) st.delimiter(x.next).prev = x.prev;
        else st.tail = x.prev;
    }

    static int charIndex(QChar c) { return c == u'*' ? 0 : c == u'_' ? 1 : 2; }

    // Matches the closers from `current` on against the openers before them,
    // down to `bottom` (a delimiter index, −1 for all) and the limits in `openersBottom`.
    void match(int current, int bottom, Bottoms& openersBottom) {
        while (current >= 0) {
            const int closerToken = st.delimiters[size_t(current)].token;
            if (!st.tokens[size_t(closerToken)].canClose) {
                current = st.delimiters[size_t(current)].next;
                continue;
            }
            const Token& c = st.tokens[size_t(closerToken)];
            int& limit = openersBottom[charIndex(c.ch)][c.canOpen ? 1 : 0][c.original % 3];
            int opener = st.delimiters[size_t(current)].prev;
            bool found = false;
            while (opener >= 0 && opener != bottom && opener != limit) {
                const Token& o = st.tokens[size_t(st.delimiters[size_t(opener)].token)];
                if (o.ch == c.ch && o.canOpen) {
                    if (c.ch == u'~') {
                        if (o.count == c.count) {
                            found = true;
                            break;
                        }
                    } else {
                        const bool oddMatch = (o.canClose || c.canOpen) && (o.original + c.original) % 3 == 0 &&
                                              !(o.original % 3 == 0 && c.original % 3 == 0);
                        if (!oddMatch) {
                            found = true;
                            break;
                        }
                    }
                }
                opener = st.delimiters[size_t(opener)].prev;
            }
            if (!found) {
                limit = st.delimiters[size_t(current)].prev;
                const int next = st.delimiters[size_t(current)].next;
                if (!c.canOpen) unlink(current);
                current = next;
                continue;
            }
            Token& closer = st.token(closerToken);
            Token& o = st.token(st.delimiters[size_t(opener)].token);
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
            for (int between = st.delimiters[size_t(opener)].next; between != current && between >= 0;
                 between = st.delimiters[size_t(between)].next)
                st.delimiter(between).live = false;
            st.delimiter(opener).next = current;
            st.delimiter(current).prev = opener;
            const bool openerSpent = o.count == 0;
            const bool closerSpent = closer.count == 0;
            if (openerSpent) unlink(opener);
            if (closerSpent) {
                const int next = st.delimiters[size_t(current)].next;
                unlink(current);
                current = next;
            }
        }
    }

    // Matches the delimiter runs after `bottom` (a delimiter index, −1 for all)
    // and removes them from the list.
    void processEmphasis(int bottom) {
        Bottoms openersBottom;
        for (auto& a : openersBottom)
            for (auto& b : a)
                for (int& v : b) v = bottom;
        match(bottom >= 0 ? st.delimiters[size_t(bottom)].next : st.head, bottom, openersBottom);
        // Whatever is left above the bottom stays text.
        for (int d = bottom >= 0 ? st.delimiters[size_t(bottom)].next : st.head; d >= 0;
             d = st.delimiters[size_t(d)].next)
            st.delimiter(d).live = false;
        if (bottom >= 0) {
            st.delimiter(bottom).next = -1;
            st.tail = bottom;
        } else {
            st.openerLeft = st.head >= 0;
            st.head = st.tail = -1;
        }
    }

    // Matches the closers not matched yet against all that came before them,
    // as the end of a whole text does, keeping the openers for closers to come.
    void processPending() {
        size_t d = st.globalDone;
        while (d < st.delimiters.size() && !st.delimiters[d].live) ++d;
        if (d < st.delimiters.size()) match(int(d), -1, st.bottoms);
        st.globalDone = st.delimiters.size();
    }

    // Whether a ']' follows index i.
    bool closeBracketAfter(qsizetype i) {
        if (m_nextClose != -1 && m_nextClose <= i) m_nextClose = s.indexOf(u']', i + 1);
        return m_nextClose > i;
    }

    QStringView s;
    qsizetype n;
    qsizetype m_from;
    State& st;
    bool m_indexed = false;
    bool m_ranOff = false;
    // Within feed(), and whether all parsed so far is kept for good.
    bool m_feeding = false;
    bool m_committing = false;
    // The next ']' after the last bracket asked about (−1: none), 0 before the first.
    qsizetype m_nextClose = 0;
    std::vector<qsizetype>&nextSpace, &nextNonSpace, &nextParen, &nextGt, &nextLtOrBreak, &nextAutolinkStop,
        &nextDoubleQuote, &nextSingleQuote;
    std::vector<std::vector<qsizetype>>& m_runsByLength;
    std::vector<size_t>& m_runCursor;
};

bool keepsLink(const std::optional<QUrl>& url, Links links) {
    // Only web pages (and mail where allowed) are links; any other address leaves plain text.
    return url && (SafeLinks::isWebLink(*url) || (links == Links::webAndMail && SafeLinks::isMailLink(*url)));
}

// Draws tokens as runs: the styles open at each token, adjacent runs of one
// style merged. `chunk` > 0 also cuts runs at every multiple of that many
// characters, so a long run is never copied whole to grow at its end.
class RunWriter {
public:
    struct Styles {
        int emphasis = 0, strong = 0, strike = 0;
        std::optional<QUrl> link;
    };

    explicit RunWriter(qsizetype chunk = 0) : m_chunk(chunk) {}

    void token(const Token& t, Links links) {
        switch (t.kind) {
        case Token::Kind::text: add(t.text, t.code); break;
        case Token::Kind::delimiter:
            for (Mark m : t.closes) apply(m, -1);
            add(QString(t.count, t.ch), false);
            for (Mark m : t.opens) apply(m, +1);
            break;
        case Token::Kind::linkStart: styles.link = keepsLink(t.url, links) ? t.url : std::nullopt; break;
        case Token::Kind::linkEnd: styles.link.reset(); break;
        }
    }

    void add(QStringView t, bool code) {
        if (!t.isEmpty()) touch(runs.size() - 1);
        while (!t.isEmpty()) {
            qsizetype room = m_chunk > 0 ? m_chunk - m_chars % m_chunk : t.size();
            // A surrogate pair stays in one run.
            if (room < t.size() && t[room - 1].isHighSurrogate() && t[room].isLowSurrogate()) ++room;
            const QStringView piece = t.left(std::min(room, t.size()));
            InlineRun run{QString(), styles.emphasis > 0, styles.strong > 0, code, styles.strike > 0, styles.link};
            const bool boundary = m_chunk > 0 && m_chars % m_chunk == 0;
            if (!runs.isEmpty() && !boundary) {
                InlineRun& last = runs.back();
                if (last.emphasis == run.emphasis && last.strong == run.strong && last.code == run.code &&
                    last.strikethrough == run.strikethrough && last.link == run.link) {
                    last.text += piece;
                    m_chars += piece.size();
                    t = t.mid(piece.size());
                    continue;
                }
            }
            run.text = piece.toString();
            runs.append(std::move(run));
            m_starts.push_back(m_chars);
            m_chars += piece.size();
            t = t.mid(piece.size());
        }
    }

    // Drops what was drawn from character `at` on.
    void truncate(qsizetype at) {
        while (!m_starts.empty() && m_starts.back() >= at) {
            m_starts.pop_back();
            runs.removeLast();
        }
        touch(runs.size());
        if (!runs.isEmpty() && at - m_starts.back() < runs.back().text.size()) {
            runs.back().text.truncate(at - m_starts.back());
            touch(runs.size() - 1);
        }
        m_chars = at;
    }

    qsizetype characters() const { return m_chars; }

    // The first run changed, added or removed since the last call; those before it are as they were.
    qsizetype takeChanged() {
        const qsizetype from = std::min(m_changed, runs.size());
        m_changed = runs.size();
        return from;
    }

    QList<InlineRun> runs;
    Styles styles;

private:
    void apply(Mark m, int delta) {
        (m == Mark::emphasis ? styles.emphasis : m == Mark::strong ? styles.strong : styles.strike) += delta;
    }

    void touch(qsizetype run) { m_changed = std::min(m_changed, std::max<qsizetype>(run, 0)); }

    qsizetype m_chunk;
    qsizetype m_chars = 0;
    std::vector<qsizetype> m_starts;
    qsizetype m_changed = 0;
};

void appendNumber(QString& out, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* c = digits; c != end; ++c) out += QLatin1Char(*c);
}

// The text's UTF-16 checked from `from` on: the index up to which it is well
// formed (a high surrogate at the very end waits for its pair), or −1 when a
// lone surrogate makes it ill-formed for good.
qsizetype wellFormedUpTo(QStringView s, qsizetype from) {
    qsizetype i = from;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= s.size()) return i;
            if (!s[i + 1].isLowSurrogate()) return -1;
            i += 2;
        } else if (c.isLowSurrogate()) {
            return -1;
        } else {
            ++i;
        }
    }
    return i;
}

}  // namespace

std::optional<QList<InlineRun>> parseInline(QStringView text, Links links) { return parseInline(text, links, nullptr); }

std::optional<QList<InlineRun>> parseInline(QStringView text, Links links, bool* closed) {
    if (closed) *closed = false;
    if (!text.isValidUtf16()) return std::nullopt;
    thread_local Scratch scratch;
    thread_local State state;
    state.clear();
    InlineParser parser(text, 0, state, scratch);
    parser.run();
    if (closed) *closed = parser.closed();
    RunWriter writer;
    for (const Token& t : state.tokens) writer.token(t, links);
    return std::move(writer.runs);
}

struct InlineStream::Impl {
    State state;
    Scratch scratch;
    RunWriter writer{kChunk};
    // Per drawn token: where its runs start, the styles open there, and how
    // many characters of its text were drawn (text tokens).
    struct Drawn {
        qsizetype at = 0;
        RunWriter::Styles styles;
        qsizetype characters = 0;
    };
    std::deque<Drawn> drawn;
    // How many characters are parsed for good, and how far the text is checked.
    qsizetype committed = 0;
    qsizetype checked = 0;
    // How far the text has been searched for what takes a hold back.
    qsizetype heldScanned = 0;
    qsizetype size = 0;
    bool illFormed = false;

    // Draws the tokens from the first that changed.
    void draw(Links links) {
        const std::deque<Token>& tokens = state.tokens;
        size_t k = std::min(state.dirty, drawn.size());
        if (k < drawn.size()) {
            const Drawn d = drawn[k];
            // A text token only grows or shrinks at its end: what it shares with what was drawn stays.
            qsizetype keep = 0;
            if (k < state.survived && tokens[k].kind == Token::Kind::text && !tokens[k].code)
                keep = std::min(d.characters, tokens[k].text.size());
            writer.truncate(d.at + keep);
            writer.styles = d.styles;
            drawn.resize(k);
            if (keep > 0) {
                writer.add(QStringView(tokens[k].text).mid(keep), false);
                drawn.push_back({d.at, d.styles, tokens[k].text.size()});
                ++k;
            }
        }
        for (; k < tokens.size(); ++k) {
            drawn.push_back({writer.characters(), writer.styles, 0});
            writer.token(tokens[k], links);
            if (tokens[k].kind == Token::Kind::text) drawn.back().characters = tokens[k].text.size();
        }
        state.dirty = state.survived = tokens.size();
    }

    // What was held at a bracket or code span taken as text is taken back when
    // text after it may close it: a ']', or a run of backticks of its length
    // (one at the end too, which may yet grow). The earliest such is taken back.
    void takeBackHeld(QStringView text) {
        std::vector<State::Held>& holds = state.holds;
        if (holds.empty()) return;
        size_t back = holds.size();
        const auto earliest = [&](auto closes) {
            for (size_t k = 0; k < back; ++k)
                if (closes(holds[k])) back = k;
        };
        // Each ']' may close the innermost bracket still open: those not taken as text first.
        const std::vector<Bracket>& open = state.brackets;
        qsizetype closers = 0;
        for (qsizetype i = committed; i < text.size(); ++i)
            if (text[i] == u']') ++closers;
        for (auto b = open.rbegin(); b != open.rend() && !b->asText && closers > 0; ++b) --closers;
        if (closers > 0) {
            qsizetype asText = 0;
            for (const Bracket& b : open) asText += b.asText ? 1 : 0;
            const qsizetype lowest = std::max<qsizetype>(0, asText - closers);
            earliest([lowest](const State::Held& h) { return h.bracket && h.lastBracket >= lowest; });
        }
        for (qsizetype i = heldScanned; i < text.size();) {
            if (text[i] == u'`') {
                qsizetype j = i;
                while (j < text.size() && text[j] == u'`') ++j;
                // Not its own opening run.
                earliest([i, length = j - i](const State::Held& h) { return h.codeLength == length && h.at < i; });
                i = j;
            } else {
                ++i;
            }
        }
        if (back == holds.size()) return;
        committed = holds[back].at;
        state.restoreHeld(back);
    }
};

InlineStream::InlineStream(Links links) : m_links(links), d(std::make_unique<Impl>()) {}
InlineStream::~InlineStream() = default;

void InlineStream::reset() {
    d = std::make_unique<Impl>();
    m_runs.reset();
    m_lastParsed = 0;
    m_changedFrom = 0;
}

const std::optional<QList<InlineRun>>& InlineStream::update(QStringView text) {
    // A text that does not go on from the last one is parsed afresh.
    if (text.size() < d->size || (d->committed > 0 && text.size() < d->committed)) reset();
    d->size = text.size();
    if (!d->illFormed) {
        const qsizetype upTo = wellFormedUpTo(text, d->checked);
        d->illFormed = upTo < 0;
        if (upTo >= 0) d->checked = upTo;
    }
    m_lastParsed = text.size() - d->committed;
    if (d->illFormed || d->checked < text.size()) {
        m_runs.reset();
        m_changedFrom = 0;
        return m_runs;
    }
    d->takeBackHeld(text);
    m_lastParsed = text.size() - d->committed;
    InlineParser parser(text, d->committed, d->state, d->scratch);
    const qsizetype commit = parser.feed();
    d->draw(m_links);
    // Only what the writer changed is copied: the list stays this stream's own, so it is patched in place.
    const QList<InlineRun>& drawn = d->writer.runs;
    m_changedFrom = m_runs ? std::min(d->writer.takeChanged(), m_runs->size()) : 0;
    if (!m_runs) {
        d->writer.takeChanged();
        m_runs.emplace();
    }
    m_runs->resize(m_changedFrom);
    m_runs->reserve(drawn.size());
    for (qsizetype i = m_changedFrom; i < drawn.size(); ++i) m_runs->append(drawn.at(i));
    d->committed = commit;
    // A run of backticks at the end is searched again: it may grow.
    d->heldScanned = text.size();
    while (d->heldScanned > 0 && text[d->heldScanned - 1] == u'`') --d->heldScanned;
    d->state.undo();
    // What was drawn of a text token beyond where it was cut back is no longer its text.
    for (const auto& [index, length] : d->state.cut)
        if (size_t(index) < d->drawn.size())
            d->drawn[size_t(index)].characters = std::min(d->drawn[size_t(index)].characters, length);
    return m_runs;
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
