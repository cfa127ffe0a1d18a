/*
 * Appends JSON text to one buffer as calls arrive, with a stack holding one frame per open array
 * or object. The frame's count decides where commas go, and a flag set by the key methods lets the
 * following value skip that step. Callers must close each array or object with its matching end
 * call and write a key before each object value. When sorting is on, an object's members are put
 * in order as it closes, using offsets noted while they were written.
 */
#include "Models/JsonWriter.h"

#include "Models/JsonCodec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace json {

// The date form is only carried for callers to read back; no method here acts on it.
Writer::Writer(DateForm dates, bool sortKeys) : m_dates(dates), m_sortKeys(sortKeys) { m_out.reserve(256); }

// Runs before each value, including an opening bracket. After a key the comma is already handled,
// so it only clears the flag; in an array it adds a comma from the second element on; at top level
// it adds nothing.
void Writer::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_stack.empty()) {
        Frame& f = m_stack.back();
        if (f.count++ > 0) m_out.append(',');
    }
}

void Writer::null() {
    beforeValue();
    m_out.append("null", 4);
}

void Writer::boolean(bool b) {
    beforeValue();
    if (b) m_out.append("true", 4);
    else m_out.append("false", 5);
}

void Writer::integer(std::int64_t n) {
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the length comes from the returned pointer.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    m_out.append(buf, qsizetype(r.ptr - buf));
}

void Writer::real(double n) {
    // Checked before beforeValue, so a rejected number leaves neither a stray comma nor a changed
    // count.
    if (!std::isfinite(n)) throw EncodeError(QStringLiteral("Unable to encode a non-finite number"));
    beforeValue();
    if (n == 0) n = 0;  // -0 is written as 0
    char buf[32];
    // Shortest text that reads back as the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    m_out.append(buf, qsizetype(r.ptr - buf));
}

// Converts UTF-16 to quoted UTF-8 in one pass. ASCII is copied or escaped unit by unit; everything
// else is gathered into a code point and written as two to four bytes.
void Writer::writeEscaped(QStringView s) {
    m_out.append('"');
    const QChar* p = s.data();
    const QChar* end = p + s.size();
    while (p < end) {
        const char16_t c = p->unicode();
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                m_out.append('\\');
                m_out.append(char(c));
            } else if (c < 0x20) {
                switch (c) {
                case '\n': m_out.append("\\n", 2); break;
                case '\r': m_out.append("\\r", 2); break;
                case '\t': m_out.append("\\t", 2); break;
                case '\b': m_out.append("\\b", 2); break;
                case '\f': m_out.append("\\f", 2); break;
                default: {
                    static const char hex[] = "0123456789abcdef";
                    const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                    m_out.append(esc, 6);
                }
                }
            } else {
                m_out.append(char(c));
            }
            ++p;
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1].unicode())) {
            cp = QChar::surrogateToUcs4(c, p[1].unicode());
            // Skips the high half of the pair; the shared increment below then skips the low half.
            ++p;
        } else if (QChar::isSurrogate(c)) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        ++p;
        if (cp < 0x800) {
            const char b[2] = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            m_out.append(b, 2);
        } else if (cp < 0x10000) {
            const char b[3] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            m_out.append(b, 3);
        } else {
            // For example D83D DE00 joins to U+1F600 and is written as F0 9F 98 80.
            const char b[4] = {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                               char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            m_out.append(b, 4);
        }
    }
    m_out.append('"');
}

void Writer::string(QStringView s) {
    beforeValue();
    writeEscaped(s);
}

// Plain ASCII has the same bytes in Latin-1 and UTF-8, so it is copied whole. One character that
// needs an escape or a second byte sends the entire text through writeEscaped.
void Writer::writeLatin1(QLatin1StringView s) {
    for (char c : s)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) {
            writeEscaped(QString(s));
            return;
        }
    m_out.append('"');
    m_out.append(s.data(), s.size());
    m_out.append('"');
}

void Writer::string(QLatin1StringView s) {
    beforeValue();
    writeLatin1(s);
}

void Writer::value(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: null(); return;
    case QJsonValue::Bool: boolean(v.toBool()); return;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        const qint64 i = v.toInteger(0);
        // Whole numbers go out as integers, so 3.0 becomes 3. For 0.5 toInteger falls back to 0,
        // which differs from 0.5, and real writes it. Writing i rather than d keeps the digits of
        // integers too large for a double to hold exactly.
        if (double(i) == d && (i != 0 || d == 0)) integer(i);
        else real(d);
        return;
    }
    case QJsonValue::String: string(QStringView(v.toString())); return;
    case QJsonValue::Array: {
        beginArray();
        for (const QJsonValue& e : v.toArray()) value(e);
        endArray();
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        beginObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            key(QStringView(it.key()));
            value(it.value());
        }
        endObject();
        return;
    }
    }
}

void Writer::beginArray() {
    beforeValue();
    m_out.append('[');
    // Pushed after beforeValue, which must count this array in the enclosing frame, not in its
    // own.
    m_stack.push_back(Frame{false, 0, {}});
}

void Writer::endArray() {
    m_stack.pop_back();
    m_out.append(']');
}

void Writer::beginObject() {
    beforeValue();
    m_out.append('{');
    m_stack.push_back(Frame{true, 0, {}});
}

void Writer::key(QLatin1StringView k) {
    Frame& f = m_stack.back();
    if (f.count++ > 0) m_out.append(',');
    // Taken after the comma, so the offset points at the key's opening quote; endObject relies on
    // this to find where the previous member ends.
    if (m_sortKeys) f.members.push_back({m_out.size(), QString(k)});
    writeLatin1(k);
    m_out.append(':');
    m_afterKey = true;
}

void Writer::key(QStringView k) {
    Frame& f = m_stack.back();
    if (f.count++ > 0) m_out.append(',');
    if (m_sortKeys) f.members.push_back({m_out.size(), k.toString()});
    writeEscaped(k);
    m_out.append(':');
    m_afterKey = true;
}

// Nested objects close first, so their text is already sorted when the outer one is rearranged.
// The rewrite keeps the body's length, so offsets held by frames still open stay valid.
void Writer::endObject() {
    Frame f = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_sortKeys && f.members.size() > 1) {
        // Members were written in call order; rewrite the object's body in key order.
        const qsizetype bodyEnd = m_out.size();
        struct Slice {
            const QString* key;
            qsizetype start, end;
        };
        std::vector<Slice> slices;
        slices.reserve(f.members.size());
        for (size_t i = 0; i < f.members.size(); ++i) {
            const qsizetype start = f.members[i].start;
            // The next member starts after the comma that precedes it.
            const qsizetype end = i + 1 < f.members.size() ? f.members[i + 1].start - 1 : bodyEnd;
            // Points into the local frame's members, which must not change while the slices are in
            // use. For {"b":1,"a":2} the slices are 1 to 6 and 7 to 12, leaving out the comma at
            // 6.
            slices.push_back({&f.members[i].key, start, end});
        }
        const bool sorted = std::is_sorted(slices.begin(), slices.end(),
                                           [](const Slice& a, const Slice& b) { return *a.key < *b.key; });
        if (!sorted) {
            // Keys compare in their unescaped form by UTF-16 code unit; the stable sort keeps
            // repeated keys in call order.
            std::stable_sort(slices.begin(), slices.end(),
                             [](const Slice& a, const Slice& b) { return *a.key < *b.key; });
            const qsizetype bodyStart = f.members.front().start;
            QByteArray body;
            body.reserve(bodyEnd - bodyStart);
            for (size_t i = 0; i < slices.size(); ++i) {
                if (i > 0) body.append(',');
                body.append(m_out.constData() + slices[i].start, slices[i].end - slices[i].start);
            }
            m_out.replace(bodyStart, bodyEnd - bodyStart, body);
        }
    }
    m_out.append('}');
}

}  // namespace json
