// The providers' answers on arbitrary bytes: the first byte picks the
// provider and the answer. An answer reads or throws its decoding error (or
// the provider's own refusal); one that reads gives values that hold their
// promises: a Google or Graph event becomes a record with valid times on the
// calendar it was read for, directory keys are lower-cased, guests come once,
// links are usable addresses.
#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/JsonCodec.h"
#include "Services/GitHub/GitHubAPI.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Google/PeopleAPI.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Services/Slack/SlackAPI.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Aborts instead of using assert, so a broken promise also ends the run in a build with NDEBUG,
// and the fuzzer keeps the input that caused it.
void check(bool ok) {
    if (!ok) std::abort();
}

// Built on the first call and shared by every later input. Its id and account address are what
// calendarEvent compares a mapped record against.
const GCalendar& calendar() {
    static const GCalendar c = [] {
        GCalendar c;
        c.id = u"primary"_qs;
        c.accountEmail = u"ana@example.test"_qs;
        c.summary = u"Ana"_qs;
        c.colorHex = u"#3366ff"_qs;
        c.isPrimary = true;
        c.accessRole = u"owner"_qs;
        return c;
    }();
    return c;
}

// A body that does not decode throws out of here to the entry point's handlers. One that decodes
// may still map to no record, which is accepted; a record that does come back must carry this
// calendar's two keys and valid times.
void calendarEvent(const QByteArray& bytes, bool graph) {
    std::optional<CalendarEvent> event;
    if (graph) event = GraphCalendarAPI::map(json::fromBytes<GraphEventJSON>(bytes), calendar());
    else event = GoogleCalendarAPI::map(json::fromBytes<GoogleEventJSON::Item>(bytes), calendar());
    if (!event) return;
    check(event->accountEmail == calendar().accountEmail && event->calendarId == calendar().id);
    check(event->start.isValid() && event->end.isValid());
    (void)event->otherGuests();
    (void)event->needsMyReply();
}

void people(const QByteArray& bytes, bool directory) {
    const QList<PeopleAPI::SearchResponse::Person> found =
        directory ? PeopleAPI::directoryPage(bytes).people : PeopleAPI::searchPeople(bytes);
    // The addresses found are the upper bound for everything built below: a person with two
    // addresses may give two entries, one without any gives none.
    qsizetype addresses = 0;
    for (const PeopleAPI::SearchResponse::Person& p : found) {
        addresses += p.emails().size();
        if (const std::optional<QUrl> avatar = PeopleAPI::avatarURL(p)) check(avatar->isValid());
    }
    PeopleAPI::Directory entries;
    PeopleAPI::addToDirectory(entries, found);
    check(entries.size() <= addresses);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) check(it.key() == it.key().toLower());
    QList<GuestPick> picks;
    QSet<QString> seen;
    PeopleAPI::addPicks(picks, seen, found);
    // With two addresses in `found`, `picks` may hold at most 2 after both calls; if `seen` were
    // not consulted it could reach 4.
    PeopleAPI::addPicks(picks, seen, found);  // a second source with the same people adds none
    check(picks.size() == seen.size() && picks.size() <= addresses);
}

// No link at all is fine. The scheme is tested as well because QUrl counts a relative reference
// such as "a/b" as valid.
void webLink(const std::optional<QUrl>& url) {
    if (url) check(url->isValid() && !url->scheme().isEmpty());
}

void slack(const QByteArray& bytes, uint8_t which) {
    switch (which % 3) {
    case 0: {
        const SlackAPI::ReactedPage page = SlackAPI::reactedPage(bytes);
        for (const SlackAPI::SavedMessage& m : page.messages) {
            // The two lists are read side by side, so they must stay equally long.
            check(m.emoji.size() == m.reactions.size());
            if (m.permalink) check(!m.permalink->host().isEmpty());
        }
        break;
    }
    // Two readers take the same bytes, each in its own try, so that a refusal from the first does
    // not keep the second from running. A DecodeError is not caught here and ends the whole case.
    case 1: try { (void)SlackAPI::openedChannel(bytes);
        } catch (const SlackError& e) {
            check(e.kind() == SlackError::Kind::api && !e.code().isEmpty());
        }
        try {
            check(!SlackAPI::scheduled(bytes, u"C1"_s).scheduledMessageId.isNull());
        } catch (const SlackError& e) {
            check(e.kind() == SlackError::Kind::api && !e.code().isEmpty());
        }
        (void)SlackAPI::acceptedTs(bytes);
        break;
    default:
        check(!SlackAPI::channelNameOf(bytes, u"C1"_s).isEmpty());
        // Weaker than the line above: a user name may be empty, but not null.
        check(!SlackAPI::userNameOf(bytes, u"U1"_s).isNull());
        webLink(SlackAPI::permalinkOf(bytes));
        // Comes last because it throws when Slack refused; placed first, it would cut off the
        // three readings above.
        SlackAPI::requireOk(bytes);
        break;
    }
}

void github(const QByteArray& bytes) {
    (void)GitHubAPI::reasons(bytes);
    webLink(GitHubAPI::reviewLink(bytes));
    const GitHubAPI::ReposPage page = GitHubAPI::reposPage(bytes);
    // `count` may exceed the repositories kept, since archived ones must not be in the list.
    check(page.repos.size() <= page.count);
    for (const GitHubAPI::RepoInfo& r : page.repos) check(!r.isArchived);
}

// Each reading of a "data" member, one after the other: each may refuse on its own.
template <class Read>
void tolerating(Read read) {
    // Only these two error types are absorbed. Anything else passes the entry point's handlers too
    // and ends the process.
    try {
        read();
    } catch (const json::DecodeError&) {
    } catch (const LinearError& e) {
        check(e.kind() == LinearError::Kind::graphql && !e.text().isEmpty());
    }
}

void linear(const QByteArray& bytes, bool enveloped) {
    QByteArray data = bytes;
    // The enveloped form must first yield its data member; the bare form hands raw bytes straight
    // to the readers, which reaches them without a well-formed envelope.
    if (enveloped) {
        data = LinearAPI::answerData(bytes);
        // The brackets are there because QJsonDocument reads only an array or object at the top
        // level, while the data may be a bare value such as null.
        check(!QJsonDocument::fromJson("[" + data + "]").isNull());
    }
    tolerating([&] { (void)LinearAPI::identityOf(data); });
    tolerating([&] { (void)LinearAPI::teamsOf(data); });
    tolerating([&] {
        const LinearAPI::StatesPage page = LinearAPI::statesPageOf(data);
        for (const LinearAPI::StateInfo& s : page.states) check(s.typeOrder() >= 0 && s.typeOrder() <= 5);
    });
    tolerating([&] { (void)LinearAPI::teamStatesOf(data); });
    tolerating([&] { check(!LinearAPI::createdIssueOf(data).id.isNull()); });
    tolerating([&] { (void)LinearAPI::succeeded(data, "issueUpdate"_L1); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const uint8_t pick = data[0];
    try {
        // Ten of the sixteen values go to calendar events, odd ones to Graph and even ones to
        // Google. For Slack the high bits pick the reader: 0x14 gives 20 % 16 = 4, then 0x14 >> 4
        // = 1, the second Slack case.
        switch (pick % 16) {
        case 2: people(bytes, false); break;
        case 3: people(bytes, true); break;
        case 4: slack(bytes, pick >> 4); break;
        case 5: github(bytes); break;
        case 6: linear(bytes, true); break;
        case 7: linear(bytes, false); break;
        default: calendarEvent(bytes, pick & 1); break;
        }
    } catch (const json::DecodeError&) {
    } catch (const SlackError& e) {
        check(e.kind() == SlackError::Kind::api && !e.code().isEmpty());
    } catch (const LinearError& e) {
        check(e.kind() == LinearError::Kind::graphql && !e.text().isEmpty());
    }
    return 0;
}
