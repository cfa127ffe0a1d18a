#include "Models/LinkText.h"

namespace json {

LinkText Codec<LinkText>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a URL string", v);
    const QString raw = d.sharedText(v.utf8());
    const QUrl url(raw, QUrl::StrictMode);
    if (raw.isEmpty() || !url.isValid())
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Invalid URL string: %1").arg(raw));
    LinkText link;
    // Links are nearly always written in the form QUrl writes them: the text read serves.
    const QByteArray encoded = url.toEncoded();
    link.m_text = QLatin1StringView(encoded) == raw
                      ? raw
                      : d.sharedText(std::string_view(encoded.constData(), size_t(encoded.size())));
    return link;
}

void Codec<LinkText>::encode(const LinkText& link, Writer& w) { w.string(link.text()); }

}  // namespace json
