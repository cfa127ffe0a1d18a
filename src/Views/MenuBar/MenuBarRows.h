#pragma once

// What the menu-bar panel's model hands its view: each card and row a value
// type, so a field misspelt on either side is caught when it is built or linted
// rather than read as undefined.

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// The kinds of a "Later" row, for QML: `line.kind === MenuRow.Free`.
class MenuRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MenuRow holds the kinds of a row only")

public:
    enum Kind { Event, Task, Free };
    Q_ENUM(Kind)
};

// A bar's colour in the light and the dark appearance.
struct MenuColours {
    Q_GADGET
    QML_VALUE_TYPE(menuColours)
    Q_PROPERTY(QColor light MEMBER light CONSTANT)
    Q_PROPERTY(QColor dark MEMBER dark CONSTANT)

public:
    QColor light;
    QColor dark;

    bool operator==(const MenuColours&) const = default;
};

// The meeting under way, or the next one of today.
struct MenuHero {
    Q_GADGET
    QML_VALUE_TYPE(menuHero)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(CalendarEvent event MEMBER event CONSTANT)
    Q_PROPERTY(bool isNow MEMBER isNow CONSTANT)
    Q_PROPERTY(QString ringLabel MEMBER ringLabel CONSTANT)
    Q_PROPERTY(double ringProgress MEMBER ringProgress CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString rawTitle MEMBER rawTitle CONSTANT)
    Q_PROPERTY(QString subLine MEMBER subLine CONSTANT)
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)
    Q_PROPERTY(QString joinHelp MEMBER joinHelp CONSTANT)
    Q_PROPERTY(bool canRunLate MEMBER canRunLate CONSTANT)
    Q_PROPERTY(QString webName MEMBER webName CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)

public:
    QString key;
    CalendarEvent event;
    bool isNow = false;
    QString ringLabel;
    double ringProgress = 0;
    // The display title, and the event's own.
    QString title;
    QString rawTitle;
    QString subLine;
    bool hasLink = false;
    QString joinHelp;
    bool canRunLate = false;
    QString webName;
    QString spoken;

    bool operator==(const MenuHero&) const = default;
};

// The first meeting that clashes with the hero.
struct MenuClash {
    Q_GADGET
    QML_VALUE_TYPE(menuClash)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(CalendarEvent primary MEMBER primary CONSTANT)
    Q_PROPERTY(CalendarEvent other MEMBER other CONSTANT)
    Q_PROPERTY(int more MEMBER more CONSTANT)
    Q_PROPERTY(bool started MEMBER started CONSTANT)
    Q_PROPERTY(QString eyebrow MEMBER eyebrow CONSTANT)
    Q_PROPERTY(QString since MEMBER since CONSTANT)
    Q_PROPERTY(QString timeLine MEMBER timeLine CONSTANT)
    Q_PROPERTY(int overlap MEMBER overlap CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString rawTitle MEMBER rawTitle CONSTANT)
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)
    Q_PROPERTY(QString webName MEMBER webName CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)

public:
    QString key;
    CalendarEvent primary;
    CalendarEvent other;
    // How many more clash beyond `other`.
    int more = 0;
    bool started = false;
    QString eyebrow;
    QString since;
    QString timeLine;
    // Minutes the two share.
    int overlap = 0;
    QString title;
    QString rawTitle;
    bool hasLink = false;
    QString webName;
    QString spoken;

    bool operator==(const MenuClash&) const = default;
};

// The clash card's track at a moment: places as fractions of its width.
struct MenuOverlapTrack {
    Q_GADGET
    QML_VALUE_TYPE(menuOverlapTrack)
    Q_PROPERTY(double primaryX MEMBER primaryX CONSTANT)
    Q_PROPERTY(double primaryW MEMBER primaryW CONSTANT)
    Q_PROPERTY(double otherX MEMBER otherX CONSTANT)
    Q_PROPERTY(double otherW MEMBER otherW CONSTANT)
    Q_PROPERTY(bool hasBand MEMBER hasBand CONSTANT)
    Q_PROPERTY(double bandX MEMBER bandX CONSTANT)
    Q_PROPERTY(double bandW MEMBER bandW CONSTANT)
    Q_PROPERTY(double nowX MEMBER nowX CONSTANT)
    Q_PROPERTY(bool nowVisible MEMBER nowVisible CONSTANT)
    Q_PROPERTY(QString from MEMBER from CONSTANT)
    Q_PROPERTY(QString to MEMBER to CONSTANT)

public:
    double primaryX = 0;
    double primaryW = 0;
    double otherX = 0;
    double otherW = 0;
    bool hasBand = false;
    double bandX = 0;
    double bandW = 0;
    double nowX = 0;
    bool nowVisible = false;
    // The window's ends as times of day.
    QString from;
    QString to;

    bool operator==(const MenuOverlapTrack&) const = default;
};

// A row of "Later": an event, a scheduled task or a free gap. The gap's own
// fields (minutes to spoken) are empty on the others, the item's (item to
// joinHelp) on a gap.
struct MenuLaterLine {
    Q_GADGET
    QML_VALUE_TYPE(menuLaterLine)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(MenuRow::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString fullTitle MEMBER fullTitle CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(MenuColours bar MEMBER bar CONSTANT)
    Q_PROPERTY(bool join MEMBER join CONSTANT)
    Q_PROPERTY(QVariant item MEMBER item CONSTANT)
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)
    Q_PROPERTY(QString webName MEMBER webName CONSTANT)
    Q_PROPERTY(QString joinHelp MEMBER joinHelp CONSTANT)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)
    Q_PROPERTY(QDateTime until MEMBER until CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QVariant fit MEMBER fit CONSTANT)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(int planMinutes MEMBER planMinutes CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)

public:
    QString key;
    MenuRow::Kind kind = MenuRow::Event;
    QString title;
    QString fullTitle;
    QString meta;
    MenuColours bar;
    bool join = false;
    // The calendarEvent or taskItem.
    QVariant item;
    bool hasLink = false;
    QString webName;
    QString joinHelp;
    int minutes = 0;
    QDateTime until;
    QDateTime start;
    // The taskItem that fits the gap, or undefined.
    QVariant fit;
    QString action;
    QString help;
    int planMinutes = 0;
    QString spoken;

    bool operator==(const MenuLaterLine&) const = default;
};

// A row of "Due today". `leaving` is set while the row plays its way out.
struct MenuDueTask {
    Q_GADGET
    QML_VALUE_TYPE(menuDueTask)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(TaskItem task MEMBER task CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(bool overdue MEMBER overdue CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    Q_PROPERTY(bool leaving MEMBER leaving)

public:
    QString key;
    TaskItem task;
    QString title;
    QString meta;
    bool overdue = false;
    QString glyph;
    bool done = false;
    bool leaving = false;

    bool operator==(const MenuDueTask&) const = default;
};

// A connection that needs signing in again.
struct MenuReconnect {
    Q_GADGET
    QML_VALUE_TYPE(menuReconnect)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString key;
    QString title;
    QString detail;
    QString help;

    bool operator==(const MenuReconnect&) const = default;
};

// A block of the day ribbon; x and w are fractions of its width.
struct MenuRibbonBlock {
    Q_GADGET
    QML_VALUE_TYPE(menuRibbonBlock)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double w MEMBER w CONSTANT)
    Q_PROPERTY(MenuColours bar MEMBER bar CONSTANT)
    Q_PROPERTY(bool dimmed MEMBER dimmed CONSTANT)
    Q_PROPERTY(QString tip MEMBER tip CONSTANT)

public:
    QString key;
    double x = 0;
    double w = 0;
    MenuColours bar;
    bool dimmed = false;
    QString tip;

    bool operator==(const MenuRibbonBlock&) const = default;
};

// An hour or current-time label under the ribbon; `align` a Qt::Alignment.
struct MenuRibbonLabel {
    Q_GADGET
    QML_VALUE_TYPE(menuRibbonLabel)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(bool isNow MEMBER isNow CONSTANT)
    Q_PROPERTY(int align MEMBER align CONSTANT)

public:
    QString text;
    double x = 0;
    double width = 0;
    bool isNow = false;
    int align = 0;

    bool operator==(const MenuRibbonLabel&) const = default;
};

// The assistant's strip at the foot of the panel.
struct MenuStrip {
    Q_GADGET
    QML_VALUE_TYPE(menuStrip)
    Q_PROPERTY(QString line MEMBER line CONSTANT)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(bool drafts MEMBER drafts CONSTANT)
    Q_PROPERTY(bool hasItem MEMBER hasItem CONSTANT)
    Q_PROPERTY(bool hasFollowUp MEMBER hasFollowUp CONSTANT)
    Q_PROPERTY(QString openLabel MEMBER openLabel CONSTANT)
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)

public:
    QString line;
    QString action;
    QString help;
    bool drafts = false;
    bool hasItem = false;
    bool hasFollowUp = false;
    // Empty unless the first item opens a web page.
    QString openLabel;
    QUrl url;

    bool operator==(const MenuStrip&) const = default;
};
