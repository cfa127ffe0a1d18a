#pragma once

#include "DevControl.h"
#include "DevServer.h"

#include <string>
#include <vector>

namespace devserver {

// The stand-in's OAuth consent pages. A flow ("signin" for the product's own
// Google sign-in) begins with a one-time state; the browser opens
//   GET  /_sim/oauth/<flow>/authorize?state=…&redirect_uri=…&login_hint=…
// which offers the simulator's identities to choose from (or, with the
// "autoConsent" knob, consents at once as the knob "consentIdentity"'s identity
// for the flow, the login hint or a default); the form posts back and the
// browser is sent to the redirect the flow was started with, carrying "code"
// and "state" or "error=access_denied". States live 15 minutes; a state is
// answered once (a second answer gets 409), and it and its code are good for one
// exchange. Expired and used states are purged.
//
// Anyone may start a sign-in (one without an account), and every address of
// this machine, like everyone behind one NAT, is one client, so nothing cheap to
// multiply decides whose flow survives. A flow the browser has opened (its page
// fetched or answered) is never pushed out by starts; a client holds at most
// kMaxOpenedPerClient of those at once and further openings are refused. Starts
// nobody has opened yet are capped per device (kMaxUnopenedPerDevice: a device's
// newest push out its own oldest), per client (kMaxUnopenedPerClient) and
// overall (kMaxUnopened), always pushing out the oldest unopened first. A user's
// flows beyond kMaxPendingPerUser push out that user's oldest unopened ones
// first, then the oldest opened.
//
// The simulator's identities are "dev@plenwick.test", those of the
// "consentIdentity" knob and those seeded with
//   POST /_dev/sim/identities {"email", "name"?} → 200 {"identities": [{"email", "name"}…]}
// Only these can be chosen, as at a real provider, where nobody signs in as an
// address they do not own; the knob "consentAnyIdentity" lets the page take any address.
class Consent {
public:
    struct Identity {
        std::string email;
        std::string name;
    };
    struct Redeemed {
        Identity identity;
        std::string userId;  // who started the flow ("" for a sign-in)
    };

    Consent(DevServer& server, DevControl& dev);

    // A new state for `flow`, remembered with who asked and where to send the browser.
    // `client` (clientOf) counts a sign-in, one without `userId`.
    std::string begin(const std::string& flow, const std::string& deviceId, const std::string& redirectUri,
                      const std::string& loginHint = {}, const std::string& userId = {},
                      const std::string& client = {});
    // The consent page's address for a state, on the base the client reached us at.
    std::string authorizeUrl(const httplib::Request& req, const std::string& flow, const std::string& state,
                             const std::string& loginHint = {}) const;
    // Trades a code for the consented identity and uses the state up. Throws
    // HttpError 400 "invalid_state" (unknown, used, expired, other flow or
    // device) or "invalid_grant" (wrong or missing code).
    Redeemed redeem(const std::string& flow, const std::string& state, const std::string& code,
                    const std::string& deviceId);

    static constexpr std::int64_t kStateLifetime = 15 * 60;
    static constexpr std::int64_t kMaxUnopenedPerDevice = 5;
    static constexpr std::int64_t kMaxUnopenedPerClient = 200;
    static constexpr std::int64_t kMaxUnopened = 5000;
    static constexpr std::int64_t kMaxOpenedPerClient = 100;
    static constexpr std::int64_t kMaxPendingPerUser = 20;

private:
    struct Pending {
        std::string redirectUri;
        std::string loginHint;
    };
    // A state that may still be answered; HttpError 400 "invalid_state" (unknown,
    // used or expired) or 409 "already_answered".
    Pending pending(const std::string& flow, const std::string& state);
    // Marks the state opened by the browser; a sign-in whose client already holds
    // kMaxOpenedPerClient opened ones gets HttpError 429 and nothing changes.
    void open(const std::string& state);
    Identity defaultIdentity(const std::string& flow, const std::string& loginHint);
    // The identities the page offers for a flow, the default first.
    std::vector<Identity> offered(const std::string& flow);
    // The code for the state's one answer; HttpError 409 when it was answered already.
    std::string grant(const std::string& flow, const std::string& state, const Identity& identity);
    static std::string withQuery(const std::string& uri, const std::string& query);

    DevServer& m_server;
    DevControl& m_dev;
};

}  // namespace devserver
