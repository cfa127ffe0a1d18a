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
#include <QVariantMap>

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
    Q_INVOKABLE QVariantMap restLook(const GridBlock& block, bool compact, bool dayView, bool dark,
                                     const QDateTime& now) const;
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
    // cards::joinPlace as {height, top, trailing}.
    Q_INVOKABLE QVariantMap joinPlace(double cardHeight, bool compact, bool dayView) const;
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
    // The "Open …" items of the task card's menu: {text, url}.
    Q_INVOKABLE QVariantList taskOpenItems(const TaskItem& task) const;
    Q_INVOKABLE void selectTask(const TaskItem& task);
    // Stores the draft as the title when it is a new, non-blank one.
    Q_INVOKABLE void rename(const TaskItem& task, const QString& draft);
    Q_INVOKABLE void setDuration(const TaskItem& task, int minutes);
    Q_INVOKABLE void unschedule(const TaskItem& task);
    // Opens a web page through the store's link opener (web pages only).
    Q_INVOKABLE bool openLink(const QUrl& url);

    // ---- task detail card ----
    // The stored task with this id, or undefined.
    Q_INVOKABLE QVariant task(const QString& id) const;
    Q_INVOKABLE QVariant detailNotes(const TaskItem& task) const;
    Q_INVOKABLE bool notesHaveImage(const QString& notes) const;
    Q_INVOKABLE QVariant linearConnectionID(const TaskItem& task) const;
    // {kind: "linear"|"github"|"slack"|"local", label, monoDigits, chips: [{text, icon, danger}]}.
    Q_INVOKABLE QVariantMap sourceBar(const TaskItem& task) const;
    // [{icon, text, detail, alarm, isLabels}].
    Q_INVOKABLE QVariantList facts(const TaskItem& task, const QDateTime& now, const QDateTime& today) const;
    // [{name, color}] of a Linear task.
    Q_INVOKABLE QVariantList labels(const TaskItem& task) const;
    Q_INVOKABLE QVariant sourceURL(const TaskItem& task) const;
    Q_INVOKABLE QString sourceVerb(const TaskItem& task) const;

    // ---- markdown ----
    // [{kind, level, text, number, indent, url, alt}] in text order.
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
