// Calendars: the Google People fake, the generated photos and the working
// week a new Google account starts with.
#include "Calendars.h"

#include "Crypto.h"
#include "SimEvents.h"
#include "Text.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cctype>

namespace devserver {

namespace {

// Walks the space-separated list and compares whole words, so a scope that is merely a prefix of a
// granted one does not count. For "a bc" the passes compare "a" and then "bc". The `<=` lets an
// empty grant take one pass, and `i = j + 1` after the last word ends the loop.
bool hasScope(const std::string& granted, const std::string& scope) {
    size_t i = 0;
    while (i <= granted.size()) {
        size_t j = granted.find(' ', i);
        if (j == std::string::npos) j = granted.size();
        if (granted.compare(i, j - i, scope) == 0) return true;
        i = j + 1;
    }
    return false;
}

// Builds the error body of Google's APIs. Mind the crossed names: the HTTP `status` goes under
// "code" as a number, while the `code` string goes under "status".
void peopleError(httplib::Response& res, int status, const char* code, const std::string& message) {
    sendJson(res, status,
             QJsonObject{
                 {l("error"), QJsonObject{{l("code"), status}, {l("message"), q(message)}, {l("status"), l(code)}}}});
}

// ---- a small PNG ------------------------------------------------------------------------------------

quint32 crc32(const QByteArray& bytes) {
    // One table entry per byte value, computed on the first call and then kept. The constant is
    // the reflected CRC-32 polynomial, the variant that PNG prescribes, hence the shifts to the
    // right.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's CRC starts from all ones and is inverted at the end; leaving out either step gives
    // checksums that decoders reject.
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its integers with the most significant byte first, whatever the host's order: 64
// becomes 00 00 00 40.
void putBigEndian(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Writes length, type, data and checksum. The length counts the data alone, but the checksum
// covers type and data together, which is why the two are joined first. `type` must have four
// characters, since exactly four are read; empty data is fine, as for IEND.
void chunk(QByteArray& out, const char* type, const QByteArray& data) {
    putBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    putBigEndian(out, crc32(typed));
}

// A disc of a colour made from the seed on a lighter square.
QByteArray picture(const std::string& seed, int size) {
    // The first six hex digits of the hash give red, green and blue, so the same seed gives the
    // same colour on every request without anything being stored.
    const std::string hash = crypto::sha256Hex(seed);
    const int r = std::stoi(hash.substr(0, 2), nullptr, 16), g = std::stoi(hash.substr(2, 2), nullptr, 16),
              b = std::stoi(hash.substr(4, 2), nullptr, 16);
    QByteArray raw;
    // A row is one filter byte plus three bytes per pixel: for size 64 that is 193 bytes, 12352
    // for the whole picture.
    raw.reserve((size * 3 + 1) * size);
    // The centre lies between the two middle pixels when the size is even, 31.5 for 64, which
    // keeps the disc symmetric.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        // Each PNG row begins with its filter type; 0 means the bytes that follow are stored
        // unfiltered.
        raw.append(char(0));
        for (int x = 0; x < size; ++x) {
            // Comparing squares avoids a root. The factor 0.6 makes the radius about 0.77 of the
            // half width, some 24 pixels at size 64, so the background shows all round.
            const bool inside = (x - c) * (x - c) + (y - c) * (y - c) <= c * c * 0.6;
            // Outside the disc each channel moves halfway to white: 100 becomes 177.
            raw.append(char(inside ? r : (r + 255) / 2))
                .append(char(inside ? g : (g + 255) / 2))
                .append(char(inside ? b : (b + 255) / 2));
        }
    }
    // The fixed signature has to come before any chunk, and IHDR, IDAT and IEND must follow in
    // that order.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBigEndian(header, quint32(size));
    putBigEndian(header, quint32(size));
    // After width and height: 8 bits per channel, colour type 2 (RGB without alpha), then the
    // standard compression, standard filtering and no interlacing. The pixel loop has to match
    // this layout of three bytes per pixel.
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", qCompress(raw).mid(4));  // zlib stream without Qt's length prefix
    chunk(png, "IEND", {});
    return png;
}

// ---- people -----------------------------------------------------------------------------------------

QStringList emailsOf(const QJsonObject& person) {
    QStringList out;
    for (const QJsonValue& v : person.value(l("emails")).toArray()) out << v.toString();
    return out;
}

// A person stored without sources counts as a directory entry and nothing else; to turn up among
// contacts, a person must name that source.
bool inSource(const QJsonObject& person, const char* source) {
    const QJsonArray sources = person.value(l("sources")).toArray();
    if (sources.isEmpty()) return std::string(source) == "directory";
    return sources.contains(l(source));
}

// A case-insensitive prefix search over the words of the name, the whole name and the addresses.
// "che" finds "Maya Chen" by its second word, while "aya" does not.
bool matches(const QJsonObject& person, const QString& query) {
    const QString needle = query.trimmed().toLower();
    // Every string starts with the empty one, so without this return a blank query would match
    // everybody.
    if (needle.isEmpty()) return false;
    for (const QString& word : person.value(l("name")).toString().toLower().split(u' ', Qt::SkipEmptyParts))
        if (word.startsWith(needle)) return true;
    // A query with a space in it can't match a single word; "maya ch" succeeds only here.
    if (person.value(l("name")).toString().toLower().startsWith(needle)) return true;
    for (const QString& e : emailsOf(person))
        if (e.toLower().startsWith(needle)) return true;
    return false;
}

// Renders a stored person with the fields named in `mask`; resourceName and etag are present
// whatever it holds. resourceName hashes the first address, so it stays the same between calls as
// long as that address stays first, while the etag hashes the whole address list. `value(0)` gives
// an empty string for a person without addresses instead of failing.
QJsonObject personJson(const QJsonObject& p, const QStringList& mask, const std::string& base) {
    const QStringList emails = emailsOf(p);
    QJsonObject out{{l("resourceName"), q("people/c" + crypto::sha256Hex(str(emails.value(0))).substr(0, 12))},
                    {l("etag"), q(std::string("%").append(crypto::sha256Hex(str(emails.join(u','))).substr(0, 8)))}};
    if (mask.contains(l("names")) && p.contains(l("name")))
        out.insert(l("names"), QJsonArray{QJsonObject{{l("displayName"), p.value(l("name"))},
                                                      {l("metadata"), QJsonObject{{l("primary"), true}}}}});
    if (mask.contains(l("emailAddresses"))) {
        QJsonArray list;
        for (const QString& e : emails) list.append(QJsonObject{{l("value"), e}});
        out.insert(l("emailAddresses"), list);
    }
    // A person without a photo still gets an entry, marked "default", so that a client can tell
    // the placeholder from a real picture.
    if (mask.contains(l("photos"))) {
        const QString photo = p.value(l("photo")).toString();
        out.insert(l("photos"), photo.isEmpty() ? QJsonArray{QJsonObject{
                                                      {l("url"), q(base + "/_sim/assets/default/person.png=s100")},
                                                      {l("default"), true}}}
                                                : QJsonArray{QJsonObject{{l("url"), photo}}});
    }
    return out;
}

}  // namespace

// ---- Google People ----------------------------------------------------------------------------------------

void Calendars::peopleRoutes() {
    // The handlers run after this function has returned, so they capture the helper lambdas and
    // the strings by value. `people` also holds `this`, so the Calendars object must live as long
    // as the routes are served.
    Router& r = m_server.router();
    const std::string root = "/_sim/google/people/v1/";
    const std::string base = m_server.baseUrl();
    const std::string directoryScope = "https://www.googleapis.com/auth/directory.readonly";
    const std::string contactsScope = "https://www.googleapis.com/auth/contacts.readonly";
    const std::string otherScope = "https://www.googleapis.com/auth/contacts.other.readonly";

    // The people of the caller's account in one source, or a refusal already sent.
    const auto people = [this](const httplib::Request& req, httplib::Response& res, const std::string& scope,
                               const char* source, QStringList* mask) -> std::optional<std::vector<QJsonObject>> {
        // The checks run in a fixed order: an unknown or expired token gives 401, a token without
        // the scope 403, and only then a missing readMask 400.
        const std::optional<Broker::ConnectionRef> c = m_broker.tokenOwner(bearerToken(req), "google");
        if (!c) {
            peopleError(res, 401, "UNAUTHENTICATED", "Request had invalid authentication credentials.");
            return std::nullopt;
        }
        if (!hasScope(c->scope, scope)) {
            peopleError(res, 403, "PERMISSION_DENIED", "Request had insufficient authentication scopes.");
            return std::nullopt;
        }
        *mask = q(req.get_param_value("readMask")).split(u',', Qt::SkipEmptyParts);
        if (mask->isEmpty()) {
            peopleError(res, 400, "INVALID_ARGUMENT", "Request must set readMask.");
            return std::nullopt;
        }
        std::vector<QJsonObject> out;
        // Rows are looked up under the lower-cased account id, so whatever writes to this table
        // has to store the account in lower case; seedFixture stores its argument as it gets it.
        // The ordering by position keeps page offsets meaningful from one request to the next.
        for (const Row& row : m_server.db().query("SELECT data FROM sim_people WHERE account = ? ORDER BY position",
                                                  {lower(c->externalId)})) {
            const QJsonObject p = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(0))).object();
            if (inSource(p, source)) out.push_back(p);
        }
        return out;
    };
    // A missing, zero, negative or non-numeric size falls back to the default, and a larger one is
    // capped. With 100 and 1000, "0" and "abc" give 100, and "5000" gives 1000.
    const auto pageSize = [](const httplib::Request& req, int fallback, int most) {
        const int asked = req.has_param("pageSize") ? std::atoi(req.get_param_value("pageSize").c_str()) : fallback;
        return std::clamp(asked <= 0 ? fallback : asked, 1, most);
    };

    r.add("GET", root + "people:listDirectoryPeople",
          [people, pageSize, directoryScope, base](const httplib::Request& req, httplib::Response& res,
                                                   const RouteParams&) {
              QStringList mask;
              const auto all = people(req, res, directoryScope, "directory", &mask);
              if (!all) return;
              const int size = pageSize(req, 100, 1000);
              const int offset = req.has_param("pageToken") ? std::atoi(req.get_param_value("pageToken").c_str()) : 0;
              QJsonArray list;
              for (int i = offset; i < int(all->size()) && i < offset + size; ++i)
                  list.append(personJson((*all)[size_t(i)], mask, base));
              QJsonObject out{{l("people"), list}};
              // The token is simply the offset of the next page's first person. With 250 people
              // and the default size, the pages hold 100, 100 and 50, with tokens "100" and "200";
              // the last page carries none, which ends the client's loop.
              if (offset + size < int(all->size())) out.insert(l("nextPageToken"), QString::number(offset + size));
              sendJson(res, 200, out);
          });

    // Shared by the three searches, which differ in scope, source and envelope. With `asResults`
    // each hit is wrapped as {"person": …} under "results"; otherwise the persons stand directly
    // under "people".
    const auto search = [people, pageSize, base](const httplib::Request& req, httplib::Response& res,
                                                 const std::string& scope, const char* source, bool asResults) {
        QStringList mask;
        const auto all = people(req, res, scope, source, &mask);
        if (!all) return;
        const QString query = q(req.get_param_value("query"));
        const int size = pageSize(req, 10, 30);
        QJsonArray list;
        for (const QJsonObject& p : *all) {
            // The limit counts matches, not people looked at, so a match late in the list is still
            // found while there is room.
            if (list.size() >= size) break;
            if (!matches(p, query)) continue;
            const QJsonObject person = personJson(p, mask, base);
            list.append(asResults ? QJsonValue(QJsonObject{{l("person"), person}}) : QJsonValue(person));
        }
        // Nothing found: an empty object, as the service answers.
        if (list.isEmpty()) sendJson(res, 200, QJsonObject{});
        else sendJson(res, 200, QJsonObject{{asResults ? l("results") : l("people"), list}});
    };
    r.add("GET", root + "people:searchDirectoryPeople",
          [search, directoryScope](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              search(req, res, directoryScope, "directory", false);
          });
    r.add("GET", root + "people:searchContacts",
          [search, contactsScope](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              search(req, res, contactsScope, "contacts", true);
          });
    // The fixture files nobody under this source, so after seeding alone this search answers with
    // an empty object.
    r.add("GET", root + "otherContacts:search",
          [search, otherScope](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              search(req, res, otherScope, "otherContacts", true);
          });
}

void Calendars::assetRoutes() {
    m_server.router().add("GET", "/_sim/assets/:kind/:file",
                          [](const httplib::Request&, httplib::Response& res, const RouteParams& p) {
                              // A size suffix ("=s128-c") asks for another size of the same picture.
                              const std::string file = p["file"].substr(0, p["file"].find('='));
                              // The length test comes first because `size() - 4` would wrap round
                              // for a shorter name; it also turns away a bare ".png".
                              if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".png") != 0) {
                                  sendError(res, 404, "not_found", "No such picture.");
                                  return;
                              }
                              // Kind and file name together are the seed, so equal names under two
                              // kinds get different colours. The suffix is already cut off and the
                              // picture is drawn at 64 pixels whatever it asked for.
                              const QByteArray png = picture(p["kind"] + "/" + file, 64);
                              res.status = 200;
                              res.set_header("Cache-Control", "public, max-age=60");
                              // The PNG contains zero bytes, so it has to travel as a string that
                              // carries its length, not as a C string.
                              res.set_content(png.toStdString(), "image/png");
                          });
}

// ---- the working week -------------------------------------------------------------------------------------

void Calendars::seedFixture(const std::string& account) {
    // Wall-clock times are built in the machine's own zone, and its id is stored with the
    // calendars and events, so the week reads as ordinary office hours locally.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString zoneId = QString::fromUtf8(zone.id());
    const QString me = q(account);
    const std::string domain = account.substr(account.find('@') + 1);
    const auto colleague = [&](const char* local) { return q(std::string(local) + "@" + domain); };
    const QString maya = colleague("maya.chen"), omar = colleague("omar.haddad"), lena = colleague("lena.fischer"),
                  sam = colleague("sam.okafor"), priya = colleague("priya.natarajan");
    const QString base = q(m_server.baseUrl());

    // This working week, or the next one at a weekend.
    const QDate today = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc()).toTimeZone(zone).date();
    // dayOfWeek runs from 1 (Monday) to 7. A Wednesday steps back 2 days; a Saturday steps back 5
    // and then forward 7, landing on the Monday two days ahead.
    QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    if (today.dayOfWeek() >= 6) monday = monday.addDays(7);
    // `weekday` counts from 0 for Monday, so `at(3, 10, 0)` is Thursday at ten.
    const auto at = [&](int weekday, int hour, int minute) {
        return QDateTime(monday.addDays(weekday), QTime(hour, minute), zone);
    };
    // An empty `name` leaves displayName out altogether, which is how the user's own entries are
    // made below.
    const auto attendee = [](const QString& email, const char* name, const char* answer, bool organizer = false) {
        QJsonObject a{{l("email"), email}, {l("responseStatus"), l(answer)}};
        if (*name) a.insert(l("displayName"), l(name));
        if (organizer) a.insert(l("organizer"), true);
        return a;
    };
    const auto meeting = [&](const char* seed, const char* title, const QDateTime& start, int minutes,
                             const QJsonObject& organizer, const QJsonArray& attendees) {
        // The id is derived from account and seed, so seeding an account again yields the same
        // ids, while two accounts never share an event by name alone. Seeds must therefore be
        // unique within this function.
        QJsonObject e{{l("id"), q(crypto::sha256Hex(account + "/" + seed).substr(0, 26))},
                      {l("status"), l("confirmed")},
                      {l("summary"), l(title)},
                      {l("start"), sim::timed(start)},
                      {l("end"), sim::timed(start.addSecs(minutes * 60))},
                      {l("timeZone"), zoneId},
                      {l("organizer"), organizer}};
        if (!attendees.isEmpty()) e.insert(l("attendees"), attendees);
        return e;
    };
    const QJsonObject self{{l("email"), me}};
    // Google uses the account's address as the id of its primary calendar. The team id below mixes
    // the account into its hash, so each account gets a Team calendar of its own.
    const std::string primary = account;
    const std::string team = "c_" + crypto::sha256Hex(account + "/team").substr(0, 12) + "@group.calendar.google.com";

    putCalendar("google", account, primary,
                {{l("summary"), me},
                 {l("colorHex"), l("#4F8EF7")},
                 {l("isPrimary"), true},
                 {l("accessRole"), l("owner")},
                 {l("timeZone"), zoneId}});
    putCalendar("google", account, team,
                {{l("summary"), l("Team")},
                 {l("colorHex"), l("#33B679")},
                 {l("isPrimary"), false},
                 {l("accessRole"), l("writer")},
                 {l("timeZone"), zoneId}});
    // A colleague's calendar shared with the user, read only, as a real account
    // usually has one: listed with the user's own, but not theirs to write.
    const std::string shared = maya.toStdString();
    putCalendar("google", account, shared,
                {{l("summary"), l("Maya Chen")},
                 {l("colorHex"), l("#8E24AA")},
                 {l("isPrimary"), false},
                 {l("accessRole"), l("reader")},
                 {l("timeZone"), zoneId}});

    // The stand-up, every weekday for three weeks now, with Wednesday's moved.
    QJsonObject standup =
        meeting("standup", "Stand-up", QDateTime(monday.addDays(-14), QTime(9, 30), zone), 15,
                {{l("email"), maya}, {l("displayName"), l("Maya Chen")}},
                {attendee(maya, "Maya Chen", "accepted", true), attendee(me, "", "accepted"),
                 attendee(omar, "Omar Haddad", "accepted"), attendee(lena, "Lena Fischer", "tentative")});
    // The rule has neither count nor end date, so the series runs on past this week. It starts on
    // a Monday, a day the rule includes, two weeks back, which gives the calendar some past as
    // well.
    standup.insert(l("recurrence"), QJsonArray{l("RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR")});
    standup.insert(l("meetingLink"), l("https://meet.google.com/std-upda-ily"));
    putEvent("google", account, primary, standup);
    // The span the rule gives for this Wednesday, before the move. It identifies the occurrence,
    // so it has to follow the series above: 9:30 plus 15 minutes. Change the stand-up's time or
    // length and this must change too.
    sim::Span original;
    original.start = at(2, 9, 30).toUTC();
    original.end = at(2, 9, 45).toUTC();
    // The occurrence is derived from the series, then given a new title and time, 10:00 to 10:15,
    // and stored as an event of its own beside the series. If none can be derived, Wednesday keeps
    // its usual time.
    if (std::optional<QJsonObject> moved =
            sim::occurrence(standup, sim::occurrenceId(standup.value(l("id")).toString(), original))) {
        moved->insert(l("summary"), l("Stand-up (moved)"));
        moved->insert(l("start"), sim::timed(at(2, 10, 0)));
        moved->insert(l("end"), sim::timed(at(2, 10, 15)));
        putEvent("google", account, primary, *moved);
    }

    QJsonObject roadmap = meeting("roadmap", "Roadmap review", at(0, 11, 0), 60, self,
                                  {attendee(me, "", "accepted", true), attendee(maya, "Maya Chen", "accepted"),
                                   attendee(sam, "Sam Okafor", "needsAction")});
    roadmap.insert(l("meetingLink"), l("https://meet.google.com/rdm-revw-qtr"));
    roadmap.insert(l("description"), l("Walk through the next quarter's roadmap and agree on the top three bets."));
    putEvent("google", account, primary, roadmap);

    QJsonObject focus = meeting("focus", "Focus time", at(0, 15, 0), 90, self, {});
    // Gives the week one private event, which also has no attendees.
    focus.insert(l("visibility"), l("private"));
    putEvent("google", account, primary, focus);

    putEvent("google", account, primary,
             meeting("oneonone", "1:1 with Omar", at(1, 14, 0), 60,
                     {{l("email"), omar}, {l("displayName"), l("Omar Haddad")}},
                     {attendee(omar, "Omar Haddad", "accepted", true), attendee(me, "", "accepted")}));
    // Overlaps the 1:1 on purpose of neither calendar alone: that runs 14:00 to 15:00 in the
    // primary one, this 14:30 to 15:30 in Team, so the conflict of half an hour shows only when
    // both are displayed.
    putEvent("google", account, team,
             meeting("critique", "Design critique", at(1, 14, 30), 60,
                     {{l("email"), lena}, {l("displayName"), l("Lena Fischer")}},
                     {attendee(lena, "Lena Fischer", "accepted", true), attendee(me, "", "tentative"),
                      attendee(maya, "Maya Chen", "accepted")}));

    // Built by hand because `meeting` makes timed events. The end date of an all-day event is
    // exclusive, so Wednesday to Thursday covers Wednesday only. "transparent" means that it does
    // not block the time.
    QJsonObject offsite{{l("id"), q(crypto::sha256Hex(account + "/offsite").substr(0, 26))},
                        {l("status"), l("confirmed")},
                        {l("summary"), l("Team offsite")},
                        {l("location"), l("Harbour House, Pier 3")},
                        {l("start"), sim::day(monday.addDays(2))},
                        {l("end"), sim::day(monday.addDays(3))},
                        {l("timeZone"), zoneId},
                        {l("transparency"), l("transparent")},
                        {l("organizer"), QJsonObject{{l("email"), maya}, {l("displayName"), l("Maya Chen")}}}};
    putEvent("google", account, team, offsite);

    // The user has not answered this one yet, another guest has declined, and the room takes part
    // as an attendee marked "resource", not as a person.
    QJsonObject planning =
        meeting("planning", "Quarterly planning", at(3, 10, 0), 60,
                {{l("email"), priya}, {l("displayName"), l("Priya Natarajan")}},
                {attendee(priya, "Priya Natarajan", "accepted", true), attendee(me, "", "needsAction"),
                 attendee(maya, "Maya Chen", "accepted"), attendee(sam, "Sam Okafor", "declined"),
                 QJsonObject{{l("email"), q("room-4b@resource." + domain)},
                             {l("displayName"), l("Room 4B")},
                             {l("responseStatus"), l("accepted")},
                             {l("resource"), true}}});
    planning.insert(l("location"), l("Room 4B"));
    putEvent("google", account, primary, planning);

    QJsonObject vendor =
        meeting("vendor", "Vendor sync", at(3, 15, 0), 30, {{l("email"), sam}, {l("displayName"), l("Sam Okafor")}},
                {attendee(sam, "Sam Okafor", "accepted", true), attendee(me, "", "accepted")});
    // Cancelled by status only: `deleted` keeps its default of false, so the event is stored as a
    // live row and not as a tombstone.
    vendor.insert(l("status"), l("cancelled"));
    putEvent("google", account, primary, vendor);

    QJsonObject lunch = meeting(
        "lunch", "Lunch & learn: calendars", at(4, 12, 0), 60, {{l("email"), maya}, {l("displayName"), l("Maya Chen")}},
        {attendee(maya, "Maya Chen", "accepted", true), attendee(me, "", "accepted"),
         attendee(omar, "Omar Haddad", "accepted"), attendee(priya, "Priya Natarajan", "accepted")});
    // The meeting address stands only in the location text and no meetingLink is set, unlike the
    // stand-up and the roadmap review, so a reader has to find it in the text.
    lunch.insert(l("location"), l("Kitchen, or join at https://acme.zoom.us/j/5550101234."));
    putEvent("google", account, team, lunch);

    putEvent("google", account, primary, meeting("wrapup", "Week wrap-up", at(4, 16, 0), 30, self, {}));

    // Lies in the calendar the user can only read, so it exercises the case where an event is
    // visible but not the user's to change.
    putEvent("google", account, shared,
             meeting("customer", "Customer visit", at(3, 13, 0), 90,
                     {{l("email"), maya}, {l("displayName"), l("Maya Chen")}}, {}));

    // The colleagues in the domain directory, one contact outside it.
    Database& db = m_server.db();
    // Appends one person. COALESCE makes the first position 1 when the account has no rows yet,
    // and since each insert finishes before the next lookup, call order becomes list order. The
    // photo address is built from the part before the "@", such as people/maya.chen.png, and is
    // served by assetRoutes.
    const auto person = [&](const QString& email, const char* name, bool photo, const char* source) {
        QJsonObject p{{l("emails"), QJsonArray{email}}, {l("name"), l(name)}, {l("sources"), QJsonArray{l(source)}}};
        if (photo) p.insert(l("photo"), base + l("/_sim/assets/people/") + email.section(u'@', 0, 0) + l(".png=s100"));
        const auto position =
            db.one("SELECT COALESCE(MAX(position), 0) + 1 FROM sim_people WHERE account = ?", {account});
        db.run("INSERT INTO sim_people (account, position, data) VALUES (?, ?, ?)",
               {account, position->integer(0), QJsonDocument(p).toJson(QJsonDocument::Compact).toStdString()});
    };
    person(maya, "Maya Chen", true, "directory");
    person(omar, "Omar Haddad", true, "directory");
    person(lena, "Lena Fischer", true, "directory");
    // Left without a photo, so personJson answers with the default picture for this person.
    person(sam, "Sam Okafor", false, "directory");
    person(priya, "Priya Natarajan", true, "directory");
    // Filed under contacts alone: searchContacts can find this person, while the directory list
    // and search leave them out.
    person(q("alex.rivera@example.org"), "Alex Rivera", true, "contacts");
}

}  // namespace devserver
