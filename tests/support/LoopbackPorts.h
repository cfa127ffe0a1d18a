#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port free at the moment of asking (another program may take it
// before the test listens on it: use ClosedPort where that matters).
inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

// Nothing listens on `port` of loopback.
inline bool portIsFree(quint16 port) {
    QTcpServer probe;
    return probe.listen(QHostAddress(QHostAddress::LocalHost), port);
}
