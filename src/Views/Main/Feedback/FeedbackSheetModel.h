#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class QNetworkAccessManager;
struct UserSession;

// The feedback form's rules, without Qt Quick or the network.
namespace feedbackRules {

enum class Kind { idea, bug, other };
std::optional<Kind> kindFromId(const QString& id);
QString kindId(Kind kind);
// The picker's label, also written into the sent message.
QString kindLabel(Kind kind);
QString placeholder(Kind kind);
// The picker's icon.
QString kindIcon(Kind kind);
// "support" for a bug, "feedback" otherwise.
QString topic(Kind kind);

// Ten user-perceived characters once the ends are trimmed, and no send in flight.
bool canSend(const QString& message, bool sending);

// "Plenwick <version> (<build>) · <system> · <architecture>"; "?" for a missing part.
QString details(const std::optional<QString>& version, const std::optional<QString>& build, const QString& system,
                const QString& architecture);
// The line for this build on this machine.
QString details();

// The message as sent: a header naming the kind, the trimmed text, and the
// details line when included, each separated by an empty line.
QString composedMessage(Kind kind, const QString& message, bool includeDetails, const QString& details);
// The JSON body: name, email, topic and message, with or without a session.
QJsonObject body(Kind kind, const QString& message, bool includeDetails, const QString& details,
                 const std::optional<UserSession>& session);

// The server keeps no longer messages (characters as code points) and no
// longer name (UTF-8 bytes) or address.
inline constexpr qsizetype kMaxMessageCharacters = 20000;
inline constexpr qsizetype kMaxNameBytes = 200;
inline constexpr qsizetype kMaxEmailBytes = 254;
// Why the server would refuse the body for its size, said before sending; nothing when it fits.
std::optional<QString> sizeProblem(const QJsonObject& body);

// What the form shows after an answer: nothing for a 2xx status, else the
// error line. `status` 0 with `reachedServer` false is a transport failure.
std::optional<QString> answerText(bool reachedServer, int status, const QByteArray& body, const QString& supportEmail);

}  // namespace feedbackRules

// A choice of the kind picker.
struct FeedbackKindChoice {
    Q_GADGET
    QML_VALUE_TYPE(feedbackKindChoice)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString id;
    QString title;
    QString icon;

    bool operator==(const FeedbackKindChoice&) const = default;
};

// One presentation of the feedback sheet: what the user chose and typed, and a
// send to the server's contact endpoint. Closing or reopening the sheet starts
// afresh; an answer that arrives after that is dropped.
class FeedbackSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The server the message goes to; the configured one unless a test names its own.
    Q_PROPERTY(QUrl baseURL READ baseURL WRITE setBaseURL)
    // "idea", "bug" or "other".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(bool includeDetails READ includeDetails WRITE setIncludeDetails NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    // Empty while there is no error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString details READ details CONSTANT)
    // The kind picker's choices, a feedbackKindChoice each.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)

public:
    explicit FeedbackSheetModel(QObject* parent = nullptr);
    ~FeedbackSheetModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QUrl baseURL() const { return m_baseURL; }
    void setBaseURL(const QUrl& base) { m_baseURL = base; }

    QString kind() const { return feedbackRules::kindId(m_kind); }
    void setKind(const QString& kind);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    bool includeDetails() const { return m_includeDetails; }
    void setIncludeDetails(bool on);
    bool sending() const { return m_sending; }
    bool sent() const { return m_sent; }
    QString errorText() const { return m_errorText; }
    bool canSend() const { return feedbackRules::canSend(m_message, m_sending); }
    QString placeholder() const { return feedbackRules::placeholder(m_kind); }
    QString details() const { return m_details; }
    QVariantList kinds() const;

    // Back to a fresh form; a send still in flight is dropped.
    Q_INVOKABLE void reset();
    // Sends when the form allows it and returns at once; the answer arrives through the state.
    Q_INVOKABLE void send();
    // The same, for tests that wait for the answer.
    QCoro::Task<> sendNow();

signals:
    void storeChanged();
    void changed();

private:
    QCoro::Task<> post(QJsonObject body, int generation);
    void finish(int generation, std::optional<QString> error);

    QPointer<AppStore> m_store;
    QUrl m_baseURL;
    QNetworkAccessManager* m_network = nullptr;
    feedbackRules::Kind m_kind = feedbackRules::Kind::idea;
    QString m_message;
    bool m_includeDetails = true;
    bool m_sending = false;
    bool m_sent = false;
    QString m_errorText;
    QString m_details;
    int m_generation = 0;
};
