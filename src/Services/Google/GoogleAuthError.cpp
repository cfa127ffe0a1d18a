/*
 * Builds the two texts of a Google sign-in error from its kind and detail: a sentence for the user
 * and a short form for the debug log.
 */
#include "Services/Google/GoogleAuthError.h"

using namespace Qt::StringLiterals;

GoogleAuthError::GoogleAuthError(Kind kind, QString detail) : SignInError(kind, std::move(detail)) {
    // Called here and not in the base constructor, where a virtual call would not yet reach this
    // class's message().
    setWhatFromMessage();
}

QString GoogleAuthError::message() const {
    switch (m_kind) {
    case Kind::noCode: return u"Google didn't return an authorization code ("_s + m_detail + u")."_s;
    case Kind::tokenExchangeFailed: return u"Google sign-in failed: "_s + m_detail;
    case Kind::notSignedIn:
        return u"The Plenwick server holds no Google connection for "_s + m_detail + u". Reconnect the account."_s;
    case Kind::reauthRequired: return u"Google sign-in for "_s + m_detail + u" has expired. Reconnect the account."_s;
    case Kind::stateMismatch: return u"OAuth state mismatch."_s;
    // Also shown after a refusal at Google, whose "access_denied" detail is there for isRefusal()
    // and stays out of this text.
    case Kind::cancelled: return u"Sign-in cancelled."_s;
    case Kind::timedOut: return u"The browser never came back. Close the tab and try again."_s;
    }
    return {};
}

QString GoogleAuthError::describe() const {
    // The quotes keep an empty detail visible, as in noCode("").
    const auto withDetail = [this](const char* name) { return QLatin1String(name) + u"(\""_s + m_detail + u"\")"_s; };
    switch (m_kind) {
    case Kind::noCode: return withDetail("noCode");
    case Kind::tokenExchangeFailed: return withDetail("tokenExchangeFailed");
    case Kind::notSignedIn: return withDetail("notSignedIn");
    case Kind::reauthRequired: return withDetail("reauthRequired");
    case Kind::stateMismatch: return u"stateMismatch"_s;
    case Kind::cancelled: return u"cancelled"_s;
    case Kind::timedOut: return u"timedOut"_s;
    }
    return {};
}
