/*
 * Looks people up through the Google People API to find names and photos for e-mail addresses, and
 * to suggest guests for typed text. Each request goes through get, which fetches a token and
 * returns the answer whatever its status. search and directoryImpl judge the status themselves,
 * log failures and carry on with what they have, so a failed request looks like an empty result to
 * lookup and suggest. Both of these walk the same ordered list of sources, one request after
 * another. The public methods hand a copy of the client to static coroutines, which therefore
 * don't depend on the caller's object staying alive.
 */
#include "Services/Google/PeopleAPI.h"

#include "Services/Google/GoogleAuth.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/Characters.h"
#include "Support/DebugLog.h"
#include "Support/LogPrivacy.h"
#include "Support/ProviderRoots.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Bounds one directory call: 20 requests of at most 1000 entries each, so 20,000 entries at most.
constexpr int kMaxDirectoryRequests = 20;

const QString kDirectorySearch = u"people:searchDirectoryPeople"_s;
const QString kContactsSearch = u"people:searchContacts"_s;
const QString kOtherContactsSearch = u"otherContacts:search"_s;
const QString kFullMask = u"photos,emailAddresses,names"_s;
const QList<QPair<QString, QString>> kDirectorySources{{u"sources"_s, u"DIRECTORY_SOURCE_TYPE_DOMAIN_PROFILE"_s},
                                                       {u"sources"_s, u"DIRECTORY_SOURCE_TYPE_DOMAIN_CONTACT"_s}};

// One search endpoint with the fields to ask for and the query items that only this endpoint
// needs.
struct Source {
    QString path;
    QString readMask;
    QList<QPair<QString, QString>> extra;
};

// The order is a ranking: lookup returns at the first match with a photo, and suggest may stop
// before the later sources. The last source's mask asks for no photos.
const QList<Source>& sources() {
    static const QList<Source> list{{kDirectorySearch, kFullMask, kDirectorySources},
                                    {kContactsSearch, kFullMask, {}},
                                    {kOtherContactsSearch, u"emailAddresses,names"_s, {}}};
    return list;
}

// The first `bytes` bytes of a body as text, line feeds as spaces; "" when
// they are not valid UTF-8 (a cut through a character included).
QString preview(const QByteArray& body, qsizetype bytes) {
    QString text = providerhttp::utf8OrEmpty(body.left(bytes));
    text.replace(u'\n', u' ');
    return text;
}

// Rethrows the failure to sort it by type. The pointer must not be null; the callers pass the
// current exception from inside a catch block.
QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const json::DecodeError& e) {
        return e.description();
    } catch (...) {
        return describeFailure(std::current_exception()).logged();
    }
}

}  // namespace

// ---- the client ------------------------------------------------------------------------------

PeopleAPI::PeopleAPI(QString email) : PeopleAPI(std::move(email), Setup{}) {}

PeopleAPI::PeopleAPI(QString email, Setup setup) : email(std::move(email)), m_setup(std::move(setup)) {
    // An empty token source or root is replaced here, so get can use both without checking. The
    // account is passed in at each call, not captured.
    if (!m_setup.token) m_setup.token = [](QString account) { return GoogleAuth::shared().accessToken(account); };
    if (m_setup.root.isEmpty()) m_setup.root = ProviderRoots::root(ProviderRoots::Service::googlePeople);
}

QCoro::Task<PeopleAPI::Answer> PeopleAPI::get(PeopleAPI api, QByteArray pathAndQuery) {
    auto fetch = api.m_setup.token(api.email);
    const QString token = co_await std::move(fetch);
    providerhttp::Request request;
    request.url = ProviderRoots::join(api.m_setup.root, pathAndQuery);
    request.bearer = token;
    auto exchange = providerhttp::send(std::move(request));
    const providerhttp::Answer answer = co_await std::move(exchange);
    co_return Answer{answer.body, answer.status};
}

// One search of at most 10 people. A status outside 200 to 299, a failed request or an unreadable
// body gives an empty list, so callers can't tell a failure from no hits.
QCoro::Task<QList<PeopleAPI::SearchResponse::Person>> PeopleAPI::search(PeopleAPI api, QString path, QString query,
                                                                        QString readMask,
                                                                        QList<QPair<QString, QString>> extra) {
    QList<QPair<QString, QString>> items{{u"query"_s, query}, {u"readMask"_s, readMask}, {u"pageSize"_s, u"10"_s}};
    items += extra;
    const QString head = u"people "_s + path;
    QList<SearchResponse::Person> people;
    try {
        auto request = get(api, path.toLatin1() + '?' + providerhttp::query(items));
        const Answer answer = co_await std::move(request);
        if (answer.status < 200 || answer.status > 299) {
            DebugLog::log(head + u" q="_s + logprivacy::typed(query) + u" as "_s + api.email + u" → HTTP "_s +
                          QString::number(answer.status) + u' ' + preview(answer.body, 400));
            co_return people;
        }
        people = searchPeople(answer.body);
    } catch (...) {
        DebugLog::log(head + u" failed: "_s + failureText(std::current_exception()));
        co_return QList<SearchResponse::Person>{};
    }
    qsizetype photos = 0;
    QStringList emails;
    for (const SearchResponse::Person& p : people) {
        photos += p.photos ? p.photos->size() : 0;
        // Only the first four addresses go into the log line; the returned people aren't cut.
        for (const QString& e : p.emails())
            if (emails.size() < 4) emails << e;
    }
    DebugLog::log(head + u" q="_s + logprivacy::typed(query) + u" → "_s + QString::number(people.size()) +
                  u" people, "_s + QString::number(photos) + u" photos; emails="_s + logprivacy::addresses(emails));
    co_return people;
}

QCoro::Task<PeopleAPI::Directory> PeopleAPI::directory() const { return directoryImpl(*this); }

// Reads the directory page by page. A failure ends the loop but keeps the pages already added, so
// the result can be partial.
QCoro::Task<PeopleAPI::Directory> PeopleAPI::directoryImpl(PeopleAPI api) {
    Directory directory;
    std::optional<QString> pageToken;
    int pages = 0;
    const QString head = u"people listDirectoryPeople"_s;
    while (true) {
        QList<QPair<QString, QString>> items{{u"readMask"_s, kFullMask}};
        items += kDirectorySources;
        items.append({u"pageSize"_s, u"1000"_s});
        if (pageToken) items.append({u"pageToken"_s, *pageToken});
        DirectoryPage page;
        try {
            auto request = get(api, "people:listDirectoryPeople?" + providerhttp::query(items));
            const Answer answer = co_await std::move(request);
            if (answer.status < 200 || answer.status > 299) {
                DebugLog::log(head + u" as "_s + api.email + u" → HTTP "_s + QString::number(answer.status) + u' ' +
                              preview(answer.body, 300));
                break;
            }
            page = directoryPage(answer.body);
        } catch (...) {
            DebugLog::log(head + u" failed: "_s + failureText(std::current_exception()));
            break;
        }
        addToDirectory(directory, page.people);
        if (!page.nextPageToken) break;
        // Counts pages that were read. After the twentieth the loop ends even if Google offers a
        // further token.
        if (++pages >= kMaxDirectoryRequests) break;
        pageToken = page.nextPageToken;
    }
    qsizetype withPhotos = 0;
    for (const Match& m : std::as_const(directory))
        if (m.photoURL) ++withPhotos;
    DebugLog::log(head + u" as "_s + api.email + u" → "_s + QString::number(directory.size()) + u" emails, "_s +
                  QString::number(withPhotos) + u" with photos"_s);
    co_return directory;
}

QCoro::Task<> PeopleAPI::warmUp() const { return warmUpImpl(*this); }

// Sends an empty query to both contact searches and drops the answers; Google wants such a request
// ahead of real searches to refresh its cache. Failures end inside search.
QCoro::Task<> PeopleAPI::warmUpImpl(PeopleAPI api) {
    auto other = search(api, kOtherContactsSearch, QString(), u"emailAddresses,names"_s, {});
    co_await std::move(other);
    auto contacts = search(api, kContactsSearch, QString(), u"emailAddresses,names,photos"_s, {});
    co_await std::move(contacts);
}

QCoro::Task<std::optional<PeopleAPI::Match>> PeopleAPI::lookup(QString address) const {
    return lookupImpl(*this, std::move(address));
}

// The first match with a photo ends the walk, while the name comes from the first match that has
// one. If the directory gives "Ann" without a photo and the contacts give "Annie" with one, the
// result is that photo with "Ann".
QCoro::Task<std::optional<PeopleAPI::Match>> PeopleAPI::lookupImpl(PeopleAPI api, QString address) {
    const QString target = address.toLower();
    std::optional<QString> name;
    for (const Source& source : sources()) {
        auto task = search(api, source.path, address, source.readMask, source.extra);
        const QList<SearchResponse::Person> people = co_await std::move(task);
        for (const SearchResponse::Person& person : people) {
            bool matches = false;
            for (const QString& e : person.emails())
                if (e.toLower() == target) matches = true;
            if (!matches) continue;
            if (!name) name = person.chosenName();
            if (const std::optional<QUrl> url = avatarURL(person)) {
                const Match match{url, name};
                co_return match;
            }
        }
    }
    // A matching person with neither name nor photo counts as not found.
    if (!name) co_return std::nullopt;
    const Match nameOnly{std::nullopt, name};
    co_return nameOnly;
}

QCoro::Task<QList<GuestPick>> PeopleAPI::suggest(QString text) const { return suggestImpl(*this, std::move(text)); }

QCoro::Task<QList<GuestPick>> PeopleAPI::suggestImpl(PeopleAPI api, QString text) {
    QList<GuestPick> picks;
    // Text of fewer than two characters costs no request.
    if (Characters::count(text) < 2) co_return picks;
    QSet<QString> seen;
    for (const Source& source : sources()) {
        auto task = search(api, source.path, text, source.readMask, source.extra);
        const QList<SearchResponse::Person> people = co_await std::move(task);
        addPicks(picks, seen, people);
        // Checked after each whole source: 7 picks still lead to the next search, 8 end the walk.
        if (picks.size() > 7) break;
    }
    co_return picks;
}
