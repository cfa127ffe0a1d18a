#pragma once

// Inline markdown of one block's text: emphasis, strong emphasis,
// strikethrough, code spans, inline links and autolinks, backslash escapes;
// spaces and line breaks stay as typed. The text becomes a list of styled runs,
// and the runs become escaped Qt rich text for a Text item. Linear in the
// length of the text.
//
// Links take part only when they lead to a web page (http or https with a
// host), and where the caller allows them also to a plain mail link (nothing
// but addresses, a subject and a body): any other address (javascript:, file:,
// a relative path, a custom scheme) leaves its text as plain text, so nothing
// can open anything but a browser or a new mail.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <memory>
#include <optional>

namespace markdown {

struct InlineRun {
    QString text;
    bool emphasis = false;
    bool strong = false;
    bool code = false;
    bool strikethrough = false;
    std::optional<QUrl> link;

    bool operator==(const InlineRun&) const = default;
};

// The links a text keeps: web pages only (a task's notes), or also mail links (the assistant's replies).
enum class Links { web, webAndMail };

// The runs of `text`, adjacent runs of one style merged; nothing when the text
// is not well-formed UTF-16 (it is then shown as typed).
std::optional<QList<InlineRun>> parseInline(QStringView text, Links links = Links::web);
// The same, and in `closed` whether no text after this one, ending at a line
// break, can change its runs (nothing is left open), so that the runs of the
// two together are the runs of each; false for text that is not well-formed.
std::optional<QList<InlineRun>> parseInline(QStringView text, Links links, bool* closed);

// The runs of a text that grows at its end, as parseInline() gives them
// character for character (runs are also cut every kChunk characters, so a
// long one grows without being copied whole). What no later character can
// change (text, closed spans and links, delimiter runs with a character after
// them, emphasis matched) is parsed once and kept with the openers still
// waiting for a closer; an update parses only what follows it. A text that is
// not the last one grown starts afresh; the caller resets the stream when the
// text may have changed before its end.
class InlineStream {
public:
    static constexpr qsizetype kChunk = 2048;

    explicit InlineStream(Links links);
    ~InlineStream();
    InlineStream(const InlineStream&) = delete;
    InlineStream& operator=(const InlineStream&) = delete;

    const std::optional<QList<InlineRun>>& update(QStringView text);
    void reset();
    const std::optional<QList<InlineRun>>& runs() const { return m_runs; }
    // How many characters the last update parsed.
    qsizetype lastParsed() const { return m_lastParsed; }
    // The first run the last update changed, added or removed: the runs before
    // it are those the update before gave (0 after a reset or runs that were none).
    qsizetype changedFrom() const { return m_changedFrom; }

private:
    struct Impl;
    Links m_links;
    std::unique_ptr<Impl> d;
    std::optional<QList<InlineRun>> m_runs;
    qsizetype m_lastParsed = 0;
    qsizetype m_changedFrom = 0;
};

bool hasLink(const QList<InlineRun>& runs);

// How rich text draws code spans and links.
struct InlineStyle {
    QColor linkColor;
    QColor codeBackground;
    QString codeFamily;
    double codePixelSize = 11.5;
    // The link drawn underlined (the one under the pointer).
    std::optional<QUrl> underlinedLink;
};

// Escaped rich text of the runs: <i>, <b>, <s>, code spans in their own font
// on their background, links in the link colour without an underline.
QString richText(const QList<InlineRun>& runs, const InlineStyle& style);
// The rich text of `text`, or the text as typed (escaped) when it is rejected.
QString renderInline(QStringView text, const InlineStyle& style);
// The text with markup removed, as the runs read.
QString plainText(const QList<InlineRun>& runs);

// "rgba(r,g,b,a)" with the alpha to three decimals, appended to `out`.
void appendCssColor(QString& out, const QColor& color);
// `text` appended to `out` escaped for rich text, its line breaks as <br>.
void appendEscaped(QString& out, QStringView text);

}  // namespace markdown
