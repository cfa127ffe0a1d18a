#pragma once

// The rail's notifications bell: how many things wait in the notices centre
// (the invitations awaiting an answer and the unread notices of every other
// kind), the badge and the help text; `rose` when that number grows, for the
// swing; and `reportWanted` when the store asks for a day report, once the
// application is active (checked every 0.1 s, at most 30 times) and 0.15 s
// more have passed, so the notices centre opens on it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class InvitesBellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "" while there is no badge.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY countChanged)
    Q_PROPERTY(QString helpText READ helpText NOTIFY countChanged)

public:
    static constexpr int kActiveChecks = 30;
    static constexpr int kActiveCheckMs = 100;
    static constexpr int kSettleMs = 150;

    explicit InvitesBellModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int count() const { return m_count; }
    QString badgeText() const;
    QString helpText() const;

signals:
    void storeChanged();
    void countChanged();
    // The count grew.
    void rose();
    // A day report is to be shown: open the notices centre.
    void reportWanted();

private:
    void recount();
    void reportAsked();
    void waitForActive(int checks);

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    int m_count = 0;
    qsizetype m_invitations = 0;
    int m_unread = 0;
};
