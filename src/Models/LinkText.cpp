#include "Models/LinkText.h"

namespace {

// QUrl converts its UTF-16 text in place: the bytes come in a block twice their size.
QByteArray encodedExactly(const QUrl& url) {
    QByteArray encoded = url.toEncoded();
    encoded.squeeze();
    return encoded;
}

}  // namespace

LinkText::LinkText(const QUrl& url) : m_text(encodedExactly(url)) {}

namespace json {

LinkText Codec<LinkText>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a URL string", v);
    const std::string_view raw = v.utf8();
    const QUrl url = QUrl::fromEncoded(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())), QUrl::StrictMode);
    if (raw.empty() || !url.isValid())
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Invalid URL string: %1").arg(QString::fromUtf8(raw.data(), qsizetype(raw.size()))));
    // A link that repeats (a series' meeting) is one block for the read.
    return d.sharedValue(LinkText(url));
}

void Codec<LinkText>::encode(const LinkText& link, Writer& w) { w.string(QLatin1StringView(link.encoded())); }

}  // namespace json
