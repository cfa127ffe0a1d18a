#pragma once

// The rules of the assistant's composer (PlenwickComposerArea): what each
// place it stands in shows around the box, the quick prompts by the hour and
// the next meeting, the placeholder lines, when the draft can be sent, the
// counter near the limit, the mention and calendar inserts, and a text file's
// contents added to the draft within the room left.
//
// Lengths are counted in characters as a reader sees them (grapheme clusters),
// as the store's send check counts them.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace ComposerRules {

enum class Context { cards, quiet, chat, handled, page };

inline constexpr int kLimit = 8000;
inline constexpr int kCounterFrom = 7501;

struct Layout {
    Q_GADGET
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double sidePadding MEMBER sidePadding CONSTANT)
    Q_PROPERTY(double bottomPadding MEMBER bottomPadding CONSTANT)
    Q_PROPERTY(double chipSpacing MEMBER chipSpacing CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double boxSpacing MEMBER boxSpacing CONSTANT)
    Q_PROPERTY(double padTop MEMBER padTop CONSTANT)
    Q_PROPERTY(double padLeading MEMBER padLeading CONSTANT)
    Q_PROPERTY(double padTrailing MEMBER padTrailing CONSTANT)
    Q_PROPERTY(double padBottom MEMBER padBottom CONSTANT)
    Q_PROPERTY(double textSize MEMBER textSize CONSTANT)
    Q_PROPERTY(double toolSpacing MEMBER toolSpacing CONSTANT)
    Q_PROPERTY(double toolRowHeight MEMBER toolRowHeight CONSTANT)
    Q_PROPERTY(double toolIcon MEMBER toolIcon CONSTANT)
    Q_PROPERTY(double sendSize MEMBER sendSize CONSTANT)

public:
    double spacing = 10;
    double sidePadding = 16;
    double bottomPadding = 16;
    double chipSpacing = 6;
    int chips = 2;
    double radius = 12;
    double boxSpacing = 12;
    double padTop = 14, padLeading = 14, padTrailing = 12, padBottom = 10;
    double textSize = 14;
    double toolSpacing = 12;
    double toolRowHeight = 28;
    double toolIcon = 15;
    double sendSize = 28;
};

Layout layout(Context context);
bool showsHandledRow(Context context);
// How many quick prompts may show (0: never).
int promptLimit(Context context);
QString leadLine(Context context);
// The lead line, then the seven rotating lines (the handled context: the lead alone).
QStringList placeholders(Context context);

struct Prompt {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString prompt MEMBER prompt CONSTANT)

public:
    QString label;
    QString prompt;
    bool operator==(const Prompt&) const = default;
};

// The next meeting of today that has not started.
struct NextEvent {
    QString title;
    QString displayTitle;
    QDateTime start;
};

// "Find focus time" before 15:00, "Wrap up my day" after; "What did I miss?";
// and a prep prompt for the next meeting when there is one.
QList<Prompt> prompts(const QDateTime& now, const std::optional<NextEvent>& next);
bool showsSuggestions(Context context, const QString& availability, bool sending, const QString& draft);

// The box grows with this estimate: per line of the draft, 1 plus its length / 40.
int draftLines(const QString& draft);
bool canSend(const QString& draft, bool sending, const QString& availability);
bool showsCounter(const QString& draft);
// "7,612 / 8,000", and " — too long to send" past the limit, in the locale's grouping.
QString counterText(const QString& draft);
bool counterTooLong(const QString& draft);

// "Nothing handled yet today", or n and " handled quietly today".
QString handledText(int done);

// The draft after an insert: one space before the text unless the draft is
// empty or ends with a space or a newline.
QString inserted(const QString& draft, const QString& text);
// The calendar tool's insert and tooltip for the next meeting.
QString aboutInsert(const NextEvent& next);
QString aboutHelp(const NextEvent& next);

// A text file read for the draft: its name and at most readLimit(...) bytes of
// it, and whether the file held more than that.
struct FileRead {
    QString name;
    QByteArray bytes;
    bool cut = false;
};
// The header before a file's text: two newlines after a draft, the name and ":\n".
QString attachHeader(const QString& draft, const QString& name);
// How many characters of text fit after the header (may be 0 or less).
qsizetype attachRoom(const QString& draft, const QString& name);
// At most four bytes a character of room are read: enough for any text of
// single code points that fits (longer clusters are cut sooner), never more
// than the draft could take.
qsizetype readLimit(qsizetype room);
// The draft with the file's text added, cut to the room; none when nothing
// fits or the file is not UTF-8 text (a sequence cut by the read limit is not
// held against it).
std::optional<QString> attach(const QString& draft, const FileRead& file);

}  // namespace ComposerRules
