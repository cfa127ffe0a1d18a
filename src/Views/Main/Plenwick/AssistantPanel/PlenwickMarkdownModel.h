#pragma once

// The groups of one piece of the assistant's text as rows for
// PlenwickMarkdownText, identified by position: paragraphs and headings as
// escaped rich text, code as plain text, lists with their rows' numbers, lead
// phrases and bodies, and agenda days. While the text streams only its last
// group is live, and it alone changes as the text grows: the settled rows are
// neither rebuilt nor laid out again. A live block hands its styled runs to a
// StreamingInline instead of rich text: they are the model's `liveRuns`, which
// the live block's view follows in C++. A delta that only grows the live
// block changes no row the view binds to, and `stream` hands the store's
// running reply to the model directly, so a delta runs no script binding and
// copies no text into the script heap.
//
// Colours follow the appearance; `ownPalette` (the text's colour is the
// default ink) switches on the view's own lead, list and code colours.

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDate>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(PlenwickMarkdown::Styled)

class AppStore;
class MarkdownListItems;
class MarkdownLivePieces;
Q_MOC_INCLUDE("Store/AppStore.h")

// A block's kind as its row draws it, for QML: `kind === ChatBlockKind.Code`.
class ChatBlockKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChatBlockKind holds the kinds of a chat block only")

public:
    enum Kind { Paragraph, Heading, Code, List, Agenda };
    Q_ENUM(Kind)
};

// Which part of a list row is live, for QML: `row.live === ChatListLive.Lead`.
class ChatListLive : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChatListLive holds the live parts of a list row only")

public:
    enum Part { None, Lead, Body };
    Q_ENUM(Part)
};

class PlenwickMarkdownModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool streaming READ streaming WRITE setStreaming NOTIFY streamingChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool ownPalette READ ownPalette WRITE setOwnPalette NOTIFY ownPaletteChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // While set, the text is the store's running reply, followed as it grows;
    // a text given meanwhile is ignored.
    Q_PROPERTY(AppStore* stream READ stream WRITE setStream NOTIFY streamChanged)
    // The settled lines of a long live paragraph, drawn above its live runs:
    // rows with `html`, added as the paragraph grows and never changed after.
    Q_PROPERTY(QObject* livePieces READ livePieces CONSTANT)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        IsLeadRole,
        LiveRole,
        HtmlRole,
        CodeRole,
        DayRole,
        ItemsRole,
    };

    explicit PlenwickMarkdownModel(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool streaming() const { return m_streaming; }
    void setStreaming(bool streaming);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool ownPalette() const { return m_ownPalette; }
    void setOwnPalette(bool own);
    int count() const { return int(m_rows.size()); }
    AppStore* stream() const { return m_stream; }
    void setStream(AppStore* store);
    // Follows a running text that only grows while `generation` stays, as the
    // store's running reply does: a grown text costs what it added (nothing
    // before it is compared or copied again), a new generation is taken whole.
    void followText(const QString& text, quint64 generation);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The font family of code.
    static QString codeFamily();

    // One row as the view draws it; public for the benchmark and tests.
    struct ListRow {
        QString number;
        bool hasLead = false;
        bool hasBody = false;
        ChatListLive::Part live = ChatListLive::None;
        QString leadHtml, bodyHtml;
        PlenwickMarkdown::Styled leadRuns, bodyRuns;
        bool operator==(const ListRow&) const = default;
    };
    struct Row {
        PlenwickMarkdown::Group group;
        bool isLead = false;
        bool live = false;
        QString html;
        PlenwickMarkdown::Styled runs;
        QList<ListRow> items;
        bool operator==(const Row&) const = default;
    };
    const QList<Row>& rows() const { return m_rows; }
    // The runs of the live block (the live part of the last list row), none when nothing is live.
    const PlenwickMarkdown::Styled& liveRuns() const {
        return m_liveGrowing && !m_rows.isEmpty() ? m_rows.last().runs : m_liveRuns;
    }
    // How many leading live runs the last change of the text left as they were.
    qsizetype liveUnchanged() const { return m_liveUnchanged; }
    QObject* livePieces() const;
    // How many characters of the live block the pieces hold, before the live runs.
    qsizetype liveOffset() const;

signals:
    void textChanged();
    void streamingChanged();
    void colorChanged();
    void ownPaletteChanged();
    void countChanged();
    void streamChanged();
    void liveRunsChanged();

private:
    // `unchanged`: how many leading characters of the text are known to be as they were.
    void rebuild(bool restyle, qsizetype unchanged = 0);
    // `before`: the row this group had, whose settled list items are kept as they are.
    // `growing`: a live paragraph's runs are those of m_growing's tail.
    Row rowFor(const PlenwickMarkdown::Group& group, bool isLead, bool live, const Row* before = nullptr,
               bool growing = false) const;
    ListRow listRow(const PlenwickMarkdown::Item& item, qsizetype at, bool live) const;
    // Draws again the items of the list row `at` after its first `kept`, which
    // `group` holds as the row does; false when the row cannot go on that way.
    bool growList(qsizetype at, const PlenwickMarkdown::Group& group, bool live, qsizetype kept);
    // Brings `runs` to m_growing's tail of the live paragraph `text`, restyling only
    // what its last update changed unless `whole`; whether they changed.
    bool followGrowing(PlenwickMarkdown::Styled& runs, const QString& text, bool whole);
    PlenwickMarkdown::InlineStyle style() const;
    void takeText(const QString& text);

    QString m_text;
    bool m_streaming = false;
    QColor m_color;
    bool m_ownPalette = true;
    PlenwickMarkdown::Incremental m_incremental;
    QList<Row> m_rows;
    // One list of rows per list group, kept while the group keeps its place.
    QList<MarkdownListItems*> m_lists;
    // The live runs, unless the last row, a live paragraph, holds them (m_liveGrowing);
    // whether those are m_growing's tail styled, and how many the last change kept.
    PlenwickMarkdown::Styled m_liveRuns;
    bool m_liveGrowing = false;
    bool m_liveFromTail = false;
    qsizetype m_liveUnchanged = 0;
    // The live paragraph's inline runs, and where its first line starts in the text (-1: none).
    PlenwickMarkdown::GrowingInline m_growing;
    qsizetype m_growingStart = -1;
    MarkdownLivePieces* m_livePieces = nullptr;
    AppStore* m_stream = nullptr;
    QList<QMetaObject::Connection> m_streamConnections;
    // The generation of the followed text, none while the text is given whole.
    std::optional<quint64> m_generation;
};

// The rows of one list group, changed in place so a row keeps its delegate:
// number, hasLead, hasBody, live ("lead", "body" or ""), leadHtml, bodyHtml.
// A live row's runs are the markdown model's `liveRuns`.
class MarkdownListItems : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { NumberRole = Qt::UserRole + 1, HasLeadRole, HasBodyRole, LiveRole, LeadHtmlRole, BodyHtmlRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // `same`: how many leading rows are known to be those held (they are not compared).
    void setItems(const QList<PlenwickMarkdownModel::ListRow>& items, qsizetype same = 0);

private:
    QList<PlenwickMarkdownModel::ListRow> m_items;
};

// The settled pieces of a long live paragraph as rich text (role `html`), one
// row per piece; rows are only added while the paragraph grows.
class MarkdownLivePieces : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Takes the pieces, drawing those it has not drawn (all of them when `redraw`)
    // with `draw`; `fresh`: they are those of another paragraph.
    void sync(const QList<QList<markdown::InlineRun>>& pieces, bool fresh, bool redraw,
              const std::function<QString(const QList<markdown::InlineRun>&)>& draw);
    qsizetype characters() const { return m_characters; }

private:
    QStringList m_html;
    qsizetype m_characters = 0;
};

// What the chat's views ask of its text as the QML singleton ChatText.
class ChatText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // Opens a clicked link: web pages, and mail links with nothing but addresses, a subject and a body.
    Q_INVOKABLE static bool open(const QString& link);
    // The text without markup on the clipboard, replacing what it held.
    Q_INVOKABLE static void copyPlain(const QString& text);
    // Rich text laid out with `spacing` points between its lines.
    Q_INVOKABLE static QString block(const QString& html, double spacing);
    Q_INVOKABLE static QString codeFamily() { return PlenwickMarkdownModel::codeFamily(); }
    // "TODAY  9:41 AM": the day caption over a thread, at its first message's time
    // (`messages` is the store's message model; `count` only makes bindings follow it).
    Q_INVOKABLE static QString dayCaption(QObject* messages, int count);
};
