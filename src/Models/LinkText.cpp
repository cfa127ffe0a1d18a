#include "Models/LinkText.h"

namespace json {

LinkText Codec<LinkText>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a URL string", v);
    const std::string_view raw = v.utf8();
    const QUrl url = QUrl::fromEncoded(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())), QUrl::StrictMode);
    if (raw.empty() || !url.isValid())
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Invalid URL string: %1").arg(QString::fromUtf8(raw.data(), qsizetype(raw.size()))));
    LinkText link;
    link.m_text = url.toEncoded();
    // A link that repeats (a series' meeting) is one block for the read.
    return d.sharedValue(std::move(link));
}

void Codec<LinkText>::encode(const LinkText& link, Writer& w) { w.string(QLatin1StringView(link.encoded())); }

}  // namespace json
