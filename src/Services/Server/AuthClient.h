#pragma once

#include "Models/AuthTokens.h"
#include "Models/JsonCodec.h"
#include "Models/SignInProvider.h"
#include "Models/UserSession.h"
#include "Services/Server/AuthError.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncShared.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// A completed sign-in.
struct SignInResult {
    UserSession session;
    AuthTokens tokens;
};

// The client of the server's account endpoints: sign-in, sign-up, Google
// sign-in, password reset, token renewal, sign-out and the profile refresh. It keeps the session
// and the tokens in the Keychain ("plenwick.session", "plenwick.tokens") and is
// the one place every token-carrying client asks for the access token.
//
// One operation runs at a time on the main thread, each giving way while it
// waits on the network; concurrent renewals share one refresh request. Its
// requests carry no token header: the device id travels in the JSON body.
class AuthClient : public QObject {
    Q_OBJECT

public:
    // A completed sign-in.
    using SignInResult = ::SignInResult;

    // The answers of the account endpoints.
    struct APIUser {
        QString id;
        QString email;
        std::optional<QString> name;
        std::optional<QString> pictureUrl;
        std::optional<QString> createdAt;

        static APIUser decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };
    struct AuthResponse {
        APIUser user;
        QString accessToken;
        QString refreshToken;
        // Seconds until the access token expires.
        double expiresIn = 0;

        static AuthResponse decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // The server's start of a Google sign-in: the consent page and the state
    // the browser's redirect must carry back.
    struct GoogleStart {
        QString authorizeUrl;
        QString state;

        static GoogleStart decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // Opens an address in the system browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

    static constexpr auto sessionAccount = "plenwick.session";
    static constexpr auto tokensAccount = "plenwick.tokens";
    // An access token with less than this left is renewed before use.
    static constexpr std::chrono::seconds renewalMargin{60};
    // The most of an answer the client reads: a session and its tokens, far below this.
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;
    // The Google sign-in's redirect comes back to this loopback port, and is
    // waited for this long.
    static constexpr quint16 googleCallbackPort = 8414;
    static constexpr std::chrono::seconds googleWaitTime{900};

    // The process-wide client, created on first use.
    static AuthClient& shared();
    // The server address: the shared base URL of the information file.
    static QUrl baseURL();

    // A client of the server at `baseURL`, reading the time from `clock` (which must outlive it).
    explicit AuthClient(QUrl baseURL = AuthClient::baseURL(), async::Clock& clock = async::Clock::system(),
                        QObject* parent = nullptr);
    ~AuthClient() override;

    QCoro::Task<SignInResult> signIn(QString email, QString password);
    QCoro::Task<SignInResult> signUp(QString email, QString password, std::optional<QString> name);
    QCoro::Task<> requestPasswordReset(QString email);
    // Google through the server: the consent page opens in the browser and its
    // redirect comes back to a loopback listener on port 8414. Throws AuthError,
    // the listener's waiting error (GoogleAuthError, LoopbackServer::ListenerError)
    // or async::Cancelled when `cancel` fires before the browser opens.
    QCoro::Task<SignInResult> signInWithGoogle(async::CancelToken cancel = {});
    // Best-effort logout on the server (3 s at most), then forgets the session and
    // tokens. Never fails.
    QCoro::Task<> signOut();
    // The session kept in the Keychain, or nothing. Touches only the Keychain.
    std::optional<UserSession> storedSession();

    // What the Keychain held at launch.
    struct StoredSession {
        std::optional<UserSession> session;
        // The Keychain's status when the session could not be read (refused, locked,
        // failing); nothing when it was read, or is simply not stored.
        std::optional<qint32> keychainFailure;
    };
    // storedSession() without blocking the caller: done when the keyring has answered,
    // however long that takes. Never throws.
    QCoro::Task<StoredSession> restoreSession();
    // The access token, renewed first when less than a minute is left.
    // Throws notSignedIn, or the renewal's error.
    QCoro::Task<QString> accessToken();
    // A fresh access token after the server rejected `rejected`. Without a
    // request when another caller has renewed already.
    QCoro::Task<QString> renewAccessToken(QString rejected);
    // Brings the stored session's name and photo up to date with the server's
    // profile. Never fails; a failure changes nothing.
    QCoro::Task<> refreshProfile();

    // The error for a refused request.
    static AuthError mapFailure(int status, const QByteArray& data) { return AuthError::fromRefusal(status, data); }

    // How the browser is opened (the desktop's default handler unless set).
    // Only http and https addresses are ever handed to it.
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // Tests: puts `prefix` in front of every Keychain account this client uses,
    // so test runs never meet each other or a real session.
    void setKeychainPrefixForTesting(const QString& prefix) { m_keychainPrefix = prefix; }

signals:
    // The stored session's profile changed ("app.plenwick.mac.sessionProfileChanged").
    // Emitted on the main thread after the Keychain write.
    void sessionProfileChanged(const UserSession& session);

private:
    struct Answer {
        QByteArray body;
        int status = 0;
    };

    QCoro::Task<Answer> send(QString path, QJsonObject body, std::chrono::milliseconds timeout,
                             async::CancelToken cancel = {});
    template <class T>
    QCoro::Task<T> post(QString path, QJsonObject body, async::CancelToken cancel = {});
    QCoro::Task<> postIgnoringBody(QString path, QJsonObject body,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(60));

    QCoro::Task<QString> refreshOnce(QString refreshToken);
    static QCoro::Task<AuthTokens> startRefresh(QPointer<AuthClient> client, QString refreshToken,
                                                async::CancelToken cancel);
    QCoro::Task<AuthTokens> performRefresh(QString refreshToken, async::CancelToken cancel);

    SignInResult persist(const AuthResponse& response, SignInProvider provider);
    std::optional<AuthTokens> currentTokens();
    void save(const AuthTokens& tokens);
    std::optional<AuthTokens> storedTokens() const;
    void adoptProfile(const QString& id, const std::optional<QString>& name, const std::optional<QString>& picture);
    void clearStoredSession();
    // Deletes the stale "auth0.*" items; once per process.
    void legacyPurge() const;
    QString account(const char* name) const { return m_keychainPrefix + QLatin1String(name); }

    QDateTime expiry(double expiresIn) const;
    bool isFresh(const AuthTokens& tokens) const;

    QUrl m_baseURL;
    async::Clock& m_clock;
    QString m_keychainPrefix;
    UrlOpener m_urlOpener;
    QNetworkAccessManager* m_network;
    async::SharedOperation<AuthTokens> m_refresh;
    std::optional<AuthTokens> m_unsavedTokens;
    std::optional<AuthTokens> m_cachedTokens;
};
