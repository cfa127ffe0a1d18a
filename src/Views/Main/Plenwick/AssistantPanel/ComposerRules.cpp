/*
 * Works out what the composer shows and when a draft may be sent. The functions keep no state, so
 * the caller passes in the current draft each time. The sending and counter checks share
 * Characters::count and kLimit, so they agree on where a draft becomes too long. Adding a file
 * goes in steps: attachRoom gives the free characters, readLimit turns them into bytes to read,
 * and attach works out the room again before it decodes and cuts the text.
 */
#include "Views/Main/Plenwick/AssistantPanel/ComposerRules.h"

#include "Support/Characters.h"
#include "Support/Fmt.h"

#include <QLocale>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace ComposerRules {

// Contexts other than page take the defaults in Layout. There chips is 2 even where promptLimit
// gives 0, so chips alone does not tell whether prompts show.
Layout layout(Context context) {
    if (context != Context::page) return {};
    Layout l;
    l.spacing = 12;
    l.sidePadding = 0;
    l.bottomPadding = 24;
    l.chipSpacing = 8;
    l.chips = 3;
    l.radius = 14;
    l.boxSpacing = 14;
    l.padTop = 16;
    l.padLeading = 18;
    l.padTrailing = 16;
    l.padBottom = 12;
    l.textSize = 15;
    l.toolSpacing = 14;
    l.toolRowHeight = 30;
    l.toolIcon = 16;
    l.sendSize = 30;
    return l;
}

bool showsHandledRow(Context context) {
    return context == Context::cards || context == Context::quiet || context == Context::chat;
}

int promptLimit(Context context) {
    switch (context) {
    case Context::quiet:
    case Context::chat: return 2;
    case Context::page: return 3;
    default: return 0;
    }
}

QString leadLine(Context context) {
    switch (context) {
    case Context::cards: return u"Tell Plenwick what you need\u2026"_s;
    case Context::handled: return u"Ask why Plenwick did something\u2026"_s;
    case Context::page: return u"Ask Plenwick to find time, draft a reply, or catch you up\u2026"_s;
    default: return u"Ask Plenwick anything\u2026"_s;
    }
}

QStringList placeholders(Context context) {
    if (context == Context::handled) return {leadLine(context)};
    return {leadLine(context),
            u"Find me two hours to focus tomorrow"_s,
            u"What did I miss this morning?"_s,
            u"Draft a reply to the last Slack ask"_s,
            u"Move my 1:1 to Thursday afternoon"_s,
            u"Prep me for my next meeting"_s,
            u"Find a time for everything in To schedule"_s,
            u"Wrap up my day"_s};
}

QList<Prompt> prompts(const QDateTime& now, const std::optional<NextEvent>& next) {
    QList<Prompt> out;
    if (now.toLocalTime().time().hour() < 15)
        out << Prompt{u"Find focus time"_s, u"Find me the best two hours of focus today and hold them."_s};
    else
        out << Prompt{u"Wrap up my day"_s,
                      u"Wrap up my day: what got done, what moves to tomorrow, and anything I owe people."_s};
    out << Prompt{u"What did I miss?"_s, u"What did I miss? Catch me up on Slack, Linear and GitHub."_s};
    if (next) {
        // The label falls back to the start time. A display title that differs from the title
        // lends its first word if that has at most 12 UTF-16 units: "Standup (moved)" gives "Prep
        // for Standup". The prompt text uses the full title either way.
        QString label = u"Prep my "_s + Fmt::shortTime().string(next->start);
        if (next->displayTitle != next->title) {
            const QStringList words = next->displayTitle.split(u' ', Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.front().size() <= 12) label = u"Prep for "_s + words.front();
        }
        out << Prompt{label,
                      u"Prep me for "_s + next->title + u" at "_s + Fmt::time().string(next->start).toLower() + u'.'};
    }
    return out;
}

bool showsSuggestions(Context context, const QString& availability, bool sending, const QString& draft) {
    return promptLimit(context) > 0 && availability == u"on"_s && !sending && draft.isEmpty();
}

// Lengths here are UTF-16 units, not the clusters of the limit checks. A 40-unit line already
// counts as 2 and an 85-unit one as 3; an empty draft counts as 1, because the split still yields
// one empty piece.
int draftLines(const QString& draft) {
    int lines = 0;
    for (QStringView piece : QStringView(draft).split(u'\n')) lines += 1 + int(piece.size() / 40);
    return lines;
}

// A blank draft is refused, yet blanks around the text count towards the limit: 8000 characters
// may go, 8001 may not. Any availability but "off" allows sending, whereas showsSuggestions needs
// "on".
bool canSend(const QString& draft, bool sending, const QString& availability) {
    return !sending && !draft.trimmed().isEmpty() && availability != u"off"_s && Characters::count(draft) <= kLimit;
}

bool showsCounter(const QString& draft) { return Characters::count(draft) >= kCounterFrom; }
bool counterTooLong(const QString& draft) { return Characters::count(draft) > kLimit; }

QString counterText(const QString& draft) {
    const QLocale locale;
    const qsizetype count = Characters::count(draft);
    QString text = locale.toString(qlonglong(count)) + u" / "_s + locale.toString(kLimit);
    if (count > kLimit) text += u" \u2014 too long to send"_s;
    return text;
}

QString handledText(int done) {
    if (done == 0) return u"Nothing handled yet today"_s;
    return QString::number(done) + u" handled quietly today"_s;
}

QString inserted(const QString& draft, const QString& text) {
    const bool bare = draft.isEmpty() || draft.endsWith(u' ') || draft.endsWith(u'\n');
    return draft + (bare ? QString() : u" "_s) + text;
}

QString aboutInsert(const NextEvent& next) {
    return u"About "_s + next.displayTitle + u" at "_s + Fmt::shortTime().string(next.start) + u": "_s;
}

QString aboutHelp(const NextEvent& next) { return u"Ask about "_s + next.displayTitle; }

QString attachHeader(const QString& draft, const QString& name) {
    return (draft.isEmpty() ? QString() : u"\n\n"_s) + name + u":\n"_s;
}

// With an empty draft, the name a.txt makes a 7-character header and leaves 7993; after the draft
// "Hi" the header takes 9 and leaves 7989.
qsizetype attachRoom(const QString& draft, const QString& name) {
    return kLimit - Characters::count(draft) - Characters::count(attachHeader(draft, name));
}

qsizetype readLimit(qsizetype room) { return room < 1 ? 0 : room * 4; }

std::optional<QString> attach(const QString& draft, const FileRead& file) {
    const qsizetype room = attachRoom(draft, file.name);
    if (room < 1) return std::nullopt;
    QByteArray bytes = file.bytes;
    if (file.cut) {
        // A read that stopped inside a character leaves its first bytes out.
        qsizetype end = bytes.size();
        // Steps back over at most three continuation bytes to the lead byte, which tells how long
        // the sequence should be. An end of E2 82 has 2 of the 3 bytes that E2 calls for, so both
        // go; E2 82 AC is whole and stays.
        qsizetype lead = end - 1;
        while (lead >= 0 && lead > end - 4 && (uchar(bytes[lead]) & 0xC0) == 0x80) --lead;
        if (lead >= 0) {
            const uchar c = uchar(bytes[lead]);
            const qsizetype need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (end - lead < need) bytes.truncate(lead);
        }
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    // The decoder converts only when its result becomes a QString, so the error check has to come
    // after that assignment.
    if (decode.hasError()) return std::nullopt;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Whole characters only, never half a surrogate pair or cluster.
    return draft + attachHeader(draft, file.name) + Characters::first(text, room);
}

}  // namespace ComposerRules
