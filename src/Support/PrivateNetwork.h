#pragma once

#include <QHostAddress>
#include <QString>

// Addresses on this machine and on private or link-local networks: places that
// text written by someone else (an image in a note) must not make the program
// reach, as the requests would come from inside the user's network.
namespace PrivateNetwork {

// True when `address` is in 127.0.0.0/8, 0.0.0.0/8, 10.0.0.0/8,
// 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16, 100.64.0.0/10 (carrier NAT),
// 198.18.0.0/15 (benchmarking), 224.0.0.0/4 (multicast), 255.255.255.255,
// ::1, ::, fe80::/10, fc00::/7, ff00::/8 or 64:ff9b::/96 (NAT64, which reaches
// any IPv4 address), an IPv4 address mapped into IPv6 included. A null
// address counts as private.
bool isPrivateAddress(const QHostAddress& address);

// True when `host` (as QUrl::host() gives it) is "localhost" or a name under
// it, or a literal address that isPrivateAddress() refuses. A trailing dot and
// letter case make no difference. Other names are not looked up here.
bool isPrivateHost(const QString& host);

}  // namespace PrivateNetwork
