// The account endpoints' behaviour the account client depends on, over real HTTP.
#include "DevServerProcess.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <limits>

namespace tst_Accounts {
using namespace Qt::StringLiterals;

namespace {

// 24 characters, inside the limits of 15 and 72, so a refusal in a test that uses it has another
// cause than the password's length.
const QString kPassword = u"a long enough passphrase"_s;

// The pair one sign-in or refresh hands out: access goes into the Authorization header, refresh is
// traded for the next pair.
struct Tokens {
    QString access;
    QString refresh;
};

// A refusal carries neither field, and both strings then come out empty. A failed sign-in
// therefore shows up in the next status check, not here.
Tokens tokensOf(const DevServerProcess::Reply& r) {
    return {r.json[u"accessToken"_s].toString(), r.json[u"refreshToken"_s].toString()};
}

}  // namespace

// One server process serves all the tests, and init() puts it back to a known state before each
// test and each data row. The helpers sign up, sign in and refresh from the same device id,
// "mac-a". That matters for the throttling tests: a device that has signed in to an account before
// is not held back by others' failures there, so tests that want to be throttled pass a different
// device id.
class TestAccounts : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

    DevServerProcess::Reply post(const QString& path, const QJsonObject& body) { return m_server.postJson(path, body); }

    DevServerProcess::Reply login(const QString& email, const QString& password) {
        return post(u"/v1/auth/login"_s, {{u"email"_s, email}, {u"password"_s, password}, {u"deviceId"_s, u"mac-a"_s}});
    }
    DevServerProcess::Reply signUp(const QString& email, const QString& password) {
        return post(u"/v1/auth/signup"_s,
                    {{u"email"_s, email}, {u"password"_s, password}, {u"deviceId"_s, u"mac-a"_s}});
    }
    DevServerProcess::Reply refresh(const QString& refreshToken) {
        return post(u"/v1/auth/refresh"_s, {{u"refreshToken"_s, refreshToken}, {u"deviceId"_s, u"mac-a"_s}});
    }
    // Tells whether an access token is still honoured: 200 while its session lives, 401 once it
    // has ended.
    int meStatus(const QString& access) {
        return m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "Bearer " + access.toUtf8()}}).status;
    }
    // A JSON POST sent from another address of this machine; the answer's status.
    int postFrom(const QString& source, const QString& path, const QJsonObject& body) {
        QTcpSocket socket;
        // Binding before connecting sets the source address the server sees. A failure returns -1,
        // which equals no status a caller accepts, so it cannot pass for an answer.
        if (!socket.bind(QHostAddress(source))) return -1;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_server.port()));
        if (!socket.waitForConnected(5000)) return -1;
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
        // The request is written by hand because QNetworkAccessManager offers no way to choose the
        // source address. Content-Length has to count the encoded bytes, hence the size of the
        // QByteArray and not of a QString.
        socket.write("POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_server.port()) +
                     "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(json.size()) + "\r\n\r\n" + json);
        QByteArray answer;
        while (!answer.contains("\r\n") && socket.waitForReadyRead(30000)) answer += socket.readAll();
        // "HTTP/1.1 " is 9 characters long, so the three digits of the status start at index 9:
        // "HTTP/1.1 401 Unauthorized" gives 401. With no answer at all the slice is empty and the
        // result is 0.
        return answer.mid(9, 3).toInt();
    }
    // A form post whose redirect is handed back, not followed.
    std::pair<int, QUrl> postFormNoRedirect(const QString& path, const QUrlQuery& form) {
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(m_server.baseUrl().toString() + path));
        // Following the redirect would send a request to the client's callback address; the tests
        // need to read the code, state or error out of that address instead.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = nam.post(req, form.toString(QUrl::FullyEncoded).toUtf8());
        // The spy is connected before the event loop runs again, so the signal cannot slip by
        // between post() and wait().
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(30000);
        // After a timeout the attribute is not set and toInt() gives 0, so the caller's comparison
        // fails.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        reply->deleteLater();
        return {status, location};
    }

private slots:
    // When this check fails Qt Test skips the remaining tests, so none of them runs against a
    // server that did not start.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Runs before each data row as well as each test. Many tests sign up the same address and
    // expect 200, which needs the earlier accounts gone. Some leave knobs changed, such as Google
    // sign-in switched off, and later ones rely on the reset to undo that.
    void init() {
        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        // Set after the reset, so it holds for the coming test. Tests that depend on the real cost
        // of a hash switch to "interactive" themselves.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
    }

    // The bodies are chosen so the client's own texts come out (weak, too long,
    // too common, taken, bad address).
    void signUpRefusals_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        // "fourteen chars" is 14 characters long, one below the minimum.
        QTest::newRow("14 characters") << u"new@example.com"_s << u"fourteen chars"_s << 400 << u"weak_password"_s
                                       << u"Password must be at least 15 characters."_s;
        // 73 times k and one x make 74 characters, two above the limit of 72.
        QTest::newRow("73 characters") << u"new@example.com"_s << QString(73, u'k') + u"x"_s << 400
                                       << u"weak_password"_s << u"Password must be at most 72 characters."_s;
        // 16 characters long, so the length rule lets it through and the list of common passwords
        // is what refuses it. The error code differs from the one for length.
        QTest::newRow("common") << u"new@example.com"_s << u"PasswordPassword"_s << 400 << u"validation_failed"_s
                                << u"That password is too common."_s;
        // From here on the password is a valid one, so the address alone decides the answer.
        QTest::newRow("bad address") << u"not an address"_s << kPassword << 400 << u"invalid_email"_s
                                     << u"Enter a valid email address."_s;
        QTest::newRow("sql in address") << u"x' OR '1'='1"_s << kPassword << 400 << u"invalid_email"_s
                                        << u"Enter a valid email address."_s;
        // The spaces and capitals must be removed before the lookup. Compared as typed, this
        // address would count as new and the sign-up would succeed.
        QTest::newRow("taken, other case") << u"  Taken@Example.com "_s << kPassword << 409 << u"email_taken"_s
                                           << u"An account with that email already exists."_s;
    }
    void signUpRefusals() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, message);
        // Made in each row, though only the last row collides with it; the others use it to show
        // that a refusal leaves an existing account alone.
        QCOMPARE(signUp(u"taken@example.com"_s, kPassword).status, 200);
        const auto r = signUp(email, password);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json[u"error"_s].toString(), error);
        QCOMPARE(r.json[u"message"_s].toString(), message);
        // Nothing was created.
        QCOMPARE(login(u"new@example.com"_s, password).status, 401);
        QCOMPARE(login(u"taken@example.com"_s, kPassword).status, 200);
    }

    void signUpThenSignIn() {
        // Address, password and name all carry outer spaces here. Address and name come back
        // trimmed, the address in lower case too, while the password must keep its spaces.
        const auto created = post(u"/v1/auth/signup"_s, {{u"email"_s, u" Ann@Example.COM "_s},
                                                         {u"password"_s, u" "_s + kPassword + u" "_s},
                                                         {u"deviceId"_s, u"mac-a"_s},
                                                         {u"name"_s, u"  Ann Lee "_s}});
        QCOMPARE(created.status, 200);
        const QJsonObject user = created.json[u"user"_s].toObject();
        QCOMPARE(user[u"email"_s].toString(), u"ann@example.com"_s);
        QCOMPARE(user[u"name"_s].toString(), u"Ann Lee"_s);
        QVERIFY(!user[u"id"_s].toString().isEmpty());
        QVERIFY(created.json[u"expiresIn"_s].toDouble() > 0);
        // The password is taken exactly as typed, spaces and all.
        QCOMPARE(login(u"ann@example.com"_s, kPassword).status, 401);
        const auto signedIn = login(u"ann@example.com"_s, u" "_s + kPassword + u" "_s);
        QCOMPARE(signedIn.status, 200);
        // The same id shows that the sign-in found the account the sign-up made, although the
        // address was typed differently then.
        QCOMPARE(signedIn.json[u"user"_s][u"id"_s], user[u"id"_s]);
        // Uses the token of the second sign-in, so it also shows that a login's access token works
        // and leads to the same user.
        const auto me = m_server.request("GET", u"/v1/me"_s, {},
                                         {{"Authorization", "Bearer " + tokensOf(signedIn).access.toUtf8()}});
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json[u"id"_s], user[u"id"_s]);
        QCOMPARE(me.json[u"name"_s].toString(), u"Ann Lee"_s);
    }

    void refreshRotatesAndReuseEndsTheSession() {
        const Tokens first = tokensOf(signUp(u"ann@example.com"_s, kPassword));
        const auto renewed = refresh(first.refresh);
        QCOMPARE(renewed.status, 200);
        const Tokens second = tokensOf(renewed);
        // Both tokens change on a refresh. A refresh token that stayed the same would make the
        // reuse check further down impossible.
        QVERIFY(second.access != first.access && second.refresh != first.refresh);
        QCOMPARE(renewed.json[u"user"_s][u"email"_s].toString(), u"ann@example.com"_s);
        // The old access token ends with the rotation, without waiting for its expiry.
        QCOMPARE(meStatus(first.access), 401);
        QCOMPARE(meStatus(second.access), 200);

        // The rotated-out refresh token comes back: someone copied it.
        const auto reused = refresh(first.refresh);
        QCOMPARE(reused.status, 401);
        // A code of its own, so the server has to remember rotated-out tokens: this one must be
        // told apart from a string it does not know.
        QCOMPARE(reused.json[u"error"_s].toString(), u"token_reused"_s);
        // The whole session is gone, the current tokens included.
        QCOMPARE(meStatus(second.access), 401);
        // This token was the newest of its session and had not been traded in, so it is reported
        // as invalid and not as reused. It fails because the reuse ended its session.
        const auto after = refresh(second.refresh);
        QCOMPARE(after.status, 401);
        QCOMPARE(after.json[u"error"_s].toString(), u"invalid_refresh_token"_s);
        // Another sign-in of the same user is not affected.
        QCOMPARE(login(u"ann@example.com"_s, kPassword).status, 200);

        // A token that was not issued gets the plain invalid code and must not be taken for a
        // reuse.
        QCOMPARE(refresh(u"never issued"_s).json[u"error"_s].toString(), u"invalid_refresh_token"_s);
    }

    void signOutEndsOnlyThatSession() {
        // The sign-up opens a session too, so three exist on the one device once a and b are
        // signed in. Sessions belong to a sign-in, not to a device.
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);
        const Tokens a = tokensOf(login(u"ann@example.com"_s, kPassword));
        const Tokens b = tokensOf(login(u"ann@example.com"_s, kPassword));
        // The refresh token alone names the session to end; no Authorization header is sent. The
        // access token of that session must end with it.
        QCOMPARE(post(u"/v1/auth/logout"_s, {{u"refreshToken"_s, a.refresh}}).status, 204);
        QCOMPARE(meStatus(a.access), 401);
        QCOMPARE(refresh(a.refresh).status, 401);
        QCOMPARE(meStatus(b.access), 200);
    }

    void blockedAccounts() {
        const auto created = signUp(u"ann@example.com"_s, kPassword);
        const Tokens t = tokensOf(created);
        const QString id = created.json[u"user"_s][u"id"_s].toString();
        // Blocking goes through the control API and is addressed by user id. The access token
        // handed out before must stop working at once.
        QCOMPARE(post(u"/_dev/users/"_s + id, {{u"blocked"_s, true}}).status, 200);
        QCOMPARE(meStatus(t.access), 401);
        // Both requests are sent, in this order, before the first reply is checked. The password
        // is right and the refresh token was current, so 403 can only come from the block, and its
        // code lets the client tell it from a wrong password's 401.
        for (const auto& r : {refresh(t.refresh), login(u"ann@example.com"_s, kPassword)}) {
            QCOMPARE(r.status, 403);
            QCOMPARE(r.json[u"error"_s].toString(), u"account_blocked"_s);
        }
    }

    // Attempts are counted before their password is checked: a burst sent at once
    // gets no more checks than attempts sent one by one.
    void guessesSentAtOnceAreAllCounted() {
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);
        QList<DevServerProcess::Request> burst;
        // The device id differs from the one that signed up, because a device known to the account
        // would not be held back by these failures.
        const auto attempt = [](const QString& password) {
            return DevServerProcess::Request{"POST",
                                             u"/v1/auth/login"_s,
                                             QJsonDocument(QJsonObject{{u"email"_s, u"ann@example.com"_s},
                                                                       {u"password"_s, password},
                                                                       {u"deviceId"_s, u"attacker"_s}})
                                                 .toJson(QJsonDocument::Compact),
                                             {}};
        };
        // All 40 passwords are wrong, so each reply is either a 401, the password was checked, or
        // a 429, it was not.
        for (int i = 0; i < 40; ++i) burst.append(attempt(u"wrong guess number %1"_s.arg(i)));
        int checked = 0, refused = 0;
        for (const auto& r : m_server.requestAll(burst)) {
            if (r.status == 401) ++checked;
            if (r.status == 429) {
                ++refused;
                QVERIFY(r.header("Retry-After").toInt() > 0);
                QCOMPARE(r.json[u"error"_s].toString(), u"too_many_requests"_s);
            }
        }
        // An address gets three failed checks before it has to wait, and 3 + 37 accounts for all
        // 40 replies. Were attempts counted only after the hash, several could pass the limit
        // while the first ones were still being checked.
        QCOMPARE(checked, 3);
        QCOMPARE(refused, 37);
    }

    // Failures slow the next attempt down, more after each; nobody is locked out
    // for long, and the owner's own device is not held back by someone else's guesses.
    void failuresSlowDownWithoutLockingOut() {
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);  // device "mac-a"
        QCOMPARE(signUp(u"bob@example.com"_s, kPassword).status, 200);
        // Guesses at the owner's address from a device that has not signed in to it, so the waits
        // apply.
        const auto guess = [&](const QString& password) {
            return post(u"/v1/auth/login"_s,
                        {{u"email"_s, u"ann@example.com"_s}, {u"password"_s, password}, {u"deviceId"_s, u"other"_s}});
        };
        for (int i = 0; i < 3; ++i) QCOMPARE(guess(u"wrong password number %1"_s.arg(i)).status, 401);
        // The right password is refused too: the wait is decided before the password is looked at,
        // so a 429 says nothing about the guess.
        auto r = guess(kPassword);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.header("Retry-After").toInt(), 1);
        // The owner's Mac signed in before: it goes ahead.
        QCOMPARE(login(u"ann@example.com"_s, kPassword).status, 200);
        // Other addresses are not held back.
        QCOMPARE(login(u"bob@example.com"_s, kPassword).status, 200);

        // Moves the server's clock forward instead of sleeping. One second is exactly the wait
        // announced above, so the next guess is checked again.
        QCOMPARE(post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 1}}).status, 200);
        // The fourth failure. It doubles the wait: 1 second after three failures, 2 seconds after
        // four, as the header below shows.
        QCOMPARE(guess(u"wrong password number 3"_s).status, 401);
        r = guess(kPassword);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.header("Retry-After").toInt(), 2);
        QCOMPARE(post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 2}}).status, 200);
        // Checked again after the two seconds, and right. The wrong guess that follows gets 401
        // and not 429, so success has ended the waiting.
        QCOMPARE(guess(kPassword).status, 200);
        // The right password clears the slate.
        QCOMPARE(guess(u"wrong password again"_s).status, 401);
    }

    // One client guessing one password at many addresses runs out of attempts.
    void oneClientAcrossManyAddresses() {
        // Each address gets a single failure, well below the three that make an address wait. Ten
        // failures are the limit for one client, so the eleventh attempt can only be refused by
        // the client's own count.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(login(u"someone%1@example.com"_s.arg(i), u"a common guess of a password"_s).status, 401);
        const auto r = login(u"someone10@example.com"_s, u"a common guess of a password"_s);
        QCOMPARE(r.status, 429);
        QVERIFY(r.header("Retry-After").toInt() > 0);
    }

    // An unknown address takes as long to refuse as a wrong password.
    void refusalTimeDoesNotTellAccountsApart() {
        // With fast hashing both refusals would take next to no time and a skipped hash could not
        // be seen.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"interactive"_s}}).status, 200);
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);
        // Done outside the measurement, since the first unknown address also pays for making that
        // hash and would look slower than the later ones.
        QCOMPARE(login(u"nobody@example.com"_s, kPassword).status, 401);  // makes the stand-in's own hash
        // Both start at the largest value so that the first round replaces them. The smaller of
        // two rounds is kept, which drops a round slowed down by other work on the machine.
        qint64 known = std::numeric_limits<qint64>::max(), unknown = known;
        // Two rounds stay below the limits: two failures for the known address, where three would
        // bring a wait, and five for the client with the one above, where ten would. A 429 would
        // spoil the timing.
        for (int i = 0; i < 2; ++i) {
            const auto k = login(u"ann@example.com"_s, u"not the password at all %1"_s.arg(i));
            const auto u = login(u"nobody%1@example.com"_s.arg(i), kPassword);
            QCOMPARE(k.status, 401);
            QCOMPARE(u.status, 401);
            // An example for the comparison below: with 300 ms for a known address, an unknown one
            // answered in 3 ms gives 30 and fails, one answered in 120 ms gives 1200 and passes.
            known = std::min(known, k.elapsedMs);
            unknown = std::min(unknown, u.elapsedMs);
        }
        // A refusal without a hash answers in milliseconds, a hash takes hundreds: an
        // order of magnitude tells them apart, while a loaded machine can make one
        // of two equal hashes take three times the other.
        QVERIFY2(unknown * 10 >= known, qPrintable(u"unknown %1 ms, known %2 ms"_s.arg(unknown).arg(known)));
    }

    // Hashing runs on its own small pool: a storm of sign-ins gets 503 with
    // Retry-After beyond its queue, and leaves other requests alone.
    void signInStormLeavesOtherRequestsAlone() {
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"interactive"_s}}).status, 200);
        // Signed in before the storm, so the profile requests need no hashing of their own while
        // the queue is full.
        const QString access = tokensOf(signUp(u"ann@example.com"_s, kPassword)).access;
        // Each account signs in again from a device it used before: no throttle
        // holds these back, only the hashing queue.
        QList<DevServerProcess::Request> storm;
        for (int i = 0; i < 60; ++i) {
            const QString email = u"storm%1@example.com"_s.arg(i);
            // The accounts are made through the control API, each with the device id its sign-in
            // will use. That makes the device a known one and keeps the client's limit of ten
            // failures from answering 429 in place of the queue.
            QCOMPARE(post(u"/_dev/users"_s, {{u"email"_s, email}, {u"deviceId"_s, u"d"_s}}).status, 201);
            storm.append(
                {"POST",
                 u"/v1/auth/login"_s,
                 QJsonDocument(QJsonObject{{u"email"_s, email}, {u"password"_s, kPassword}, {u"deviceId"_s, u"d"_s}})
                     .toJson(QJsonDocument::Compact),
                 {}});
        }
        // Added after the 60 sign-ins, so their replies are at index 60 to 69. The loops below
        // rely on replies standing in the order of the requests.
        for (int i = 0; i < 10; ++i)
            storm.append({"GET", u"/v1/me"_s, {}, {{"Authorization", "Bearer " + access.toUtf8()}}});
        const auto replies = m_server.requestAll(storm);
        int busy = 0;
        qint64 slowestHashed = 0;
        // Two answers are allowed: 401 when the password was hashed and compared, 503 when the
        // queue had no room.
        for (qsizetype i = 0; i < 60; ++i) {
            QVERIFY2(replies[i].status == 401 || replies[i].status == 503, replies[i].body.constData());
            if (replies[i].status == 503) {
                ++busy;
                QCOMPARE(replies[i].header("Retry-After"), QByteArray("1"));
            } else {
                // The slowest hashed sign-in marks the time the queue needed. Refused ones are
                // left out, because they did not go through it.
                slowestHashed = std::max(slowestHashed, replies[i].elapsedMs);
            }
        }
        // Shows that the storm did overfill the queue. Without a 503 the timing below would prove
        // little.
        QVERIFY(busy > 0);
        // Queued behind the hashing, they would come back after the whole queue.
        for (qsizetype i = 60; i < replies.size(); ++i) {
            QCOMPARE(replies[i].status, 200);
            // Compared with the measured queue time rather than a fixed number of milliseconds, so
            // the check holds on slow and fast machines alike.
            QVERIFY2(
                replies[i].elapsedMs < slowestHashed,
                qPrintable(
                    u"GET /v1/me took %1 ms, the hashing queue %2 ms"_s.arg(replies[i].elapsedMs).arg(slowestHashed)));
        }
    }

    // Sign-ups have a limit of their own (one at a time per client, a burst of
    // ten, then one every six seconds), so a flood of them leaves the hashing
    // queue to the owner's sign-ins.
    void signUpFloodLeavesSignInsAlone() {
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);  // device "mac-a"
        // Switched on after the owner's sign-up, so that the flood meets hashes of real cost.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"interactive"_s}}).status, 200);
        QList<DevServerProcess::Request> flood;
        for (int i = 0; i < 60; ++i)
            flood.append({"POST",
                          u"/v1/auth/signup"_s,
                          QJsonDocument(QJsonObject{{u"email"_s, u"flood%1@example.com"_s.arg(i)},
                                                    {u"password"_s, kPassword},
                                                    {u"deviceId"_s, u"d"_s}})
                              .toJson(QJsonDocument::Compact),
                          {}});
        // The owner's sign-ins come last, behind 60 sign-ups, with the right password and a known
        // device. Any answer but 200 would mean that the flood took their place in the hashing
        // queue.
        for (int i = 0; i < 3; ++i)
            flood.append({"POST",
                          u"/v1/auth/login"_s,
                          QJsonDocument(QJsonObject{{u"email"_s, u"ann@example.com"_s},
                                                    {u"password"_s, kPassword},
                                                    {u"deviceId"_s, u"mac-a"_s}})
                              .toJson(QJsonDocument::Compact),
                          {}});
        const auto replies = m_server.requestAll(flood);
        int created = 0;
        for (qsizetype i = 0; i < 60; ++i) {
            // A 503 is not accepted here: sign-ups beyond their limit have to be refused by that
            // limit, before they reach the hashing queue.
            QVERIFY2(replies[i].status == 200 || replies[i].status == 429, replies[i].body.constData());
            // Counts the sign-ups let through. Nine is an upper bound and not an exact number,
            // because the rule of one at a time can refuse further ones that overlap.
            if (replies[i].status == 200) ++created;
            else QVERIFY(replies[i].header("Retry-After").toInt() >= 1);
        }
        // The first sign-up above took one of the ten.
        QVERIFY2(created <= 9, qPrintable(u"%1 sign-ups went through"_s.arg(created)));
        for (qsizetype i = 60; i < replies.size(); ++i) QCOMPARE(replies[i].status, 200);

        // The rate comes back with time.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
        // At one sign-up every six seconds, 60 seconds bring back 60 / 6 = 10, the full burst. The
        // loop below uses up exactly these ten and the one after it is refused.
        QCOMPARE(post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 60}}).status, 200);
        for (int i = 0; i < 10; ++i) QCOMPARE(signUp(u"later%1@example.com"_s.arg(i), kPassword).status, 200);
        const auto refused = signUp(u"one.more@example.com"_s, kPassword);
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.json[u"error"_s].toString(), u"too_many_requests"_s);
        // The next sign-up becomes free at most six seconds after the last one was taken, and a
        // header of 0 would tell the client to retry at once.
        QVERIFY(refused.header("Retry-After").toInt() >= 1 && refused.header("Retry-After").toInt() <= 6);
        // Six seconds are worth one sign-up, and the address refused a moment ago now goes
        // through, so the refusal did not reserve it.
        QCOMPARE(post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 6}}).status, 200);
        QCOMPARE(signUp(u"one.more@example.com"_s, kPassword).status, 200);
    }

    // Every address of this machine is one client: guesses at one address each,
    // sent from a new 127.x address each, still meet the client's limit of ten
    // (after which each waits twice as long as the last, from 1 s).
    void everyLoopbackAddressIsOneClient() {
        // Checks that happen after the tenth guess, when the client should already be waiting.
        int checkedAfterTen = 0;
        // The last part of the source address runs from 10 to 23, and each guess goes to another
        // account. Counted by address, all 14 would be checked; counted as one client, the limit
        // is reached after ten.
        for (int i = 0; i < 14; ++i) {
            const int status = postFrom(u"127.0.0.%1"_s.arg(10 + i), u"/v1/auth/login"_s,
                                        {{u"email"_s, u"person%1@example.com"_s.arg(i)},
                                         {u"password"_s, u"a guess at a password"_s},
                                         {u"deviceId"_s, u"guesser"_s}});
            // The first ten must be checked. Later ones may be either, and the -1 of a failed
            // connection or the 0 of a missing answer fails here too.
            QVERIFY2(status == 401 || (i >= 10 && status == 429), qPrintable(u"guess %1: %2"_s.arg(i).arg(status)));
            // One such check is tolerated, since the first wait lasts just one second and may run
            // out on a slow machine. The next wait is twice as long.
            if (i >= 10 && status == 401) ++checkedAfterTen;
        }
        QVERIFY2(checkedAfterTen <= 1, qPrintable(u"%1 more guesses were checked"_s.arg(checkedAfterTen)));
    }

    void resetLinksWorkOnce() {
        // Kept to show later that a new password ends the sessions opened with the old one.
        const Tokens old = tokensOf(signUp(u"ann@example.com"_s, kPassword));
        // The capital letter shows that the address is normalised here as it is at sign-up. The
        // link is then found under the lower-case form.
        QCOMPARE(post(u"/v1/auth/forgot"_s, {{u"email"_s, u"Ann@example.com"_s}}).status, 204);
        // Unknown addresses get the same answer, and no link.
        QCOMPARE(post(u"/v1/auth/forgot"_s, {{u"email"_s, u"nobody@example.com"_s}}).status, 204);
        // The answer above must not reveal whether an account exists, so the difference is checked
        // through the control API, where no token is found.
        QCOMPARE(m_server.request("GET", u"/_dev/reset-token?email=nobody%40example.com"_s).status, 404);

        const auto link = m_server.request("GET", u"/_dev/reset-token?email=ann%40example.com"_s);
        QCOMPARE(link.status, 200);
        const QString token = link.json[u"token"_s].toString();
        // Opening the page does not use the link up; the form is submitted with the same token
        // afterwards.
        QCOMPARE(m_server.request("GET", u"/reset?token="_s + token).status, 200);

        const QString newPassword = u"an entirely new passphrase"_s;
        // Posts the form as a browser would, with the token taken from the link. Only the password
        // changes between the calls.
        const auto submit = [&](const QString& password) {
            QUrlQuery form;
            form.addQueryItem(u"token"_s, token);
            form.addQueryItem(u"password"_s, password);
            return m_server.request("POST", u"/reset"_s, form.toString(QUrl::FullyEncoded).toUtf8(),
                                    {{"Content-Type", "application/x-www-form-urlencoded"}});
        };
        QCOMPARE(submit(u"too short"_s).status, 400);  // the link survives a refused password
        QCOMPARE(submit(newPassword).status, 200);
        QCOMPARE(login(u"ann@example.com"_s, newPassword).status, 200);
        QCOMPARE(login(u"ann@example.com"_s, kPassword).status, 401);
        QCOMPARE(meStatus(old.access), 401);  // sign-ins made with the old password end
        // Used once: gone.
        QCOMPARE(submit(u"yet another new passphrase"_s).status, 400);
        QCOMPARE(m_server.request("GET", u"/reset?token="_s + token).status, 400);

        // A newer link replaces an older one, and links expire.
        QCOMPARE(post(u"/v1/auth/forgot"_s, {{u"email"_s, u"ann@example.com"_s}}).status, 204);
        // Read now, because the next request makes a newer link and this one must have stopped
        // working by then.
        const QString older =
            m_server.request("GET", u"/_dev/reset-token?email=ann%40example.com"_s).json[u"token"_s].toString();
        QCOMPARE(post(u"/v1/auth/forgot"_s, {{u"email"_s, u"ann@example.com"_s}}).status, 204);
        QCOMPARE(m_server.request("GET", u"/reset?token="_s + older).status, 400);
        // A lifetime of zero makes the next link expired as soon as it exists, so the clock need
        // not be moved. It has to be set before the link is requested.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"resetTokenTtl"_s, 0}}).status, 200);
        QCOMPARE(post(u"/v1/auth/forgot"_s, {{u"email"_s, u"ann@example.com"_s}}).status, 204);
        // The control API still hands out the expired token, so the 400 below is the reset page's
        // own decision about its age.
        const QString expired =
            m_server.request("GET", u"/_dev/reset-token?email=ann%40example.com"_s).json[u"token"_s].toString();
        QCOMPARE(m_server.request("GET", u"/reset?token="_s + expired).status, 400);
    }

    void malformedRequestsAre400_data() {
        // Each row breaks one thing and leaves the rest valid where it can, so that a 400 points
        // at the rule under test.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("login not json") << u"/v1/auth/login"_s << QByteArray("email=a@b.c&password=x");
        // A number must not be turned into the text "12" and tried as a password; that would give
        // 401 and count as a failure.
        QTest::newRow("login password a number")
            << u"/v1/auth/login"_s << QByteArray(R"({"email":"ann@example.com","password":12,"deviceId":"d"})");
        QTest::newRow("login no device") << u"/v1/auth/login"_s
                                         << QByteArray(R"({"email":"ann@example.com","password":"x"})");
        // Well-formed JSON with all its fields, so only the check of the address can refuse it
        // with 400. A plain lookup would find no account and answer 401.
        QTest::newRow("login sql address")
            << u"/v1/auth/login"_s << QByteArray("{\"email\":\"' OR 1=1; --\",\"password\":\"x\",\"deviceId\":\"d\"}");
        // Apart from the name this is a complete sign-up with a valid password. A server that
        // ignored the wrong type would create the account, which the sign-in after the request
        // would then reveal.
        QTest::newRow("signup name an object")
            << u"/v1/auth/signup"_s
            << QByteArray(
                   R"({"email":"new@example.com","password":"a long enough passphrase","deviceId":"d","name":{}})");
        QTest::newRow("refresh token missing") << u"/v1/auth/refresh"_s << QByteArray(R"({"deviceId":"d"})");
        // Valid JSON, but an array where an object is expected: parsing it successfully is not
        // enough.
        QTest::newRow("forgot array") << u"/v1/auth/forgot"_s << QByteArray(R"(["ann@example.com"])");
        QTest::newRow("google code missing") << u"/v1/auth/google"_s << QByteArray(R"({"state":"s","deviceId":"d"})");
    }
    void malformedRequestsAre400() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QCOMPARE(signUp(u"ann@example.com"_s, kPassword).status, 200);
        const auto r = m_server.request("POST", path, body);
        QCOMPARE(r.status, 400);
        // The client needs both the code and the text even for a malformed request, so an empty
        // body or a bare status would fail.
        QVERIFY2(r.json[u"error"_s].isString() && r.json[u"message"_s].isString(), r.body.constData());
        // Nothing changed: no account was made, the existing one still signs in, no failure was counted.
        QCOMPARE(login(u"new@example.com"_s, kPassword).status, 401);
        QCOMPARE(login(u"ann@example.com"_s, kPassword).status, 200);
    }

    void googleSignInThroughTheConsentPage() {
        // The identity has to exist in the simulator before the consent page is opened, because
        // the page lists what is there.
        QCOMPARE(post(u"/_dev/sim/identities"_s, {{u"email"_s, u"gail@example.com"_s}, {u"name"_s, u"Gail"_s}}).status,
                 200);
        const auto start = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(start.status, 200);
        const QUrl authorize(start.json[u"authorizeUrl"_s].toString());
        const QString state = start.json[u"state"_s].toString();
        QVERIFY(authorize.isValid() && !state.isEmpty());
        // The simulated consent page is served by the same process, which is why the requests
        // below need just the path and query of this address.
        QCOMPARE(authorize.port(), m_server.port());
        const auto page = m_server.request("GET", authorize.path() + u"?"_s + authorize.query(QUrl::FullyEncoded));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<form"));
        // The page offers the simulator's identities, nothing to type.
        QVERIFY(page.body.contains("value=\"gail@example.com\""));
        // The name comes from the simulated identity, so the form must not ask for one.
        QVERIFY(!page.body.contains("name=\"name\""));

        // An address the simulator does not have is refused, whatever is typed.
        QUrlQuery typed;
        typed.addQueryItem(u"state"_s, state);
        typed.addQueryItem(u"email"_s, u"victim@example.com"_s);
        typed.addQueryItem(u"decision"_s, u"allow"_s);
        // Refused without using up the state: the valid form below sends the same state and still
        // gets its redirect.
        QCOMPARE(postFormNoRedirect(authorize.path(), typed).first, 400);

        QUrlQuery form;
        form.addQueryItem(u"state"_s, state);
        // Written with capitals to show that the identity is matched regardless of case.
        form.addQueryItem(u"email"_s, u"Gail@Example.com"_s);
        // The page has no such field. It is sent anyway, and the name checked after the sign-in
        // must still be that of the identity.
        form.addQueryItem(u"name"_s, u"Someone Else"_s);
        form.addQueryItem(u"decision"_s, u"allow"_s);
        const auto [status, location] = postFormNoRedirect(authorize.path(), form);
        QCOMPARE(status, 302);
        // Back to the client's loopback listener, with the code and the state.
        QCOMPARE(location.toString(QUrl::RemoveQuery), u"http://127.0.0.1:8414/auth/callback"_s);
        const QUrlQuery back(location);
        // The client compares this value with the one it was given at the start, so it has to come
        // back unchanged.
        QCOMPARE(back.queryItemValue(u"state"_s, QUrl::FullyDecoded), state);
        const QString code = back.queryItemValue(u"code"_s, QUrl::FullyDecoded);
        QVERIFY(!code.isEmpty());

        // Kept in one object so that the very same exchange can be repeated further down.
        const QJsonObject exchange{{u"code"_s, code}, {u"state"_s, state}, {u"deviceId"_s, u"mac-a"_s}};
        const auto signedIn = post(u"/v1/auth/google"_s, exchange);
        QCOMPARE(signedIn.status, 200);
        QCOMPARE(signedIn.json[u"user"_s][u"email"_s].toString(), u"gail@example.com"_s);
        QCOMPARE(signedIn.json[u"user"_s][u"name"_s].toString(), u"Gail"_s);
        QCOMPARE(meStatus(tokensOf(signedIn).access), 200);
        // The code and the state are spent.
        const auto again = post(u"/v1/auth/google"_s, exchange);
        QCOMPARE(again.status, 400);
        // The second exchange fails on the state, which ended together with the code at the first
        // one.
        QCOMPARE(again.json[u"error"_s].toString(), u"invalid_state"_s);

        // Denying sends the browser back with the error; switched off, the start is 501.
        const QString state2 =
            post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}}).json[u"state"_s].toString();
        // A denial carries no address: the state is enough to say which sign-in is meant.
        QUrlQuery deny;
        deny.addQueryItem(u"state"_s, state2);
        deny.addQueryItem(u"decision"_s, u"deny"_s);
        const auto [denied, deniedTo] = postFormNoRedirect(authorize.path(), deny);
        QCOMPARE(denied, 302);
        QCOMPARE(QUrlQuery(deniedTo).queryItemValue(u"error"_s), u"access_denied"_s);
        // Comes last because it ends Google sign-in for the rest of this test; init() brings it
        // back for the next.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"googleSignIn"_s, u"off"_s}}).status, 200);
        const auto off = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(off.status, 501);
        QCOMPARE(off.json[u"error"_s].toString(), u"not_implemented"_s);
    }

    // A Google sign-in joins a password account only once its address was proven:
    // otherwise whoever signed up with someone's address would get their sign-in.
    void googleSignInJoinsOnlyAProvenPasswordAccount() {
        // The sign-up leaves the address unproven. The id is kept to show at the end that the
        // Google sign-in reached this account and did not make a second one.
        const QString id = signUp(u"ann@example.com"_s, kPassword).json[u"user"_s][u"id"_s].toString();
        // With automatic consent the authorize address answers a GET with the redirect itself, so
        // no form has to be sent. The second knob chooses the identity that consents.
        QCOMPARE(post(u"/_dev/knobs"_s, {{u"autoConsent"_s, true},
                                         {u"consentIdentity"_s, QJsonObject{{u"signin"_s, u"ann@example.com"_s}}}})
                     .status,
                 200);
        const auto start = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
        const QUrl authorize(start.json[u"authorizeUrl"_s].toString());
        QNetworkAccessManager nam;
        QNetworkRequest req(authorize);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = nam.get(req);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(30000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        // The code is taken from the redirect without following it, as in the form helper above.
        const QUrlQuery back(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        reply->deleteLater();
        // The code belongs to the device that started the flow.
        const QJsonObject fromElsewhere{{u"code"_s, back.queryItemValue(u"code"_s, QUrl::FullyDecoded)},
                                        {u"state"_s, start.json[u"state"_s].toString()},
                                        {u"deviceId"_s, u"mac-b"_s}};
        // Refused with 400 for the wrong device, before the existing account comes into play; that
        // would give 409.
        QCOMPARE(post(u"/v1/auth/google"_s, fromElsewhere).status, 400);

        // Runs the whole flow from a new start each time, because a code and its state work for a
        // single exchange. The result is the reply to that exchange.
        const auto consentAgain = [&] {
            const auto started = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
            QNetworkRequest again{QUrl(started.json[u"authorizeUrl"_s].toString())};
            again.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            QNetworkReply* reply = nam.get(again);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(30000);
            const QUrlQuery granted(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
            reply->deleteLater();
            return post(u"/v1/auth/google"_s, {{u"code"_s, granted.queryItemValue(u"code"_s, QUrl::FullyDecoded)},
                                               {u"state"_s, started.json[u"state"_s].toString()},
                                               {u"deviceId"_s, u"mac-a"_s}});
        };
        // The right device this time, so the exchange gets as far as the account and meets one
        // whose address is not proven.
        const auto refused = consentAgain();
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.json[u"error"_s].toString(), u"account_exists"_s);
        // The text has to point the user to the way in that does work, the password.
        QVERIFY(refused.json[u"message"_s].toString().contains(u"password"_s));

        // The reply holds the changed record, so this also shows that the flag was stored before
        // the flow is tried again.
        QCOMPARE(post(u"/_dev/users/"_s + id, {{u"emailVerified"_s, true}}).json[u"emailVerified"_s], QJsonValue(true));
        const auto signedIn = consentAgain();
        QCOMPARE(signedIn.status, 200);
        QCOMPARE(signedIn.json[u"user"_s][u"id"_s].toString(), id);
    }

    // A consent page is answered once: a second answer must not swap the
    // identity under the code already handed out.
    void consentIsAnsweredOnce() {
        // Both identities exist, so the 409 for the second one below comes from the answered page
        // and not from an unknown address, which would be a 400.
        for (const QString& email : {u"gail@example.com"_s, u"mallory@example.com"_s})
            QCOMPARE(post(u"/_dev/sim/identities"_s, {{u"email"_s, email}}).status, 200);
        const auto start = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
        const QUrl authorize(start.json[u"authorizeUrl"_s].toString());
        const QString state = start.json[u"state"_s].toString();
        // All answers use the same state; only the address and the decision differ.
        const auto answer = [&](const QString& email, const QString& decision) {
            QUrlQuery form;
            form.addQueryItem(u"state"_s, state);
            form.addQueryItem(u"email"_s, email);
            form.addQueryItem(u"decision"_s, decision);
            return postFormNoRedirect(authorize.path(), form);
        };
        const auto [status, location] = answer(u"gail@example.com"_s, u"allow"_s);
        QCOMPARE(status, 302);
        QCOMPARE(answer(u"mallory@example.com"_s, u"allow"_s).first, 409);
        // A late denial is refused as well. Otherwise a second answer could cancel a sign-in whose
        // code is already on its way.
        QCOMPARE(answer(u"mallory@example.com"_s, u"deny"_s).first, 409);
        // Opening the page again has to say that it was answered, instead of showing a form that
        // can no longer be used.
        const auto page = m_server.request("GET", authorize.path() + u"?"_s + authorize.query(QUrl::FullyEncoded));
        QCOMPARE(page.status, 409);
        QVERIFY(page.body.contains("already answered"));

        // Exchanged after both attempts to change the answer, so it would show if either had
        // replaced the identity behind the code.
        const auto signedIn =
            post(u"/v1/auth/google"_s, {{u"code"_s, QUrlQuery(location).queryItemValue(u"code"_s, QUrl::FullyDecoded)},
                                        {u"state"_s, state},
                                        {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(signedIn.status, 200);
        QCOMPARE(signedIn.json[u"user"_s][u"email"_s].toString(), u"gail@example.com"_s);
    }

    // Anyone may start a sign-in, and everyone behind one address (all of
    // loopback here) is one client: others' starts in between must not cost the
    // owner a consent already opened, nor one just started on the owner's device.
    void ownerSignInOutlastsOthersStarts_data() {
        // The rows vary three things: whether the owner's page was opened before the others start,
        // how many starts follow, and whether those share a device or bring a new one each.
        QTest::addColumn<bool>("openedFirst");
        QTest::addColumn<int>("flood");
        QTest::addColumn<bool>("freshDevices");
        // All 50 come from one device, so they may push out that device's own starts but not the
        // owner's.
        QTest::newRow("opened, one flooding device") << true << 50 << false;
        QTest::newRow("opened, a new device each") << true << 50 << true;
        QTest::newRow("not opened, one flooding device") << false << 50 << false;
        // Each device has a single start here, so the limit per device does not apply. 50 are also
        // too few to reach the client's cap, and the owner's unopened start has to survive.
        QTest::newRow("not opened, a new device each") << false << 50 << true;
        // 300 starts go past the cap for one client. This row exists only with the page opened,
        // since past the cap a client's oldest unopened starts are pushed out.
        QTest::newRow("opened, past the client's cap") << true << 300 << true;
    }
    void ownerSignInOutlastsOthersStarts() {
        QFETCH(bool, openedFirst);
        QFETCH(int, flood);
        QFETCH(bool, freshDevices);
        const auto start = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(start.status, 200);
        const QUrl authorize(start.json[u"authorizeUrl"_s].toString());
        const QString state = start.json[u"state"_s].toString();
        // Asking for the page does more than look: it turns a waiting start into an opened one,
        // which later starts do not push out.
        const auto page = [&] {
            return m_server.request("GET", authorize.path() + u"?"_s + authorize.query(QUrl::FullyEncoded)).status;
        };
        if (openedFirst) QCOMPARE(page(), 200);

        QList<DevServerProcess::Request> starts;
        for (int i = 0; i < flood; ++i)
            starts.append({"POST",
                           u"/v1/auth/google/start"_s,
                           QJsonDocument(QJsonObject{{u"deviceId"_s, freshDevices ? u"d%1"_s.arg(i) : u"d"_s}})
                               .toJson(QJsonDocument::Compact),
                           {}});
        // Starts beyond a limit still succeed. The limits work by dropping older unopened starts,
        // not by refusing new ones.
        for (const auto& r : m_server.requestAll(starts)) QCOMPARE(r.status, 200);

        // For the opened rows this shows that the page is still there; for the others it is the
        // first opening, after the flood.
        QCOMPARE(page(), 200);
        QUrlQuery form;
        // The sign-in is then carried through to its end, because a page that still shows would be
        // of no use if its state no longer led to a code.
        form.addQueryItem(u"state"_s, state);
        form.addQueryItem(u"email"_s, u"dev@plenwick.test"_s);
        form.addQueryItem(u"decision"_s, u"allow"_s);
        const auto [status, location] = postFormNoRedirect(authorize.path(), form);
        QCOMPARE(status, 302);
        const auto signedIn =
            post(u"/v1/auth/google"_s, {{u"code"_s, QUrlQuery(location).queryItemValue(u"code"_s, QUrl::FullyDecoded)},
                                        {u"state"_s, state},
                                        {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(signedIn.status, 200);
    }

    // The waiting starts stay bounded all the same: one device's newest push out
    // its own oldest unopened ones, a client's past its cap push out that
    // client's oldest unopened ones, a client opens only so many at once (more
    // are refused, none is dropped), and every state ends when it expires.
    void waitingSignInsAreBoundedAndExpire() {
        const auto startOn = [&](const QString& device) {
            const auto r = post(u"/v1/auth/google/start"_s, {{u"deviceId"_s, device}});
            return QUrl(r.json[u"authorizeUrl"_s].toString());
        };
        // Counts as opening the page, so a start checked with this and answered with 200 is
        // protected from then on.
        const auto page = [&](const QUrl& url) {
            return m_server.request("GET", url.path() + u"?"_s + url.query(QUrl::FullyEncoded)).status;
        };
        // An empty prefix puts all the starts on the one device "d", which tests the limit per
        // device. With a prefix each start gets its own device, n0, n1 and so on, which leaves the
        // client's cap as the limit.
        const auto startAll = [&](int count, const QString& prefix) {
            QList<DevServerProcess::Request> starts;
            for (int i = 0; i < count; ++i)
                starts.append({"POST",
                               u"/v1/auth/google/start"_s,
                               QJsonDocument(QJsonObject{{u"deviceId"_s,
                                                          prefix.isEmpty() ? u"d"_s : prefix + QString::number(i)}})
                                   .toJson(QJsonDocument::Compact),
                               {}});
            // A failed comparison leaves the lambda only. The test is marked as failed but
            // continues with the lines after the call.
            for (const auto& r : m_server.requestAll(starts)) QCOMPARE(r.status, 200);
        };

        // Left unopened and on the same device as the 20 starts below, so it is the oldest that
        // device has and the first to go.
        const QUrl ownOldest = startOn(u"d"_s);
        const QUrl other = startOn(u"mac-a"_s);
        startAll(20, {});
        QCOMPARE(page(ownOldest), 400);
        // Passes as it belongs to another device, and opens the page at the same time. The later
        // checks of this start depend on that.
        QCOMPARE(page(other), 200);

        // Unopened and alone on its device, so only the client's cap can remove it. The 400 starts
        // that follow are enough for that, while the opened one stays.
        const QUrl unopened = startOn(u"mac-b"_s);
        startAll(400, u"n"_s);
        QCOMPARE(page(unopened), 400);
        QCOMPARE(page(other), 200);

        QList<QUrl> opened;
        // 120 devices with one start each, none opened yet. The loop below opens them in turn
        // until the client has as many open pages as it may.
        for (int i = 0; i < 120; ++i) opened.append(startOn(u"o%1"_s.arg(i)));
        int refused = 0;
        for (const QUrl& url : opened) {
            const int status = page(url);
            // 400 is not accepted: a start that cannot be opened for lack of room is refused with
            // 429 and not dropped.
            QVERIFY2(status == 200 || status == 429, QByteArray::number(status));
            refused += status == 429;
        }
        QVERIFY(refused > 0);
        // Pages opened early on are still there, so reaching the limit did not push out an open
        // one to make room.
        QCOMPARE(page(other), 200);
        QCOMPARE(page(opened.first()), 200);

        // 15 * 60 = 900 seconds, enough for the opened pages to expire as well. Being opened
        // protects against others' starts, not against time.
        QCOMPARE(post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 15 * 60}}).status, 200);
        QCOMPARE(page(other), 400);
        // The client had reached its limit of open pages, so a 200 here shows that the expired
        // ones no longer count.
        QCOMPARE(page(startOn(u"mac-a"_s)), 200);
    }
};

// Sets up an application object without a GUI, which gives the network classes the event loop they
// need and lets the test run without a display.
QTEST_GUILESS_MAIN(TestAccounts)
}  // namespace tst_Accounts
#include "tst_Accounts.moc"
