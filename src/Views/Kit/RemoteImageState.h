#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <utility>

// What a RemoteImage shows: the image it loaded itself for its address, else
// the image loader's decoded image of that address, else nothing (its
// placeholder). While there is nothing it asks the image loader once per
// address; a change of address starts over, and an image it loaded for an
// earlier address is never shown for another.
//
// `source` is an address QML's Image can show (the decoded image, through the
// "plenwickremote" image provider); `ready` says there is an image.
class RemoteImageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged)

public:
    explicit RemoteImageState(QObject* parent = nullptr);
    ~RemoteImageState() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    QUrl source() const { return m_source; }
    bool ready() const { return !m_source.isEmpty(); }

    void classBegin() override;
    void componentComplete() override;

signals:
    void urlChanged();
    void sourceChanged();

private:
    void load();
    void show();
    QImage imageToShow() const;

    QUrl m_url;
    QUrl m_source;
    quint64 m_shown = 0;
    qint64 m_shownKey = 0;
    std::optional<std::pair<QUrl, QImage>> m_loaded;
    quint64 m_task = 0;
    bool m_complete = false;
};

// Serves the images RemoteImageState shows, by the number it gave them.
class RemoteImageProvider : public QQuickImageProvider {
public:
    RemoteImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static constexpr const char* kName = "plenwickremote";
    // Keeps `image` under a new number; returns it.
    static quint64 put(const QImage& image);
    static void remove(quint64 number);

private:
    static QMutex& lock();
    static QHash<quint64, QImage>& images();
};
