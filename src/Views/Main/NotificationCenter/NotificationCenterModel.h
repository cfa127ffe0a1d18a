#pragma once

// The notices centre's state and operations, behind NotificationCenterPopover.
// One lives as long as one presentation of the centre: the tab, the day report
// shown in place of the list, the opened stacks, the hovered row, the row swipe
// and the undo toast all start afresh with it; only the count of swipes made
// ("notifications.gesturesUsed") is kept in the user defaults.
//
// It lists the store's notices by tab as the "New" and "Earlier" sections of
// entries (rows and per-tool stacks, as value types for keyed rows), with the
// invitations awaiting a reply and the next-digest line on the All tab; reads,
// deletes and opens notices through the store, offering an undo toast for 6 s
// on the store's clock; answers the centre's keys; and feeds the row swipes.
// It takes over the store's request for a day report when it is made and
// whenever one comes while it lives.

#include "Models/CalendarEvent.h"
#include "Models/Notice.h"
#include "Support/AsyncClock.h"
#include "Support/Kit/Motion.h"
#include "Views/Main/NotificationCenter/NoticeRules.h"
#include "Views/Main/NotificationCenter/NoticeSwipe.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AppStore;
class QWheelEvent;
Q_MOC_INCLUDE("Store/AppStore.h")

// A notice's kind, for QML: `tile.kind === NoticeKind.Invite`.
class NoticeKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NoticeKind holds the kinds of a notice only")

public:
    enum Kind { Morning, Eod, Invite, NewTask, Reauth };
    Q_ENUM(Kind)

    static Kind of(Notice::Kind kind);
};

// The work tool a notice came from, for QML: `tile.tool === NoticeTool.Slack`.
class NoticeTool : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NoticeTool holds the tools a notice comes from only")

public:
    enum Tool {
        None = int(noticecenter::Tool::none),
        Slack = int(noticecenter::Tool::slack),
        Linear = int(noticecenter::Tool::linear),
        GitHub = int(noticecenter::Tool::github),
        Fireflies = int(noticecenter::Tool::fireflies),
        Other = int(noticecenter::Tool::other),
    };
    Q_ENUM(Tool)

    static Tool of(const QString& source) { return Tool(int(noticecenter::toolOf(source))); }
};

// One notice of the list, alone or inside an opened stack.
struct NoticeRow {
    Q_GADGET
    QML_VALUE_TYPE(noticeRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool stack READ stack CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(NoticeKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(bool isRead MEMBER isRead CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(NoticeTool::Tool tool MEMBER tool CONSTANT)
    Q_PROPERTY(QString when MEMBER when CONSTANT)
    Q_PROPERTY(QString ref MEMBER ref CONSTANT)
    Q_PROPERTY(QString partsTitle MEMBER partsTitle CONSTANT)

public:
    QString key;
    QString id;
    NoticeKind::Kind kind = NoticeKind::NewTask;
    bool isRead = false;
    QString title;
    QString body;
    // The work tool it came from, "" for none.
    QString source;
    NoticeTool::Tool tool = NoticeTool::None;
    QString when;
    QString ref;
    QString partsTitle;

    bool stack() const { return false; }
    bool operator==(const NoticeRow&) const = default;
};

// A burst of notices from one tool, folded into a stack.
struct NoticeStackEntry {
    Q_GADGET
    QML_VALUE_TYPE(noticeStackEntry)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool stack READ stack CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(NoticeTool::Tool tool MEMBER tool CONSTANT)
    Q_PROPERTY(QString sourceName MEMBER sourceName CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(int unread MEMBER unread CONSTANT)
    Q_PROPERTY(bool anyUnread MEMBER anyUnread CONSTANT)
    Q_PROPERTY(bool expanded MEMBER expanded CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString preview MEMBER preview CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(QString newLabel MEMBER newLabel CONSTANT)
    Q_PROPERTY(QString markLabel MEMBER markLabel CONSTANT)
    Q_PROPERTY(QString when MEMBER when CONSTANT)
    // NoticeRow values.
    Q_PROPERTY(QVariantList items MEMBER items CONSTANT)

public:
    QString key;
    QString source;
    NoticeTool::Tool tool = NoticeTool::None;
    QString sourceName;
    int count = 0;
    int unread = 0;
    bool anyUnread = false;
    bool expanded = false;
    QString title;
    QString preview;
    QString help;
    QString newLabel;
    QString markLabel;
    QString when;
    QVariantList items;

    bool stack() const { return true; }
    bool operator==(const NoticeStackEntry&) const = default;
};

// The tab's empty state.
struct NoticeEmptyState {
    Q_GADGET
    QML_VALUE_TYPE(noticeEmptyState)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)

public:
    QString icon;
    QString title;
    QString detail;

    bool operator==(const NoticeEmptyState&) const = default;
};

// An invitation awaiting a reply, keyed by its event's id.
struct NoticeInvitation {
    Q_GADGET
    QML_VALUE_TYPE(noticeInvitation)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(CalendarEvent event MEMBER event CONSTANT)

public:
    QString key;
    CalendarEvent event;

    bool operator==(const NoticeInvitation&) const = default;
};

class NotificationCenterModel : public QObject, public QQmlParserStatus, private noticeswipe::Host {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    // The notice whose day report replaces the list, or undefined.
    Q_PROPERTY(QVariant report READ qmlReport NOTIFY reportChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QStringList expanded READ expanded NOTIFY expandedChanged)
    // The id of the notice whose row is under the pointer, or "".
    Q_PROPERTY(QString hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    // The row the swipe drives or that stands open ("" for none), its offset and how it moves there.
    Q_PROPERTY(QString swipeId READ swipeId NOTIFY swipeChanged)
    Q_PROPERTY(double swipeOffset READ swipeOffset NOTIFY swipeChanged)
    Q_PROPERTY(SwipeMotion swipeMotion READ swipeMotion NOTIFY swipeChanged)
    // The undo toast: whether one is shown, its identity, text and icon.
    Q_PROPERTY(bool hasToast READ hasToast NOTIFY toastChanged)
    Q_PROPERTY(QString toastId READ toastId NOTIFY toastChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastChanged)
    Q_PROPERTY(QString toastIcon READ toastIcon NOTIFY toastChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY countsChanged)
    Q_PROPERTY(int mentionCount READ mentionCount NOTIFY countsChanged)
    // Some notice is unread, invitations included (⇧⌘R has work); some is read (Clear Read has).
    Q_PROPERTY(bool anyUnread READ anyUnread NOTIFY countsChanged)
    Q_PROPERTY(bool anyRead READ anyRead NOTIFY countsChanged)
    // The invitations awaiting a reply, on the All tab only, as NoticeInvitation values.
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY listChanged)
    // The sections' entries, NoticeRow and NoticeStackEntry values; empty lists hide their sections.
    Q_PROPERTY(QVariantList newEntries READ newEntries NOTIFY listChanged)
    Q_PROPERTY(QVariantList earlierEntries READ earlierEntries NOTIFY listChanged)
    // The tab lists no notice: its empty state shows.
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY listChanged)
    Q_PROPERTY(NoticeEmptyState emptyState READ emptyState NOTIFY tabChanged)
    // The next-digest line, on the All tab with notices listed; "" otherwise.
    Q_PROPERTY(QString nextDigest READ nextDigest NOTIFY listChanged)
    Q_PROPERTY(int gesturesUsed READ gesturesUsed NOTIFY gesturesUsedChanged)
    Q_PROPERTY(bool showsGestureHint READ showsGestureHint NOTIFY gesturesUsedChanged)
    // The desktop turns the program's notifications away.
    Q_PROPERTY(bool notificationsDenied READ notificationsDenied NOTIFY notificationsDeniedChanged)
    // The centre's own motions: a swiped row springing open and shut, the list
    // area's height, a delete's fade, and the ease-out that stands for the
    // springs under reduce motion.
    Q_PROPERTY(kit::MotionCurve openSpring READ openSpring CONSTANT)
    Q_PROPERTY(kit::MotionCurve closeSpring READ closeSpring CONSTANT)
    Q_PROPERTY(kit::MotionCurve resizeSpring READ resizeSpring CONSTANT)
    Q_PROPERTY(kit::MotionCurve removeEase READ removeEase CONSTANT)
    Q_PROPERTY(kit::MotionCurve reducedEase READ reducedEase CONSTANT)

public:
    enum class Tab { All, Unread, Mentions };
    Q_ENUM(Tab)
    // How the swiped row moves to its offset: with the fingers, or springing open or shut.
    enum class SwipeMotion { Follow, Open, Close };
    Q_ENUM(SwipeMotion)

    static constexpr QLatin1StringView kGesturesUsedKey{"notifications.gesturesUsed"};
    static constexpr int kGestureHintLimit = 2;
    static constexpr std::chrono::milliseconds kToastLifetime{6000};
    static constexpr std::chrono::milliseconds kOpenDelay{250};

    explicit NotificationCenterModel(QObject* parent = nullptr);
    ~NotificationCenterModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QVariant qmlReport() const;
    bool hasReport() const { return m_report.has_value(); }
    const std::optional<Notice>& report() const { return m_report; }
    QStringList expanded() const;
    QString hovered() const;
    void setHovered(const QString& id);
    QString swipeId() const;
    double swipeOffset() const { return m_swipe.state().offset; }
    SwipeMotion swipeMotion() const { return m_swipeMotion; }
    const noticeswipe::SwipeState& swipe() const { return m_swipe.state(); }
    bool hasToast() const { return m_toast.has_value(); }
    QString toastId() const;
    QString toastMessage() const { return m_toast ? m_toast->message : QString(); }
    QString toastIcon() const { return m_toast ? m_toast->icon : QString(); }
    int unreadCount() const { return m_unreadCount; }
    int mentionCount() const { return m_mentionCount; }
    bool anyUnread() const { return m_anyUnread; }
    bool anyRead() const { return m_anyRead; }
    QVariantList invitations() const { return m_invitations; }
    QVariantList newEntries() const { return m_newEntries; }
    QVariantList earlierEntries() const { return m_earlierEntries; }
    bool listEmpty() const { return m_listEmpty; }
    NoticeEmptyState emptyState() const;
    QString nextDigest() const { return m_nextDigest; }
    int gesturesUsed() const;
    bool showsGestureHint() const { return gesturesUsed() <= kGestureHintLimit; }
    bool notificationsDenied() const;
    static kit::MotionCurve openSpring() { return kit::MotionCurve::spring(0.32, 0.82); }
    static kit::MotionCurve closeSpring() { return kit::MotionCurve::spring(0.34, 0.78); }
    static kit::MotionCurve resizeSpring() { return kit::MotionCurve::spring(0.22, 1.0); }
    static kit::MotionCurve removeEase() { return kit::MotionCurve::easeOut(0.18); }
    static kit::MotionCurve reducedEase() { return kit::MotionCurve::easeOut(0.15); }

    // The centre came on screen: a waiting report request is taken, the
    // desktop's notification setting read again.
    Q_INVOKABLE void appeared();

    // A row was clicked: closes an open swipe instead; else marks the notice
    // read and shows its day report (morning, end of day) or closes the centre
    // and opens what it points to a quarter of a second later.
    Q_INVOKABLE void open(const QString& id);
    Q_INVOKABLE void toggleRead(const QString& id);
    // Deletes one notice with an undo toast.
    Q_INVOKABLE void remove(const QString& id);
    // Every unread notice read (invitations included), with an undo toast.
    Q_INVOKABLE void markAllRead();
    // Every read notice deleted, with an undo toast.
    Q_INVOKABLE void clearRead();
    // The unread notices of the stack with this key read, with an undo toast.
    Q_INVOKABLE void markStackRead(const QString& key);
    Q_INVOKABLE void expand(const QString& key);
    Q_INVOKABLE void collapse(const QString& key);
    // The toast's Undo: reverses its change and hides it.
    Q_INVOKABLE void undoToast();
    // The day report's back button: the list again.
    Q_INVOKABLE void back();
    // The swiped-open row's Read button: flips the read state and shuts the row.
    Q_INVOKABLE void swipeToggleRead(const QString& id);
    // Opens the settings window on its notifications page; the centre closes.
    Q_INVOKABLE void openNotificationSettings();
    // The settings window, where no card supplies its own way there.
    Q_INVOKABLE void showSettingsWindow();
    // The desktop's notification settings (the banner's "Open").
    Q_INVOKABLE void openSystemSettings();

    // A key pressed while the centre is shown; true when the centre used it.
    // Escape closes the centre.
    Q_INVOKABLE bool handleKey(int key, int modifiers, const QString& text, bool autoRepeat);
    // A wheel event of the centre's window; true when a row swipe consumed it.
    bool handleWheel(QWheelEvent* event);
    // The idle end of a touchpad gesture without phases; `atMs` on the wheel events' clock.
    void wheelIdle(qint64 atMs);
    // Whether a gesture without phases waits for its idle end.
    bool wheelGestureOpen() const { return m_phases.phaselessOpen(); }

    // For tests and for callers with ids as UUIDs.
    void markRead(const QSet<QUuid>& ids, const QString& toastLabel);
    void remove(const QSet<QUuid>& ids);

    void classBegin() override {}
    void componentComplete() override { takeReportRequest(); }

signals:
    void storeChanged();
    void tabChanged();
    void reportChanged();
    void expandedChanged();
    void hoveredChanged();
    void swipeChanged();
    void toastChanged();
    void countsChanged();
    void listChanged();
    void gesturesUsedChanged();
    void notificationsDeniedChanged();
    // The centre is to close (the host's close, else the presentation's dismiss).
    void closeRequested();
    // The settings window is to open (after closeRequested).
    void openSettingsRequested();

private:
    struct Toast {
        QUuid id;
        QString message;
        QString icon;
        std::function<void()> undo;
    };

    // noticeswipe::Host
    bool exists(const QUuid& notice) const override;
    void remove(const QUuid& notice) override { remove(QSet<QUuid>{notice}); }
    void toggleRead(const QUuid& notice) override;
    void levelChange() override;
    void countGesture() override;
    void scheduleReset() override;
    void changed(noticeswipe::Motion motion) override;

    std::optional<Notice> notice(const QUuid& id) const;
    std::optional<Notice> notice(const QString& id) const;
    void takeReportRequest();
    void setReport(std::optional<Notice> notice);
    void show(Toast toast);
    void startTimer(std::chrono::milliseconds delay, std::function<void()> fire);
    void refresh();
    NoticeRow row(const Notice& notice) const;
    QVariant entry(const noticecenter::Entry& entry) const;
    QVariantList entries(const QList<Notice>& notices) const;
    noticecenter::Tab ruleTab() const;
    bool undoClaimedElsewhere() const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    Tab m_tab = Tab::All;
    std::optional<Notice> m_report;
    QSet<QString> m_expanded;
    std::optional<QUuid> m_hovered;
    noticeswipe::Machine m_swipe{*this};
    SwipeMotion m_swipeMotion = SwipeMotion::Follow;
    noticeswipe::QtScrollPhases m_phases;
    std::optional<Toast> m_toast;
    QList<async::Clock::TimerId> m_timers;

    int m_unreadCount = 0;
    int m_mentionCount = 0;
    bool m_anyUnread = false;
    bool m_anyRead = false;
    QVariantList m_invitations;
    QVariantList m_newEntries;
    QVariantList m_earlierEntries;
    bool m_listEmpty = true;
    QString m_nextDigest;
};
