#pragma once
// The events of an assistant turn's body as the stand-in writes them: one
// "event:" line and one "data:" line of one-line JSON a block.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

struct TurnFrame {
    QString name;
    QJsonObject data;
};

inline QList<TurnFrame> turnFrames(const QByteArray& body) {
    QList<TurnFrame> out;
    for (const QByteArray& line : body.split('\n')) {
        if (line.startsWith("event: ")) out.append({QString::fromUtf8(line.mid(7)), {}});
        else if (line.startsWith("data: ") && !out.isEmpty())
            out.last().data = QJsonDocument::fromJson(line.mid(6)).object();
    }
    return out;
}
