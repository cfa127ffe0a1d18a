// The Google and Outlook connect and reconnect flows, inside the connect task.

#include "Store/Connections/Connections.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/AppStore.h"
#include "Store/Ports/CalendarSignIns.h"
#include "Store/Ports/FirefliesStatus.h"
#include "Store/Ports/ProviderPoller.h"
#include "Store/Providers/FlowFrame.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The first account with this address in any letter case.
qsizetype indexOfAddress(const QList<GoogleAccount>& accounts, const QString& email) {
    // The wanted address is lowered once here and each stored one as it is visited. With stored
    // addresses B, A, C and the argument a, the result is 1.
    const QString key = email.toLower();
    const auto it = std::find_if(accounts.cbegin(), accounts.cend(),
                                 [&](const GoogleAccount& a) { return a.email.toLower() == key; });
    // -1 stands for no match, so callers test for >= 0 before indexing. The index is good only for
    // the list that was passed in, not for a later copy from the store.
    return it == accounts.cend() ? -1 : it - accounts.cbegin();
}

}  // namespace

// Decides whether a failed flow is reported as cancelled or as an error. A cancelled task wins
// over whatever was thrown, since the exception may just be a side effect of stopping. When
// taskCancelled is false, failure must hold an exception, because it is rethrown to find its type.
bool Connections::isCancellation(ConnectFlow flow, const std::exception_ptr& failure, bool taskCancelled) {
    if (taskCancelled) return true;
    // The work tool flows can also end with a GoogleAuthError, so its cancelled kind counts for
    // them as well as for the Google flow. In an Outlook flow the same error is treated as a real
    // failure.
    const bool workTool = flow == ConnectFlow::linear || flow == ConnectFlow::slack || flow == ConnectFlow::github;
    try {
        std::rethrow_exception(failure);
    } catch (const GoogleAuthError& e) {
        return (flow == ConnectFlow::google || workTool) && e.kind() == GoogleAuthError::Kind::cancelled;
    } catch (const MicrosoftAuthError& e) {
        return flow == ConnectFlow::microsoft && e.kind() == MicrosoftAuthError::Kind::cancelled;
    } catch (const LinearAuthError& e) {
        return flow == ConnectFlow::linear && e.kind() == LinearAuthError::Kind::cancelled;
    } catch (const SlackAuthError& e) {
        return flow == ConnectFlow::slack && e.kind() == SlackAuthError::Kind::cancelled;
    } catch (const GitHubAuthError& e) {
        return flow == ConnectFlow::github && e.kind() == GitHubAuthError::Kind::cancelled;
    } catch (const ServiceError& e) {
        // An aborted broker request or a called-off task.
        return e.isCancellation();
    } catch (...) {
        // An unknown exception is no cancellation, so signedIn passes it to fail and the user sees
        // an error instead of silence.
        return false;
    }
}

// Gives the sentence for a permission refused in the browser, or an empty string when there is no
// such note. For the Slack flow it reads "Slack didn't connect: permission was refused in the
// browser."
QString Connections::refusalNote(ConnectFlow flow, const std::exception_ptr& failure) {
    QString tool;
    switch (flow) {
    case ConnectFlow::slack: tool = u"Slack"_s; break;
    case ConnectFlow::linear: tool = u"Linear"_s; break;
    case ConnectFlow::github: tool = u"GitHub"_s; break;
    case ConnectFlow::google:
    // The calendar flows have no note of this kind. Leaving here also means that tool is filled in
    // whenever the code below builds its sentence.
    case ConnectFlow::microsoft: return QString();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const GoogleAuthError& e) {
        // Only a refusal carried by GoogleAuthError yields a note. Other kinds of that error, and
        // other exception types, fall through to the empty string.
        if (e.isRefusal()) return tool + u" didn\u2019t connect: permission was refused in the browser."_s;
    } catch (...) {
    }
    return QString();
}

// One text goes to two places, the store's last error and the outcome of this flow, so both always
// tell the same story.
void Connections::fail(ConnectFlow flow, const std::exception_ptr& failure) {
    const QString text = describeFailure(failure).text;
    m_store.setLastError(text, AppStore::ErrorKind::connect);
    m_store.reportConnect(flow, ConnectOutcome::Result::failed(text));
}

// An empty result means the account may be kept; otherwise the text is both the verdict and the
// message shown. Being signed in is not enough: if the flow began in epoch 4 and the user signed
// out and in again, making it 5, the account is still refused.
QString Connections::refusalOf(const GoogleAccount& fresh, quint64 epoch) const {
    // The connection belongs to the session the flow began in; another user's data must not take it in.
    if (!m_store.isSignedIn() || m_store.sessionEpoch() != epoch)
        return u"The account was connected after you signed out, so it was not added."_s;
    // Accounts are matched by address throughout, so one without an address could not be found
    // again. Only the presence of an @ is checked here.
    if (!fresh.email.contains(u'@')) return u"The server returned an account without an e-mail address."_s;
    return {};
}

// The strings are taken by value because the coroutine still reads reason after the sign-out has
// suspended it, when a caller's reference might be gone.
QCoro::Task<> Connections::undoConnection(ConnectFlow flow, QString email, QString reason) {
    const QPointer<Connections> self(this);
    DebugLog::log(u"Connect: not keeping "_s + email + u": "_s + reason);
    if (flow == ConnectFlow::microsoft) {
        auto task = signIns().microsoftSignOut(email);
        co_await std::move(task);
    } else {
        auto task = signIns().googleSignOut(email);
        co_await std::move(task);
    }
    // m_store is a member, so it must not be touched if this object was destroyed while the
    // sign-out ran.
    if (!self) co_return;
    m_store.setLastError(reason, AppStore::ErrorKind::connect);
    m_store.reportConnect(flow, ConnectOutcome::Result::failed(reason));
}

// Signs in for a connect flow. A cancel or failure is reported, and a connection the
// server made that cannot be kept is taken back; the account comes back only when the
// flow goes on. `yieldsToLateTab`: a cancel caused by a late tab's account reports nothing.
QCoro::Task<std::optional<GoogleAccount>> Connections::signedIn(ConnectFlow flow, std::optional<QString> loginHint,
                                                                async::CancelToken cancel, quint64 epoch,
                                                                bool yieldsToLateTab) {
    const QPointer<Connections> self(this);
    std::optional<GoogleAccount> fresh;
    std::exception_ptr failure;
    // The exception is stored instead of being handled in the catch block, so success and failure
    // both pass the self check before any member is used again.
    try {
        // A flow cancelled before it starts asks for no sign-in. The throw lands in the catch
        // below and, as the token is cancelled, is classed as a cancellation.
        cancel.throwIfCancelled();
        auto task = flow == ConnectFlow::microsoft ? signIns().microsoftSignIn(loginHint, cancel)
                                                   : signIns().googleSignIn(loginHint, cancel);
        fresh = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    if (failure) {
        if (!isCancellation(flow, failure, cancel.isCancelled())) {
            fail(flow, failure);
        } else if (yieldsToLateTab && m_supersededGoogleConnect) {
            // The mark is used up by the one cancel it explains. Left set, it would also silence a
            // later cancel made by the user.
            m_supersededGoogleConnect = false;
        } else {
            m_store.reportConnect(flow, ConnectOutcome::Result::cancelled());
        }
        co_return std::nullopt;
    }
    // With no failure stored, the co_await has filled fresh, so it can be dereferenced. The check
    // comes after the sign-in because the session may have changed while the browser was open.
    if (const QString refusal = refusalOf(*fresh, epoch); !refusal.isEmpty()) {
        auto undo = undoConnection(flow, fresh->email, refusal);
        co_await std::move(undo);
        co_return std::nullopt;
    }
    // Success is not reported here: the caller first puts the account in the list, then reports it
    // as connected.
    co_return fresh;
}

// ---- Google ----------------------------------------------------------------------------------

QCoro::Task<> Connections::addGoogleAccount(async::CancelToken cancel) {
    // While another sign-in runs, the call ends without reporting an outcome.
    if (m_store.isSigningIn()) co_return;
    const QPointer<Connections> self(this);
    FlowFrame frame(m_store, ConnectFlow::google);
    // Read before the first suspension, so that it names the session the user started from. Read
    // after the sign-in, it would always match and refusalOf could not notice a change.
    const quint64 epoch = m_store.sessionEpoch();

    auto signIn = signedIn(ConnectFlow::google, std::nullopt, cancel, epoch, true);
    const std::optional<GoogleAccount> fresh = co_await std::move(signIn);
    // An empty result needs no message here, since signedIn has already dealt with the outcome.
    if (!self || !fresh) co_return;
    auto takeInTask = takeIn(*fresh, cancel);
    co_await std::move(takeInTask);
}

// Enters an account that is already signed in, so there is no sign-in check, flow frame or epoch
// comparison on this path; only the list update and its follow-up run.
QCoro::Task<> Connections::takeInGoogleAccount(GoogleAccount account) { return takeIn(std::move(account), {}); }

// Adds the account or renews the row with the same address, then reports and refreshes. The list
// is read, changed and written back without a suspension in between, so no other change to it can
// be overwritten.
QCoro::Task<> Connections::takeIn(GoogleAccount account, async::CancelToken cancel) {
    QList<GoogleAccount> accounts = m_store.accounts();
    // Connecting a known address again adds no second row: with three accounts and a match at
    // index 1, three remain. The row keeps its stored spelling of the address.
    if (const qsizetype i = indexOfAddress(accounts, account.email); i >= 0) {
        accounts[i].name = account.name;
        accounts[i].pictureURL = account.pictureURL;
        // Adding an account again also switches it back on if it had been disabled.
        accounts[i].isEnabled = true;
    } else {
        accounts << account;
    }
    m_store.setAccounts(accounts);
    m_store.setLastError(std::nullopt);
    // Reported before the follow-up, so a slow or cancelled poll doesn't hold back or change the
    // result of the connection.
    m_store.reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(account.email));

    // A newer flow waits for this one: the follow-up stops when it is cancelled.
    auto followUp = pollThenRefresh(ProviderKind::google, account.email, std::move(cancel));
    co_await std::move(followUp);
}

// Asks the poller to fetch this account first, so the refresh can pick up its data. Without a
// poller it goes straight to the refresh.
QCoro::Task<> Connections::pollThenRefresh(ProviderKind kind, QString email, async::CancelToken cancel) {
    if (cancel.isCancelled()) co_return;
    const QPointer<Connections> self(this);
    if (ports::ProviderPoller* poller = m_store.ports().providerPoller) {
        try {
            auto task = poller->poll(kind, email, {});
            co_await std::move(task);
        } catch (...) {
            // The refresh below reads what the server has.
        }
        // Both may have changed during the poll, and a cancelled flow must not start a refresh
        // that a newer flow would have to wait for.
        if (!self || cancel.isCancelled()) co_return;
    }
    auto refresh = m_store.refreshAll(true, false);
    co_await std::move(refresh);
}

// Outlook accounts are handed on before the checks below, because reconnectOutlook has its own
// sign-in check, frame and epoch.
QCoro::Task<> Connections::reconnectAccount(GoogleAccount account, async::CancelToken cancel) {
    if (account.provider == CalendarProvider::microsoft) {
        auto task = reconnectOutlook(std::move(account), std::move(cancel));
        co_await std::move(task);
        co_return;
    }
    if (m_store.isSigningIn()) co_return;
    const QPointer<Connections> self(this);
    FlowFrame frame(m_store, ConnectFlow::google);
    const quint64 epoch = m_store.sessionEpoch();

    // The stored address is only a hint. The user may pick another account in the browser, so the
    // steps after this work with fresh, not with account.
    auto signIn = signedIn(ConnectFlow::google, account.email, cancel, epoch, false);
    const std::optional<GoogleAccount> fresh = co_await std::move(signIn);
    if (!self || !fresh) co_return;

    acceptReconnect(ConnectFlow::google, *fresh);
    signIns().forgetAvatars(fresh->email);
    // The reconnect is already stored and reported at this point; a cancel skips only the scope
    // check.
    if (cancel.isCancelled()) co_return;
    // A new sign-in can change the granted scopes, so the set of accounts lacking photo access is
    // worked out again.
    auto scopes = refreshScopeStatus();
    co_await std::move(scopes);
}

// ---- Outlook ---------------------------------------------------------------------------------

QCoro::Task<> Connections::addMicrosoftAccount(async::CancelToken cancel) {
    if (m_store.isSigningIn()) co_return;
    const QPointer<Connections> self(this);
    FlowFrame frame(m_store, ConnectFlow::microsoft);
    const quint64 epoch = m_store.sessionEpoch();

    auto signIn = signedIn(ConnectFlow::microsoft, std::nullopt, cancel, epoch, false);
    const std::optional<GoogleAccount> fresh = co_await std::move(signIn);
    if (!self || !fresh) co_return;

    QList<GoogleAccount> accounts = m_store.accounts();
    const qsizetype existing = indexOfAddress(accounts, fresh->email);
    // An address has one row and a row has one provider. Turning a Google row into an Outlook one
    // would lose the working Google connection, so the new one is given up instead.
    if (existing >= 0 && accounts[existing].provider != CalendarProvider::microsoft) {
        // The server forgets the Outlook connection it has just made; the list stays as it is.
        const QString email = fresh->email;
        auto task = signIns().microsoftSignOut(email);
        co_await std::move(task);
        if (!self) co_return;
        // The refusal is wrapped as an exception so that it takes the same route through fail as a
        // sign-in error.
        fail(ConnectFlow::microsoft, std::make_exception_ptr(MicrosoftAuthError::alreadyConnectedWithGoogle(email)));
        co_return;
    }
    if (existing >= 0) {
        // Unlike the Google flow, this one leaves the stored picture alone.
        accounts[existing].name = fresh->name;
        accounts[existing].isEnabled = true;
        accounts[existing].provider = CalendarProvider::microsoft;
    } else {
        accounts << *fresh;
    }
    m_store.setAccounts(accounts);
    m_store.setLastError(std::nullopt);
    m_store.reportConnect(ConnectFlow::microsoft, ConnectOutcome::Result::connected(fresh->email));

    auto followUp = pollThenRefresh(ProviderKind::microsoft, fresh->email, std::move(cancel));
    co_await std::move(followUp);
}

// Ends after acceptReconnect without a scope check, since refreshScopeStatus looks at Google
// accounts only.
QCoro::Task<> Connections::reconnectOutlook(GoogleAccount account, async::CancelToken cancel) {
    if (m_store.isSigningIn()) co_return;
    const QPointer<Connections> self(this);
    FlowFrame frame(m_store, ConnectFlow::microsoft);
    const quint64 epoch = m_store.sessionEpoch();

    auto signIn = signedIn(ConnectFlow::microsoft, account.email, cancel, epoch, false);
    const std::optional<GoogleAccount> fresh = co_await std::move(signIn);
    if (!self || !fresh) co_return;

    acceptReconnect(ConnectFlow::microsoft, *fresh);
}

// Shared end of both reconnect flows. It doesn't suspend, so list, notice and outcome change
// together. Unlike takeIn it leaves isEnabled as it was: a disabled account stays disabled after a
// reconnect.
void Connections::acceptReconnect(ConnectFlow flow, const GoogleAccount& fresh) {
    QList<GoogleAccount> accounts = m_store.accounts();
    std::optional<QString> resolved;
    if (const qsizetype i = indexOfAddress(accounts, fresh.email); i >= 0) {
        accounts[i].name = fresh.name;
        if (flow == ConnectFlow::google) accounts[i].pictureURL = fresh.pictureURL;
        if (accounts[i].needsReauth) {
            accounts[i].needsReauth = false;
            // The notice was posted under the stored address, whatever case the sign-in returns.
            resolved = reauthNeed(accounts[i]).id;
        }
    } else {
        // The user signed in with an address that isn't in the list. It is added as a new account,
        // and the need of the account that was to be reconnected stays open.
        accounts << fresh;
    }
    m_store.setAccounts(accounts);
    // Runs after the list is stored, so the notice goes away only once the account no longer
    // carries the flag.
    if (resolved) resolveReauth(*resolved);
    m_store.setLastError(std::nullopt);
    m_store.reportConnect(flow, ConnectOutcome::Result::connected(fresh.email));
}

// ---- the reconnect dispatcher ----------------------------------------------------------------

QCoro::Task<> Connections::reconnectNeed(ReauthNeed need, async::CancelToken cancel) {
    switch (need.service) {
    case ReauthNeed::Service::google:
    case ReauthNeed::Service::microsoft: {
        // This copy lives in the coroutine frame, so the loop's reference stays valid even if the
        // store's list changes during the reconnect.
        const QList<GoogleAccount> accounts = m_store.accounts();
        for (const GoogleAccount& account : accounts) {
            if (reauthNeed(account).id != need.id) continue;
            auto task = reconnectAccount(account, std::move(cancel));
            co_await std::move(task);
            co_return;
        }
        // No account has this id any more, for example because it was removed while the notice was
        // showing, so there is nothing to reconnect.
        co_return;
    }
    case ReauthNeed::Service::fireflies:
        // No sign-in: the key is entered on the integrations page.
        if (m_store.settingsSection() != SettingsSection::integrations)
            m_store.setSettingsSection(SettingsSection::integrations);
        if (ports::FirefliesStatus* fireflies = m_store.ports().firefliesStatus) fireflies->askForFirefliesKey();
        co_return;
    case ReauthNeed::Service::linear:
    case ReauthNeed::Service::slack:
    case ReauthNeed::Service::github: {
        // Whatever the user signs in to is taken in; only the same id answers the need.
        const ConnectFlow flow = need.service == ReauthNeed::Service::linear  ? ConnectFlow::linear
                                 : need.service == ReauthNeed::Service::slack ? ConnectFlow::slack
                                                                              : ConnectFlow::github;
        auto task = addWorkTool(flow, std::move(cancel));
        co_await std::move(task);
        co_return;
    }
    }
}
