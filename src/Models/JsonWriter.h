#pragma once

// Writes compact JSON text straight into a byte array: no intermediate
// QJsonValue tree. With sortKeys every object's members come out sorted by key,
// so equal content gives equal bytes.

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace json {

enum class DateForm;

class Writer {
public:
    explicit Writer(DateForm dates, bool sortKeys = false);

    DateForm dates() const { return m_dates; }
    bool sortKeys() const { return m_sortKeys; }

    void null();
    void boolean(bool b);
    void integer(std::int64_t n);
    // Throws EncodeError for a number that is not finite.
    void real(double n);
    void string(QStringView s);
    void string(QLatin1StringView s);
    // Any QJsonValue (undefined is written as null).
    void value(const QJsonValue& v);

    void beginArray();
    void endArray();
    void beginObject();
    void key(QLatin1StringView k);
    void key(QStringView k);
    void endObject();

    QByteArray take() { return std::move(m_out); }

private:
    struct Member {
        qsizetype start;  // offset of the member's key in m_out
        QString key;
    };
    struct Frame {
        bool object = false;
        std::uint32_t count = 0;
        std::vector<Member> members;  // only when sorting
    };

    void beforeValue();
    void writeEscaped(QStringView s);
    void writeLatin1(QLatin1StringView s);

    QByteArray m_out;
    std::vector<Frame> m_stack;
    DateForm m_dates;
    bool m_sortKeys;
    bool m_afterKey = false;
};

}  // namespace json
