#include "Services/SignIn/LoopbackRequest.h"

#include <QStringDecoder>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

LoopbackRequest::Progress LoopbackRequest::scan(const QByteArray& buffer, qsizetype limit, QString* text) {
    if (buffer.contains("\r\n\r\n")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = decoder(buffer);
        if (!decoder.hasError()) {
            if (text) *text = std::move(decoded);
            return Progress::complete;
        }
    }
    return buffer.size() > limit ? Progress::tooLarge : Progress::incomplete;
}

LoopbackRequest LoopbackRequest::parse(const QString& text) {
    LoopbackRequest r;
    const qsizetype lineEnd = text.indexOf(u"\r\n"_s);
    const QString line = lineEnd < 0 ? text : text.left(lineEnd);
    const QStringList pieces = line.split(u' ', Qt::SkipEmptyParts);
    r.method = pieces.value(0);
    r.target = pieces.size() >= 2 ? pieces[1] : u"/"_s;

    // Header fields: the lines after the request line, up to the blank one.
    const qsizetype headEnd = text.indexOf(u"\r\n\r\n"_s);
    if (lineEnd >= 0 && headEnd > lineEnd) {
        const QStringList fields = text.mid(lineEnd + 2, headEnd - lineEnd - 2).split(u"\r\n"_s);
        for (const QString& field : fields) {
            const qsizetype colon = field.indexOf(u':');
            if (colon <= 0) continue;
            if (field.left(colon).compare(u"host"_s, Qt::CaseInsensitive) != 0) continue;
            r.host = field.mid(colon + 1).trimmed();
            break;
        }
    }

    const QUrl url(u"http://127.0.0.1"_s + r.target, QUrl::StrictMode);
    if (!url.isValid()) return r;
    r.targetParsed = true;
    r.path = url.path();
    const QUrlQuery query(url);
    const auto item = [&query](const QString& name) -> std::optional<QString> {
        if (!query.hasQueryItem(name)) return std::nullopt;
        return query.queryItemValue(name, QUrl::FullyDecoded);
    };
    r.code = item(u"code"_s);
    r.state = item(u"state"_s);
    r.error = item(u"error"_s);
    return r;
}

bool LoopbackRequest::hostIs(quint16 port) const {
    if (!host) return false;
    const QString suffix = u":"_s + QString::number(port);
    if (!host->endsWith(suffix)) return false;
    const QString name = host->left(host->size() - suffix.size());
    return name == u"127.0.0.1"_s || name.compare(u"localhost"_s, Qt::CaseInsensitive) == 0;
}
