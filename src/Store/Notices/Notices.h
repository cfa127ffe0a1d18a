#pragma once

// The store's part for the in-app notices (`Store.notices`): posting, with one
// digest of a kind per day and a cap; marking read, from a banner or by id;
// removing with a record that puts them back; the unread count; opening a
// digest's day report; and what a notice's row says of it (its tool, its title,
// its reference). The list itself is the store's persisted `notices`.

#include "Models/Notice.h"
#include "Models/TaskItem.h"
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

    // What a compact row shows of a notice: a reference such as an issue key, and a title.
    struct NoticeParts {
        std::optional<QString> ref;
        QString title;

        bool operator==(const NoticeParts&) const = default;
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

    // The tool a notice came from ("slack", "linear", "github", "fireflies"): its
    // own source as stored, else for a new-task notice its task's tool; none for
    // the rest, a local task's included.
    std::optional<QString> noticeSource(const Notice& notice) const;
    // The title of a notice's full row: a new-task notice titled "New …" says
    // what its task is ("ENG-12 assigned to you"); every other keeps its title.
    QString noticeTitle(const Notice& notice) const;
    // The reference and title of a compact row: the task's, when the task is
    // still there; else no reference and the notice's body.
    NoticeParts noticeParts(const Notice& notice) const;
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
    std::optional<TaskItem> task(const std::optional<QUuid>& id) const;
    QVariantList qmlItems() const;
    QVariant qmlReportToShow() const;

    AppStore& m_store;
    std::optional<Notice> m_reportToShow;
};
