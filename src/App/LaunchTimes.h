#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QQuickWindow;

// With PLENWICK_LAUNCH_TIMES set in the environment, prints to standard output
// a window's first exposure, its first swapped frame, its first frame drawn
// with the data loaded and its settled frame (each of the last two with the
// resident memory when it is printed, less what reading the frames back for
// their digests took), each as a line
// "launch-time <what> <monotonic ns>[ <resident KiB>]". The settled frame is
// the last one that changed what the window shows before a second without a
// change, when that frame showed the data: what a user sees as the launch's
// end, after whatever arrives or moves in once the data is first drawn. A
// frame drawn again the same (its pixels compared, where the window draws with
// OpenGL) is no change. A launch that waits for answers (a server's) settles
// only once they are in, so the changes they bring count. The launch benchmark
// reads these lines; without the variable nothing is made.
class LaunchTimes : public QObject {
public:
    static constexpr auto kVariable = "PLENWICK_LAUNCH_TIMES";
    // How long the window shows no change before its last change counts as settled.
    static constexpr int kSettleMs = 1000;
    // How long a quiet window waits for the answers it was told to wait for.
    static constexpr int kAnswerPatienceMs = 15000;
    static bool wanted();
    // Prints a step of the launch ("launch-time <what> <ns>") when wanted.
    static void mark(const char* what);

    // Follows `window` from now on; `loaded` is asked as each frame is
    // synchronised (the main thread waits then), so the answer is what the frame shows.
    LaunchTimes(QQuickWindow* window, std::function<bool()> loaded, QObject* parent = nullptr);

    // Whether the answers the launch waits for are in (main thread); none
    // given, none are waited for, and none for longer than kAnswerPatienceMs
    // of quiet. Call answersMoved() as they come.
    void setAnswered(std::function<bool()> answered) { m_answered = std::move(answered); }
    void answersMoved();

    // Whether `window` shows at least one calendar card: one of the grid's
    // card items, on screen and not faded out. Walks the items: ask it only
    // while the main thread waits (as frames synchronise).
    static bool showsWeekCards(QQuickWindow* window);
    // Whether `window` shows the first run's welcome headline in full (a fresh
    // home's first screen, readable). Same thread rule as showsWeekCards.
    static bool showsWelcome(QQuickWindow* window);

    // CLOCK_MONOTONIC, the clock the benchmark starts the program by.
    static qint64 monotonicNanoseconds();
    // The VmRSS line of a /proc/<pid>/status text, in KiB.
    static std::optional<qint64> residentKiB(const QByteArray& status);
    // This process's resident memory now, in KiB.
    static std::optional<qint64> residentKiB();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void print(const char* what, qint64 nanoseconds, std::optional<qint64> kib = std::nullopt);
    // A frame that changed the screen is on it.
    void frameShown(qint64 nanoseconds, bool loaded);
    void settle();
    // A digest of the frame just rendered, read back before it is swapped
    // (render thread); none where the window does not draw with OpenGL.
    std::optional<quint64> renderedDigest();
    // Resident memory without what reading the frames back for their digests took.
    std::optional<qint64> programResidentKiB() const;

    QQuickWindow* m_window;
    std::function<bool()> m_loaded;
    std::function<bool()> m_answered;
    bool m_changed = false;
    bool m_awaitingAnswers = false;
    bool m_answersOverdue = false;
    std::atomic<bool> m_exposed{false};
    std::atomic<bool> m_framed{false};
    std::atomic<bool> m_syncedLoaded{false};
    std::atomic<bool> m_loadedFramed{false};
    std::atomic<bool> m_settled{false};
    // The render thread's: the digest of the last frame swapped, and whether
    // the frame being swapped differs from it.
    std::optional<quint64> m_shownDigest;
    bool m_renderedChanged = true;
    std::vector<uchar> m_strip;
    // Resident memory that came while frames were read back (render thread writes).
    std::atomic<qint64> m_readBackKiB{0};
    // The last frame that changed the screen, and whether it showed the data (main thread).
    qint64 m_lastChange = 0;
    bool m_lastChangeLoaded = false;
    QTimer m_quiet;
};
