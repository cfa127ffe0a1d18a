/*
 * Sorts hosts and addresses by fixed subnet lists: isPrivateHost() tidies a host's text and
 * settles the localhost names, and literal addresses go on to isPrivateAddress(), which picks the
 * list by protocol.
 */
#include "Support/PrivateNetwork.h"

#include <QHostAddress>

#include <array>

namespace PrivateNetwork {

namespace {

bool inAny(const QHostAddress& address, const auto& subnets) {
    for (const char* subnet : subnets)
        if (address.isInSubnet(QHostAddress::parseSubnet(QString::fromLatin1(subnet)))) return true;
    return false;
}

}  // namespace

bool isPrivateAddress(const QHostAddress& given) {
    QHostAddress address = given;
    if (address.isNull()) return true;
    // An IPv4 address mapped into IPv6 reaches that IPv4 address.
    bool mapped = false;
    if (const quint32 v4 = address.toIPv4Address(&mapped); mapped) address = QHostAddress(v4);
    static constexpr std::array v4{"127.0.0.0/8",    "0.0.0.0/8",         "10.0.0.0/8",    "172.16.0.0/12",
                                   "192.168.0.0/16", "169.254.0.0/16",    "100.64.0.0/10", "198.18.0.0/15",
                                   "224.0.0.0/4",    "255.255.255.255/32"};
    static constexpr std::array v6{"::1/128", "::/128", "fe80::/10", "fc00::/7", "ff00::/8", "64:ff9b::/96"};
    return address.protocol() == QAbstractSocket::IPv4Protocol ? inAny(address, v4) : inAny(address, v6);
}

bool isPrivateHost(const QString& host) {
    QString name = host.toLower();
    // The dot goes before the brackets, so "[::1]." loses both and becomes "::1", a form that
    // setAddress() can parse.
    if (name.endsWith(u'.')) name.chop(1);
    if (name.startsWith(u'[') && name.endsWith(u']')) name = name.sliced(1, name.size() - 2);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"))) return true;

    QHostAddress address;
    if (!address.setAddress(name)) return false;
    return isPrivateAddress(address);
}

}  // namespace PrivateNetwork
