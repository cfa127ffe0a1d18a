#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

// The system browser as a sign-in sees it: handed a consent page, it visits the
// given addresses one after another ("{state}" stands for the page's state),
// then, unless told otherwise, the consent page itself, following every
// redirect with a real HTTP client, one request per hop, as a browser does.
class BrowserStandIn {
public:
    struct Visit {
        QUrl url;
        QUrl finalUrl;
        int status = 0;
        QString body;
        bool done = false;
    };

    QStringList before;
    bool followConsent = true;
    QList<QUrl> opened;
    std::vector<std::shared_ptr<Visit>> visits;

    std::function<bool(const QUrl&)> opener() {
        return [this](const QUrl& url) {
            opened << url;
            const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
            m_queue.clear();
            for (QString target : before) m_queue << QUrl(target.replace(QStringLiteral("{state}"), state));
            if (followConsent) m_queue << url;
            next();
            return true;
        };
    }

    // Visits `url` now, following its redirects.
    std::shared_ptr<Visit> visit(const QUrl& url) {
        auto v = std::make_shared<Visit>();
        v->url = url;
        visits.push_back(v);
        fetch(v, url);
        return v;
    }

    // Posts a form to `url` as a page of `origin` would, following the redirect.
    std::shared_ptr<Visit> submit(const QUrl& url, const QUrlQuery& form, const QByteArray& origin) {
        auto v = std::make_shared<Visit>();
        v->url = url;
        visits.push_back(v);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setRawHeader("Origin", origin);
        finish(v, m_network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        return v;
    }

    std::shared_ptr<Visit> visitTo(const QString& pathPrefix) const {
        for (const auto& v : visits)
            if (v->url.path().startsWith(pathPrefix)) return v;
        return nullptr;
    }

private:
    void next() {
        if (m_queue.isEmpty()) return;
        visit(m_queue.takeFirst());
    }

    void fetch(std::shared_ptr<Visit> visit, const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        finish(std::move(visit), m_network.get(request));
    }

    void finish(std::shared_ptr<Visit> visit, QNetworkReply* reply) {
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, visit] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
            if (status / 100 == 3 && location.isValid()) {
                fetch(visit, reply->url().resolved(location));
                return;
            }
            visit->finalUrl = reply->url();
            visit->status = status;
            visit->body = QString::fromUtf8(reply->readAll());
            visit->done = true;
            next();
        });
    }

    QNetworkAccessManager m_network;
    QList<QUrl> m_queue;
};
