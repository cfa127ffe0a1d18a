#include "Models/URLHelpers.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QUrl addingAuthUser(const QUrl& url, const QString& email) {
    const QString host = url.host().toLower();
    // Only google.com and its subdomains: a look-alike such as "notgoogle.com"
    // must not learn the user's address.
    if (host.isEmpty() || !(host == "google.com"_L1 || host.endsWith(".google.com"_L1))) return url;
    if (!url.isValid()) return url;

    // Work on the encoded query so the other items keep their exact form and order.
    QStringList items;
    if (url.hasQuery()) {
        const QString query = url.query(QUrl::FullyEncoded);
        for (const QString& item : query.split(u'&')) {
            const QString name = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8());
            if (name != "authuser"_L1) items.append(item);
        }
        // An empty query ("?") holds no item.
        if (query.isEmpty()) items.clear();
    }
    items.append("authuser="_L1 + QString::fromLatin1(QUrl::toPercentEncoding(email, "@")));

    QUrl rebuilt = url;
    rebuilt.setQuery(items.join(u'&'), QUrl::StrictMode);
    return rebuilt.isValid() ? rebuilt : url;
}
