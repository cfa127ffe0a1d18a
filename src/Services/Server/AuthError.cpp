/*
 * Turns a refused account request into one error value whose message() can be shown to the user.
 * fromRefusal reads the answer through APIErrorBody::read and picks a kind from its code, its
 * status or its words. The kind then decides the text, whether the session ends and which reason
 * is given for that. m_detail holds the part of the text that varies, and errors made with of()
 * carry neither a detail nor a status.
 */
#include "Services/Server/AuthError.h"
#include "Support/Characters.h"
#include "Support/WireKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

const QString AuthError::supportEmail = u"support@plenwick.app"_s;

namespace {

// The body as UTF-8 text, trimmed; a body that is not valid UTF-8 gives "".
QString strictUtf8Trimmed(const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() has to be asked after
    // this line. Stateless makes a sequence cut off at the end of the body an error instead of
    // keeping it for a next call.
    const QString text = decoder(body);
    if (decoder.hasError()) return {};
    return text.trimmed();
}

}  // namespace

AuthError::AuthError(Kind kind, int status, QString detail)
    : m_kind(kind), m_status(status), m_detail(std::move(detail)) {
    // Called in the body because message() reads the fields set above, and a virtual call made
    // from the base constructor would not reach this class's override.
    setWhatFromMessage();
}

bool AuthError::endsSession() const {
    // invalidCredentials is not among these, so a failed sign-in does not end a session.
    return m_kind == Kind::notSignedIn || m_kind == Kind::sessionExpired || m_kind == Kind::accountBlocked;
}

QString AuthError::sessionEndReason() const {
    return m_kind == Kind::accountBlocked ? message() : ServiceError::sessionEndReason();
}

QString AuthError::message() const {
    switch (m_kind) {
    case Kind::network: return u"Couldn't reach the Plenwick server. "_s + m_detail;
    case Kind::server: return m_detail;
    case Kind::notConfigured:
        return u"The Plenwick server address (PlenwickAPIBaseURL) is missing from the application's information "
               u"file. Set PLENWICK_API_BASE_URL in CMakeLists.txt (or with -D when configuring the build)."_s;
    case Kind::invalidCredentials: return u"Invalid email or password."_s;
    case Kind::emailTaken: return u"An account with that email already exists. Sign in instead."_s;
    case Kind::weakPassword: return u"Use a password of at least 15 characters."_s;
    case Kind::notSignedIn: return u"Not signed in."_s;
    case Kind::sessionExpired: return u"Your session expired. Sign in again."_s;
    case Kind::accountBlocked: return u"This account has been suspended. Contact "_s + supportEmail + u"."_s;
    case Kind::googleNotAvailable: return u"Google sign-in isn't set up yet."_s;
    case Kind::resetEmailUnavailable: return u"Couldn't send the reset email right now. Try again in a minute."_s;
    case Kind::insecureServer:
        return u"Plenwick won't send your password or sign-in tokens to "_s + m_detail +
               u" over plain HTTP. Use an https:// address for the Plenwick server."_s;
    case Kind::refused: return m_detail;
    }
    // Reached only by a value outside the enum. With no default label the compiler can warn when a
    // new kind has no text.
    return {};
}

APIErrorBody APIErrorBody::read(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Invalid JSON gives a null document, so it ends here just as an array does.
    if (!doc.isObject()) return {};
    const QJsonObject o = doc.object();
    const QJsonValue error = o.value(wirekeys::error);
    const QJsonValue message = o.value(wirekeys::message);
    // Like a strict decoder: a member of the wrong type spoils the whole body.
    const auto okOrAbsent = [](const QJsonValue& v) { return v.isString() || v.isNull() || v.isUndefined(); };
    if (!okOrAbsent(error) || !okOrAbsent(message)) return {};
    APIErrorBody out;
    // A null or missing member stays nullopt, which lets value_or in fromRefusal put in its own
    // text.
    if (error.isString()) out.error = error.toString();
    if (message.isString()) out.message = message.toString();
    return out;
}

AuthError AuthError::fromRefusal(int status, const QByteArray& data) {
    const APIErrorBody body = APIErrorBody::read(data);
    const QString text = strictUtf8Trimmed(data);

    // A known code outranks the status: a 401 with token_reused becomes sessionExpired, while a
    // 401 without a known code reaches the switch and becomes invalidCredentials.
    if (body.error) {
        const QString& code = *body.error;
        if (code == "invalid_credentials"_L1) return of(Kind::invalidCredentials);
        if (code == "email_taken"_L1) return of(Kind::emailTaken);
        if (code == "invalid_refresh_token"_L1 || code == "token_reused"_L1) return of(Kind::sessionExpired);
        if (code == "account_blocked"_L1) return of(Kind::accountBlocked);
        if (code == "not_implemented"_L1) return of(Kind::googleNotAvailable);
        if (code == "identity_provider_unavailable"_L1)
            return server(503, body.message.value_or(u"Sign-in is temporarily unavailable. Try again in a minute."_s));
        if (code == "too_many_requests"_L1)
            return server(429, body.message.value_or(u"Too many attempts. Try again in a minute."_s));
    }

    switch (status) {
    case 400: {
        const QString said = body.message.value_or(text);
        if (said.contains("password"_L1, Qt::CaseInsensitive)) {
            // Asked first, because a message about length may come with validation_failed too.
            // "Password must be at most 72 characters" gives the length text whatever the code;
            // "Password rejected" gives the too-common text with validation_failed and
            // weakPassword without a code.
            if (said.contains("at most"_L1, Qt::CaseInsensitive)) return server(400, u"Use at most 72 characters."_s);
            if (body.error == u"validation_failed"_s || said.contains("policy"_L1, Qt::CaseInsensitive))
                return server(400, u"That password is too common or easy to guess — try another."_s);
            return of(Kind::weakPassword);
        }
        break;
    }
    case 429: return server(429, u"Too many attempts. Try again in a minute."_s);
    case 501: return of(Kind::googleNotAvailable);
    case 401: return of(Kind::invalidCredentials);
    default: break;
    }

    if (body.message && !body.message->isEmpty()) return server(status, *body.message);
    // A leading < or { marks markup or JSON, which is not shown. A 502 with an HTML page therefore
    // ends in the general text with 502 in it.
    if (!text.isEmpty() && Characters::count(text) < 200 && !text.startsWith(u'<') && !text.startsWith(u'{'))
        return server(status, text);
    return server(status, u"The Plenwick server is having trouble ("_s + QString::number(status) +
                              u"). Try again in a minute."_s);
}
