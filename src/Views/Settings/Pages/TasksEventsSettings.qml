import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Tasks and events page: working hours and days, the length of a task put
// on the calendar, blocking time for tasks and on which calendar, and what the
// assistant's suggested times offer.
Column {
    id: root

    readonly property TasksEventsSettingsModel model: tasks

    spacing: 26

    TasksEventsSettingsModel {
        id: tasks
        store: Store
    }

    SettingsGroup {
        arrives: 0
        label: "Working hours"
        footnote: "Where Plenwick looks for free time: scheduling a task, the brief’s focus hours, and finding a time to meet. Synced to your other devices."

        SettingsRow {
            title: "Hours"
            Row {
                spacing: 8
                SettingsSelect {
                    objectName: "workStart"
                    anchors.verticalCenter: parent.verticalCenter
                    options: tasks.startOptions
                    value: tasks.workStart
                    valueTitle: tasks.minuteTitle(tasks.workStart)
                    onPicked: value => tasks.setWorkStart(value)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "to"
                    font: Fonts.ui(13)
                    color: V8.ink3
                }
                SettingsSelect {
                    objectName: "workEnd"
                    anchors.verticalCenter: parent.verticalCenter
                    options: tasks.endOptions
                    value: tasks.workEnd
                    valueTitle: tasks.minuteTitle(tasks.workEnd)
                    onPicked: value => tasks.setWorkEnd(value)
                }
            }
        }

        SettingsRow {
            objectName: "daysRow"
            title: "Days"
            detail: tasks.daysDetail
            WorkDayChips {
                objectName: "workDays"
                chips: tasks.chips
                onToggled: day => tasks.toggleDay(day)
            }
        }
    }

    SettingsGroup {
        arrives: 1
        label: "Tasks"
        footnote: tasks.tasksFootnote

        SettingsRow {
            title: "Default length"
            detail: "Used when you double-click a slot or drop a task on the calendar"
            SettingsSegmented {
                objectName: "defaultLength"
                items: tasks.lengthOptions
                value: Number(Store.settings.defaultTaskDuration)
                onPicked: value => tasks.setDefaultTaskDuration(value)
            }
        }

        SettingsToggleRow {
            objectName: "blockCalendar"
            title: "Block my calendar for scheduled tasks"
            detail: "Each one becomes a private event, so you show as busy"
            enabled: tasks.hasWritableCalendars
            opacity: enabled ? 1 : 0.5
            isOn: Store.settings.blockCalendarForTasks
            onFlipped: on => tasks.setBlockCalendarForTasks(on)
        }

        Item {
            objectName: "onCalendarBox"
            width: parent.width
            height: tasks.showsCalendarRow ? onCalendar.implicitHeight : 0
            clip: true
            Behavior on height { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide } }
            SettingsRow {
                id: onCalendar
                objectName: "onCalendar"
                title: "On calendar"
                detail: "Where the private events go"
                opacity: tasks.showsCalendarRow ? 1 : 0
                y: tasks.showsCalendarRow ? 0 : -8
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide } }
                SettingsSelect {
                    objectName: "calendarSelect"
                    options: tasks.calendarOptions
                    value: tasks.calendarKey
                    onPicked: value => tasks.setTaskBlockCalendarKey(value)
                }
            }
        }
    }

    SettingsGroup {
        arrives: 2
        label: "Plenwick"

        SettingsRow {
            title: "Suggested times"
            detail: "For Linear, GitHub and Slack items. Accept puts it on your day; Accept & block also blocks your calendar."
            SettingsSegmented {
                objectName: "acceptOptions"
                items: [{ value: "both", title: "Both" }, { value: "accept", title: "Accept" },
                        { value: "block", title: "Accept & block" }]
                value: Store.settings.plenwickAcceptOptions
                onPicked: value => tasks.setAcceptOptions(value)
            }
        }
    }
}
