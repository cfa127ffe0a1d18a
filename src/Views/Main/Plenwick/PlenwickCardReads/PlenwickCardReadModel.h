#pragma once

// One read of a triage card as the read panel draws it, from the assistant's
// loads: loading, the summary, the conversation's messages with their ages and
// the link back to the source, or the failure's text. It follows the loads as
// they change and starts none itself; `request()` is the host's way to ask the
// assistant for the read (a read loaded or loading is not fetched again).
//
//   PlenwickCardReadModel { store: Store; itemId: "t1"; read: CardReads.Summary; now: Store.now }

#include "Views/Main/Plenwick/PlenwickCardReads/CardReadRules.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
struct PlenwickTriageItem;
Q_MOC_INCLUDE("Store/AppStore.h")

// Where a read stands, for QML: `reads.state === CardReadState.Loaded`.
class CardReadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CardReadState holds the states of a read only")

public:
    enum State { Loading, Loaded, Failed };
    Q_ENUM(State)
};

// A card's reads for QML: `card.reading === CardReads.Summary`.
class CardReads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CardReads holds the reads of a triage card only")

public:
    enum Read {
        None = int(cardreads::Read::none),
        Summary = int(cardreads::Read::summary),
        Full = int(cardreads::Read::full),
    };
    Q_ENUM(Read)
};

// A message of the conversation a full read shows.
struct CardReadMessage {
    Q_GADGET
    QML_VALUE_TYPE(cardReadMessage)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool you MEMBER you CONSTANT)
    Q_PROPERTY(QString age MEMBER age CONSTANT)
    Q_PROPERTY(QString stamp MEMBER stamp CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    QString name;
    bool you = false;
    // Empty when the source gave no time.
    QString age;
    QString stamp;
    QString text;

    bool operator==(const CardReadMessage&) const = default;
};

class PlenwickCardReadModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The triage item, by id, among the day's needs-you items.
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    // Summary or Full; any other number reads the summary.
    Q_PROPERTY(int read READ read WRITE setRead NOTIFY readChanged)
    // When the ages are written; a message's age changes as the panel is drawn again.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(CardReadState::State state READ state NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)
    // The summary, or the failure's text.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // A cardReadMessage each, in the thread's order.
    Q_PROPERTY(QVariantList messages READ messages NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(QString linkLabel READ linkLabel NOTIFY changed)
    // A web page only; empty when the source gave none.
    Q_PROPERTY(QUrl linkUrl READ linkUrl NOTIFY changed)

public:
    explicit PlenwickCardReadModel(QObject* parent = nullptr);
    ~PlenwickCardReadModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id);
    int read() const { return int(m_read); }
    void setRead(int read);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);

    CardReadState::State state() const { return m_state; }
    QString loadingText() const { return m_loadingText; }
    QString text() const { return m_text; }
    QVariantList messages() const { return m_messages; }
    bool truncated() const { return m_truncated; }
    QString linkLabel() const { return m_linkLabel; }
    QUrl linkUrl() const { return m_linkUrl; }

    // Asks the assistant to load this read of the item.
    Q_INVOKABLE void request();
    // Opens the link back to the source in the browser; nothing for a link that is no web page.
    Q_INVOKABLE bool openLink();

signals:
    void storeChanged();
    void itemIdChanged();
    void readChanged();
    void nowChanged();
    void changed();

private:
    void rewatch();
    void update();
    std::optional<PlenwickTriageItem> item() const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QString m_itemId;
    cardreads::Read m_read = cardreads::Read::summary;
    QDateTime m_now;
    CardReadState::State m_state = CardReadState::Loading;
    QString m_loadingText;
    QString m_text;
    QVariantList m_messages;
    bool m_truncated = false;
    QString m_linkLabel;
    QUrl m_linkUrl;
};
