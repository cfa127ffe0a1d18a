#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QWindow;

// Where a window opens again: its last frame, kept on the screens attached now.
namespace WindowFrame {

// `size` made to fit inside `area` (each side no longer than the area's).
QSize fitted(QSize size, const QRect& area);

// The frame a window saved as `saved` opens with, given the available areas of
// the attached screens (the primary first). A frame whose centre is on a
// screen stays on that screen; otherwise (its screen is gone, or it lies mostly
// off every screen) it is centred on the primary. Either way it is made to fit
// that screen's area and moved wholly inside it. With no screens the saved
// frame is kept.
QRect placed(const QRect& saved, const QList<QRect>& screens);

// A frame of `size` centred over `over` (another window's frame), on the
// screen that holds over's centre and made to fit it; with no `over`, or one
// off every screen, centred on the primary.
QRect centredOver(QSize size, const QRect& over, const QList<QRect>& screens);

}  // namespace WindowFrame

// Keeps a window's frame in the user defaults under a key: its position and
// size while neither maximised nor in full screen, and whether it was
// maximised. Made before the window is first shown, it puts the window back
// where it was (see WindowFrame::placed); with nothing saved the window keeps
// its own size, made to fit the primary screen, and the window manager places
// it. It saves a short while after each move, resize or change of state, when
// the window hides, and when the program quits.
class WindowFrameSaver : public QObject {
    Q_OBJECT

public:
    // How long the frame settles before it is saved.
    static constexpr int kSettleMs = 400;

    // The keys under which the frame of `key` is kept.
    static QString frameKey(const QString& key);
    static QString maximizedKey(const QString& key);

    WindowFrameSaver(QWindow& window, const QString& key, QObject* parent = nullptr);
    ~WindowFrameSaver() override;

    // Writes the frame now.
    void save();
    // Puts the hidden window back as it was when it last closed: its saved
    // frame (see WindowFrame::placed), maximised again if it was, since the
    // window manager forgets both once a window is unmapped. With nothing
    // saved yet it keeps its size, centred over `over` (WindowFrame::centredOver).
    void reopen(const QRect& over = QRect());

private:
    void restore();
    void noteFrame();

    QPointer<QWindow> m_window;
    QString m_key;
    // The last frame the window had in its normal state.
    QRect m_normal;
    // Whether it was maximised when last on screen: a window manager clears
    // the state of a window it unmaps, and the hidden window reports that.
    bool m_maximized = false;
    QTimer m_settle;
};
