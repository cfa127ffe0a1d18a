#pragma once

// What a markdown image of a task's notes shows: loading, the image, or the
// fallback. It loads its address once through the image loader (an image in
// memory shows at once); an image on Linear's upload host is sent the token of
// the notes' Linear connection, every other image is fetched without
// credentials. Images on this machine or a private network are never fetched
// (the notes' author must not make this machine reach them). A failure is written to the debug log ("Description image
// failed: …") and shows the fallback; it is not remembered, so a new view of
// the same address tries again.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSize>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>

class MarkdownImageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // The Linear connection whose token images on the upload host are sent; undefined for none.
    Q_PROPERTY(QVariant linearConnectionID READ linearConnectionID WRITE setLinearConnectionID NOTIFY
                   linearConnectionIDChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(int imageWidth READ imageWidth NOTIFY stateChanged)
    Q_PROPERTY(int imageHeight READ imageHeight NOTIFY stateChanged)

public:
    explicit MarkdownImageState(QObject* parent = nullptr);
    ~MarkdownImageState() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    QVariant linearConnectionID() const { return m_connectionID; }
    void setLinearConnectionID(const QVariant& id);
    QUrl source() const { return m_source; }
    bool ready() const { return !m_source.isEmpty(); }
    bool failed() const { return m_failed; }
    int imageWidth() const { return m_size.width(); }
    int imageHeight() const { return m_size.height(); }

    void classBegin() override;
    void componentComplete() override;

    // The host whose images are sent the Linear token (the information file's
    // "LinearUploadHost").
    static QString uploadHost();

signals:
    void urlChanged();
    void linearConnectionIDChanged();
    void stateChanged();

private:
    void start();
    void show(const QImage& image);
    void fail(const QString& reason);
    static QCoro::Task<> load(QPointer<MarkdownImageState> self, QUrl url, std::optional<QString> connectionID,
                              quint64 generation);

    QUrl m_url;
    QVariant m_connectionID;
    QUrl m_source;
    QSize m_size;
    quint64 m_shown = 0;
    quint64 m_generation = 0;
    bool m_failed = false;
    bool m_complete = false;
};
