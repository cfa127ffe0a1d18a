/*
 * Takes one image from its address to a picture or a failure. Each start() clears the state, then
 * shows a copy from memory or detaches load(), which ends in show() or fail() unless it has been
 * superseded. The first start waits for componentComplete(), when the properties declared in QML
 * are set. m_generation ties a running load to the start that began it, and m_shown is the
 * provider entry this object must remove.
 */
#include "Views/Calendar/CalendarView/Markdown/MarkdownImageState.h"

#include "Services/Linear/LinearAuth.h"
#include "Store/Avatars/ImageLoader.h"
#include "Support/AppInfo.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Kit/RemoteImageState.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

MarkdownImageState::MarkdownImageState(QObject* parent) : QObject(parent) {}

MarkdownImageState::~MarkdownImageState() {
    if (m_shown) RemoteImageProvider::remove(m_shown);
}

QString MarkdownImageState::uploadHost() {
    return AppInfo::value(AppInfo::kLinearUploadHost).value_or(u"uploads.linear.app"_s);
}

void MarkdownImageState::classBegin() {
    // The engine takes ownership of its image providers, so the first instance registers one and
    // later instances find it by name.
    if (QQmlEngine* engine = qmlEngine(this);
        engine && !engine->imageProvider(QString::fromLatin1(RemoteImageProvider::kName)))
        engine->addImageProvider(QString::fromLatin1(RemoteImageProvider::kName), new RemoteImageProvider);
}

void MarkdownImageState::componentComplete() {
    m_complete = true;
    start();
}

void MarkdownImageState::setUrl(const QUrl& url) {
    if (url == m_url) return;
    m_url = url;
    emit urlChanged();
    // Before completion the address is only stored; componentComplete() then starts the one load.
    if (m_complete) start();
}

void MarkdownImageState::setLinearConnectionID(const QVariant& id) {
    if (id == m_connectionID) return;
    // The next start() reads the new connection; a load under way keeps the copy it was given.
    m_connectionID = id;
    emit linearConnectionIDChanged();
}

void MarkdownImageState::start() {
    // A new address calls off the last load's result.
    const quint64 generation = ++m_generation;
    // Zeroing m_shown together with the removal keeps the destructor from removing the same entry
    // again.
    if (m_shown) RemoteImageProvider::remove(std::exchange(m_shown, 0));
    m_source = QUrl();
    m_size = QSize();
    m_failed = false;
    emit stateChanged();
    if (m_url.isEmpty()) return;
    // An image in a note never comes from this machine or a private network, not even from memory.
    if (const QImage cached = ImageLoader::shared().cached(m_url);
        !cached.isNull() && ImageLoader::mayFetch(m_url, ImageLoader::Hosts::publicOnly)) {
        show(cached);
        return;
    }
    std::optional<QString> connection;
    if (m_connectionID.isValid() && !m_connectionID.isNull() && !m_connectionID.toString().isEmpty())
        connection = m_connectionID.toString();
    async::detach(load(QPointer(this), m_url, connection, generation), lcApp, u"Description image"_s);
}

// Static, with its arguments by value, because the object may be destroyed while the coroutine is
// suspended. After each wait, self and the generation are checked before the object is touched.
QCoro::Task<> MarkdownImageState::load(QPointer<MarkdownImageState> self, QUrl url, std::optional<QString> connectionID,
                                       quint64 generation) {
    QByteArray authorization;
    if (cards::sendsLinearToken(url, connectionID, uploadHost())) {
        QString failure;
        try {
            auto fetching = LinearAuth::shared().accessToken(*connectionID);
            const QString token = co_await std::move(fetching);
            authorization = "Bearer " + token.toUtf8();
        } catch (const std::exception& e) {
            failure = describeFailure(e).text;
        }
        if (!failure.isEmpty()) {
            if (self && self->m_generation == generation) self->fail(failure);
            co_return;
        }
        // The address may have changed while the token was fetched; a superseded load ends here
        // without requesting the image.
        if (!self || self->m_generation != generation) co_return;
    }
    auto loading = ImageLoader::shared().loadReporting(url, authorization, ImageLoader::Hosts::publicOnly);
    const ImageLoader::Outcome outcome = co_await std::move(loading);
    if (!self || self->m_generation != generation) co_return;
    if (!outcome.image.isNull()) {
        self->show(outcome.image);
        co_return;
    }
    // The loader's own refusal (an address it may not reach, an image too large) says why.
    if (!outcome.error.isEmpty()) self->fail(outcome.error);
    else self->fail(QString::number(outcome.status.value_or(-1)) + u' ' + url.host());
}

void MarkdownImageState::show(const QImage& image) {
    m_shown = RemoteImageProvider::put(image);
    m_source = QUrl(u"image://"_s + QString::fromLatin1(RemoteImageProvider::kName) + u'/' + QString::number(m_shown));
    m_size = image.size();
    emit stateChanged();
}

// m_source is still empty from start(), so ready() stays false while failed() turns true.
void MarkdownImageState::fail(const QString& reason) {
    DebugLog::log(u"Description image failed: "_s + reason);
    m_failed = true;
    emit stateChanged();
}
