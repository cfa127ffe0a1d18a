#pragma once

#include <QObject>
#include <QString>

class Updater;

// What the user sees after asking for an update check: the newer version with
// a way to its page, word that this version is the newest, or why the check
// failed. A background check says nothing here; the updates page of the
// settings shows what it found.
class UpdateAlert : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool offersPage READ offersPage NOTIFY changed)

public:
    explicit UpdateAlert(Updater& updater, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    // True while a newer version with a web page is announced.
    bool offersPage() const { return m_offersPage; }

    // Opens the announced version's page.
    Q_INVOKABLE void openPage();

signals:
    void changed();
    // A check the user asked for has ended; the texts say how.
    void shouldShow();

private:
    void checkFinished(bool userInitiated);

    Updater& m_updater;
    QString m_title;
    QString m_detail;
    bool m_offersPage = false;
};
