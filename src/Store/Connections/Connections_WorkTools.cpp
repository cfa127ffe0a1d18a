// The Linear, Slack and GitHub connect flows, inside the connect task, and the
// sign-ins they use.

#include "Store/Connections/Connections.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/AppStore.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/WorkToolSignIns.h"
#include "Store/Providers/ConnectionRules.h"
#include "Store/Providers/FlowFrame.h"

using namespace Qt::StringLiterals;

namespace {

// The program's own: the shared sign-in objects.
class SharedWorkToolSignIns final : public ports::WorkToolSignIns {
public:
    // Starts the shared object's connect, waits for it, and passes on only the connection out of
    // the fuller result. The two sign-ins below work the same way for their own service.
    QCoro::Task<LinearConnection> linearSignIn(async::CancelToken cancel) override {
        auto task = LinearAuth::shared().connect(std::move(cancel));
        const LinearAuth::ConnectResult result = co_await std::move(task);
        co_return result.connection;
    }
    QCoro::Task<SlackAPI::Identity> slackSignIn(async::CancelToken cancel) override {
        auto task = SlackAuth::shared().connect(std::move(cancel));
        const SlackAuth::ConnectResult result = co_await std::move(task);
        co_return result.identity;
    }
    QCoro::Task<GitHubConnection> gitHubSignIn(async::CancelToken cancel) override {
        auto task = GitHubAuth::shared().connect(std::move(cancel));
        const GitHubAuth::ConnectResult result = co_await std::move(task);
        co_return result.connection;
    }
};

}  // namespace

// Sign-ins given through the store's ports win on each call. Otherwise the shared ones are made on
// first use and kept in the member, which is why this const method casts its constness away.
ports::WorkToolSignIns& Connections::workToolSignIns() const {
    if (ports::WorkToolSignIns* given = m_store.ports().workToolSignIns) return *given;
    if (!m_ownWorkToolSignIns)
        const_cast<Connections*>(this)->m_ownWorkToolSignIns = std::make_unique<SharedWorkToolSignIns>();
    return *m_ownWorkToolSignIns;
}

// Hands launchConnect a function that makes the flow's task once it is given a cancel token. The
// three starters differ only in the flow they name.
void Connections::startLinearConnect() {
    launchConnect([this](async::CancelToken cancel) { return addWorkTool(ConnectFlow::linear, std::move(cancel)); });
}

void Connections::startSlackConnect() {
    launchConnect([this](async::CancelToken cancel) { return addWorkTool(ConnectFlow::slack, std::move(cancel)); });
}

void Connections::startGitHubConnect() {
    launchConnect([this](async::CancelToken cancel) { return addWorkTool(ConnectFlow::github, std::move(cancel)); });
}

// Runs one flow from sign-in to first sync. The catch only stores the exception, so that the
// object's survival is checked before any member is used to report it.
QCoro::Task<> Connections::addWorkTool(ConnectFlow flow, async::CancelToken cancel) {
    if (m_store.isSigningIn()) co_return;
    // The object can be destroyed while the sign-in is awaited, and the coroutine's own `this`
    // would not show it.
    const QPointer<Connections> self(this);
    FlowFrame frame(m_store, flow);
    // Read before the first wait, so it names the session in which the flow began.
    const quint64 epoch = m_store.sessionEpoch();

    std::optional<LinearConnection> linear;
    std::optional<SlackConnection> slack;
    std::optional<GitHubConnection> gitHub;
    std::exception_ptr failure;
    try {
        // A token cancelled before the sign-in starts ends in the same catch as one cancelled
        // midway.
        cancel.throwIfCancelled();
        ports::WorkToolSignIns& signIns = workToolSignIns();
        if (flow == ConnectFlow::linear) {
            auto task = signIns.linearSignIn(cancel);
            linear = co_await std::move(task);
        } else if (flow == ConnectFlow::slack) {
            auto task = signIns.slackSignIn(cancel);
            const SlackAPI::Identity identity = co_await std::move(task);
            // Slack's sign-in yields an identity, so the connection is built here with the store's
            // clock. If this object is gone, it stays empty and the check after the try ends the
            // flow.
            if (self) slack = connectionRules::slackConnection(identity, m_store.clock().now(), true);
        } else {
            auto task = signIns.gitHubSignIn(cancel);
            gitHub = co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // A cancelled token is reported without a note; a cancellation that came from the sign-in
        // itself carries the refusal's note.
        if (isCancellation(flow, failure, cancel.isCancelled()))
            m_store.reportConnect(
                flow, ConnectOutcome::Result::cancelled(cancel.isCancelled() ? QString() : refusalNote(flow, failure)));
        else fail(flow, failure);
        co_return;
    }
    // The connection belongs to the session the flow began in.
    if (!m_store.isSignedIn() || m_store.sessionEpoch() != epoch) {
        const QString reason = u"The account was connected after you signed out, so it was not added."_s;
        m_store.setLastError(reason, AppStore::ErrorKind::connect);
        m_store.reportConnect(flow, ConnectOutcome::Result::failed(reason));
        co_return;
    }
    ports::Integrations* integrations = m_store.ports().integrations;
    if (!integrations) co_return;

    QString id;
    // Exactly one of the three is set here, since each failed or abandoned sign-in has already
    // returned.
    if (linear) {
        id = linear->id;
        integrations->keepLinearConnection(*linear);
    } else if (slack) {
        id = slack->id;
        integrations->keepSlackConnection(*slack);
    } else if (gitHub) {
        id = gitHub->id;
        integrations->keepGitHubConnection(*gitHub);
    }
    m_store.setLastError(std::nullopt);
    // Reported after the connection is kept but before the first sync, so the outcome does not
    // wait for that sync.
    m_store.reportConnect(flow, ConnectOutcome::Result::connected(id));

    auto sync = linear  ? integrations->syncLinear(id, true)
                : slack ? integrations->syncSlack(id, false)
                        : integrations->syncGitHub(id, true);
    co_await std::move(sync);
}
