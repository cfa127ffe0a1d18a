#include "Models/CalendarProvider.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Microsoft's consumer mail services: "<name>.com" and its country variants
// ("<name>.<suffix>") are personal accounts.
constexpr std::array kConsumerNames{"outlook"_L1, "hotmail"_L1, "live"_L1, "msn"_L1, "passport"_L1};

bool isPersonalMicrosoftDomain(const QString& domain) {
    for (QLatin1StringView name : kConsumerNames) {
        // "<name>.com" itself also begins with "<name>.".
        if (domain.startsWith(name) && domain.mid(name.size()).startsWith(u'.')) return true;
    }
    return false;
}

}  // namespace

std::optional<QUrl> calendarSettingsURL(CalendarProvider provider, const QString& email) {
    switch (provider) {
    case CalendarProvider::google: {
        // The address is percent-encoded so that characters such as "+", "&"
        // or "#" stay part of the account instead of changing the query.
        const QUrl url(u"https://calendar.google.com/calendar/r/settings?authuser="_s +
                           QString::fromLatin1(QUrl::toPercentEncoding(email, "@")),
                       QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        return url;
    }
    case CalendarProvider::microsoft: {
        const QStringList pieces = email.split(u'@', Qt::SkipEmptyParts);
        const QString domain = pieces.isEmpty() ? QString() : pieces.last().toLower();
        if (isPersonalMicrosoftDomain(domain)) return QUrl(u"https://outlook.live.com/calendar/"_s);
        return QUrl(u"https://outlook.office.com/calendar/"_s);
    }
    }
    return std::nullopt;
}
