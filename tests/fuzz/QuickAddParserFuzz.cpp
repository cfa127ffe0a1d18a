// The quick-add parser and its date detector on arbitrary text: they must
// never crash, report a phrase outside the text, or give a date with an
// empty or untidy title; without a date the title is the text as given.
#include "Support/Calendar.h"
#include "Support/DateDetector.h"
#include "Support/QuickAddParser.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
    static const QLocale us(QStringLiteral("en_US"));
    static const QLocale gb(QStringLiteral("en_GB"));
    // The first byte picks the locale and how far "now" lies from a clock change.
    const QLocale& locale = data[0] & 1 ? gb : us;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1772953200 + qint64(data[0]) * 3571, Qt::UTC);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    if (const auto match = DateDetector::firstMatch(text, now, calendar, locale)) {
        check(match->start >= 0 && match->length > 0 && match->start + match->length <= text.size());
        check(match->date.isValid());
    }
    const QuickAddParser::Result result = QuickAddParser::parse(text, now, calendar, locale);
    if (!result.date) {
        check(result.title == text && !result.hasTime);
        return 0;
    }
    check(!result.title.isEmpty());
    check(!result.title.front().isSpace() && !result.title.back().isSpace());
    check(!result.title.front().isPunct() && !result.title.back().isPunct());
    check(!result.title.contains(QStringLiteral("  ")) && !result.title.contains(u'\n'));
    return 0;
}
