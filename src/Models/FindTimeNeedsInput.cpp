/*
 * Turns the body of a refused request into an error that carries one sentence for the user.
 */
#include "Models/FindTimeNeedsInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FindTimeNeedsInput::FindTimeNeedsInput(QString message) : m_message(std::move(message)) { setWhatFromMessage(); }

FindTimeNeedsInput FindTimeNeedsInput::fromRefusal(const QByteArray& body) {
    const QJsonValue message = QJsonDocument::fromJson(body).object().value(QLatin1StringView("message"));
    if (message.isString()) return FindTimeNeedsInput(message.toString());
    if (message.isArray()) {
        const QJsonArray list = message.toArray();
        // The first text counts only if every element is a text, so ["a", 1] ends at the standing
        // sentence; an empty list is ruled out before first().
        bool allTexts = !list.isEmpty();
        for (const QJsonValue& v : list) allTexts = allTexts && v.isString();
        if (allTexts) return FindTimeNeedsInput(list.first().toString());
    }
    return FindTimeNeedsInput(QStringLiteral("Say who to meet and for how long."));
}
