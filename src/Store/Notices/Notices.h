#pragma once

// The store's part for the in-app notices (`Store.notices`): posting, with one
// digest of a kind per day and a cap; marking read, from a banner or by id;
// removing with a record that puts them back; the unread count; and opening a
// digest's day report. The list itself is the store's persisted `notices`.

#include "Models/Notice.h"
#include "Store/Ports/NoticeBoard.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class Notices : public QObject, public ports::NoticeBoard {
    Q_OBJECT
    QML_ANONYMOUS
    // The notices as notice values, most recently posted first.
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY noticesChanged)
    Q_PROPERTY(int unreadOtherNoticeCount READ unreadOtherNoticeCount NOTIFY noticesChanged)
    // The notice whose day report is open, or undefined.
    Q_PROPERTY(QVariant reportToShow READ qmlReportToShow NOTIFY reportToShowChanged)

public:
    // One entry of the record that undoes a removal: where the notice stood.
    struct RemovedNotice {
        qsizetype index = 0;
        Notice notice;

        bool operator==(const RemovedNotice&) const = default;
    };

    static constexpr qsizetype kNoticeCap = 60;
    static constexpr qint64 kReadNoticeMaxAgeSeconds = 2592000;  // 30 days

    // Made by the store it belongs to.
    explicit Notices(AppStore& store);

    // Adds a notice at the top; replaces the same day's digest of its kind; trims the list.
    void post(const Notice& notice) override;
    // Marks read the unread notices a system-notification banner stood for.
    void markNoticeRead(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                        const std::optional<QString>& digestID);
    // Sets the read state of the notices with these ids.
    void setNotices(const QSet<QUuid>& ids, bool read);
    // The same with the ids as text, for QML.
    Q_INVOKABLE void setNotices(const QStringList& ids, bool read);
    // Removes the notices with these ids; returns what restoreNotices needs to put them back.
    QList<RemovedNotice> removeNotices(const QSet<QUuid>& ids);
    void restoreNotices(QList<RemovedNotice> removed);
    // Unread notices other than invitations.
    int unreadOtherNoticeCount() const;
    // Opens the day report a digest banner announced.
    Q_INVOKABLE void showDigest(const QString& requestID);
    // The notice whose day report is open.
    const std::optional<Notice>& reportToShow() const { return m_reportToShow; }
    void setReportToShow(std::optional<Notice> notice);

    // The notices as loaded at launch: read ones older than 30 days dropped
    // (reauth notices excepted), and one reauth notice per reauthID.
    static QList<Notice> prunedAtLaunch(const QList<Notice>& notices, const QDateTime& launch);

signals:
    // The store's notices changed.
    void noticesChanged();
    void reportToShowChanged();

private:
    QVariantList qmlItems() const;
    QVariant qmlReportToShow() const;

    AppStore& m_store;
    std::optional<Notice> m_reportToShow;
};
