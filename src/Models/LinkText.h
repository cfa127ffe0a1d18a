#pragma once

// A web link kept as its encoded text. A parsed QUrl holds each part in an
// allocation of its own, several hundred bytes a link; a calendar keeps one
// or two links for each of thousands of events and opens few of them, so the
// link is parsed again only when asked for. The encoded form is ASCII, so it
// is kept as bytes: half what the same text takes as a QString.

#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>

class LinkText {
public:
    LinkText() = default;
    // From a parsed link; kept in the form QUrl writes out in full.
    LinkText(const QUrl& url);

    QUrl url() const { return QUrl::fromEncoded(m_text); }
    QString host() const { return url().host(); }
    QString toString(QUrl::FormattingOptions options = QUrl::PrettyDecoded) const { return url().toString(options); }
    // The encoded text.
    const QByteArray& encoded() const { return m_text; }
    QString text() const { return QString::fromLatin1(m_text); }

    friend bool operator==(const LinkText& a, const LinkText& b) { return a.m_text == b.m_text; }
    friend bool operator==(const LinkText& a, const QUrl& b) { return a.m_text == b.toEncoded(); }

private:
    friend struct json::Codec<LinkText>;
    QByteArray m_text;
};

inline size_t qHash(const LinkText& link, size_t seed = 0) { return qHash(link.encoded(), seed); }

namespace json {
template <>
struct Codec<LinkText> {
    // Read and checked as a QUrl is; links that repeat share their text.
    static LinkText decode(const Value& v, Decoder& d);
    static void encode(const LinkText& link, Writer& w);
};
}  // namespace json
