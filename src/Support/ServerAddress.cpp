/*
 * Settles which base URL the server has and judges or extends addresses. configuredBase() tries
 * the environment variable, then the information file, then the development address, putting both
 * configured values through parsed(); describe() turns the outcome and any refusal into one line.
 * The remaining functions work on the URL passed in and keep no state.
 */
#include "Support/ServerAddress.h"

#include "Support/AppInfo.h"

#include <QHostAddress>

#include <optional>

namespace ServerAddress {

QUrl developmentBaseURL() { return QUrl(QStringLiteral("http://localhost:3000")); }

namespace {

// The address a configured value names, or why it names none.
std::optional<QUrl> parsed(const QString& raw, QString* why) {
    const QString value = raw.trimmed();
    // An unexpanded "$(" placeholder counts as no value, so it gets the same reason as an empty
    // one.
    if (value.isEmpty() || value.startsWith(QLatin1String("$("))) {
        if (why) *why = QStringLiteral("it is empty");
        return std::nullopt;
    }
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        if (why) *why = QStringLiteral("it is not an http or https address with a host");
        return std::nullopt;
    }
    return url;
}

}  // namespace

ConfiguredBase configuredBase() {
    ConfiguredBase base;
    if (qEnvironmentVariableIsSet(kBaseURLVariable)) {
        // A refusal is written into base.refused and survives the fall-through, so the result can
        // come from a later source and still say why the variable lost.
        if (std::optional<QUrl> url = parsed(qEnvironmentVariable(kBaseURLVariable), &base.refused))
            return {*url, BaseURLSource::environment, {}};
    }
    // No reason is asked for here, so base.refused speaks of the variable alone.
    if (std::optional<QUrl> url = parsed(AppInfo::value(AppInfo::kApiBaseURL).value_or(QString()), nullptr)) {
        base.url = *url;
        base.source = BaseURLSource::informationFile;
        return base;
    }
    base.url = developmentBaseURL();
    return base;
}

QUrl configuredBaseURL() { return configuredBase().url; }

QString describe(const ConfiguredBase& base) {
    // Only where the server is: never a user name or password written into the address.
    const QString address = base.url.adjusted(QUrl::RemoveUserInfo).toString();
    QString line = QStringLiteral("Server: ") + address;
    switch (base.source) {
    case BaseURLSource::environment: line += QStringLiteral(" (from ") + QLatin1String(kBaseURLVariable) + u')'; break;
    case BaseURLSource::informationFile: line += QStringLiteral(" (from the information file)"); break;
    case BaseURLSource::development: line += QStringLiteral(" (the local stand-in)"); break;
    }
    if (!base.refused.isEmpty())
        line +=
            QStringLiteral("; ") + QLatin1String(kBaseURLVariable) + QStringLiteral(" is not used: ") + base.refused;
    return line;
}

QUrl join(const QUrl& base, const QString& path) {
    // Trimming the base first leaves a single slash at the seam: a base ending in "/api//" and the
    // path "v1" give "/api/v1".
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
