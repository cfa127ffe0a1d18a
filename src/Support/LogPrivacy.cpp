/*
 * Masks addresses, typed text and links before they are logged, keeping a first character, a
 * domain, a length or a host.
 */
#include "Support/LogPrivacy.h"

using namespace Qt::StringLiterals;

namespace logprivacy {

QString address(const QString& email) {
    if (email.isEmpty()) return {};
    const qsizetype at = email.lastIndexOf(u'@');
    if (at < 0) return u"…"_s;
    // A leading surrogate pair is kept whole, as half of one would be ill-formed text.
    const QString first = at > 0 ? email.left(email.at(0).isHighSurrogate() && at > 1 ? 2 : 1) : QString();
    return first + u"…"_s + email.mid(at);
}

QString addresses(const QStringList& emails) {
    QStringList masked;
    masked.reserve(emails.size());
    for (const QString& e : emails) masked << address(e);
    return u"["_s + masked.join(u", "_s) + u"]"_s;
}

QString typed(const QString& text) { return u"("_s + QString::number(text.size()) + u" chars)"_s; }

QString link(const QUrl& url) {
    if (!url.isValid() || url.isEmpty()) return u"none"_s;
    if (url.host().isEmpty()) return url.scheme().isEmpty() ? u"…"_s : url.scheme() + u":…"_s;
    return url.scheme() + u"://"_s + url.host(QUrl::FullyEncoded);
}

}  // namespace logprivacy
