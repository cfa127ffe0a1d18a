#pragma once

// A fast read-only JSON document: the text is parsed once into a flat tape of
// nodes; strings without escapes point into the source bytes. Records decode
// from it without building QJsonValue trees (see JsonCodec.h).

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace json {

class Document;

// A handle to one value of a Document (or "undefined" when default-made).
// Cheap to copy; valid while its Document lives.
class Value {
public:
    enum class Type : std::uint8_t { Undefined, Null, Bool, Number, String, Array, Object };

    Value() = default;

    Type type() const;
    bool isUndefined() const { return m_doc == nullptr; }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool toBool() const;
    double toDouble() const;
    // True when the number was written without fraction or exponent and fits 64 bits.
    bool isInteger() const;
    std::int64_t toInteger() const;
    // UTF-8 bytes of a string (escapes resolved).
    std::string_view utf8() const;
    QString toString() const;
    bool equals(QLatin1StringView text) const;

    // Elements of an array or members of an object.
    std::uint32_t size() const;

    class ElementIterator {
    public:
        Value operator*() const { return Value(m_doc, m_index); }
        ElementIterator& operator++();
        bool operator!=(const ElementIterator& o) const { return m_index != o.m_index; }

    private:
        friend class Value;
        ElementIterator(const Document* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
        const Document* m_doc;
        std::uint32_t m_index;
    };
    struct Range {
        ElementIterator b, e;
        ElementIterator begin() const { return b; }
        ElementIterator end() const { return e; }
    };
    // Array elements in order.
    Range elements() const;

    struct Member;
    class MemberIterator {
    public:
        Member operator*() const;
        MemberIterator& operator++();
        bool operator!=(const MemberIterator& o) const { return m_index != o.m_index; }

    private:
        friend class Value;
        MemberIterator(const Document* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
        const Document* m_doc;
        std::uint32_t m_index;
    };
    struct MemberRange {
        MemberIterator b, e;
        MemberIterator begin() const { return b; }
        MemberIterator end() const { return e; }
    };
    // Object members in written order.
    MemberRange members() const;

    // The member named `key` (undefined when missing). `hint` remembers where the
    // last search ended so keys read in written order are found at once.
    Value find(QLatin1StringView key, std::uint32_t* hint = nullptr) const;

    // A QJsonValue copy (slow path, for free-form data).
    QJsonValue toQJsonValue() const;

private:
    friend class Document;
    Value(const Document* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
    const Document* m_doc = nullptr;
    std::uint32_t m_index = 0;
};

struct Value::Member {
    Value key;
    Value value;
};

class Document {
public:
    // Parses JSON text (top-level fragments included). Throws DecodeError
    // (DataCorrupted) with the reason and byte offset on malformed input.
    static std::shared_ptr<const Document> parse(QByteArray bytes);

    Value root() const { return Value(this, 0); }

private:
    friend class Value;
    friend class Parser;

    struct Node {
        Value::Type type;
        bool inSource = false;     // string bytes live in m_source (no escapes)
        bool flag = false;         // boolean value
        std::uint32_t size = 0;    // string: bytes; containers: children (members count once)
        std::uint32_t end = 0;     // index one past this node's last descendant
        std::uint32_t offset = 0;  // string: start of its bytes; number: index in m_numbers
    };
    struct Number {
        bool integer;  // written as an integer that fits 64 bits
        union {
            std::int64_t i;
            double d;
        };
    };

    // Nodes in fixed-size chunks: no reallocation while parsing, and chunks small
    // enough for the allocator to reuse instead of mapping fresh pages each time.
    class NodeStore {
    public:
        static constexpr std::uint32_t kChunkBits = 12;
        static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

        Node& operator[](std::uint32_t i) { return m_chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
        const Node& operator[](std::uint32_t i) const { return m_chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
        std::uint32_t size() const { return m_size; }
        std::uint32_t push(Value::Type type) {
            if ((m_size & (kChunkSize - 1)) == 0) m_chunks.push_back(std::make_unique<Node[]>(kChunkSize));
            Node& n = (*this)[m_size];
            n.type = type;
            return m_size++;
        }

    private:
        std::vector<std::unique_ptr<Node[]>> m_chunks;
        std::uint32_t m_size = 0;
    };

    QByteArray m_source;
    std::string m_strings;
    NodeStore m_nodes;
    std::vector<Number> m_numbers;
};

// A top-level object whose one array member is taken apart: the elements'
// texts, unparsed, and the document with that array left empty. A caller reads
// each element on its own, so one that does not parse (nested past the
// parser's limit, say) costs only itself.
struct SplitArray {
    std::shared_ptr<const Document> rest;
    // At most the `most` first elements asked for.
    std::vector<QByteArray> elements;
    // How many elements the array holds, those past `most` included.
    std::size_t count = 0;
};

// Splits member `key` (an array) out of the object in `bytes`. The elements
// are only delimited here (strings closed, brackets paired, at any depth), not
// checked; past the `most` first ones they are only counted. Throws
// DecodeError (DataCorrupted) when the text around them is not JSON, or `key`
// is missing or not an array.
SplitArray splitArrayMember(const QByteArray& bytes, QLatin1StringView key,
                            std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace json
