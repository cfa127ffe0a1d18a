#include "Support/ServerAddress.h"

#include "Support/AppInfo.h"

#include <QHostAddress>

namespace ServerAddress {

QUrl developmentBaseURL() { return QUrl(QStringLiteral("http://localhost:3000")); }

QUrl configuredBaseURL() {
    const QString value = AppInfo::value(AppInfo::kApiBaseURL).value_or(QString()).trimmed();
    if (value.isEmpty() || value.startsWith(QLatin1String("$("))) return developmentBaseURL();
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return developmentBaseURL();
    return url;
}

QUrl join(const QUrl& base, const QString& path) {
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(u'/')) text.chop(1);
    if (!path.startsWith(u'/')) text += u'/';
    text += path;
    return QUrl(text, QUrl::StrictMode);
}

bool isLocal(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1");
}

bool carriesSecretsSafely(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return true;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

}  // namespace ServerAddress
