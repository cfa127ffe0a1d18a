/*
 * Turns JSON text into a flat tape of nodes and reads values back from it. Document::parse stores
 * the bytes, then Parser walks them once by recursive descent, appending a container's node before
 * its children and filling in its end index when it closes. Value and its iterators hold just a
 * document pointer and a node index, and step over whole subtrees by jumping to end.
 * splitArrayMember works ahead of the parser: Delimiter finds the elements of one array by bracket
 * matching, and what remains is parsed as a normal document. Malformed input leaves as a
 * DecodeError with a byte offset.
 */
#include "Models/JsonDocument.h"

#include "Models/JsonCodec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cstring>

namespace json {

// ---- parser ---------------------------------------------------------------------

class Parser {
public:
    // The pointers reach into doc.m_source, so the source must be in place before construction and
    // stay unchanged during the run. m_p is initialised from m_base, which relies on m_base being
    // declared first.
    explicit Parser(Document& doc)
        : m_doc(doc), m_base(doc.m_source.constData()), m_p(m_base), m_end(m_base + doc.m_source.size()) {}

    void run() {
        skipSpace();
        // value() reads the current byte without a bounds check, so empty or blank text has to be
        // turned away here.
        if (m_p == m_end) fail("unexpected end of data");
        value(0);
        skipSpace();
        // A complete value must be the whole text: "1 2" stops here with the offset of the 2.
        if (m_p != m_end) fail("garbage after the value");
    }

private:
    // Bounds the recursion between value(), object() and array(), and so the stack used. The
    // outermost container has depth 1, so 512 nested brackets pass and the 513th fails.
    static constexpr int kMaxDepth = 512;

    // The reported offset is wherever m_p stands, so callers leave it at or just after the
    // offending byte before calling.
    [[noreturn]] void fail(const char* reason) const {
        throw DecodeError(DecodeError::Kind::DataCorrupted, QString(),
                          QStringLiteral("The given data was not valid JSON: %1 at offset %2")
                              .arg(QLatin1String(reason))
                              .arg(qint64(m_p - m_base)));
    }

    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }

    std::uint32_t push(Value::Type type) { return m_doc.m_nodes.push(type); }

    // Must run after the last descendant is pushed, since end is simply the tape's current length.
    // For {"a":[1,2]} the tape is object 0, key 1, array 2, numbers 3 and 4; both the array and
    // the object get end 5.
    void finish(std::uint32_t index) { m_doc.m_nodes[index].end = std::uint32_t(m_doc.m_nodes.size()); }

    // Expects m_p on an existing non-space byte. depth counts the containers already open around
    // this value.
    void value(int depth) {
        switch (*m_p) {
        case '{': object(depth + 1); return;
        case '[': array(depth + 1); return;
        case '"': string(); return;
        case 't': literal("true", Value::Type::Bool, true); return;
        case 'f': literal("false", Value::Type::Bool, false); return;
        case 'n': literal("null", Value::Type::Null, false); return;
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) {
                number();
                return;
            }
            fail("unexpected character");
        }
    }

    void literal(const char* word, Value::Type type, bool flag) {
        const size_t n = std::strlen(word);
        // The length test comes first so that memcmp stays inside the text. Letters after the
        // word, as in "nullx", are not noticed here; the caller fails on them when it looks for a
        // separator or the end.
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) fail("invalid literal");
        m_p += n;
        const std::uint32_t i = push(type);
        m_doc.m_nodes[i].flag = flag;
        finish(i);
    }

    void object(int depth) {
        if (depth > kMaxDepth) fail("too deeply nested");
        // The node goes on the tape before its children, so its first key lands at index + 1. The
        // index is kept because size and end are known only at the closing brace.
        const std::uint32_t index = push(Value::Type::Object);
        ++m_p;
        std::uint32_t count = 0;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
        } else {
            // A comma leads back to the key check, so a trailing comma as in {"a":1,} fails with
            // "expected a key string".
            for (;;) {
                skipSpace();
                if (m_p >= m_end || *m_p != '"') fail("expected a key string");
                // Keys are ordinary string nodes without children, so a key always takes one slot
                // and its value sits at the next index. find() and MemberIterator depend on this.
                string();
                skipSpace();
                if (m_p >= m_end || *m_p != ':') fail("expected ':'");
                ++m_p;
                skipSpace();
                if (m_p >= m_end) fail("unexpected end of data");
                value(depth);
                ++count;
                skipSpace();
                if (m_p >= m_end) fail("unterminated object");
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (*m_p == '}') {
                    ++m_p;
                    break;
                }
                fail("expected ',' or '}'");
            }
        }
        // Counts members, not nodes: a key and its value add one together, and nested values add
        // nothing.
        m_doc.m_nodes[index].size = count;
        finish(index);
    }

    void array(int depth) {
        if (depth > kMaxDepth) fail("too deeply nested");
        const std::uint32_t index = push(Value::Type::Array);
        ++m_p;
        std::uint32_t count = 0;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                if (m_p >= m_end) fail("unexpected end of data");
                // After a comma a value is required, so [1,] fails here because value() does not
                // accept ']'.
                value(depth);
                ++count;
                skipSpace();
                if (m_p >= m_end) fail("unterminated array");
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (*m_p == ']') {
                    ++m_p;
                    break;
                }
                fail("expected ',' or ']'");
            }
        }
        m_doc.m_nodes[index].size = count;
        finish(index);
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits as one UTF-16 unit, 00e9 giving 233. m_p moves only once all four are
    // valid, so an error offset points at the first digit.
    std::uint32_t hex4() {
        if (m_end - m_p < 4) fail("truncated \\u escape");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(m_p[i]);
            if (h < 0) fail("invalid \\u escape");
            v = v * 16 + std::uint32_t(h);
        }
        m_p += 4;
        return v;
    }

    // Encodes one code point in one to four bytes, for example 0xE9 as C3 A9 and 0x20AC as E2 82
    // AC. Surrogates are not filtered here; string() replaces or combines them beforehand.
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    // Whether any of the eight bytes ends or escapes a string: a quote, a
    // backslash or a control character.
    static bool endsOrEscapes(std::uint64_t bytes) {
        // Each byte is tested in parallel. XOR with a repeated character turns a match into 0, and
        // subtracting 1 from 0 sets the high bit: for a quote, 0x22 ^ 0x22 = 0, then 0xFF & 0x80 =
        // 0x80. The ~x and ~bytes masks keep bytes of 0x80 and above, as in UTF-8 sequences, from
        // counting. A borrow can mark a neighbouring byte wrongly, but only when a real hit lies
        // below it, so the yes or no answer stays exact.
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        const auto zero = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
        return (zero(bytes ^ (ones * '"')) | zero(bytes ^ (ones * '\\')) | ((bytes - ones * 0x20) & ~bytes & highs)) !=
               0;
    }

    // Has two outcomes. A string without a backslash becomes a node pointing into the source, with
    // nothing copied; at the first backslash the text is rebuilt in m_strings. The node is pushed
    // only at the closing quote, in both cases.
    void string() {
        ++m_p;  // opening quote
        const char* start = m_p;
        // Plain stretches are passed over eight bytes at a time.
        std::uint64_t eight;
        while (m_end - m_p >= 8 && (std::memcpy(&eight, m_p, 8), !endsOrEscapes(eight))) m_p += 8;
        // Goes byte by byte through the block that stopped the fast loop, or the last seven bytes
        // or fewer.
        while (m_p < m_end) {
            // Unsigned, because a UTF-8 byte such as 0xC3 would be negative in a signed char and
            // pass for a control character.
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                const std::uint32_t i = push(Value::Type::String);
                auto& n = m_doc.m_nodes[i];
                n.inSource = true;
                n.offset = std::uint32_t(start - m_base);
                n.size = std::uint32_t(m_p - start);
                n.end = i + 1;
                ++m_p;
                return;
            }
            if (c == '\\') break;
            if (c < 0x20) fail("unescaped control character in string");
            ++m_p;
        }
        if (m_p >= m_end) fail("unterminated string");

        // Escapes: copy into the document's string buffer.
        std::string& out = m_doc.m_strings;
        // An offset and not a pointer, since m_strings may reallocate as it grows. All escaped
        // strings of the document share this buffer, each found by its offset and size.
        const size_t offset = out.size();
        // Copies the plain stretch already passed. For the source text ab\n, "ab" is copied here
        // and the loop adds the newline, giving size 3.
        out.append(start, size_t(m_p - start));
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                const std::uint32_t i = push(Value::Type::String);
                auto& n = m_doc.m_nodes[i];
                n.offset = std::uint32_t(offset);
                n.size = std::uint32_t(out.size() - offset);
                n.end = i + 1;
                ++m_p;
                return;
            }
            if (c < 0x20) fail("unescaped control character in string");
            if (c != '\\') {
                out.push_back(char(c));
                ++m_p;
                continue;
            }
            ++m_p;
            if (m_p >= m_end) fail("unterminated escape");
            const char e = *m_p++;
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                std::uint32_t cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00) {
                    // A high surrogate must be followed by an escaped low one.
                    if (m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                        m_p += 2;
                        const std::uint32_t low = hex4();
                        // Joins the pair into one code point: D83D and DE00 give 0x10000 + (0x3D
                        // << 10) + 0x200 = 0x1F600.
                        if (low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        else {
                            appendUtf8(out, 0xFFFD);
                            cp = low >= 0xD800 && low < 0xE000 ? 0xFFFD : low;
                        }
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    cp = 0xFFFD;
                }
                appendUtf8(out, cp);
                break;
            }
            default: fail("invalid escape");
            }
        }
        fail("unterminated string");
    }

    // Checks the JSON grammar by hand before converting, because std::from_chars accepts forms
    // that JSON forbids, such as leading zeros. The scan also fixes where the token ends.
    void number() {
        const char* start = m_p;
        bool integral = true;
        if (*m_p == '-') ++m_p;
        if (m_p >= m_end) fail("invalid number");
        // A leading zero stands alone. In 01 the token ends after the 0, and the caller then fails
        // on the 1.
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        } else {
            fail("invalid number");
        }
        if (m_p < m_end && *m_p == '.') {
            // A fraction or exponent rules out the integer form even for whole values, so 1.0 and
            // 1e3 are stored as doubles.
            integral = false;
            ++m_p;
            if (m_p >= m_end || *m_p < '0' || *m_p > '9') fail("invalid number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (m_p >= m_end || *m_p < '0' || *m_p > '9') fail("invalid number");
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        const std::uint32_t i = push(Value::Type::Number);
        auto& n = m_doc.m_nodes[i];
        n.end = i + 1;
        // Index of the entry that the push_back below will add, so it has to be read first. Each
        // path that returns adds exactly one entry.
        n.offset = std::uint32_t(m_doc.m_numbers.size());
        Document::Number number{};
        if (integral) {
            std::int64_t v = 0;
            const auto r = std::from_chars(start, m_p, v);
            // An integer too large for 64 bits, such as 9223372036854775808, fails this test and
            // is stored as a double instead.
            if (r.ec == std::errc() && r.ptr == m_p) {
                number.integer = true;
                number.i = v;
                m_doc.m_numbers.push_back(number);
                return;
            }
        }
        double d = 0;
        const auto r = std::from_chars(start, m_p, d);
        // from_chars moves past the whole number even when the result is out of range, so 1e400
        // gets through this check and is refused by the next one.
        if (r.ptr != m_p) fail("invalid number");
        if (r.ec == std::errc::result_out_of_range) fail("number out of range");
        number.d = d;
        m_doc.m_numbers.push_back(number);
    }

    Document& m_doc;
    const char* m_base;
    const char* m_p;
    const char* m_end;
};

// The bytes are moved in before the Parser takes pointers to them. If parsing throws, the
// half-filled document is destroyed with the shared_ptr, so callers get a complete tape or none.
std::shared_ptr<const Document> Document::parse(QByteArray bytes) {
    auto doc = std::make_shared<Document>();
    doc->m_source = std::move(bytes);
    Parser(*doc).run();
    return doc;
}

// ---- splitting an array out ----------------------------------------------------------

namespace {

// Finds where values end without building them, at any depth: it keeps one
// byte per open bracket and never recurses.
class Delimiter {
public:
    Delimiter(const char* begin, const char* end) : m_base(begin), m_p(begin), m_end(end) {}

    // May still stand before white space; callers that need the first byte of a value call peek()
    // first.
    const char* position() const { return m_p; }
    bool atEnd() { return skipSpace() == m_end; }
    char peek() {
        if (skipSpace() == m_end) fail("unexpected end of data");
        return *m_p;
    }
    void expect(char c) {
        if (peek() != c) fail("unexpected character");
        ++m_p;
    }
    // Consumes c only when it comes next. At the end of the text peek() throws, so false means
    // that some other byte follows.
    bool take(char c) {
        if (peek() != c) return false;
        ++m_p;
        return true;
    }

    // Moves past one string.
    void skipString() {
        expect('"');
        while (m_p < m_end) {
            if (*m_p == '\\') {
                if (m_end - m_p < 2) break;
                m_p += 2;
                continue;
            }
            if (*m_p++ == '"') return;
        }
        fail("unterminated string");
    }

    // Moves past one value: a string, a bare word, or brackets that pair up
    // with whatever lies between them.
    void skipValue() {
        // The closing brackets still owed, innermost last: after [{ it holds "]}", so the next
        // closer must be }.
        std::string open;
        do {
            const char c = peek();
            if (c == '"') {
                skipString();
            } else if (c == '[' || c == '{') {
                open.push_back(c == '[' ? ']' : '}');
                ++m_p;
            } else if (c == ']' || c == '}') {
                if (open.empty() || open.back() != c) fail("unpaired bracket");
                open.pop_back();
                ++m_p;
            } else if (c == ',' || c == ':') {
                // Inside brackets, separators are passed without checking their place. With
                // nothing open, one stands where the value should be.
                if (open.empty()) fail("unexpected character");
                ++m_p;
            } else {
                const char* start = m_p;
                while (m_p < m_end && !std::strchr(",:[]{}\" \t\r\n", *m_p)) ++m_p;
                // Only a zero byte gets here without progress: strchr matches it against the
                // string's terminator. Failing keeps the loop from spinning on that byte inside an
                // open bracket.
                if (m_p == start) fail("unexpected character");
            }
        } while (!open.empty());
    }

    [[noreturn]] void fail(const char* reason) const {
        throw DecodeError(DecodeError::Kind::DataCorrupted, QString(),
                          QStringLiteral("The given data was not valid JSON: %1 at offset %2")
                              .arg(QLatin1String(reason))
                              .arg(qint64(m_p - m_base)));
    }

private:
    const char* skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
        return m_p;
    }

    const char* m_base;
    const char* m_p;
    const char* m_end;
};

}  // namespace

// Makes one pass over the outer object, noting where the array begins and ends, then builds the
// rest from the bytes on either side of it.
SplitArray splitArrayMember(const QByteArray& bytes, QLatin1StringView key, std::size_t most) {
    const char* const base = bytes.constData();
    Delimiter d(base, base + bytes.size());
    SplitArray out;
    const char* arrayBegin = nullptr;
    const char* arrayEnd = nullptr;
    d.expect('{');
    if (!d.take('}')) {
        do {
            const char* const keyBegin = d.position();
            d.skipString();
            const QByteArray keyText(keyBegin, d.position() - keyBegin);
            d.expect(':');
            // The key is parsed so that an escaped spelling matches too. Only the first match is
            // taken apart; a later member with the same name is skipped like the others and stays
            // in the rest.
            if (arrayBegin || !Document::parse(keyText)->root().equals(key)) {
                d.skipValue();
                continue;
            }
            if (d.peek() != '[') d.fail("the array is missing");
            arrayBegin = d.position();
            d.expect('[');
            if (!d.take(']')) {
                do {
                    // Called to skip white space, so that the element's text begins at its first
                    // byte.
                    d.peek();
                    const char* const element = d.position();
                    d.skipValue();
                    // The count rises for each element while copying stops at most: with three
                    // elements and most = 2, count is 3 and two texts are kept.
                    if (out.count++ < most) out.elements.emplace_back(element, d.position() - element);
                } while (d.take(','));
                d.expect(']');
            }
            arrayEnd = d.position();
        } while (d.take(','));
        d.expect('}');
    }
    if (!d.atEnd()) d.fail("garbage after the value");
    if (!arrayBegin) d.fail("the array is missing");
    // What is left is small and shallow: the parser checks it in full.
    QByteArray rest;
    rest.reserve(bytes.size() - (arrayEnd - arrayBegin) + 2);
    // {"n":1,"items":[1,2]} becomes {"n":1,"items":[]}, 21 - 5 + 2 = 18 bytes. Error offsets from
    // the parse below refer to this shortened text.
    rest.append(base, arrayBegin - base).append("[]").append(arrayEnd, base + bytes.size() - arrayEnd);
    out.rest = Document::parse(std::move(rest));
    return out;
}

// ---- values ---------------------------------------------------------------------

Value::Type Value::type() const { return m_doc ? m_doc->m_nodes[m_index].type : Type::Undefined; }

bool Value::toBool() const { return type() == Type::Bool && m_doc->m_nodes[m_index].flag; }

// Gives 0 for anything but a number. The integer flag says which union member was stored, so it is
// checked before reading either.
double Value::toDouble() const {
    if (type() != Type::Number) return 0;
    const auto& n = m_doc->m_numbers[m_doc->m_nodes[m_index].offset];
    return n.integer ? double(n.i) : n.d;
}

bool Value::isInteger() const {
    return type() == Type::Number && m_doc->m_numbers[m_doc->m_nodes[m_index].offset].integer;
}

// A number stored as a double is cut toward zero, 2.9 giving 2. Callers that need an exact integer
// test isInteger() first.
std::int64_t Value::toInteger() const {
    if (type() != Type::Number) return 0;
    const auto& n = m_doc->m_numbers[m_doc->m_nodes[m_index].offset];
    return n.integer ? n.i : std::int64_t(n.d);
}

// The view points into the document's own buffers, so it must not outlive the document. Other
// types give an empty view.
std::string_view Value::utf8() const {
    if (type() != Type::String) return {};
    const auto& n = m_doc->m_nodes[m_index];
    const char* base = n.inSource ? m_doc->m_source.constData() : m_doc->m_strings.data();
    return std::string_view(base + n.offset, n.size);
}

QString Value::toString() const {
    const std::string_view s = utf8();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Compares raw bytes without converting Latin-1 to UTF-8, so it suits ASCII text. The type test is
// needed because utf8() is also empty for non-strings, which would otherwise equal an empty text.
bool Value::equals(QLatin1StringView text) const {
    const std::string_view s = utf8();
    return type() == Type::String && s.size() == size_t(text.size()) &&
           std::memcmp(s.data(), text.data(), s.size()) == 0;
}

// A string node keeps its byte length in the same field, so the type is checked to return 0 for
// it.
std::uint32_t Value::size() const {
    const Type t = type();
    return t == Type::Array || t == Type::Object ? m_doc->m_nodes[m_index].size : 0;
}

Value::ElementIterator& Value::ElementIterator::operator++() {
    // end lies one past the last descendant, which is the next sibling or, after the last element,
    // the range's own end.
    m_index = m_doc->m_nodes[m_index].end;
    return *this;
}

Value::Range Value::elements() const {
    // Equal indexes make an empty range, so looping over a non-array, undefined included, runs
    // zero times and never touches m_doc.
    if (type() != Type::Array) return {{m_doc, 0}, {m_doc, 0}};
    return {{m_doc, m_index + 1}, {m_doc, m_doc->m_nodes[m_index].end}};
}

Value::Member Value::MemberIterator::operator*() const { return {Value(m_doc, m_index), Value(m_doc, m_index + 1)}; }

Value::MemberIterator& Value::MemberIterator::operator++() {
    // Jumps from the key over its value, nested contents included, to the next key.
    m_index = m_doc->m_nodes[m_index + 1].end;
    return *this;
}

Value::MemberRange Value::members() const {
    if (type() != Type::Object) return {{m_doc, 0}, {m_doc, 0}};
    return {{m_doc, m_index + 1}, {m_doc, m_doc->m_nodes[m_index].end}};
}

// Searches from the hint to the end, then wraps round to the keys before it, so order affects
// speed but not whether a key is found. A miss leaves the hint as it was.
Value Value::find(QLatin1StringView key, std::uint32_t* hint) const {
    if (type() != Type::Object) return {};
    const auto& nodes = m_doc->m_nodes;
    const std::uint32_t first = m_index + 1;
    const std::uint32_t last = nodes[m_index].end;
    const size_t keySize = size_t(key.size());
    auto matches = [&](std::uint32_t k) {
        const auto& n = nodes[k];
        if (n.size != keySize) return false;
        const char* base = n.inSource ? m_doc->m_source.constData() : m_doc->m_strings.data();
        return std::memcmp(base + n.offset, key.data(), keySize) == 0;
    };
    // A hint must come from an earlier search of the same object, since only its range is tested,
    // not that it indexes a key. Zero means start at the first key. In {"a":1,"b":2}, finding a at
    // index 1 sets the hint to 3, where b is; finding b sets it to 5, which is the end, so the
    // next search starts over.
    std::uint32_t start = hint && *hint > first && *hint < last ? *hint : first;
    for (std::uint32_t k = start; k < last; k = nodes[k + 1].end) {
        if (matches(k)) {
            if (hint) *hint = nodes[k + 1].end;
            return Value(m_doc, k + 1);
        }
    }
    for (std::uint32_t k = first; k < start; k = nodes[k + 1].end) {
        if (matches(k)) {
            if (hint) *hint = nodes[k + 1].end;
            return Value(m_doc, k + 1);
        }
    }
    return {};
}

// Recurses once per nesting level, which the parser's depth limit keeps bounded.
QJsonValue Value::toQJsonValue() const {
    switch (type()) {
    case Type::Undefined: return QJsonValue(QJsonValue::Undefined);
    case Type::Null: return QJsonValue(QJsonValue::Null);
    case Type::Bool: return toBool();
    // Integers are passed on as qint64 because a double holds whole numbers exactly only up to
    // 2^53.
    case Type::Number: return isInteger() ? QJsonValue(qint64(toInteger())) : QJsonValue(toDouble());
    case Type::String: return toString();
    case Type::Array: {
        QJsonArray a;
        for (Value e : elements()) a.append(e.toQJsonValue());
        return a;
    }
    case Type::Object: {
        QJsonObject o;
        // QJsonObject keeps one value per key, so the last of several equal keys wins, and the
        // written order is lost.
        for (Member m : members()) o.insert(m.key.toString(), m.value.toQJsonValue());
        return o;
    }
    }
    return {};
}

}  // namespace json
