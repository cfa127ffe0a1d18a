#include "Validation.h"

#include <QRegularExpression>
#include <QString>

namespace devserver {

std::string trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

std::string normalizedEmail(const std::string& s) {
    return QString::fromStdString(s).trimmed().toLower().toStdString();
}

bool isValidEmail(const std::string& email) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@\x00-\x1f\x7f]{1,64}@[^\s@.\x00-\x1f\x7f]+(\.[^\s@.\x00-\x1f\x7f]+)+$)"));
    const QString text = QString::fromStdString(email);
    return text.size() <= qsizetype(kMaxEmailLength) && pattern.match(text).hasMatch();
}

size_t characterCount(const std::string& utf8) { return size_t(QString::fromStdString(utf8).toUcs4().size()); }

std::string requestBase(const httplib::Request& req, const std::string& fallback) {
    static const QRegularExpression loopbackHost(
        QStringLiteral(R"(^(localhost|127\.0\.0\.1|\[::1\])(:[0-9]{1,5})?$)"), QRegularExpression::CaseInsensitiveOption);
    const QString host = QString::fromStdString(req.get_header_value("Host"));
    if (loopbackHost.match(host).hasMatch()) return "http://" + host.toLower().toStdString();
    return fallback;
}

}  // namespace devserver
