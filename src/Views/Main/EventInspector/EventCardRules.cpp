/*
 * Turns an event, the current time and the state of the overlay into the position, wording and
 * yes/no decisions of an event details card. Nothing is kept between calls, so the functions can
 * be called in any order. Small tests feed the larger answers: isLive decides the first branch of
 * status, isMeetingLink keeps links out of place, and currentAnswer tells replyToSend what would
 * be a repeat. An empty optional means there is nothing to show, open or send. The longest path is
 * descriptionText, which passes notes that look like HTML to a one-pass reader that lives for that
 * single call.
 */
#include "Views/Main/EventInspector/EventCardRules.h"

#include "Models/MeetingProvider.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/SafeLinks.h"
#include "Views/Calendar/QuickCreate/QC.h"

#include <QUrlQuery>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace eventcard {

// ---- the host ------------------------------------------------------------------------------------

Place placement(const std::optional<QRectF>& anchor, QSizeF overlay, double cardHeight) {
    const double width = overlay.width();
    const double height = overlay.height();
    // Only the vertical position uses this capped height. The card's own height is not changed
    // here.
    const double h = std::min(height - 24, cardHeight);
    if (!anchor) return {std::max(12.0, (width - kCardWidth) / 2), 96, GrowAnchor::top};

    Place place;
    const double right = anchor->right() + 12;
    const double left = anchor->left() - 12 - kCardWidth;
    // In an overlay 1200 wide, an anchor from 300 to 500 gives right = 512, and 512 + 380 = 892 is
    // within 1188, so the card goes right. An anchor from 900 to 1100 would need 1492, so the left
    // side is tried: 900 - 12 - 380 = 508.
    if (right + kCardWidth <= width - 12) {
        place.x = right;
        place.growAnchor = GrowAnchor::leading;
    } else if (left >= 12) {
        place.x = left;
        place.growAnchor = GrowAnchor::trailing;
    } else {
        // Neither side has room, so the card may cover the anchor. An overlay 700 wide gives x =
        // 308; one too narrow for the card keeps the left margin of 12.
        place.x = std::max(width - kCardWidth - 12, 12.0);
        place.growAnchor = GrowAnchor::top;
    }
    // The floor of 56 is applied last, so it wins over the bottom margin when both cannot hold.
    // With an overlay 400 high and a card of 380, h is 376 and the bottom limit is 12, yet y
    // becomes 56.
    place.y = std::max(56.0, std::min(anchor->center().y() - h / 2, height - h - 12));
    return place;
}

bool shows(const Opened& opened, const QString& eventID, const QString& anchor) {
    // A recorded popover decides alone. The same event drawn at another anchor is then not marked,
    // even if the inspector flag and the selected ID would match it.
    if (opened.popover) return opened.popover->eventID == eventID && opened.popover->anchor == anchor;
    return opened.showInspector && opened.selectedEventID && *opened.selectedEventID == eventID;
}

bool hostShowsSelection(const Opened& opened) { return opened.popover || opened.showInspector; }

double bodyHeight(double contentHeight, double maxHeight) {
    // A maxHeight of 500 caps the body at 410. With 150 the room left is only 60, so the cap rises
    // to 120, and content of 30 still gets 60.
    return std::min(std::max(contentHeight, 60.0), std::max(maxHeight - 40 - 50, 120.0));
}

// ---- title block and join ------------------------------------------------------------------------

QString allDayText(const QDateTime& start, const QDateTime& end, const Calendar& calendar) {
    // Counts calendar days rather than hours, so a change of the clocks cannot alter the result.
    // The end is the midnight after the last day: Mar 4 to Mar 7 is 3 days, and a one-day event
    // gives 1 and shows no count.
    const qint64 days = calendar.day(start).daysTo(calendar.day(end));
    if (days >= 2) return u"All day · "_s + QString::number(days) + u" days"_s;
    return u"All day"_s;
}

QString whenText(const CalendarEvent& event, const Calendar& calendar) {
    const QString day = QC::dayFormat().string(event.start);
    if (event.isAllDay) return day + u" · "_s + allDayText(event.start, event.end, calendar);
    // A time the clocks show twice that night says which of the two it is.
    const auto time = [&](const QDateTime& t) {
        return Fmt::time().string(t) + Fmt::zoneSuffix(t, calendar.timeZone());
    };
    return day + u" · "_s + time(event.start) + u" – "_s + time(event.end);
}

bool isLive(const CalendarEvent& event, const QDateTime& now) { return !(event.start > now) && event.end > now; }

std::optional<Status> status(const CalendarEvent& event, const QDateTime& now) {
    if (isLive(event, now)) {
        // Integer division drops the seconds: 1559 s left reads as 25 minutes. With 40 s left the
        // result is 0, which is raised to 1 so that a live event never shows zero minutes.
        const qint64 minutes = std::max<qint64>(1, now.secsTo(event.end) / 60);
        return Status{u"Now · "_s + Fmt::duration(int(minutes)) + u" left"_s, true};
    }
    if (event.end < now) return Status{u"Ended"_s, false};
    return std::nullopt;
}

// At the exact end time the button still shows, because only an end before now hides it.
bool showsJoin(const CalendarEvent& event, const QDateTime& now) { return event.meetingURL && !(event.end < now); }

QString joinLabel(const CalendarEvent& event) {
    if (const std::optional<QString> name = meetingServiceName(meetingProviderForURL(event.meetingURL)))
        return u"Join "_s + *name;
    return u"Join meeting"_s;
}

QString opensAs(const CalendarEvent& event) { return u"Opens as "_s + event.accountEmail; }

std::optional<QString> ownAnswerBadge(const CalendarEvent& event) {
    // The same test as in footReplies: a user in the guest list gets the reply control in the foot
    // and no badge here.
    const bool listed =
        std::any_of(event.attendees.cbegin(), event.attendees.cend(), [](const Attendee& a) { return a.isSelf; });
    if (listed || !event.myResponse || *event.myResponse == u"needsAction"_s) return std::nullopt;
    return *event.myResponse;
}

bool isMeetingLink(const QString& text) {
    if (!text.startsWith(u"http"_s, Qt::CaseInsensitive)) return false;
    return GoogleCalendarAPI::detectMeetingLink({text}).has_value();
}

// ---- guests --------------------------------------------------------------------------------------

QList<Attendee> guests(const CalendarEvent& event) {
    QList<Attendee> out;
    for (const Attendee& a : event.attendees)
        if (!a.isResource) out << a;
    return out;
}

QList<Attendee> rooms(const CalendarEvent& event) {
    QList<Attendee> out;
    for (const Attendee& a : event.attendees)
        if (a.isResource) out << a;
    return out;
}

QString rsvpSummary(const QList<Attendee>& guests) {
    qsizetype yes = 0, no = 0, maybe = 0;
    for (const Attendee& a : guests) {
        if (a.responseStatus == u"accepted"_s) ++yes;
        else if (a.responseStatus == u"declined"_s) ++no;
        else if (a.responseStatus == u"tentative"_s) ++maybe;
    }
    // Taken as the remainder, so "needsAction" and any unknown status land here. Ten guests with 3
    // yes, 1 no and 2 maybe leave 4. It cannot go below zero, as each guest is counted at most
    // once above.
    const qsizetype awaiting = guests.size() - yes - no - maybe;
    QStringList parts;
    if (yes != 0) parts << QString::number(yes) + u" yes"_s;
    if (no != 0) parts << QString::number(no) + u" no"_s;
    if (maybe != 0) parts << QString::number(maybe) + u" maybe"_s;
    if (awaiting > 0) parts << QString::number(awaiting) + u" awaiting"_s;
    return parts.join(u" · "_s);
}

QString guestCountText(qsizetype count) { return count == 1 ? u"1 guest"_s : QString::number(count) + u" guests"_s; }

Faces faces(qsizetype guestCount) {
    // Six guests give 4 faces and "+2". The bubble never reads "+1", because a fifth guest is
    // drawn as a face instead.
    if (guestCount > 5) return {4, guestCount - 4};
    return {guestCount, 0};
}

QString rowName(const Attendee& attendee, const std::optional<QString>& directoryName) {
    // Checked first, so the user's row reads "You" even when a name is known. An empty name counts
    // as missing and falls through to the next source.
    if (attendee.isSelf) return u"You"_s;
    if (attendee.name && !attendee.name->isEmpty()) return *attendee.name;
    if (directoryName && !directoryName->isEmpty()) return *directoryName;
    return attendee.displayName();
}

ResponseLook responseLook(const QString& status, bool mine) {
    const auto look = [](QString symbol, QString tone, QString word) {
        // Must be read before the return line moves symbol away. A braced list is evaluated left
        // to right, so a lookup placed last in it would see a moved-from string.
        const QString glyph = symbolGlyph(symbol);
        return ResponseLook{std::move(symbol), std::move(tone), std::move(word), glyph};
    };
    // The flag for the user's own answer changes only the word. Symbol and tone are the same for
    // both, and "Maybe" is shared.
    if (status == u"accepted"_s) return look(u"checkmark"_s, u"accent"_s, mine ? u"Going"_s : u"Yes"_s);
    if (status == u"declined"_s) return look(u"xmark"_s, u"danger"_s, mine ? u"Declined"_s : u"No"_s);
    if (status == u"tentative"_s) return look(u"questionmark"_s, u"sand"_s, u"Maybe"_s);
    return look(u"minus"_s, u"faint"_s, mine ? u"Not responded"_s : u"Awaiting"_s);
}

QString symbolGlyph(QStringView symbol) {
    if (symbol == u"checkmark") return u"\u2713"_s;
    if (symbol == u"xmark") return u"\u2715"_s;
    if (symbol == u"questionmark") return u"?"_s;
    // Covers "minus" and any symbol not listed above, so a glyph is never empty.
    return u"\u2013"_s;
}

std::optional<QUrl> mailLink(const QString& address) {
    if (!address.contains(u'@')) return std::nullopt;
    QUrl url;
    url.setScheme(u"mailto"_s);
    // Everything but the unreserved characters and the at sign is encoded: the
    // address stays one recipient and never starts the link's query.
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(address, "@")), QUrl::TolerantMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment()) return std::nullopt;
    return url;
}

// ---- place, notes and the assistant's note --------------------------------------------------------

std::optional<QString> place(const CalendarEvent& event) {
    if (!event.location || event.location->isEmpty() || isMeetingLink(*event.location)) return std::nullopt;
    return *event.location;
}

std::optional<QUrl> mapLink(const QString& place, const QUrl& searchBase) {
    if (!SafeLinks::isWebLink(searchBase)) return std::nullopt;
    QUrl url = searchBase;
    // Replaces any query the base already carries. "Bar & Grill" becomes "q=Bar%20%26%20Grill", so
    // the ampersand does not start a second parameter.
    url.setQuery(u"q="_s + QString::fromLatin1(QUrl::toPercentEncoding(place)), QUrl::TolerantMode);
    // A null string removes the fragment altogether, while an empty one that is not null would
    // leave a bare "#".
    url.setFragment(QString());
    if (!url.isValid()) return std::nullopt;
    return url;
}

namespace {

// ---- HTML to text ----

struct HtmlEntity {
    // Written without "&" and ";" and compared with letter case, which is why "auml" and "Auml"
    // are separate entries.
    QStringView name;
    char32_t code;
};

// The entities notes written in mail and calendar editors use.
constexpr std::array kHtmlEntities{
    HtmlEntity{u"amp", U'&'},       HtmlEntity{u"lt", U'<'},        HtmlEntity{u"gt", U'>'},
    HtmlEntity{u"quot", U'"'},      HtmlEntity{u"apos", U'\''},     HtmlEntity{u"nbsp", U'\u00A0'},
    HtmlEntity{u"ndash", U'–'},     HtmlEntity{u"mdash", U'—'},     HtmlEntity{u"hellip", U'…'},
    HtmlEntity{u"lsquo", U'‘'},     HtmlEntity{u"rsquo", U'’'},     HtmlEntity{u"ldquo", U'“'},
    HtmlEntity{u"rdquo", U'”'},     HtmlEntity{u"sbquo", U'‚'},     HtmlEntity{u"bdquo", U'„'},
    HtmlEntity{u"laquo", U'«'},     HtmlEntity{u"raquo", U'»'},     HtmlEntity{u"bull", U'•'},
    HtmlEntity{u"middot", U'·'},    HtmlEntity{u"copy", U'©'},      HtmlEntity{u"reg", U'®'},
    HtmlEntity{u"trade", U'™'},     HtmlEntity{u"deg", U'°'},       HtmlEntity{u"times", U'×'},
    HtmlEntity{u"divide", U'÷'},    HtmlEntity{u"plusmn", U'±'},    HtmlEntity{u"euro", U'€'},
    HtmlEntity{u"pound", U'£'},     HtmlEntity{u"yen", U'¥'},       HtmlEntity{u"cent", U'¢'},
    HtmlEntity{u"sect", U'§'},      HtmlEntity{u"para", U'¶'},      HtmlEntity{u"rarr", U'→'},
    HtmlEntity{u"larr", U'←'},      HtmlEntity{u"uarr", U'↑'},      HtmlEntity{u"darr", U'↓'},
    HtmlEntity{u"iexcl", U'¡'},     HtmlEntity{u"iquest", U'¿'},    HtmlEntity{u"shy", U'\u00AD'},
    HtmlEntity{u"ensp", U'\u2002'}, HtmlEntity{u"emsp", U'\u2003'}, HtmlEntity{u"thinsp", U'\u2009'},
    HtmlEntity{u"zwnj", U'\u200C'}, HtmlEntity{u"zwj", U'\u200D'},  HtmlEntity{u"auml", U'ä'},
    HtmlEntity{u"ouml", U'ö'},      HtmlEntity{u"uuml", U'ü'},      HtmlEntity{u"Auml", U'Ä'},
    HtmlEntity{u"Ouml", U'Ö'},      HtmlEntity{u"Uuml", U'Ü'},      HtmlEntity{u"szlig", U'ß'},
    HtmlEntity{u"eacute", U'é'},    HtmlEntity{u"egrave", U'è'},    HtmlEntity{u"agrave", U'à'},
    HtmlEntity{u"aacute", U'á'},    HtmlEntity{u"ccedil", U'ç'},    HtmlEntity{u"ntilde", U'ñ'},
    HtmlEntity{u"oacute", U'ó'},    HtmlEntity{u"iacute", U'í'},    HtmlEntity{u"uacute", U'ú'},
    HtmlEntity{u"Eacute", U'É'},
};

// The elements that start and end a line of their own.
bool isHtmlBlock(QStringView name) {
    // Names must be in lower case, since tag() lowers a name before it gets here. "br", "li",
    // "pre" and the table cells are absent because element() handles them itself.
    static constexpr std::array names{
        u"p",        u"div",     u"ul",      u"ol",      u"dl",         u"dt",         u"dd",      u"h1",
        u"h2",       u"h3",      u"h4",      u"h5",      u"h6",         u"blockquote", u"table",   u"tr",
        u"thead",    u"tbody",   u"tfoot",   u"caption", u"section",    u"article",    u"header",  u"footer",
        u"nav",      u"aside",   u"main",    u"figure",  u"figcaption", u"hr",         u"address", u"form",
        u"fieldset", u"details", u"summary", u"center",  u"body",       u"html"};
    return std::find(names.cbegin(), names.cend(), name) != names.cend();
}

// Elements whose content is never text on the page.
bool isHtmlHiddenContent(QStringView name) {
    return name == u"script" || name == u"style" || name == u"title" || name == u"template" || name == u"head";
}

// Reads HTML once from front to back and collects plain text. Breaks, spaces and bullets are not
// written when met but noted as owed, and put() writes them just before the next character. This
// collapses runs of whitespace, drops leading breaks and leaves nothing dangling at the end. The
// reader holds only a view, so the HTML must outlive it, and an object serves one run.
class HtmlTextReader {
public:
    explicit HtmlTextReader(QStringView html) : m_in(html) { m_out.reserve(html.size()); }

    QString run() {
        // Each branch has to move m_at forward, or the loop would not end. tag() and entity() do
        // so themselves on all their paths.
        while (m_at < m_in.size()) {
            const QChar c = m_in[m_at];
            if (c == u'<') {
                tag();
            } else if (c == u'&') {
                entity();
            } else {
                ++m_at;
                character(c);
            }
        }
        // Whatever is still owed at this point is dropped, so closing tags at the end add no blank
        // lines.
        return m_out;
    }

private:
    // The no-break space is left out on purpose: character() writes each one, while a run of these
    // five collapses to a single space.
    static bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
    // ASCII letters only, so "<3" stays text instead of opening a tag.
    static bool isNameStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    void character(QChar c) {
        // Only a flag is set, so any run of whitespace counts once: "a", a newline, two spaces and
        // "b" give "a b".
        if (m_pre == 0 && isSpace(c)) {
            m_space = true;
            return;
        }
        // Inside "pre" a CR LF pair must give one line break, so the CR is dropped and the LF
        // writes it.
        if (m_pre > 0 && c == u'\r') return;
        if (m_pre > 0 && c == u'\n') {
            // The null character writes nothing itself but flushes an owed break or bullet, which
            // must stand before this newline.
            put(QChar());
            m_out += u'\n';
            return;
        }
        // A no-break space is text: it is kept, as a plain space.
        put(c == QChar(0x00A0) ? QChar(u' ') : c);
    }

    // Writes one character of text after the breaks or the space that precede it.
    void put(QChar c) {
        // An owed break outranks an owed space. For "a <br> b" the spaces on both sides vanish and
        // the result is "a", a newline, "b". Spaces already written are chopped too, so no line
        // broken here ends in one.
        if (m_breaks > 0) {
            if (!m_out.isEmpty()) {
                while (m_out.endsWith(u' ')) m_out.chop(1);
                m_out += QString(m_breaks, u'\n');
            }
            m_breaks = 0;
            m_space = false;
        } else if (m_space) {
            if (!m_out.isEmpty() && !m_out.endsWith(u'\n')) m_out += u' ';
            m_space = false;
        }
        // Comes after the breaks so that the bullet opens the new line rather than ending the old
        // one.
        if (m_bullet) {
            m_out += u"• "_s;
            m_bullet = false;
        }
        if (!c.isNull()) m_out += c;
    }

    // Adds up, unlike blockEdge(): two "br" in a row leave one blank line.
    void lineBreak() {
        ++m_breaks;
        m_space = false;
    }
    void blockEdge() {
        // Taking the maximum lets neighbouring edges share one break: "</p><p>" starts one new
        // line, not two. Breaks already owed from "br" are kept.
        m_breaks = std::max(m_breaks, 1);
        m_space = false;
    }

    void entity() {
        // "&name;", "&#123;" or "&#x1F600;"; anything else is an ampersand.
        const qsizetype start = m_at + 1;
        // The scan is bounded, so a stray "&" before a very long word does not read through all of
        // it.
        qsizetype end = start;
        while (end < m_in.size() && end - start <= 32 && (m_in[end].isLetterOrNumber() || m_in[end] == u'#')) ++end;
        const QStringView body = m_in.mid(start, end - start);
        const bool terminated = end < m_in.size() && m_in[end] == u';';
        std::optional<char32_t> code;
        if (body.startsWith(u'#') && terminated) {
            bool ok = false;
            // "&#8364;" and "&#x20AC;" both give the euro sign. The "x" picks base 16 and moves
            // the start of the digits on by one.
            const uint value = body.size() > 1 && (body[1] == u'x' || body[1] == u'X') ? body.mid(2).toUInt(&ok, 16)
                                                                                       : body.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and values above the Unicode range become the replacement
            // character, as they stand for no character of their own. Text that does not parse
            // leaves code empty and is kept as typed.
            if (ok) code = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? U'\uFFFD' : value;
        } else if (!body.isEmpty()) {
            for (const HtmlEntity& e : kHtmlEntities) {
                // The whole name has to match. In "AT&T" the body is "T", which is in no entry, so
                // the ampersand stays.
                if (e.name != body) continue;
                // The five everyday ones also without their semicolon, as browsers read them.
                if (terminated || e.code == U'&' || e.code == U'<' || e.code == U'>' || e.code == U'"' ||
                    e.code == U'\u00A0')
                    code = e.code;
                break;
            }
        }
        if (!code) {
            // Only the ampersand is consumed. The characters after it are read again by run() as
            // ordinary input, so nothing of a failed entity is lost.
            ++m_at;
            character(u'&');
            return;
        }
        m_at = terminated ? end + 1 : end;
        const char32_t ucs[] = {*code};
        const QString text = QString::fromUcs4(ucs, 1);
        // A code point above U+FFFF arrives as two QChars, hence the loop. Going through
        // character() also means a decoded "<" is text and never opens a tag: "&lt;b&gt;" shows as
        // "<b>".
        for (const QChar c : text) character(c);
    }

    // From `from`, the index after the next `>` outside quotes (the end of the text without one).
    qsizetype tagEnd(qsizetype from) const {
        // Null means outside quotes, otherwise it is the quote that must close. The ">" in
        // title="x > y" therefore does not end the tag.
        QChar quote;
        for (qsizetype i = from; i < m_in.size(); ++i) {
            const QChar c = m_in[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return i + 1;
            }
        }
        return m_in.size();
    }

    void tag() {
        const qsizetype open = m_at;
        const QChar next = open + 1 < m_in.size() ? m_in[open + 1] : QChar();
        if (next == u'!') {
            if (m_in.mid(open, 4) == u"<!--") {
                // A comment ends at "-->" and not at the first ">", so tags inside it are skipped
                // as well. Without an end it takes the rest of the text.
                const qsizetype close = m_in.indexOf(u"-->", open + 4);
                m_at = close < 0 ? m_in.size() : close + 3;
            } else {
                m_at = tagEnd(open + 2);
            }
            return;
        }
        if (next == u'?') {
            m_at = tagEnd(open + 2);
            return;
        }
        const bool closing = next == u'/';
        const qsizetype nameStart = open + (closing ? 2 : 1);
        if (nameStart >= m_in.size() || !isNameStart(m_in[nameStart])) {
            // An end tag without a valid name, such as "</3>", is dropped, whereas "<3" is kept as
            // text below.
            if (closing) {
                m_at = tagEnd(nameStart);
                return;
            }
            // A "<" that starts no tag is text, as in "a < b".
            ++m_at;
            character(u'<');
            return;
        }
        // Hyphen and colon belong to the name, so "<p:x>" is not mistaken for a paragraph.
        qsizetype nameEnd = nameStart;
        while (nameEnd < m_in.size() &&
               (m_in[nameEnd].isLetterOrNumber() || m_in[nameEnd] == u'-' || m_in[nameEnd] == u':'))
            ++nameEnd;
        const QString name = m_in.mid(nameStart, nameEnd - nameStart).toString().toLower();
        // Has to happen before element(), because skipTo() starts its search at m_at.
        m_at = tagEnd(nameEnd);
        element(name, closing);
    }

    // Turns a tag into owed layout. Names not handled here, such as "b" or "span", leave no trace,
    // so "<b>bo</b>ld" reads "bold".
    void element(const QString& name, bool closing) {
        if (!closing && isHtmlHiddenContent(name)) {
            skipTo(name);
            return;
        }
        if (name == u"br") {
            lineBreak();
        } else if (name == u"li") {
            blockEdge();
            // The end tag clears the flag, so an item without text leaves no bullet behind.
            m_bullet = !closing;
        } else if (name == u"pre") {
            blockEdge();
            // A depth rather than a flag, so nested blocks work. The clamp at zero keeps a stray
            // end tag from cancelling the next "pre".
            m_pre = std::max(0, m_pre + (closing ? -1 : 1));
        } else if (name == u"td" || name == u"th") {
            // Cells of a row are kept apart by a space. The line break between rows comes from
            // "tr", which is a block.
            if (!closing) m_space = true;
        } else if (isHtmlBlock(name)) {
            blockEdge();
        }
    }

    // Past the end tag of a hidden element, or to the end of the text.
    void skipTo(const QString& name) {
        const QString end = u"</"_s + name;
        qsizetype from = m_at;
        while (true) {
            // Searches the raw text without reading tags, so a "<" in a script cannot confuse it.
            // Case is ignored because name was lowered but the source may say "</SCRIPT>".
            const qsizetype found = m_in.indexOf(end, from, Qt::CaseInsensitive);
            if (found < 0) {
                m_at = m_in.size();
                return;
            }
            const qsizetype after = found + end.size();
            // The name must end here: while looking for "</head", the start of "</header>" would
            // match too. The search then goes on behind it.
            if (after >= m_in.size() || !m_in[after].isLetterOrNumber()) {
                m_at = tagEnd(after);
                return;
            }
            from = after;
        }
    }

    QStringView m_in;
    // Index of the next character not yet read.
    qsizetype m_at = 0;
    QString m_out;
    // Line breaks owed before the next character.
    int m_breaks = 0;
    // How many "pre" elements are open. Above zero, whitespace is kept as it stands.
    int m_pre = 0;
    bool m_space = false;
    bool m_bullet = false;
};

}  // namespace

QString plainTextOfHtml(QStringView html) { return HtmlTextReader(html).run(); }

std::optional<QString> descriptionText(const std::optional<QString>& notes) {
    if (!notes) return std::nullopt;
    const QString trimmed = notes->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Both signs are required, so a note like "a < b" is left alone. Notes without tags must not
    // take this path, since the reader would fold their line breaks into spaces. The second trim
    // removes whitespace that only appears once the tags are gone.
    if (trimmed.contains(u'<') && trimmed.contains(u'>')) return plainTextOfHtml(trimmed).trimmed();
    return trimmed;
}

QString prepPrompt(const QString& displayTitle, const QString& whenText) {
    return u"Prep me for \u201C"_s + displayTitle + u"\u201D ("_s + whenText + u")"_s;
}

// ---- the foot ------------------------------------------------------------------------------------

bool footReplies(const CalendarEvent& event) {
    return std::any_of(event.attendees.cbegin(), event.attendees.cend(), [](const Attendee& a) { return a.isSelf; });
}

QString currentAnswer(const CalendarEvent& event) { return event.myResponse.value_or(u"needsAction"_s); }

QString replyHelp(const CalendarEvent& event) {
    return event.recurringSeriesId() ? u"Applies to every event in the series"_s : u"Your answer"_s;
}

QString calendarFootText(const std::optional<GoogleAccount>& account, const std::optional<GCalendar>& calendar) {
    // Without an account the calendar is not looked at. With one, the calendar's name is preferred
    // and the e-mail address stands in for it.
    if (!account) return u"On your calendar"_s;
    return u"On "_s + (calendar ? calendar->summary : account->email);
}

std::optional<QString> replyToSend(const QString& chosen, const CalendarEvent& event, bool replying) {
    // Comparing through currentAnswer makes a missing answer equal to "needsAction", so choosing
    // that before any reply sends nothing.
    if (replying || chosen == currentAnswer(event)) return std::nullopt;
    return chosen;
}

// ---- the editor ----------------------------------------------------------------------------------

bool canSave(const std::optional<EventEdits>& edits, const std::optional<EventEdits>& baseline,
             const CalendarEvent& event) {
    if (!edits) return false;
    const bool changed = baseline ? !(*edits == *baseline) : edits->changed(event);
    // Strictly after: an event of zero length cannot be saved, even when other fields changed.
    return changed && edits->end > edits->start;
}

std::optional<EventEdits> savedEdits(const std::optional<EventEdits>& edits, const std::optional<EventEdits>& baseline,
                                     const CalendarEvent& event) {
    if (!edits) return std::nullopt;
    // Without a baseline there is nothing to tell changed fields from untouched ones, so the edits
    // are handed over whole.
    return baseline ? edits->applied(event, *baseline) : *edits;
}

QDateTime endsShown(const QDateTime& end, bool allDay) {
    if (!allDay) return end;
    // The start of the last day itself: a day the clocks go forward is shorter
    // than 86400 s, and that much before its closing midnight is the day before.
    const Calendar calendar = Calendar::current();
    // An end of Mar 7 00:00 shows as Mar 6 00:00. The fixed step of 86400 s is used only if this
    // lookup gives no valid time.
    const QDateTime last = calendar.startOfDay(calendar.day(end).addDays(-1));
    return last.isValid() ? last : end.addSecs(-86400);
}

QDateTime endPicked(const QDateTime& picked, bool allDay, const Calendar& calendar) {
    // For an all-day event only the day of the pick counts: Mar 6 at any hour gives the start of
    // Mar 7.
    if (!allDay) return picked;
    // The midnight that closes the picked day, also across a change of the clocks.
    return calendar.startOfDay(calendar.day(picked).addDays(1));
}

std::optional<QString> guestChangeNote(qsizetype otherGuests) {
    if (otherGuests <= 0) return std::nullopt;
    return QString::number(otherGuests) + u" guest"_s + (otherGuests == 1 ? QString() : u"s"_s) +
           u" will be asked about the change."_s;
}

QDateTime withDay(const QDateTime& value, QDate day, const Calendar& calendar) {
    // An invalid date leaves the field as it was instead of making the value invalid.
    if (!day.isValid()) return value;
    return calendar.date(day, calendar.wallTime(value));
}

std::optional<QDateTime> withClock(const QDateTime& value, const QString& hour, const QString& minute, bool pm,
                                   const Calendar& calendar) {
    bool hourOk = false;
    bool minuteOk = false;
    const int h = hour.trimmed().toInt(&hourOk);
    const int m = minute.trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || h < 1 || h > 12 || m < 0 || m > 59) return std::nullopt;
    // The remainder maps 12 to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3
    // PM gives 15.
    const int hour24 = (h % 12) + (pm ? 12 : 0);
    // Seconds start at zero, so any in the old value are dropped.
    return calendar.date(calendar.day(value), QTime(hour24, m));
}

}  // namespace eventcard
