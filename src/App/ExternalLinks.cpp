/*
 * Takes a link through stages: handle() filters by validity and scheme, open() raises the program
 * and chooses by host, and connect() decides whether a sign-in may start. A connect link that
 * meets a running flow is kept in m_question and passed to the asker; answer() later removes it
 * and starts its flow or drops it. The store, starter and asker are installed from outside and may
 * be absent, so they are checked before use.
 */
#include "App/ExternalLinks.h"

#include "Store/AppStore.h"
#include "Support/AppActions.h"
#include "Support/AsyncClock.h"
#include "Support/DebugLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ExternalLinks& ExternalLinks::shared() {
    static ExternalLinks links;
    return links;
}

AppStore* ExternalLinks::store() const { return m_store; }

void ExternalLinks::setStore(AppStore* store) { m_store = store; }

// The service comes from the path, whose case QUrl keeps, so "Slack" matches nothing; scheme and
// host arrive in lower case.
std::optional<ConnectFlow> ExternalLinks::flowForService(const QString& service) {
    using Flow = ConnectFlow;
    if (service == "slack"_L1) return Flow::slack;
    if (service == "linear"_L1) return Flow::linear;
    if (service == "github"_L1) return Flow::github;
    if (service == "google"_L1) return Flow::google;
    if (service == "outlook"_L1 || service == "microsoft"_L1) return Flow::microsoft;
    return std::nullopt;
}

ExternalLinks::Outcome ExternalLinks::handle(const QString& link) {
    if (link.isEmpty()) return Outcome::ignored;
    // Strict parsing rejects a malformed link, where the tolerant default would try to repair it.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String(kScheme)) return Outcome::ignored;
    return open(url);
}

ExternalLinks::Outcome ExternalLinks::open(const QUrl& url) {
    AppActions::activateApplication();
    AppStore* const store = m_store;
    // Signed out, a link only brings the program forward.
    if (!store || !store->isSignedIn()) return Outcome::activated;

    const QString host = url.host();
    if (host == "integrations"_L1) {
        showIntegrations(*store);
        return Outcome::integrations;
    }
    if (host == "connect"_L1) {
        showIntegrations(*store);
        // "/slack/x" gives "slack" and "x", of which only the first counts; a bare "/" gives an
        // empty list.
        const QStringList components = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
        if (components.isEmpty()) return Outcome::integrations;
        const std::optional<ConnectFlow> flow = flowForService(components.first());
        if (!flow) return Outcome::integrations;
        return connect(*store, *flow, components.first());
    }
    if (const auto& openMain = store->openMainWindow()) {
        openMain();
        return Outcome::mainWindow;
    }
    return Outcome::activated;
}

ExternalLinks::Outcome ExternalLinks::connect(AppStore& store, ConnectFlow flow, const QString& service) {
    if (!m_startConnect) {
        DebugLog::log(u"Links: no connect flow for "_s + service + u" yet"_s);
        return Outcome::connectUnavailable;
    }
    // Checked before takeTurn(), so links dropped here use up no turn.
    if (m_question) {
        DebugLog::log(u"Links: connect link for "_s + service + u" dropped while a question is open"_s);
        return Outcome::connectQuestionOpen;
    }
    if (!takeTurn()) {
        DebugLog::log(u"Links: connect link for "_s + service + u" dropped: too many lately"_s);
        return Outcome::connectLimited;
    }
    if (store.isSigningIn() || store.connecting()) {
        if (!m_ask) {
            DebugLog::log(u"Links: connect link for "_s + service + u" dropped while a connection runs"_s);
            return Outcome::connectBusy;
        }
        // Stored before the asker runs, so an answer given from inside it finds its question. Ids
        // start at 1.
        m_question = Question{++m_lastQuestionId, store.connecting(), flow};
        m_ask(*m_question);
        return Outcome::connectAsked;
    }
    if (!m_startConnect(flow)) {
        DebugLog::log(u"Links: no connect flow for "_s + service + u" yet"_s);
        return Outcome::connectUnavailable;
    }
    return Outcome::connectStarted;
}

// Turns refill with time: m_turns starts at 3 and gains one per 20 s, fractions included, up to 3
// again. After three links at once it holds 0; 10 s later it holds 0.5 and refuses, but keeps that
// half, so 10 s more make a full turn.
bool ExternalLinks::takeTurn() {
    const std::chrono::milliseconds now = (m_clock ? *m_clock : async::Clock::system()).elapsed();
    if (m_turnsAt) {
        // A clock that went backwards counts as no time passed, so turns are not lost.
        const auto passed = std::max(now - *m_turnsAt, std::chrono::milliseconds(0));
        m_turns = std::min<double>(
            kConnectBurst, m_turns + double(passed.count()) / double(std::chrono::milliseconds(kConnectEvery).count()));
    }
    m_turnsAt = now;
    if (m_turns < 1) return false;
    m_turns -= 1;
    return true;
}

bool ExternalLinks::answer(int id, bool replace) {
    // A second answer, or one for an earlier question, ends here and leaves any open question
    // alone.
    if (!m_question || m_question->id != id) return false;
    const ConnectFlow flow = m_question->asked;
    // Cleared whichever way the user chose; otherwise every later connect link would be dropped.
    m_question.reset();
    AppStore* const store = m_store;
    // The user may have signed out while the question was open, so this is checked again.
    if (!replace || !store || !store->isSignedIn() || !m_startConnect) return false;
    return m_startConnect(flow);
}

namespace {

QString flowName(ConnectFlow flow) {
    switch (flow) {
    case ConnectFlow::google: return u"Google Calendar"_s;
    case ConnectFlow::microsoft: return u"Outlook"_s;
    case ConnectFlow::linear: return u"Linear"_s;
    case ConnectFlow::slack: return u"Slack"_s;
    case ConnectFlow::github: return u"GitHub"_s;
    }
    return {};
}

}  // namespace

ExternalLinks::QuestionTexts ExternalLinks::textsFor(const Question& question) {
    const QString asked = flowName(question.asked);
    // An absent running flow never equals the asked one, so it gets the wording below.
    if (question.running == question.asked)
        return {u"Start connecting %1 again?"_s.arg(asked),
                u"Plenwick is still waiting for you to finish connecting %1 in the browser. A link asks to start "
                u"over, which stops the sign-in in progress."_s.arg(asked),
                u"Keep Waiting"_s, u"Start Over"_s};
    const QString running = question.running ? flowName(*question.running) : QString();
    return {
        u"Connect %1 instead?"_s.arg(asked),
        question.running
            ? u"Plenwick is still connecting %1. A link asks to connect %2 instead, which stops the %1 sign-in."_s.arg(
                  running, asked)
            : u"Plenwick is still finishing another connection. A link asks to connect %1 instead, which stops "
              u"it."_s.arg(asked),
        question.running ? u"Keep %1"_s.arg(running) : u"Keep Waiting"_s, u"Connect %1"_s.arg(asked)};
}

void ExternalLinks::showIntegrations(AppStore& store) {
    // The section is set before the window is shown, so it comes up on the right page.
    if (store.settingsSection() != SettingsSection::integrations)
        store.setSettingsSection(SettingsSection::integrations);
    AppActions::showSettingsWindow();
}
