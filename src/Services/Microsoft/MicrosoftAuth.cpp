/*
 * Builds the record of a connected Outlook account and keeps its token, while the base class runs
 * the shared parts of the flow. signIn describes the Microsoft route and hands it to runSignIn
 * together with accept, which turns the server's answer into a record and a cached token. Both the
 * record and the token use the lower-cased address, so later token requests find the same entry.
 * Failures specific to this provider leave as MicrosoftAuthError, whose text is composed from a
 * kind and one detail.
 */
#include "Services/Microsoft/MicrosoftAuth.h"

#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

MicrosoftAuthError::MicrosoftAuthError(Kind kind, QString detail) : SignInError(kind, std::move(detail)) {
    // Called in this body because a virtual call made from the base constructor would not reach
    // this class's message().
    setWhatFromMessage();
}

MicrosoftAuthError MicrosoftAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
MicrosoftAuthError MicrosoftAuthError::tokenExchangeFailed(const QString& m) { return {Kind::tokenExchangeFailed, m}; }
MicrosoftAuthError MicrosoftAuthError::notSignedIn(const QString& a) { return {Kind::notSignedIn, a}; }
MicrosoftAuthError MicrosoftAuthError::reauthRequired(const QString& a) { return {Kind::reauthRequired, a}; }
MicrosoftAuthError MicrosoftAuthError::alreadyConnectedWithGoogle(const QString& a) {
    return {Kind::alreadyConnectedWithGoogle, a};
}
// Meant for kinds whose text uses no detail, such as cancelled; notSignedIn built this way would
// read "connection for . Reconnect".
MicrosoftAuthError MicrosoftAuthError::of(Kind kind) { return {kind, {}}; }

QString MicrosoftAuthError::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail +
               u" is busy, so the Microsoft callback can't be received. Close whatever is using it and try again."_s;
    case Kind::tokenExchangeFailed: return u"Microsoft sign-in failed: "_s + m_detail;
    case Kind::notSignedIn:
        return u"The Plenwick server holds no Outlook connection for "_s + m_detail + u". Reconnect the account."_s;
    case Kind::reauthRequired:
        return u"Outlook sign-in for "_s + m_detail + u" has expired and couldn't be renewed. Reconnect the account."_s;
    case Kind::alreadyConnectedWithGoogle:
        return m_detail +
               u" is already connected as a Google account. Remove it there first to connect it through Outlook."_s;
    case Kind::cancelled: return u"Microsoft sign-in was cancelled."_s;
    }
    return {};
}

// ---- the object --------------------------------------------------------------------

MicrosoftAuth& MicrosoftAuth::shared() {
    static MicrosoftAuth auth;
    return auth;
}

MicrosoftAuth::MicrosoftAuth(SignInSetup setup)
    : BrokeredTokens(ProviderKind::microsoft, std::move(setup), reuseMargin) {}

// The port is spelled out here, so it has to change together with the constant port.
QString MicrosoftAuth::redirectURI() { return u"http://localhost:8414/oauth/microsoft"_s; }

GoogleAccount MicrosoftAuth::account(const ProviderConnection& c, const QDateTime& now) {
    const QString address = (c.profile && c.profile->email ? *c.profile->email : c.externalId).toLower();
    if (!address.contains(u'@'))
        throw MicrosoftAuthError::tokenExchangeFailed(u"the server returned a connection with no address"_s);
    GoogleAccount record;
    record.email = address;
    record.name = c.profile && c.profile->name ? *c.profile->name : c.label.value_or(address);
    record.pictureURL = std::nullopt;
    record.isEnabled = true;
    record.addedAt = now;
    record.needsReauth = false;
    record.provider = CalendarProvider::microsoft;
    return record;
}

QCoro::Task<GoogleAccount> MicrosoftAuth::signIn(std::optional<QString> loginHint, async::CancelToken cancel) {
    // The two callbacks throw, so the shared flow can raise this provider's errors without knowing
    // their type.
    LoopbackSignIn::Route route{
        .kind = ProviderKind::microsoft,
        .service = CallbackPage::Service::outlook,
        .redirectURI = redirectURI(),
        .port = port,
        .loginHint = std::move(loginHint),
        .logPrefix = u"microsoft: "_s,
        .portInUse = [](quint16 busy) { throw MicrosoftAuthError::portInUse(busy); },
        .unusableConsent =
            [] { throw MicrosoftAuthError::tokenExchangeFailed(u"the server returned an unusable sign-in URL"_s); },
    };
    auto flow = runSignIn(std::move(route), &MicrosoftAuth::accept, std::move(cancel));
    const GoogleAccount record = co_await std::move(flow);
    co_return record;
}

QCoro::Task<GoogleAccount> MicrosoftAuth::accept(ProviderConnectResult answer) {
    // Comes before the put: if account() throws for want of an address, no token is cached.
    const GoogleAccount record = account(answer.connection, m_signIn.clock().now());
    m_tokens.put(record.email, answer.token);
    DebugLog::log(u"microsoft: connected "_s + record.email + u" through the broker"_s);
    co_return record;
}

// Never returns normally: any reason other than notConnected ends as reauthRequired.
void MicrosoftAuth::refused(Refusal why, const QString& key) const {
    if (why == Refusal::notConnected) throw MicrosoftAuthError::notSignedIn(key);
    throw MicrosoftAuthError::reauthRequired(key);
}
