#pragma once

#include "DevControl.h"
#include "DevServer.h"

namespace devserver {

// Messages sent from the app's feedback form. No bearer and no device id: a
// signed-out user can write too.
//
//   POST /v1/contact {"name", "email" (empty when signed out), "topic", "message"}, all strings
//       → 204; the message is kept. 400 "bad_request" unless the four members are strings.
//
// Control API:
//   GET /_dev/contact → 200 {"messages": [{"name", "email", "topic", "message"}, …]} oldest first
//   Knob "contact429" (flag): every message is refused with 429 {"error": "rate_limited", "message"}.
class Contact {
public:
    Contact(DevServer& server, DevControl& dev);

private:
    void post(const httplib::Request& req, httplib::Response& res);
    void list(httplib::Response& res);

    DevServer& m_server;
    DevControl& m_dev;
};

}  // namespace devserver
