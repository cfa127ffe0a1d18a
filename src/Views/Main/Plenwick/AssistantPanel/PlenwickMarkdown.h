#pragma once

// The assistant's markdown dialect (PlenwickMarkdown): its replies cut into a
// flat list of blocks line by line (paragraphs, headings without a level, code
// from fences and table rows, list items with their marker, and day-agenda
// markers), the blocks grouped so that consecutive items form one list, the
// lead phrase of an item, styled inline runs, the plain text a copy takes, and
// the links a click may open.
//
// The inline step is the notes' parser with mail links kept as well; a link to
// anything but a web page or a plain mail link stays text. Styled text reaches
// a Text item only as escaped rich text: HTML or an image tag in a reply shows
// as typed and loads nothing.
//
// A reply that is still arriving is parsed by `Incremental`, which keeps the
// parser's state at the start of its unfinished last line and feeds only what
// follows (only what the line gained, when its start has settled what it is);
// its groups equal those of a full parse of the same text.

#include "Support/Markdown/InlineMarkdown.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace PlenwickMarkdown {

struct Block {
    enum class Kind { paragraph, heading, code, item, agenda };
    Kind kind = Kind::paragraph;
    QString text;
    // item: "•" for bullets, the digits and "." for numbered items.
    QString marker;
    // agenda: the day named, at local midnight when shown.
    QDate day;

    bool operator==(const Block&) const = default;
};

struct Item {
    QString marker;
    QString text;
    bool operator==(const Item&) const = default;
};

struct Group {
    bool isList = false;
    // single groups
    Block block;
    // list groups, never empty
    QList<Item> items;

    bool operator==(const Group&) const = default;
};

QList<Block> blocks(QStringView text);
QList<Group> grouped(const QList<Block>& blocks);
// grouped(blocks(text)) through a process-wide cache of at most 201 texts
// (emptied whole when a miss finds more than 200). Main thread only.
const QList<Group>& cachedGroups(const QString& text);
qsizetype cacheSize();
void clearCache();

// "[[agenda:Y-M-D]]" in the user's calendar; a trimmed line.
std::optional<QDate> agendaDay(QStringView line);
// The lead phrase (still markdown) and the rest of an item's text.
std::pair<std::optional<QString>, QString> splitLead(const QString& text);

// One styled run of inline text: the colour it is drawn in (none: the default
// ink), its weight and faces, and the link it opens.
struct StyledRun {
    QString text;
    QColor color;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool code = false;
    bool underline = false;
    std::optional<QUrl> link;

    bool operator==(const StyledRun&) const = default;
};
using Styled = QList<StyledRun>;

// The colours and code face inline text is styled with.
struct InlineStyle {
    QColor gold;
    QString codeFamily;
    double codePixelSize = 12;
};

// The runs of `text`: every run in `base`, links gold, bold and underlined,
// strong emphasis in `strong`, code spans in the code face.
Styled inlineRuns(QStringView text, const QColor& base, const QColor& strong, const InlineStyle& style);
// Text in one colour, as typed.
StyledRun plainRun(QStringView text, const QColor& color);
// The runs of parsed inline text, styled as inlineRuns() styles them.
Styled styledRuns(const QList<markdown::InlineRun>& runs, const QColor& base, const QColor& strong,
                  const InlineStyle& style);
// The same for runs[from...], appended to `out`.
void appendStyledRuns(Styled& out, const QList<markdown::InlineRun>& runs, qsizetype from, const QColor& base,
                      const QColor& strong, const InlineStyle& style);
// Escaped rich text of the runs; `fallback` colours runs without a colour of their own.
QString richText(const Styled& runs, const QColor& fallback, const InlineStyle& style);
// richText() is these around the runs, each appended by appendRichRun().
inline constexpr QStringView kRichTextOpen = u"<span style=\"white-space:pre-wrap\">";
inline constexpr QStringView kRichTextClose = u"</span>";
void appendRichRun(QString& html, const StyledRun& run, const QColor& fallback, const InlineStyle& style);
qsizetype length(const Styled& runs);

// The text as a copy takes it: no markup, items with their marker, headings
// bare, code and tables as written, agenda markers dropped, a link's address
// after its text when they differ.
QString plainText(const QString& text);

// "http", "https" and "mailto".
const QSet<QString>& openableSchemes();
// Whether a clicked link may be opened: a web page, or a mail link with
// nothing but addresses, a subject and a body.
bool mayOpen(const QUrl& url);

// The inline runs of a paragraph that grows at its end while it streams, in
// pieces: lines that nothing after them can restyle (no emphasis, bracket or
// code span left open) are parsed once and kept. Pieces are cut at line starts
// of at least kPiece characters apart, and never into the last two lines, so
// where they fall depends on the text alone, not on how it arrived. What
// follows the last piece goes through an InlineStream, which parses only what
// the new characters can change.
class GrowingInline {
public:
    static constexpr qsizetype kPiece = 256;

    // `text`: the paragraph, whose first frozen() characters are those given
    // before (reset() first when they may not be).
    void update(QStringView text);
    void reset();
    // The kept pieces, each ending with its line break, oldest first.
    const QList<QList<markdown::InlineRun>>& pieces() const { return m_pieces; }
    // How many characters of the text the pieces hold.
    qsizetype frozen() const { return m_frozen; }
    // The runs of the text after the pieces; none when it is not well-formed (it shows as typed).
    const std::optional<QList<markdown::InlineRun>>& tail() const { return m_stream.runs(); }
    // The first run of the tail the last update changed: those before it are as they were.
    qsizetype tailChangedFrom() const { return m_stream.changedFrom(); }
    // How many characters the last update parsed.
    qsizetype lastParsed() const { return m_lastParsed; }

private:
    QList<QList<markdown::InlineRun>> m_pieces;
    qsizetype m_frozen = 0;
    // The last line start tested after m_frozen that could not end a piece.
    qsizetype m_failed = 0;
    qsizetype m_lastParsed = 0;
    markdown::InlineStream m_stream{markdown::Links::webAndMail};
    // How far the text was searched for line breaks, and the last two found.
    qsizetype m_scanned = 0;
    qsizetype m_lastBreak = -1, m_breakBefore = -1;
};

// The parser of a text that only grows while it streams. update() gives the
// groups of the new text, equal to grouped(blocks(text)). It keeps its own
// copy of the text, grown in place, so the caller's buffer stays its own.
class Incremental {
public:
    Incremental();
    ~Incremental();
    Incremental(const Incremental&) = delete;
    Incremental& operator=(const Incremental&) = delete;

    // `unchanged`: how many leading characters the caller knows to be those of
    // the text last given (they are not compared again).
    const QList<Group>& update(QStringView text, qsizetype unchanged = 0);
    const QList<Group>& groups() const { return m_groups; }
    // Where the last group's first line starts in the text last given.
    qsizetype tailStart() const { return m_tailStart; }
    // How many characters the last update parsed.
    qsizetype lastParsed() const { return m_lastParsed; }
    // How many blocks the last update grouped.
    qsizetype lastGrouped() const { return m_lastGrouped; }
    // Whether the last update parsed the text afresh (it did not grow from the last one).
    bool reparsed() const { return m_reparsed; }
    // Whether the last update went on from the unfinished line of the one before
    // (the lines before it were as they had been).
    bool resumed() const { return m_resumed; }
    // How many leading groups the last update left as they were.
    qsizetype keptGroups() const { return m_kept; }
    // How many leading items of the list at keptGroups() the last update left as they were.
    qsizetype keptItems() const { return m_keptItems; }
    // Where the last group's first line starts, -1 with no groups.
    qsizetype lastGroupStart() const;

private:
    struct Resume;
    std::unique_ptr<Resume> m_resume;
    QString m_text;
    bool m_started = false;
    QList<Group> m_groups;
    // Where each group's first line starts.
    QList<qsizetype> m_starts;
    // The groups before the tail, unchanged while the text grows.
    qsizetype m_stableGroups = 0;
    qsizetype m_tailStart = 0;
    qsizetype m_lastParsed = 0;
    bool m_reparsed = true;
    bool m_resumed = false;
    qsizetype m_kept = 0;
    qsizetype m_keptItems = 0;
    qsizetype m_lastGrouped = 0;
    // The leading items of the list at m_stableGroups that the parser let go of:
    // no later line can change them, so they stay in m_groups and are not grouped again.
    qsizetype m_frozenItems = 0;
    // How far the text was searched for line breaks, and the last one found.
    qsizetype m_breaksScanned = 0;
    qsizetype m_lastBreak = -1;
};

}  // namespace PlenwickMarkdown
