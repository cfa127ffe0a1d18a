#pragma once

// Reads people data of one connected Google account from the Google People
// API v1: the account's domain directory, the photo and name behind one
// address, and guest suggestions for typed text. A plain value holding the
// account's e-mail; it asks for a token before every request and keeps
// nothing. Nothing fails toward the caller: a refused or failed request is
// written to the debug log and counts as an answer without people.
//
// Debug-log lines begin "people " and keep personal data short: typed text
// shows as its length, other people's addresses as their first letter and
// domain.

#include "Models/GuestPick.h"
#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class PeopleAPI {
public:
    // A person's photo (resized for avatars) and name.
    struct Match {
        std::optional<QUrl> photoURL;
        std::optional<QString> name;

        bool operator==(const Match&) const = default;
        static Match decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };
    // Lower-cased address → match.
    using Directory = QHash<QString, Match>;

    // What the service answers, as far as it is read.
    struct SearchResponse {
        struct Photo {
            std::optional<QString> url;
            std::optional<bool> isDefault;  // "default"
            static Photo decode(json::ObjectReader& r);
        };
        struct EmailAddress {
            std::optional<QString> value;
            static EmailAddress decode(json::ObjectReader& r);
        };
        struct Name {
            std::optional<QString> displayName;
            static Name decode(json::ObjectReader& r);
        };
        struct Person {
            std::optional<QList<Photo>> photos;
            std::optional<QList<EmailAddress>> emailAddresses;
            std::optional<QList<Name>> names;
            static Person decode(json::ObjectReader& r);

            // The first photo that is not a default one and has a URL.
            std::optional<QString> chosenPhoto() const;
            // The first name's display name.
            std::optional<QString> chosenName() const;
            // The addresses, in order.
            QStringList emails() const;
        };
        struct Result {
            std::optional<Person> person;
            static Result decode(json::ObjectReader& r);
        };
        std::optional<QList<Result>> results;
        std::optional<QList<Person>> people;
        static SearchResponse decode(json::ObjectReader& r);
    };

    using TokenSource = std::function<QCoro::Task<QString>(QString email)>;
    // The defaults are the program's own: GoogleAuth's tokens and the configured People root.
    struct Setup {
        TokenSource token{};
        QUrl root{};
    };

    QString email;

    explicit PeopleAPI(QString email);
    PeopleAPI(QString email, Setup setup);

    // The account's domain directory: at most 20 pages of 1000 people; what
    // the pages read before a failure gave.
    QCoro::Task<Directory> directory() const;
    // The two searches that prepare the service for lookups; results dropped.
    QCoro::Task<> warmUp() const;
    // The photo and name of one address (compared in any case, sent as given),
    // from the directory search, then the contacts, then the other contacts.
    QCoro::Task<std::optional<Match>> lookup(QString address) const;
    // Guests for typed text (2 or more characters): every address of every
    // person found, each once, in the order of the sources and the answers.
    QCoro::Task<QList<GuestPick>> suggest(QString text) const;

    // `url` asking for `size` pixels: a last "=" that starts "=s…" becomes
    // "=s<size>-c"; anything else is unchanged.
    static QString sized(const QString& url, int size);

    // ---- answers as values (no network); each throws json::DecodeError for
    // a body of another shape --------------------------------------------------------------

    // A search's people: those of its results, then those it lists.
    static QList<SearchResponse::Person> searchPeople(const QByteArray& body);
    // One page of the domain directory.
    struct DirectoryPage {
        QList<SearchResponse::Person> people;
        std::optional<QString> nextPageToken;
    };
    static DirectoryPage directoryPage(const QByteArray& body);
    // The person's chosen photo sized for avatars, when it is a usable address.
    static std::optional<QUrl> avatarURL(const SearchResponse::Person& person);
    // Each address of each person under its lower-cased form; a later person wins.
    static void addToDirectory(Directory& directory, const QList<SearchResponse::Person>& people);
    // Each address not yet `seen` (compared lower-cased) as a guest, in order.
    static void addPicks(QList<GuestPick>& picks, QSet<QString>& seen, const QList<SearchResponse::Person>& people);

private:
    struct Answer {
        QByteArray body;
        int status = 0;
    };
    static QCoro::Task<Answer> get(PeopleAPI api, QByteArray pathAndQuery);
    static QCoro::Task<QList<SearchResponse::Person>> search(PeopleAPI api, QString path, QString query,
                                                             QString readMask, QList<QPair<QString, QString>> extra);
    static QCoro::Task<Directory> directoryImpl(PeopleAPI api);
    static QCoro::Task<> warmUpImpl(PeopleAPI api);
    static QCoro::Task<std::optional<Match>> lookupImpl(PeopleAPI api, QString address);
    static QCoro::Task<QList<GuestPick>> suggestImpl(PeopleAPI api, QString text);

    Setup m_setup;
};
