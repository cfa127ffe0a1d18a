/*
 * Turns the form's state into a JSON message, posts it and maps the outcome to one error line or
 * to success. The feedbackRules functions work on their arguments alone, apart from the build line
 * and the locale, and the model calls them in turn: body(), sizeProblem(), then answerText() once
 * the reply is in. Each request carries the generation current at its start, and finish() ignores
 * an outcome whose generation is no longer the model's. State changes of the form are announced by
 * the one changed() signal.
 */
#include "Views/Main/Feedback/FeedbackSheetModel.h"

#include "Models/UserSession.h"
#include "Store/AppStore.h"
#include "Support/AppInfo.h"
#include "Support/AsyncDetach.h"
#include "Support/AsyncNetwork.h"
#include "Support/Logging.h"
#include "Support/ServerAddress.h"

#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTextBoundaryFinder>

#include <array>

using namespace Qt::StringLiterals;

namespace feedbackRules {

namespace {

struct KindInfo {
    Kind kind;
    QString id;
    QString label;
    QString placeholder;
    QString icon;
};

// Rows must follow the order of enum Kind, because info() uses the enum's value as an unchecked
// index: Kind::bug is 1 and takes the second row. A new kind needs a row here, a larger array size
// and a place in the list of kinds().
const std::array<KindInfo, 3>& kindTable() {
    static const std::array<KindInfo, 3> table{{
        {Kind::idea, u"idea"_s, u"An idea"_s, u"What would make Plenwick better for you?"_s, u"sparkles"_s},
        {Kind::bug, u"bug"_s, u"Something’s broken"_s,
         u"What happened, and what did you expect? Steps to get there help most."_s, u"triangle-alert"_s},
        {Kind::other, u"other"_s, u"Something else"_s, u"What’s on your mind?"_s, u"mail"_s},
    }};
    return table;
}

const KindInfo& info(Kind kind) { return kindTable()[size_t(kind)]; }

}  // namespace

std::optional<Kind> kindFromId(const QString& id) {
    for (const KindInfo& k : kindTable())
        if (k.id == id) return k.kind;
    return std::nullopt;
}

QString kindId(Kind kind) { return info(kind).id; }
QString kindLabel(Kind kind) { return info(kind).label; }
QString placeholder(Kind kind) { return info(kind).placeholder; }
QString kindIcon(Kind kind) { return info(kind).icon; }

// Ideas and other remarks share a topic; the header of the composed message still tells them
// apart.
QString topic(Kind kind) { return kind == Kind::bug ? u"support"_s : u"feedback"_s; }

bool canSend(const QString& message, bool sending) {
    if (sending) return false;
    const QString text = message.trimmed();
    // Graphemes are counted rather than UTF-16 units, so an emoji built from several code points
    // is one character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    // toNextBoundary() gives -1 past the end. Ten letters have boundaries 1 to 10 and pass at the
    // tenth; nine run out and fail. Long text is not walked beyond the tenth character.
    while (finder.toNextBoundary() > 0)
        if (++characters >= 10) return true;
    return false;
}

QString details(const std::optional<QString>& version, const std::optional<QString>& build, const QString& system,
                const QString& architecture) {
    // An empty string is treated like a missing one: version 2.1 without a build starts "Plenwick
    // 2.1 (?)".
    const auto part = [](const std::optional<QString>& s) { return s && !s->isEmpty() ? *s : u"?"_s; };
    return u"Plenwick "_s + part(version) + u" ("_s + part(build) + u") · "_s + part(system) + u" · "_s +
           part(architecture);
}

QString details() {
    return details(AppInfo::value(AppInfo::kShortVersion), AppInfo::value(AppInfo::kBuildVersion),
                   QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
}

// For a bug with the text " It froze " and no details, the result is "[Something’s broken · from
// the app]", an empty line, then "It froze".
QString composedMessage(Kind kind, const QString& message, bool includeDetails, const QString& details) {
    QString out = u"["_s + kindLabel(kind) + u" · from the app]\n\n"_s + message.trimmed();
    if (includeDetails) out += u"\n\n"_s + details;
    return out;
}

QJsonObject body(Kind kind, const QString& message, bool includeDetails, const QString& details,
                 const std::optional<UserSession>& session) {
    QString name = u"Plenwick user"_s;
    // The name falls back to the address, and without a session to the stock name. The email key
    // is present even then, as an empty string.
    if (session) name = session->name.isEmpty() ? session->email : session->name;
    return {{u"name"_s, name},
            {u"email"_s, session ? session->email : QString()},
            {u"topic"_s, topic(kind)},
            {u"message"_s, composedMessage(kind, message, includeDetails, details)}};
}

std::optional<QString> sizeProblem(const QJsonObject& body) {
    // This measures the composed message, so the header and details line use up part of the limit.
    // Code points are counted here, not the graphemes of canSend(): 20003 of them ask the user to
    // cut 3 characters, 20001 to cut 1 character.
    const qsizetype characters = body.value(u"message"_s).toString().toUcs4().size();
    if (const qsizetype over = characters - kMaxMessageCharacters; over > 0)
        return u"That’s too long to send — shorten the message by %1 %2."_s.arg(
            QLocale::system().toString(over), over == 1 ? u"character"_s : u"characters"_s);
    // Bytes, not letters: an "é" takes two in UTF-8. A body that is also too long in its message
    // reports only the message.
    if (body.value(u"name"_s).toString().toUtf8().size() > kMaxNameBytes ||
        body.value(u"email"_s).toString().toUtf8().size() > kMaxEmailBytes)
        return u"Your account’s name or address is too long to send with feedback."_s;
    return std::nullopt;
}

std::optional<QString> answerText(bool reachedServer, int status, const QByteArray& body, const QString& supportEmail) {
    if (!reachedServer) return u"Couldn’t reach Plenwick. Check your connection, or email "_s + supportEmail + u"."_s;
    if (status >= 200 && status <= 299) return std::nullopt;
    // Tested before the body is parsed, so the form's own wording is used for 429 whatever the
    // server wrote.
    if (status == 429)
        return u"That’s a few in a row — try again in a few minutes, or email "_s + supportEmail + u"."_s;
    // A body that isn't JSON gives a null document, fails isObject() and ends at the general line
    // below.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        const QJsonValue message = doc.object().value(u"message"_s);
        if (message.isString()) return message.toString();
    }
    return u"That didn’t send. Try again, or email "_s + supportEmail + u"."_s;
}

}  // namespace feedbackRules

namespace {

// Qt counts this as time without any data moving, not as a cap on the whole request.
constexpr int kTransferTimeoutMs = 60'000;
// The most of an answer the form reads: the server says yes or no in a line.
constexpr qint64 kMaxAnswerBytes = 256 * 1024;

QString supportEmail() { return AppInfo::value(AppInfo::kSupportEmail).value_or(u"support@plenwick.app"_s).trimmed(); }

}  // namespace

// The details line is built once here, so what the sheet shows is what a later send includes.
FeedbackSheetModel::FeedbackSheetModel(QObject* parent)
    : QObject(parent), m_baseURL(ServerAddress::configuredBaseURL()), m_details(feedbackRules::details()) {}

FeedbackSheetModel::~FeedbackSheetModel() = default;

void FeedbackSheetModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    emit storeChanged();
}

void FeedbackSheetModel::setKind(const QString& kind) {
    const auto k = feedbackRules::kindFromId(kind);
    // An unknown id is ignored: the kind stays and no signal is sent.
    if (!k || *k == m_kind) return;
    m_kind = *k;
    emit changed();
}

void FeedbackSheetModel::setMessage(const QString& message) {
    if (message == m_message) return;
    m_message = message;
    emit changed();
}

void FeedbackSheetModel::setIncludeDetails(bool on) {
    if (on == m_includeDetails) return;
    m_includeDetails = on;
    emit changed();
}

QVariantList FeedbackSheetModel::kinds() const {
    QVariantList out;
    for (feedbackRules::Kind kind : {feedbackRules::Kind::idea, feedbackRules::Kind::bug, feedbackRules::Kind::other})
        out << QVariant::fromValue(FeedbackKindChoice{.id = feedbackRules::kindId(kind),
                                                      .title = feedbackRules::kindLabel(kind),
                                                      .icon = feedbackRules::kindIcon(kind)});
    return out;
}

void FeedbackSheetModel::reset() {
    // Outdates a request in flight without aborting it. As m_sending is cleared too, a new send
    // may start while the old one is still running.
    ++m_generation;
    m_kind = feedbackRules::Kind::idea;
    m_message.clear();
    m_includeDetails = true;
    m_sending = false;
    m_sent = false;
    m_errorText.clear();
    emit changed();
}

void FeedbackSheetModel::send() { async::detach(sendNow(), lcApp, u"Feedback"_s); }

QCoro::Task<> FeedbackSheetModel::sendNow() {
    if (!canSend()) co_return;
    const std::optional<UserSession> session = m_store ? m_store->session() : std::nullopt;
    QJsonObject body = feedbackRules::body(m_kind, m_message, m_includeDetails, m_details, session);
    // Refused by the server anyway: said at once, and nothing is sent.
    if (const std::optional<QString> problem = feedbackRules::sizeProblem(body)) {
        m_errorText = *problem;
        emit changed();
        co_return;
    }
    // Set before the first suspension, so a second send() stops at canSend() while this one waits.
    m_sending = true;
    m_errorText.clear();
    emit changed();
    co_await post(std::move(body), m_generation);
}

QCoro::Task<> FeedbackSheetModel::post(QJsonObject body, int generation) {
    const QUrl url = ServerAddress::join(m_baseURL, u"v1/contact"_s);
    // An address that can't be built is reported like an unreachable server, and no request is
    // made.
    if (!url.isValid()) {
        finish(generation, feedbackRules::answerText(false, 0, {}, supportEmail()));
        co_return;
    }
    // Created on the first send and owned by the model, which later sends share it through.
    if (!m_network) m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    // The model can be destroyed while the reply is awaited, so this guard must be checked before
    // any member is touched again.
    QPointer<FeedbackSheetModel> self(this);
    // Named: GCC 12 destroys a temporary made inside a co_await expression twice.
    const std::optional<QByteArray> sent = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const async::Answer answer =
        co_await async::exchange(*m_network, "POST", std::move(request), sent, kMaxAnswerBytes);
    // The form went, and its network with it.
    if (!self) co_return;
    if (!answer.refusal.isEmpty()) {
        finish(generation, answer.refusal);
        co_return;
    }
    // An answer without a status means no server was reached, and the 0 passed along is then never
    // looked at.
    finish(generation, feedbackRules::answerText(answer.status.has_value(), answer.status.value_or(0), answer.body,
                                                 supportEmail()));
}

void FeedbackSheetModel::finish(int generation, std::optional<QString> error) {
    // The sheet was closed or opened afresh meanwhile.
    if (generation != m_generation) return;
    m_sending = false;
    // Success is the absence of an error text. The typed message is kept either way; only reset()
    // clears it.
    m_sent = !error;
    m_errorText = error.value_or(QString());
    emit changed();
}
