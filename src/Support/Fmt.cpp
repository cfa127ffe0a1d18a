/*
 * Turns instants, times of day and lengths of time into display text. A DateFormatter splits its
 * pattern into fields once, when it is built, and string() then walks those fields for each date,
 * so the two must agree on the letters they know. The shared formatters are function-local statics
 * used by the helpers below them. The wall-clock helpers take their zone from Calendar::current()
 * unless one is passed in, while relative() and duration() work on plain differences and minutes
 * and need no zone.
 */
#include "Support/Fmt.h"

#include "Support/Calendar.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Fmt {

QLocale locale() { return QLocale(); }

namespace {

bool isPatternLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Pads with the locale's own zero digit. That digit may take more than one UTF-16 unit, so the
// target length is the width times its size. 5 at width 2 gives "05"; a number longer than the
// width is never cut.
QString number(const QLocale& loc, qint64 n, int width) {
    QString s = loc.toString(n);
    const QString zero = loc.zeroDigit();
    while (s.size() < width * zero.size()) s.prepend(zero);
    return s;
}

}  // namespace

// Splits the pattern into letter runs and literal text. "MMM d 'at' h:mm a" becomes MMM, " ", d, "
// at ", h, ":", mm, " ", a.
DateFormatter::DateFormatter(QStringView pattern) : m_pattern(pattern.toString()) {
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    // Letter 0 marks literal text. Neighbouring literals are merged, so the space, the quoted word
    // and the next space of " 'at' " make one field.
    auto appendLiteral = [this](const QString& text) {
        if (!m_fields.isEmpty() && m_fields.last().letter == 0) m_fields.last().text += text;
        else m_fields.push_back({0, 0, text});
    };
    while (i < n) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // '' is a quote; 'text' is literal text in which '' is a quote.
            if (i + 1 < n && pattern[i + 1] == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            // Reads up to the closing quote; a quote that is never closed takes the rest of the
            // pattern as literal text.
            while (i < n) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < n && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            appendLiteral(text);
        } else if (isPatternLetter(c)) {
            qsizetype j = i;
            while (j < n && pattern[j] == c) ++j;
            // The length of the run is the width, which string() reads as padding for numbers and
            // as short or long form for names.
            m_fields.push_back({c.unicode(), int(j - i), {}});
            i = j;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
}

QString DateFormatter::string(const QDateTime& date) const {
    return string(date, Fmt::locale(), Calendar::current().timeZone());
}

QString DateFormatter::string(const QDateTime& date, const QLocale& locale, const QTimeZone& zone) const {
    if (!date.isValid()) return {};
    // Without this a locale that groups digits would write the year 2026 as "2,026".
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const qint64 ms = date.toMSecsSinceEpoch();
    // Shifts the instant by the zone's offset and reads the result as UTC, so the date and time
    // parts below are the zone's wall clock. 12:00 UTC at an offset of 7200 seconds reads 14:00.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(ms + qint64(zone.offsetFromUtc(date)) * 1000, Qt::UTC);
    const QDate d = wall.date();
    const QTime t = wall.time();
    QString out;
    for (const Field& f : m_fields) {
        switch (f.letter) {
        case 0: out += f.text; break;
        // Exactly two letters mean the last two digits, so 2005 gives "05"; another width gives
        // the full year, padded if shorter.
        case u'y': out += f.width == 2 ? number(loc, d.year() % 100, 2) : number(loc, d.year(), f.width); break;
        case u'M':
        // M takes the month name as used inside a date, L the name standing alone, which differ in
        // some languages. Four letters or more give the long name, three the short one, fewer a
        // number.
        case u'L':
            if (f.width >= 4)
                out += f.letter == u'M' ? loc.monthName(d.month(), QLocale::LongFormat)
                                        : loc.standaloneMonthName(d.month(), QLocale::LongFormat);
            else if (f.width == 3)
                out += f.letter == u'M' ? loc.monthName(d.month(), QLocale::ShortFormat)
                                        : loc.standaloneMonthName(d.month(), QLocale::ShortFormat);
            else out += number(loc, d.month(), f.width);
            break;
        case u'd': out += number(loc, d.day(), f.width); break;
        case u'E': out += loc.dayName(d.dayOfWeek(), f.width >= 4 ? QLocale::LongFormat : QLocale::ShortFormat); break;
        case u'h': {
            // Hours 0 and 12 both read 12 on this clock, and 13 reads 1.
            const int h = t.hour() % 12;
            out += number(loc, h == 0 ? 12 : h, f.width);
            break;
        }
        case u'H': out += number(loc, t.hour(), f.width); break;
        case u'm': out += number(loc, t.minute(), f.width); break;
        case u's': out += number(loc, t.second(), f.width); break;
        case u'a': out += t.hour() < 12 ? loc.amText() : loc.pmText(); break;
        default:
            // A letter this formatter does not know stays as written.
            out += QString(f.width, QChar(f.letter));
            break;
        }
    }
    return out;
}

const DateFormatter& time() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // It stores no locale or zone, so it never goes stale.
    static const DateFormatter f(u"h:mm a");
    return f;
}
const DateFormatter& shortTime() {
    static const DateFormatter f(u"h:mm");
    return f;
}
const DateFormatter& monthYearFull() {
    static const DateFormatter f(u"MMMM yyyy");
    return f;
}
const DateFormatter& weekday() {
    static const DateFormatter f(u"EEE");
    return f;
}
const DateFormatter& dayNumber() {
    static const DateFormatter f(u"d");
    return f;
}
const DateFormatter& fullDay() {
    static const DateFormatter f(u"EEEE, MMMM d");
    return f;
}
const DateFormatter& messageStamp() {
    static const DateFormatter f(u"MMM d 'at' h:mm a");
    return f;
}
const DateFormatter& hourOnly() {
    static const DateFormatter f(u"h");
    return f;
}

QString range(const QDateTime& start, const QDateTime& end) {
    return time().string(start).toLower() + QStringLiteral(" \u2013 ") + time().string(end).toLower();
}

QString clock(QTime wallTime, const QLocale& locale) {
    if (!wallTime.isValid()) return {};
    static const DateFormatter onTheHour(u"h");
    static const DateFormatter withMinutes(u"h:mm");
    // Both the date-time and the formatting zone are UTC, so no clock change can shift the given
    // reading. The date itself never shows, as both patterns hold only hours and minutes.
    const QDateTime wall(QDate(2000, 1, 1), wallTime, QTimeZone::utc());
    const QString digits = (wallTime.minute() == 0 ? onTheHour : withMinutes).string(wall, locale, QTimeZone::utc());
    const QString period = wallTime.hour() < 12 ? locale.amText() : locale.pmText();
    // A locale without day period texts gets the digits alone, with no stray space.
    if (period.isEmpty()) return digits;
    // The locale's own short time pattern (quoted text left out) tells on which
    // side its day period goes.
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    // Quoted words go first, since an "a" or "h" inside them would be taken for a field.
    pattern.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    const qsizetype periodAt = pattern.indexOf(u'a', 0, Qt::CaseInsensitive);
    const qsizetype hourAt = pattern.indexOf(u'h', 0, Qt::CaseInsensitive);
    // "a h:mm" has the period at 0 and the hour at 2, so the period leads. A 24-hour pattern such
    // as "HH:mm" has no "a", and the period then follows the digits.
    if (periodAt >= 0 && hourAt >= 0 && periodAt < hourAt) return period + u' ' + digits;
    return digits + u' ' + period;
}

QString clock(const QDateTime& date) {
    if (!date.isValid()) return {};
    return clock(Calendar::current().wallTime(date), locale());
}

QString hourish(const QDateTime& date) {
    if (!date.isValid()) return {};
    static const DateFormatter onTheHour(u"h a");
    static const DateFormatter withMinutes(u"h:mm a");
    // The minute is taken from the zone's wall time: 9:00 UTC is 14:30 at an offset of +5:30 and
    // needs its minutes.
    const bool whole = Calendar::current().wallTime(date).minute() == 0;
    return (whole ? onTheHour : withMinutes).string(date).toLower();
}

QString clockRange(const QDateTime& start, const QDateTime& end) {
    return clock(start) + QStringLiteral(" \u2013 ") + clock(end);
}

namespace {

QString utcOffsetName(int seconds) {
    // The sign is written separately from the size, so -1800 seconds gives "UTC-0:30" although its
    // hour part is 0. 37800 seconds are 630 minutes and give "UTC+10:30"; 7200 give "UTC+2".
    const int minutes = std::abs(seconds) / 60;
    QString text = QStringLiteral("UTC") + (seconds < 0 ? u'-' : u'+') + QString::number(minutes / 60);
    if (minutes % 60) text += u':' + QString::number(minutes % 60).rightJustified(2, u'0');
    return text;
}

}  // namespace

QString zoneSuffix(const QDateTime& t) { return zoneSuffix(t, Calendar::current().timeZone()); }

QString zoneSuffix(const QDateTime& t, const QTimeZone& zone) {
    const std::optional<QDateTime> twin = Calendar(zone, Qt::Monday).twin(t);
    // No second instant with the same reading means nothing to tell apart.
    if (!twin) return {};
    const int offset = zone.offsetFromUtc(t);
    const QString name = zone.abbreviation(t);
    const QString twinName = zone.abbreviation(*twin);
    // Numeric names such as "+1030" do not count as lettered, nor do names beginning with UTC or
    // GMT; these get the uniform offset form instead, so GMT itself reads "UTC+0".
    const bool lettered = !name.isEmpty() && name.front().isLetter() && !name.startsWith(QStringLiteral("UTC")) &&
                          !name.startsWith(QStringLiteral("GMT"));
    if (lettered && name != twinName) return u' ' + name;
    return u' ' + utcOffsetName(offset);
}

QString relative(const QDateTime& date, const QDateTime& from) {
    const double delta = double(date.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000.0;
    // Future times round up and past ones towards zero: 61 seconds ahead is "in 2m", 61 seconds
    // ago "1m ago". Everything from 59 seconds ago to the present is "now", while one second ahead
    // is already "in 1m".
    const qint64 n = delta > 0 ? qint64(std::ceil(delta / 60.0)) : qint64(std::trunc(delta / 60.0));
    if (n == 0) return QStringLiteral("now");
    if (n < 0) {
        const qint64 a = -n;
        // Past hours drop their minutes, so 119 minutes read "1h ago"; the future branch keeps
        // them.
        if (a > 59) return QString::number(a / 60) + QStringLiteral("h ago");
        return QString::number(a) + QStringLiteral("m ago");
    }
    if (n > 59) {
        const qint64 h = n / 60;
        const qint64 r = n % 60;
        if (r == 0) return QStringLiteral("in ") + QString::number(h) + u'h';
        return QStringLiteral("in %1h %2m").arg(h).arg(r);
    }
    return QStringLiteral("in ") + QString::number(n) + u'm';
}

QString duration(int minutes) {
    if (minutes > 59) {
        if (minutes % 60 == 0) return QString::number(minutes / 60) + QStringLiteral(" hr");
        return QStringLiteral("%1 hr %2 min").arg(minutes / 60).arg(minutes % 60);
    }
    return QString::number(minutes) + QStringLiteral(" min");
}

}  // namespace Fmt
