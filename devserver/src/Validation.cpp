/*
 * Normalises and checks the e-mail addresses, peer addresses and Host or Origin headers that
 * requests carry. Nothing here keeps state apart from patterns and a prefix built on first use.
 * Both header checks share one loopback pattern, and requestBase builds a URL from the Host header
 * only after isLoopbackHost accepts it.
 */
#include "Validation.h"

#include <QRegularExpression>
#include <QString>

namespace devserver {

std::string trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

std::string normalizedEmail(const std::string& s) {
    return QString::fromStdString(s).trimmed().toLower().toStdString();
}

bool isValidEmail(const std::string& email) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^\s@\x00-\x1f\x7f]{1,64}@[^\s@.\x00-\x1f\x7f]+(\.[^\s@.\x00-\x1f\x7f]+)+$)"));
    const QString text = QString::fromStdString(email);
    // The size counts UTF-16 units, so a character outside the basic plane uses two of the 254.
    return text.size() <= qsizetype(kMaxEmailLength) && pattern.match(text).hasMatch();
}

size_t characterCount(const std::string& utf8) { return size_t(QString::fromStdString(utf8).toUcs4().size()); }

bool isLoopbackAddress(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

std::string clientOf(const std::string& peerAddress) {
    return isLoopbackAddress(peerAddress) ? std::string("loopback") : peerAddress;
}

namespace {

const QRegularExpression& loopbackHostPattern() {
    // Group 3 holds the port digits without the colon and stays empty when no port is given.
    static const QRegularExpression pattern(QStringLiteral(R"(^(localhost|127\.0\.0\.1|\[::1\])(:([0-9]{1,5}))?$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    return loopbackHostPattern().match(QString::fromStdString(host)).hasMatch();
}

bool isSameLoopbackOrigin(const std::string& origin, const std::string& localPort) {
    static const std::string scheme = "http://";
    // An origin shorter than the scheme compares unequal, so substr below starts within the text.
    if (origin.compare(0, scheme.size(), scheme) != 0) return false;
    const QRegularExpressionMatch m = loopbackHostPattern().match(QString::fromStdString(origin.substr(scheme.size())));
    if (!m.hasMatch()) return false;
    const QString port = m.captured(3);
    return (port.isEmpty() ? QStringLiteral("80") : port) == QString::fromStdString(localPort);
}

std::string requestBase(const httplib::Request& req, const std::string& fallback) {
    const std::string host = req.get_header_value("Host");
    if (isLoopbackHost(host)) return "http://" + QString::fromStdString(host).toLower().toStdString();
    return fallback;
}

}  // namespace devserver
