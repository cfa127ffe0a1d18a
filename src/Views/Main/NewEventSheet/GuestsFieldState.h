#pragma once

// The composer's guests field: the typed text and its suggestions (known
// people at once, the contact search 0.22 s after typing pauses), the
// account's colleagues while nothing is typed, the highlighted row and the
// keys, the chosen guests (the sheet's draft's), everyone's free/busy state
// for the draft's time (asked 0.25 s after the last of its five triggers), and
// while a guest is busy, up to four starts that suit the user and every guest.
// Each look-up cancels the one before; a cancelled one applies nothing and a
// failed one says nothing. Waits run on the store's clock. Main thread only.

#include "Models/GuestPick.h"
#include "Services/Google/PeopleAPI.h"
#include "Services/Providers/CalendarWriter.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class NewEventSheetModel;
Q_MOC_INCLUDE("Views/Main/NewEventSheet/NewEventSheetModel.h")

class GuestsFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NewEventSheetModel* sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The text box has the keyboard; gaining it asks for free/busy again.
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(bool showAllColleagues READ showAllColleagues NOTIFY rowsChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY chipsChanged)
    // The guests: [{key, email, displayName, hasName, name, photo, availability}].
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // The drop-down's rows, the same shape.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY rowsChanged)
    Q_PROPERTY(QString showAllLabel READ showAllLabel NOTIFY rowsChanged)

    // The availability summary's tone.
    Q_PROPERTY(Tone summaryTone READ summaryTone NOTIFY summaryChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY summaryChanged)
    Q_PROPERTY(QString summaryUnknown READ summaryUnknown NOTIFY summaryChanged)
    Q_PROPERTY(QString guestCountText READ guestCountText NOTIFY summaryChanged)
    Q_PROPERTY(int busyCount READ busyCount NOTIFY summaryChanged)
    // The suggested times: shown while a guest is busy.
    Q_PROPERTY(bool showsSlots READ showsSlots NOTIFY summaryChanged)
    Q_PROPERTY(bool findingSlots READ findingSlots NOTIFY slotsChanged)
    Q_PROPERTY(QString slotsTitle READ slotsTitle NOTIFY slotsChanged)
    Q_PROPERTY(QString notSharedText READ notSharedText NOTIFY slotsChanged)
    // [{key, date, label, help}].
    Q_PROPERTY(QVariantList slotChips READ slotChips NOTIFY slotsChanged)

public:
    using Availability = calendarwriter::Availability;
    // The summary's tones, as QML compares them (guestfield::SummaryTone).
    enum Tone { Everyone, Checking, Busy };
    Q_ENUM(Tone)

    static constexpr std::chrono::milliseconds kSearchPause{220};
    static constexpr std::chrono::milliseconds kAvailabilityPause{250};
    static constexpr std::chrono::milliseconds kSlotsPause{250};
    // The days the suggested times are looked for in.
    static constexpr int kSlotDays = 5;

    explicit GuestsFieldState(QObject* parent = nullptr);
    ~GuestsFieldState() override;

    NewEventSheetModel* sheet() const;
    void setSheet(NewEventSheetModel* sheet);
    // The contact search's token and root (the program's own by default).
    void setPeopleSetup(PeopleAPI::Setup setup) { m_peopleSetup = std::move(setup); }

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    int highlighted() const { return m_highlighted; }
    bool showAllColleagues() const { return m_showAllColleagues; }
    Q_INVOKABLE void toggleShowAll();
    const QList<GuestPick>& suggestions() const { return m_suggestions; }
    const QList<GuestPick>& colleagues() const { return m_colleagues; }
    const QHash<QString, Availability>& availability() const { return m_availability; }
    const QList<QDateTime>& freeSlots() const { return m_freeSlots; }
    int slotsIgnoring() const { return m_slotsIgnoring; }
    // The rows the drop-down lists (and the keys move through).
    QList<GuestPick> visible() const;

    // Up and Down: always used.
    Q_INVOKABLE void moveHighlight(int delta);
    // The pointer over a row.
    Q_INVOKABLE void hoverRow(int index);
    // Return: the highlighted row's person or a typed address.
    Q_INVOKABLE void submit() { commitHighlighted(); }
    // Tab: whether the field used it (it does while rows show).
    Q_INVOKABLE bool tab();
    Q_INVOKABLE void addRow(int index);
    Q_INVOKABLE void removeGuest(const QString& email);
    // A suggested time's chip: the draft's start moves there.
    Q_INVOKABLE void pickSlot(const QDateTime& start);
    void add(const GuestPick& person);
    void commitHighlighted();

    QString placeholder() const;
    QVariantList chips() const;
    QVariantList rows() const;
    bool showsHeader() const;
    QString showAllLabel() const;
    Tone summaryTone() const;
    QString summaryText() const;
    QString summaryUnknown() const;
    QString guestCountText() const;
    int busyCount() const;
    bool showsSlots() const { return busyCount() >= 1; }
    bool findingSlots() const { return m_findingSlots; }
    QString slotsTitle() const;
    QString notSharedText() const;
    QVariantList slotChips() const;

signals:
    void sheetChanged();
    void queryChanged();
    void focusedChanged();
    void highlightedChanged();
    void chipsChanged();
    void rowsChanged();
    void summaryChanged();
    void slotsChanged();
    // The text box is to take the keyboard (after a guest is added).
    void focusRequested();

private:
    AppStore* store() const;
    QString accountEmail() const;
    QList<GuestPick> guests() const;
    void setGuests(const QList<GuestPick>& guests);
    void setHighlighted(int index);
    void search(const QString& text);
    // Called after anything the triggers watch may have moved.
    void inputsMoved();
    void refreshAvailability();
    void updateSlotSearch();
    void loadColleagues();

    QCoro::Task<> remoteSearch(QString q, QList<GuestPick> local, async::CancelToken token);
    QCoro::Task<> fetchAvailability(QStringList emails, QDateTime from, QDateTime to, async::CancelToken token);
    QCoro::Task<> findSlots(async::CancelToken token);
    QCoro::Task<> colleaguesOf(QString account, async::CancelToken token);

    QPointer<NewEventSheetModel> m_sheet;
    QList<QMetaObject::Connection> m_sheetWatch;
    PeopleAPI::Setup m_peopleSetup;
    QString m_query;
    bool m_focused = false;
    int m_highlighted = 0;
    bool m_showAllColleagues = false;
    QList<GuestPick> m_suggestions;
    QList<GuestPick> m_colleagues;
    QHash<QString, Availability> m_availability;
    QList<QDateTime> m_freeSlots;
    bool m_findingSlots = false;
    int m_slotsIgnoring = 0;

    async::CancelToken m_searchTask;
    async::CancelToken m_availabilityTask;
    async::CancelToken m_colleaguesTask;
    QString m_colleaguesAccount;
    bool m_colleaguesLoaded = false;
    async::CancelToken m_slotsTask;
    std::optional<QString> m_slotsKey;

    // What the free/busy triggers saw last.
    struct Seen {
        QDateTime start;
        qint64 duration = 0;
        QStringList guests;
        QStringList rows;
    };
    std::optional<Seen> m_seen;
    async::CancelToken m_life;
};
