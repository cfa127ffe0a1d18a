#pragma once

// What the send-time control under one Slack reply shows and does, from the
// store: the reply's send time (the assistant's record of the user's edit),
// the menu's face and items, one line per distant recipient, and for a handled
// reply its line. Choices are recorded through the store's send times; while
// the store records none the menu is shown but cannot change the time.
//
//   SlackReachModel { store: Store; actionId: "act-1"; now: Store.now }

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// A choice of the send-time menu; `divider` puts a divider before it.
struct SlackReachItem {
    Q_GADGET
    QML_VALUE_TYPE(slackReachItem)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool divider MEMBER divider CONSTANT)

public:
    QString label;
    bool divider = false;

    bool operator==(const SlackReachItem&) const = default;
};

// A distant recipient's line: the words around the time, set in medium.
struct SlackReachLine {
    Q_GADGET
    QML_VALUE_TYPE(slackReachLine)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString before MEMBER before CONSTANT)
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(QString after MEMBER after CONSTANT)

public:
    QString id;
    QString before;
    QString time;
    QString after;

    bool operator==(const SlackReachLine&) const = default;
};

class AppStore;
struct PlenwickAction;
Q_MOC_INCLUDE("Store/AppStore.h")

class SlackReachModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString actionId READ actionId WRITE setActionId NOTIFY actionIdChanged)
    // The moment the texts are written for; the "right now" lines follow it.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    // The action is known and is a Slack reply.
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool proposed READ proposed NOTIFY changed)
    // The store records the user's choice of time.
    Q_PROPERTY(bool canChoose READ canChoose NOTIFY changed)
    Q_PROPERTY(QVariant sendAt READ qmlSendAt NOTIFY changed)
    Q_PROPERTY(QString labelSymbol READ labelSymbol NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)
    Q_PROPERTY(bool labelScheduled READ labelScheduled NOTIFY changed)
    // SlackReachItem values, in order.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // A SlackReachLine for each distant recipient.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // The handled reply's line, or empty.
    Q_PROPERTY(QString doneText READ doneText NOTIFY changed)

public:
    explicit SlackReachModel(QObject* parent = nullptr);
    ~SlackReachModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString actionId() const { return m_actionId; }
    void setActionId(const QString& id);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);

    bool valid() const { return m_valid; }
    bool proposed() const { return m_proposed; }
    bool canChoose() const;
    QVariant qmlSendAt() const;
    QString labelSymbol() const { return m_labelSymbol; }
    QString labelText() const { return m_labelText; }
    bool labelScheduled() const { return m_labelScheduled; }
    QVariantList items() const { return m_items; }
    QVariantList lines() const { return m_lines; }
    QString doneText() const { return m_doneText; }

    // Chooses the menu item at `index` at this moment; "Custom…" stores nothing.
    Q_INVOKABLE void choose(int index);
    // The store's clock now.
    Q_INVOKABLE QDateTime currentTime() const;
    // Where the custom picker opens: the send time, or an hour from now.
    Q_INVOKABLE QDateTime customStart() const;
    // The picker's range, fixed when its content is built at `builtAt`.
    Q_INVOKABLE QDateTime customEarliest(const QDateTime& builtAt) const;
    Q_INVOKABLE QDateTime customLatest(const QDateTime& builtAt) const;
    // "Schedule": the picked time brought into the range of `builtAt`, stored.
    Q_INVOKABLE void schedule(const QDateTime& picked, const QDateTime& builtAt);

signals:
    void storeChanged();
    void actionIdChanged();
    void nowChanged();
    void changed();

private:
    void rewatch();
    void update();
    std::optional<PlenwickAction> currentAction() const;
    std::optional<QDateTime> sendAt(const PlenwickAction& action) const;
    void record(const std::optional<QDateTime>& at);

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QString m_actionId;
    QDateTime m_now;
    bool m_valid = false;
    bool m_proposed = false;
    std::optional<QDateTime> m_sendAt;
    QString m_labelSymbol;
    QString m_labelText;
    bool m_labelScheduled = false;
    QVariantList m_items;
    QVariantList m_lines;
    QString m_doneText;
};
