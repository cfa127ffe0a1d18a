// PeopleAPI: the People answers as values, apart from the requests (the fuzz
// target builds these alone).
#include "Services/Google/PeopleAPI.h"

using namespace Qt::StringLiterals;

namespace {

// Pixels that avatarURL() asks for; addPicks() leaves its photo addresses at the size the service
// gave.
constexpr int kAvatarSize = 128;

// One directory listing body as received; directoryPage() turns a missing "people" into an empty
// list.
struct Page {
    std::optional<QList<PeopleAPI::SearchResponse::Person>> people;
    std::optional<QString> nextPageToken;
    static Page decode(json::ObjectReader& r) {
        return {r.optional<QList<PeopleAPI::SearchResponse::Person>>("people"_L1),
                r.optional<QString>("nextPageToken"_L1)};
    }
};

// Strict mode makes malformed text an invalid QUrl instead of repairing it. The scheme test is
// needed as well, because a relative address such as "photo.jpg" is valid to QUrl but names no
// place to load from.
std::optional<QUrl> parsedURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

// ---- records -------------------------------------------------------------------------------

PeopleAPI::Match PeopleAPI::Match::decode(json::ObjectReader& r) {
    return {r.optional<QUrl>("photoURL"_L1), r.optional<QString>("name"_L1)};
}

void PeopleAPI::Match::encode(json::ObjectWriter& w) const {
    w.put("photoURL"_L1, photoURL);
    w.put("name"_L1, name);
}

// The JSON key "default" is a C++ keyword, so the field has another name. A missing flag stays
// nullopt, which chosenPhoto() treats as false.
PeopleAPI::SearchResponse::Photo PeopleAPI::SearchResponse::Photo::decode(json::ObjectReader& r) {
    return {r.optional<QString>("url"_L1), r.optional<bool>("default"_L1)};
}

PeopleAPI::SearchResponse::EmailAddress PeopleAPI::SearchResponse::EmailAddress::decode(json::ObjectReader& r) {
    return {r.optional<QString>("value"_L1)};
}

PeopleAPI::SearchResponse::Name PeopleAPI::SearchResponse::Name::decode(json::ObjectReader& r) {
    return {r.optional<QString>("displayName"_L1)};
}

PeopleAPI::SearchResponse::Person PeopleAPI::SearchResponse::Person::decode(json::ObjectReader& r) {
    return {r.optional<QList<Photo>>("photos"_L1), r.optional<QList<EmailAddress>>("emailAddresses"_L1),
            r.optional<QList<Name>>("names"_L1)};
}

PeopleAPI::SearchResponse::Result PeopleAPI::SearchResponse::Result::decode(json::ObjectReader& r) {
    return {r.optional<Person>("person"_L1)};
}

PeopleAPI::SearchResponse PeopleAPI::SearchResponse::decode(json::ObjectReader& r) {
    return {r.optional<QList<Result>>("results"_L1), r.optional<QList<Person>>("people"_L1)};
}

// With [{default: true, url: A}, {url: B}] this gives B. When each photo is a default one or lacks
// a URL, the person counts as having no photo.
std::optional<QString> PeopleAPI::SearchResponse::Person::chosenPhoto() const {
    if (!photos) return std::nullopt;
    for (const Photo& p : *photos)
        if (!p.isDefault.value_or(false) && p.url) return p.url;
    return std::nullopt;
}

// Later names are not tried: if the first one has no display name, the result is nullopt.
std::optional<QString> PeopleAPI::SearchResponse::Person::chosenName() const {
    if (!names || names->isEmpty()) return std::nullopt;
    return names->first().displayName;
}

QStringList PeopleAPI::SearchResponse::Person::emails() const {
    QStringList out;
    if (!emailAddresses) return out;
    for (const EmailAddress& e : *emailAddresses)
        if (e.value) out << *e.value;
    return out;
}

QString PeopleAPI::sized(const QString& url, int size) {
    const qsizetype eq = url.lastIndexOf(u'=');
    if (eq < 0 || !QStringView(url).mid(eq).startsWith(u"=s"_s)) return url;
    return url.left(eq) + u"=s"_s + QString::number(size) + u"-c"_s;
}

// ---- answers -------------------------------------------------------------------------------

QList<PeopleAPI::SearchResponse::Person> PeopleAPI::searchPeople(const QByteArray& body) {
    const SearchResponse response = json::fromBytes<SearchResponse>(body);
    QList<SearchResponse::Person> people;
    if (response.results)
        for (const SearchResponse::Result& r : *response.results)
            if (r.person) people.append(*r.person);
    if (response.people) people += *response.people;
    return people;
}

PeopleAPI::DirectoryPage PeopleAPI::directoryPage(const QByteArray& body) {
    const Page page = json::fromBytes<Page>(body);
    // A page without people is an empty page, not an error, and its token is still handed on, so
    // the caller can continue from it.
    return {page.people.value_or(QList<SearchResponse::Person>{}), page.nextPageToken};
}

std::optional<QUrl> PeopleAPI::avatarURL(const SearchResponse::Person& person) {
    const std::optional<QString> photo = person.chosenPhoto();
    // The size is changed in the text first, then the outcome is parsed, so the address that is
    // checked is the one handed out.
    return photo ? parsedURL(sized(*photo, kAvatarSize)) : std::nullopt;
}

// Entries are added to what the directory already holds, so it can be filled page by page, and a
// later page replaces earlier matches.
void PeopleAPI::addToDirectory(Directory& directory, const QList<SearchResponse::Person>& people) {
    for (const SearchResponse::Person& person : people) {
        Match match;
        // A person without photo or name still gets an entry with both fields empty, and it
        // replaces a fuller one stored earlier under the same address.
        match.photoURL = avatarURL(person);
        match.name = person.chosenName();
        // The last person listed under an address wins.
        for (const QString& e : person.emails()) directory.insert(e.toLower(), match);
    }
}

// `picks` and `seen` grow across calls: passing the same pair for each source keeps the first
// source's version of an address. A person with two new addresses gives two guests with the same
// name and photo.
void PeopleAPI::addPicks(QList<GuestPick>& picks, QSet<QString>& seen, const QList<SearchResponse::Person>& people) {
    for (const SearchResponse::Person& person : people) {
        const std::optional<QString> name = person.chosenName();
        const std::optional<QString> photoText = person.chosenPhoto();
        const std::optional<QUrl> photo = photoText ? parsedURL(*photoText) : std::nullopt;
        for (const QString& e : person.emails()) {
            const QString key = e.toLower();
            if (seen.contains(key)) continue;
            seen.insert(key);
            picks.append(GuestPick{e, name, photo});
        }
    }
}
