#pragma once

// The store's part for what is selected and what is open (`Store.selection`):
// the selected event or task and whether it was picked on the calendar, the
// event popover and the inspector, the task panel and its search field, the
// task list on show, the task detail card, the event composer's draft as the
// panels see it, the grid's slot prompt for a new item, a few short-lived
// markers and the state of a drag over the calendar. Its operations bring something into view from elsewhere (a
// notice, an event, a task, today's list), close or clear the right-hand
// panel, delete what is selected on the calendar and open an event's page.
//
// The notifications' buttons reach it through the store's Reveal port,
// and the calendar's writes through the EventSelection port; it fills both.

#include "Models/CalendarEvent.h"
#include "Models/DropPreview.h"
#include "Models/EventDraft.h"
#include "Models/EventPopoverAnchor.h"
#include "Models/Notice.h"
#include "Models/QuickCreateLook.h"
#include "Models/SidebarItem.h"
#include "Models/SlotPrompt.h"
#include "Models/TaskItem.h"
#include "Store/Ports/EventSelection.h"
#include "Store/Ports/Reveal.h"
#include "Store/Ports/TaskSelection.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class Selection : public QObject, public ports::Reveal, public ports::EventSelection, public ports::TaskSelection {
    Q_OBJECT
    QML_ANONYMOUS
    // The optional values read as undefined while absent; ids as text.
    Q_PROPERTY(
        QVariant selectedEventID READ qmlSelectedEventID WRITE setQmlSelectedEventID NOTIFY selectedEventIDChanged)
    Q_PROPERTY(QVariant selectedTaskID READ qmlSelectedTaskID WRITE setQmlSelectedTaskID NOTIFY selectedTaskIDChanged)
    Q_PROPERTY(QVariant selectedEvent READ qmlSelectedEvent NOTIFY selectedEventChanged)
    Q_PROPERTY(bool selectionOnCalendar READ selectionOnCalendar NOTIFY selectionOnCalendarChanged)
    Q_PROPERTY(QVariant eventPopover READ qmlEventPopover WRITE setQmlEventPopover NOTIFY eventPopoverChanged)
    Q_PROPERTY(bool showInspector READ showInspector WRITE setShowInspector NOTIFY showInspectorChanged)
    Q_PROPERTY(bool showTaskPanel READ showTaskPanel WRITE setShowTaskPanel NOTIFY showTaskPanelChanged)
    Q_PROPERTY(bool showTaskSearch READ showTaskSearch WRITE setShowTaskSearch NOTIFY showTaskSearchChanged)
    // The feedback form is open; the replay-the-tour question is asked.
    Q_PROPERTY(bool showFeedback READ showFeedback WRITE setShowFeedback NOTIFY showFeedbackChanged)
    Q_PROPERTY(bool confirmReplayTour READ confirmReplayTour WRITE setConfirmReplayTour NOTIFY confirmReplayTourChanged)
    // "inbox", "someday", "linear", "completed", "trashed", or undefined.
    Q_PROPERTY(QVariant sidebarSelection READ qmlSidebarSelection NOTIFY sidebarSelectionChanged)
    Q_PROPERTY(int sidebarDirection READ sidebarDirection NOTIFY sidebarDirectionChanged)
    Q_PROPERTY(QVariant taskDetailsToShow READ qmlTaskDetailsToShow WRITE setQmlTaskDetailsToShow NOTIFY
                   taskDetailsToShowChanged)
    Q_PROPERTY(QStringList dismissedFollowUps READ qmlDismissedFollowUps NOTIFY dismissedFollowUpsChanged)
    Q_PROPERTY(QVariant revealDate READ qmlRevealDate WRITE setQmlRevealDate NOTIFY revealDateChanged)
    Q_PROPERTY(QVariant editingTaskID READ qmlEditingTaskID WRITE setQmlEditingTaskID NOTIFY editingTaskIDChanged)
    Q_PROPERTY(bool hasComposer READ hasComposer NOTIFY composerChanged)
    Q_PROPERTY(QVariant dropPreview READ qmlDropPreview WRITE setQmlDropPreview NOTIFY dropPreviewChanged)
    Q_PROPERTY(QVariant dropPreviewDay READ qmlDropPreviewDay NOTIFY dropPreviewDayChanged)
    Q_PROPERTY(QVariant draggingTask READ qmlDraggingTask WRITE setQmlDraggingTask NOTIFY draggingTaskChanged)
    Q_PROPERTY(QVariant draggingEvent READ qmlDraggingEvent WRITE setQmlDraggingEvent NOTIFY draggingEventChanged)
    Q_PROPERTY(bool isDraggingItem READ isDraggingItem NOTIFY isDraggingItemChanged)
    // The grid's open prompt (a slotPrompt), or undefined; writing undefined closes it.
    Q_PROPERTY(QVariant slotPrompt READ qmlSlotPrompt WRITE setQmlSlotPrompt NOTIFY slotPromptChanged)

public:
    using EventPopoverAnchor = ::EventPopoverAnchor;
    using DropPreview = ::DropPreview;

    // Made by the store it belongs to. The task panel follows the saved setting once the store has loaded.
    explicit Selection(AppStore& store);

    // ---- selection and panels ---------------------------------------------------------------

    const std::optional<QString>& selectedEventID() const { return m_selectedEventID; }
    void setSelectedEventID(std::optional<QString> id);
    std::optional<QUuid> selectedTaskID() const override { return m_selectedTaskID; }
    void setSelectedTaskID(std::optional<QUuid> id);
    void clearTaskSelection() override { setSelectedTaskID(std::nullopt); }
    // The selected event as `events` holds it now; absent once it has gone.
    std::optional<CalendarEvent> selectedEvent() const;
    bool selectionOnCalendar() const { return m_selectionOnCalendar; }
    void setSelectionOnCalendar(bool onCalendar);
    const std::optional<EventPopoverAnchor>& eventPopover() const { return m_eventPopover; }
    void setEventPopover(std::optional<EventPopoverAnchor> popover);
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool show);
    bool showTaskPanel() const { return m_showTaskPanel; }
    // Keeps the settings' taskPanelOpen in step (on every call).
    void setShowTaskPanel(bool show);
    bool showTaskSearch() const { return m_showTaskSearch; }
    void setShowTaskSearch(bool show);
    bool showFeedback() const { return m_showFeedback; }
    void setShowFeedback(bool show);
    bool confirmReplayTour() const { return m_confirmReplayTour; }
    void setConfirmReplayTour(bool confirm);
    const std::optional<SidebarItem>& sidebarSelection() const { return m_sidebarSelection; }
    void setSidebarSelection(std::optional<SidebarItem> item);
    int sidebarDirection() const { return m_sidebarDirection; }
    const std::optional<QUuid>& taskDetailsToShow() const { return m_taskDetailsToShow; }
    void setTaskDetailsToShow(std::optional<QUuid> id);
    QSet<QString> dismissedFollowUps() const override { return m_dismissedFollowUps; }
    void setDismissedFollowUps(const QSet<QString>& keys) override;
    const std::optional<QDateTime>& revealDate() const { return m_revealDate; }
    void setRevealDate(std::optional<QDateTime> date);
    const std::optional<QUuid>& editingTaskID() const { return m_editingTaskID; }
    void setEditingTaskID(std::optional<QUuid> id);
    // The event composer's draft; absent while the composer is closed.
    const std::optional<EventDraft>& composer() const { return m_composer; }
    void setComposer(std::optional<EventDraft> draft) override;
    bool hasComposer() const { return m_composer.has_value(); }
    // The grid slot the composer floats over; absent while it sits in the panel.
    const std::optional<SlotPrompt>& composerSlot() const { return m_composerSlot; }
    void setComposerSlot(std::optional<SlotPrompt> slot) override;
    bool isComposerFloating() const override { return m_composer && m_composerSlot; }

    // ---- the slot prompt ------------------------------------------------------------------------

    // The grid's open prompt to create something at a slot.
    const std::optional<SlotPrompt>& slotPrompt() const { return m_slotPrompt; }
    void setSlotPrompt(std::optional<SlotPrompt> prompt);
    // Sets the open prompt's length; nothing without a prompt or when it is already that long.
    Q_INVOKABLE void setPromptDuration(qint64 minutes);
    // What the quick-create card has typed so far.
    const std::optional<QuickCreateLook>& quickCreateLook() const { return m_quickCreateLook; }
    void setQuickCreateLook(std::optional<QuickCreateLook> look);
    // New for every prompt opened.
    const QUuid& quickCreateSession() const { return m_quickCreateSession; }
    // A new session for a prompt opened other than by promptForSlot (the New tray's).
    void renewQuickCreateSession();
    // Opens a prompt at the slot for the default task duration, cut at midnight
    // but never under 15 minutes; a prompt holding typed text moves there instead.
    Q_INVOKABLE void promptForSlot(const QDateTime& day, const QDateTime& start);
    // Moves the open prompt, keeping its length.
    Q_INVOKABLE void movePrompt(const QDateTime& day, const QDateTime& start);
    // A prompt for a new item with a title typed.
    bool hasTypedQuickCreate() const;

    // ---- drag over the calendar ---------------------------------------------------------------

    const std::optional<DropPreview>& dropPreview() const { return m_dropPreview; }
    // Moves dropPreviewDay only when the pointer reaches another day's column.
    void setDropPreview(std::optional<DropPreview> preview);
    const std::optional<QDateTime>& dropPreviewDay() const { return m_dropPreviewDay; }
    const std::optional<TaskItem>& draggingTask() const { return m_draggingTask; }
    // Another item (by id) forgets the grab offset.
    void setDraggingTask(std::optional<TaskItem> task);
    const std::optional<CalendarEvent>& draggingEvent() const { return m_draggingEvent; }
    void setDraggingEvent(std::optional<CalendarEvent> event);
    bool isDraggingItem() const { return m_draggingTask || m_draggingEvent; }
    // Minutes between the dragged item's start and where the pointer holds it.
    std::optional<double> dragGrabMinutes() const { return m_dragGrabMinutes; }
    void setDragGrabMinutes(std::optional<double> minutes) { m_dragGrabMinutes = minutes; }

    // ---- operations -----------------------------------------------------------------------------

    // Another user takes the computer: nothing the one `leaving` had selected,
    // open, typed or dragged stays for the next. The task list shown is kept
    // for her return; the one `arriving` finds hers, or the inbox.
    void switchUser(const QString& leaving, const QString& arriving);

    // Brings what a notice is about into view.
    void open(const Notice& notice);
    Q_INVOKABLE void open(const QString& noticeID);
    // Opens the main window on the event: its day, its time, the inspector.
    Q_INVOKABLE void revealEvent(const QString& id) override;
    // Opens the main window on the task in a list that shows it, with its detail card.
    void reveal(const QUuid& taskID);
    Q_INVOKABLE void reveal(const QString& taskID);
    void revealTask(const QUuid& taskID) override { reveal(taskID); }
    // Opens the main window on the inbox with the search cleared, and tells the shell.
    Q_INVOKABLE void showToday() override;
    // Shows the task panel instead of an event's details.
    Q_INVOKABLE void openTaskList();
    // Clears the right-hand side for the assistant's panel.
    Q_INVOKABLE void clearPanelForPlenwick();
    // Closes the composer when it is open, else the event's details.
    Q_INVOKABLE void closeInspector();
    // Closes the event's details: no selected event, no inspector, no popover.
    Q_INVOKABLE void closeEventDetails();
    // Deletes what is selected on the calendar; returns whether something was.
    Q_INVOKABLE bool removeCalendarSelection();
    // The event's page at its provider, in the browser.
    void openInGoogleCalendar(const CalendarEvent& event);
    Q_INVOKABLE void openInGoogleCalendar(const QVariant& event);
    // Shows a task list; the direction follows the lists' order.
    void selectSidebar(SidebarItem item);
    Q_INVOKABLE void selectSidebar(const QString& item);
    // Selects the event and opens it in the inspector.
    void select(const CalendarEvent& event) override;
    // Selects the event and opens its details popover at `anchor`.
    void showPopover(const CalendarEvent& event, const QString& anchor) override;
    // Closes the event's selection, inspector and popover when it is the selected one.
    void closeDetails(const QString& eventID) override;
    // Selects the task; with `reveal`, brings its scheduled time into view.
    void select(const TaskItem& task, bool reveal, bool fromCalendar);
    // Opens the scheduling prompt for the task at the next free slot from the
    // selected day, and brings the calendar there (week view for the month view).
    void promptToSchedule(const TaskItem& task);
    Q_INVOKABLE void promptToSchedule(const QString& taskID);
    // Schedules the prompt's task at the prompt's time, keeping the task's length;
    // whether it did (a prompt without a task, or whose task has gone, stays open).
    Q_INVOKABLE bool confirmPromptSchedule();

signals:
    void selectedEventIDChanged();
    void selectedTaskIDChanged();
    void selectedEventChanged();
    void selectionOnCalendarChanged();
    void eventPopoverChanged();
    void showInspectorChanged();
    void showTaskPanelChanged();
    void showTaskSearchChanged();
    void showFeedbackChanged();
    void confirmReplayTourChanged();
    void sidebarSelectionChanged();
    void sidebarDirectionChanged();
    void taskDetailsToShowChanged();
    void dismissedFollowUpsChanged();
    void revealDateChanged();
    void editingTaskIDChanged();
    void composerChanged();
    void composerSlotChanged();
    void slotPromptChanged();
    void quickCreateLookChanged();
    void quickCreateSessionChanged();
    void dropPreviewChanged();
    void dropPreviewDayChanged();
    void draggingTaskChanged();
    void draggingEventChanged();
    void isDraggingItemChanged();
    // A task was selected on the calendar: any text being edited in the window should end.
    void textEditingShouldEnd();

private:
    void dropUntypedDraft();
    void bringForward();

    QVariant qmlSelectedEventID() const;
    void setQmlSelectedEventID(const QVariant& value);
    QVariant qmlSelectedTaskID() const;
    void setQmlSelectedTaskID(const QVariant& value);
    QVariant qmlSelectedEvent() const;
    QVariant qmlEventPopover() const;
    void setQmlEventPopover(const QVariant& value);
    QVariant qmlSidebarSelection() const;
    QVariant qmlTaskDetailsToShow() const;
    void setQmlTaskDetailsToShow(const QVariant& value);
    QStringList qmlDismissedFollowUps() const;
    QVariant qmlRevealDate() const;
    void setQmlRevealDate(const QVariant& value);
    QVariant qmlEditingTaskID() const;
    void setQmlEditingTaskID(const QVariant& value);
    QVariant qmlDropPreview() const;
    void setQmlDropPreview(const QVariant& value);
    QVariant qmlDropPreviewDay() const;
    QVariant qmlDraggingTask() const;
    void setQmlDraggingTask(const QVariant& value);
    QVariant qmlDraggingEvent() const;
    void setQmlDraggingEvent(const QVariant& value);
    QVariant qmlSlotPrompt() const;
    void setQmlSlotPrompt(const QVariant& value);

    AppStore& m_store;
    std::optional<QString> m_selectedEventID;
    std::optional<QUuid> m_selectedTaskID;
    bool m_selectionOnCalendar = false;
    std::optional<EventPopoverAnchor> m_eventPopover;
    bool m_showInspector = false;
    bool m_showTaskPanel = true;
    bool m_showTaskSearch = false;
    bool m_showFeedback = false;
    bool m_confirmReplayTour = false;
    std::optional<SidebarItem> m_sidebarSelection = SidebarItem::inbox;
    int m_sidebarDirection = 1;
    std::optional<QUuid> m_taskDetailsToShow;
    QSet<QString> m_dismissedFollowUps;
    std::optional<QDateTime> m_revealDate;
    std::optional<QUuid> m_editingTaskID;
    std::optional<EventDraft> m_composer;
    std::optional<SlotPrompt> m_composerSlot;
    std::optional<SlotPrompt> m_slotPrompt;
    std::optional<QuickCreateLook> m_quickCreateLook;
    QUuid m_quickCreateSession = QUuid::createUuid();
    std::optional<DropPreview> m_dropPreview;
    std::optional<QDateTime> m_dropPreviewDay;
    std::optional<TaskItem> m_draggingTask;
    std::optional<CalendarEvent> m_draggingEvent;
    std::optional<double> m_dragGrabMinutes;             // untracked
    QHash<QString, std::optional<SidebarItem>> m_lists;  // the task list each user left, by user id
};
