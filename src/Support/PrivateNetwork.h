#pragma once

#include <QString>

// Addresses on this machine and on private or link-local networks: places that
// text written by someone else (an image in a note) must not make the program
// reach, as the requests would come from inside the user's network.
namespace PrivateNetwork {

// True when `host` (as QUrl::host() gives it) is "localhost" or a name under
// it, or a literal address in 127.0.0.0/8, 0.0.0.0/8, 10.0.0.0/8,
// 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16, ::1, ::, fe80::/10 or
// fc00::/7, an IPv4 address mapped into IPv6 included. A trailing dot and
// letter case make no difference. Other names are not looked up.
bool isPrivateHost(const QString& host);

}  // namespace PrivateNetwork
