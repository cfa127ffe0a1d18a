#pragma once

// Takes the blocks of a long column that lie well outside a scrolling view out
// of the scene graph (ViewportCulling): the content of every child of `blocks`
// that ends more than a view's height above the view or starts more than a
// view's height below it is made invisible, while the child itself stays, so
// the column's layout, its height and the view's scroll position do not move.
// Coming back within reach shows the content again before the next frame. The
// last block (where a live block grows) and the block holding the keyboard
// focus always stay drawn.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class ViewportCulling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Flickable (a ListView included) the blocks scroll in.
    Q_PROPERTY(QQuickItem* viewport READ viewport WRITE setViewport NOTIFY viewportChanged FINAL)
    // The item whose children are the blocks.
    Q_PROPERTY(QQuickItem* blocks READ blocks WRITE setBlocks NOTIFY blocksChanged FINAL)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenCountChanged FINAL)

public:
    using QObject::QObject;
    ~ViewportCulling() override;

    QQuickItem* viewport() const { return m_viewport; }
    void setViewport(QQuickItem* viewport);
    QQuickItem* blocks() const { return m_blocks; }
    void setBlocks(QQuickItem* blocks);
    // How many blocks are out of the scene graph.
    int hiddenCount() const { return int(m_hidden.size()); }

    // Whether a block spanning [top, bottom) in the view's coordinates lies
    // more than a view's height beyond a view `height` tall.
    static bool farOutside(double top, double bottom, double height);

public slots:
    // Takes blocks out and brings them back for the view as it now is.
    void update();

signals:
    void viewportChanged();
    void blocksChanged();
    void hiddenCountChanged();

private:
    void rewire();
    void showAll();
    void hide(QQuickItem* block);
    // Drops the blocks that are gone, then updates.
    void forgetGone();

    QPointer<QQuickItem> m_viewport;
    QPointer<QQuickItem> m_blocks;
    QList<QMetaObject::Connection> m_connections;
    // The blocks taken out, and the content of each that this hid.
    struct Hidden {
        QPointer<QQuickItem> block;
        QList<QPointer<QQuickItem>> content;
    };
    QHash<QQuickItem*, Hidden> m_hidden;
};
