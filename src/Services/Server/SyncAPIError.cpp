/*
 * Turns each kind of sync failure into the sentence the user sees, and builds the conflict error,
 * which also carries the server's document.
 */
#include "Services/Server/SyncAPIError.h"
#include "Support/Characters.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

SyncAPIError SyncAPIError::conflict(SyncDocument current) {
    SyncAPIError e(Kind::conflict);
    e.m_current = std::move(current);
    e.finish();
    return e;
}

QString SyncAPIError::message() const {
    switch (m_kind) {
    case Kind::conflict: return u"Another computer saved first."_s;
    case Kind::http:
        // 413 is tested before the general text, so it gives advice; a 500 reads "Sync server
        // error 500: " plus the start of m_text.
        if (m_status == 413)
            return u"This computer has more data than the sync server accepts (2 MB per collection). "
                   u"Empty the Trash or remove old tasks."_s;
        return u"Sync server error "_s + QString::number(m_status) + u": "_s + Characters::first(m_text, 200);
    // Shown uncut, so whoever throws must pass a finished sentence.
    case Kind::network: return m_text;
    case Kind::unauthorized: return u"The sync server rejected this session."_s;
    case Kind::cursorExpired: return u"This computer is too far behind to catch up; reloading everything."_s;
    case Kind::decoding: return u"The sync server sent something unreadable."_s;
    case Kind::insecureServer: return insecureServerText(m_text);
    case Kind::refused: return m_text;
    }
    // Reached only by a value outside the enum, as every kind returns above.
    return {};
}
