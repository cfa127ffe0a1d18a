#pragma once

// The calendar cards' link to their rules and to the store, as the QML
// singleton `Cards`: the texts and decisions of the event card, the task card
// and the task detail card (CardRules, CardKit), the markdown of task notes,
// and the store operations the cards call that the store does not offer to
// QML itself. Bindings that read store data read Store's versions too, so they
// re-run when it changes.

#include "Models/CalendarEvent.h"
#include "Models/GridBlock.h"
#include "Models/TaskItem.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include "Views/Kit/KitTokens.h"

#include <optional>

class AppStore;

// What a grid card's at-rest face draws and its life reads of the block.
struct CardRestLook {
    bool isEvent = false;
    QString id;
    bool declined = false;
    QString title;
    bool struck = false;
    bool past = false;
    HueColors hue;
    bool waiting = false;
    std::optional<QString> time;
    std::optional<QString> detail;
    // A task's check icon.
    std::optional<QString> check;
};

// The kinds of a markdown block, for QML: `block.kind === MarkdownKind.Heading`.
class MarkdownKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MarkdownKind holds the kinds of a block only")

public:
    enum Kind { Heading, Paragraph, Bullet, Numbered, Quote, Code, Image, Rule };
    Q_ENUM(Kind)
};

// Where a task came from, as the detail card's source bar shows it.
class TaskSourceKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TaskSourceKind holds the sources of a task only")

public:
    enum Kind { Local, Linear, GitHub, Slack };
    Q_ENUM(Kind)
};

// A block of a task's notes in text order.
struct MarkdownBlockFace {
    Q_GADGET
    QML_VALUE_TYPE(markdownBlockFace)
    Q_PROPERTY(MarkdownKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(int level MEMBER level CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(int indent MEMBER indent CONSTANT)
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)
    Q_PROPERTY(QString alt MEMBER alt CONSTANT)

public:
    MarkdownKind::Kind kind = MarkdownKind::Paragraph;
    int level = 0;
    QString text;
    QString number;
    int indent = 0;
    QUrl url;
    QString alt;

    bool operator==(const MarkdownBlockFace&) const = default;
};

// Where an event card's join button sits and how tall it is.
struct CardJoinPlace {
    Q_GADGET
    QML_VALUE_TYPE(cardJoinPlace)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(double top MEMBER top CONSTANT)
    Q_PROPERTY(double trailing MEMBER trailing CONSTANT)

public:
    double height = 0;
    double top = 0;
    double trailing = 0;

    bool operator==(const CardJoinPlace&) const = default;
};

// An "Open …" item of a task card's menu.
struct TaskOpenItem {
    Q_GADGET
    QML_VALUE_TYPE(taskOpenItem)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)

public:
    QString text;
    QUrl url;

    bool operator==(const TaskOpenItem&) const = default;
};

// A chip of the task detail card's source bar.
struct SourceChip {
    Q_GADGET
    QML_VALUE_TYPE(sourceChip)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool danger MEMBER danger CONSTANT)

public:
    QString text;
    QString icon;
    bool danger = false;

    bool operator==(const SourceChip&) const = default;
};

// The task detail card's source bar; a default one is a local task's with no label.
struct TaskSourceBar {
    Q_GADGET
    QML_VALUE_TYPE(taskSourceBar)
    Q_PROPERTY(TaskSourceKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString integration MEMBER integration CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool monoDigits MEMBER monoDigits CONSTANT)
    // sourceChip each.
    Q_PROPERTY(QVariantList chips MEMBER chips CONSTANT)

public:
    TaskSourceKind::Kind kind = TaskSourceKind::Local;
    // The integration whose mark the bar shows ("linear" behind a local task's hidden mark).
    QString integration = QStringLiteral("linear");
    QString label;
    bool monoDigits = false;
    QVariantList chips;

    bool operator==(const TaskSourceBar&) const = default;
};

// A fact of the task detail card: planned, due, labels or done.
struct TaskFactLine {
    Q_GADGET
    QML_VALUE_TYPE(taskFactLine)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool hasDetail MEMBER hasDetail CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool alarm MEMBER alarm CONSTANT)
    Q_PROPERTY(bool isLabels MEMBER isLabels CONSTANT)

public:
    QString icon;
    QString text;
    bool hasDetail = false;
    QString detail;
    bool alarm = false;
    bool isLabels = false;

    bool operator==(const TaskFactLine&) const = default;
};

// A Linear label of a task.
struct TaskLabelChip {
    Q_GADGET
    QML_VALUE_TYPE(taskLabelChip)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString name;
    QColor color;

    bool operator==(const TaskLabelChip&) const = default;
};

class Cards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How strongly a card is drawn (cards::CardEmphasis).
    enum Emphasis { Normal, Held, Waiting };
    Q_ENUM(Emphasis)

    explicit Cards(AppStore* store, QObject* parent = nullptr);
    static Cards* create(QQmlEngine* engine, QJSEngine* script);

    // ---- both cards ----
    Q_INVOKABLE bool isCompact(double height, double textScale) const;
    Q_INVOKABLE int stackingOrder(int depth, bool raised) const;
    Q_INVOKABLE double columnZ(int stackingOrder, int layoutIndex) const;
    // Whether a grid card needs its full live card (cards::needsLiveCard).
    Q_INVOKABLE bool needsLiveCard(bool faceDraws, bool hovered, bool pressed, bool selected, bool dragSource,
                                   bool resizing, bool landing, bool liveBusy) const;
    Q_INVOKABLE bool restFaceDraws(bool isEvent, bool declined, bool held, bool compact, bool dayView) const;
    // Everything a grid card's at-rest face and its life read of the block, in
    // one call: id, declined, title, strikeout, past, hue, emphasis, time,
    // detail and check icon (a card of a week reads no event record twice).
    CardRestLook restLookOf(const GridBlock& block, bool compact, bool dayView, bool dark, const QDateTime& now) const;
    // The instance QML sees in this engine.
    static Cards* of(QQmlEngine* engine);
    Q_INVOKABLE double arrivalDelay(int index, bool reduceMotion) const;
    Q_INVOKABLE QString hourLabel(int hour) const;
    Q_INVOKABLE QString iconFor(const QString& symbol) const;
    Q_INVOKABLE QString durationText(int minutes) const;

    // ---- event cards ----
    // The hue the event's card is painted with, for the appearance.
    Q_INVOKABLE QVariant eventHue(const CalendarEvent& event, bool dark) const;
    Q_INVOKABLE QVariant taskHue(bool dark) const;
    Q_INVOKABLE int emphasis(const CalendarEvent& event, bool isHeld) const;
    Q_INVOKABLE bool isDeclined(const CalendarEvent& event) const;
    Q_INVOKABLE bool isCancelled(const CalendarEvent& event) const;
    Q_INVOKABLE QString displayTitle(const CalendarEvent& event) const;
    Q_INVOKABLE QString timeText(const CalendarEvent& event, int emphasis) const;
    Q_INVOKABLE QString dayTimeText(const CalendarEvent& event, int emphasis) const;
    Q_INVOKABLE int weekTitleLines(double height, double textScale) const;
    Q_INVOKABLE bool weekShowsTime(double height, double textScale) const;
    Q_INVOKABLE QString helpText(const CalendarEvent& event) const;
    Q_INVOKABLE QString anchorId(const QVariant& day) const;
    // The detail line, or undefined.
    Q_INVOKABLE QVariant cardDetail(const CalendarEvent& event) const;
    Q_INVOKABLE bool noteAsChip(const QVariant& note, bool declined, bool isHeld) const;
    Q_INVOKABLE bool hasJoinLink(const CalendarEvent& event) const;
    Q_INVOKABLE bool showsJoin(const CalendarEvent& event, bool hover, const QDateTime& now) const;
    Q_INVOKABLE QString joinText(const CalendarEvent& event) const;
    Q_INVOKABLE CardJoinPlace joinPlace(double cardHeight, bool compact, bool dayView) const;
    Q_INVOKABLE QString joinHelp(const CalendarEvent& event) const;
    Q_INVOKABLE QString openInText(const CalendarEvent& event) const;
    Q_INVOKABLE bool mayCancel(const CalendarEvent& event) const;
    Q_INVOKABLE bool hasMeetingURL(const CalendarEvent& event) const;

    // ---- what event cards do ----
    Q_INVOKABLE void showPopover(const CalendarEvent& event, const QString& anchor);
    Q_INVOKABLE void openInWeb(const CalendarEvent& event);
    // Opens the join link; nothing for a link the meeting-link detection refuses.
    Q_INVOKABLE void join(const CalendarEvent& event);
    Q_INVOKABLE void cancelEvent(const CalendarEvent& event);
    // The meeting link as stored (no account chosen), as plain text.
    Q_INVOKABLE void copyMeetingLink(const CalendarEvent& event);

    // ---- task cards ----
    Q_INVOKABLE QVariant taskTimeText(const TaskItem& task, bool compact, bool dayView) const;
    Q_INVOKABLE QVariant taskSourceLine(const TaskItem& task) const;
    // The "Open …" items of the task card's menu, taskOpenItem each.
    Q_INVOKABLE QVariantList taskOpenItems(const TaskItem& task) const;
    Q_INVOKABLE void selectTask(const TaskItem& task);
    // Stores the draft as the title when it is a new, non-blank one.
    Q_INVOKABLE void rename(const TaskItem& task, const QString& draft);
    Q_INVOKABLE void setDuration(const TaskItem& task, int minutes);
    Q_INVOKABLE void unschedule(const TaskItem& task);
    // Opens a web page through the store's link opener (web pages only).
    Q_INVOKABLE bool openLink(const QUrl& url);

    // ---- task detail card ----
    Q_INVOKABLE QVariant detailNotes(const TaskItem& task) const;
    Q_INVOKABLE bool notesHaveImage(const QString& notes) const;
    Q_INVOKABLE QVariant linearConnectionID(const TaskItem& task) const;
    Q_INVOKABLE TaskSourceBar sourceBar(const TaskItem& task) const;
    // taskFactLine each.
    Q_INVOKABLE QVariantList facts(const TaskItem& task, const QDateTime& now, const QDateTime& today) const;
    // Of a Linear task, taskLabelChip each.
    Q_INVOKABLE QVariantList labels(const TaskItem& task) const;
    Q_INVOKABLE QVariant sourceURL(const TaskItem& task) const;
    Q_INVOKABLE QString sourceVerb(const TaskItem& task) const;

    // ---- markdown ----
    // markdownBlockFace each.
    Q_INVOKABLE QVariantList markdownBlocks(const QString& text) const;
    // Whether the text's inline markdown holds a link that opens (a web page).
    Q_INVOKABLE bool hasLink(const QString& text) const;
    // Escaped rich text of the inline markdown.
    Q_INVOKABLE QString inlineHtml(const QString& text, const QColor& linkColor, const QColor& codeBackground,
                                   const QString& codeFamily, double codePixelSize,
                                   const QString& underlinedLink) const;

private:
    QPointer<AppStore> m_store;
};
