#include "Services/Server/SyncAPIError.h"
#include "Support/Characters.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

SyncAPIError::SyncAPIError(Kind kind) : m_kind(kind) {}

void SyncAPIError::finish() { setWhatFromMessage(); }

SyncAPIError SyncAPIError::conflict(SyncDocument current) {
    SyncAPIError e(Kind::conflict);
    e.m_current = std::move(current);
    e.finish();
    return e;
}

SyncAPIError SyncAPIError::http(int status, const QString& text) {
    SyncAPIError e(Kind::http);
    e.m_status = status;
    e.m_text = text;
    e.finish();
    return e;
}

SyncAPIError SyncAPIError::network(QNetworkReply::NetworkError error, const QString& description) {
    SyncAPIError e(Kind::network);
    e.m_networkError = error;
    e.m_text = description;
    e.finish();
    return e;
}

SyncAPIError SyncAPIError::insecureServer(const QString& host) {
    SyncAPIError e(Kind::insecureServer);
    e.m_text = host;
    e.finish();
    return e;
}

SyncAPIError SyncAPIError::refused(const QString& why) {
    SyncAPIError e(Kind::refused);
    e.m_text = why;
    e.finish();
    return e;
}

SyncAPIError SyncAPIError::of(Kind kind) {
    SyncAPIError e(kind);
    e.finish();
    return e;
}

QString SyncAPIError::message() const {
    switch (m_kind) {
    case Kind::conflict: return u"Another computer saved first."_s;
    case Kind::http:
        if (m_status == 413)
            return u"This computer has more data than the sync server accepts (2 MB per collection). "
                   u"Empty the Trash or remove old tasks."_s;
        return u"Sync server error "_s + QString::number(m_status) + u": "_s + Characters::first(m_text, 200);
    case Kind::network: return m_text;
    case Kind::unauthorized: return u"The sync server rejected this session."_s;
    case Kind::cursorExpired: return u"This computer is too far behind to catch up; reloading everything."_s;
    case Kind::decoding: return u"The sync server sent something unreadable."_s;
    case Kind::insecureServer:
        return u"Plenwick won't send your sign-in tokens to "_s + m_text +
               u" over plain HTTP. Use an https:// address for the Plenwick server."_s;
    case Kind::refused: return m_text;
    }
    return {};
}
