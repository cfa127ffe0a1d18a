// The textures a window's faces share are made once for each key, not kept
// while there is no image to make one of, and let go with the window's scene
// graph (or the window), so no face draws a texture of a graph gone.

#include "Views/Calendar/CalendarView/Cards/CardFace.h"

#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QSGTexture>
#include <QTest>

#include <memory>

namespace tst_CardFace {
using namespace Qt::StringLiterals;

namespace {
QImage square(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

std::unique_ptr<QQuickWindow> shownWindow() {
    auto window = std::make_unique<QQuickWindow>();
    window->resize(100, 100);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    // Textures are made once the scene graph is.
    if (!QTest::qWaitFor([&] { return window->isSceneGraphInitialized(); }, 10000)) return nullptr;
    return window;
}
}  // namespace

class TestCardFace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void makesEachKeysTextureOnce() {
        const auto window = shownWindow();
        QVERIFY(window);
        cardface::WindowTextures textures;
        int made = 0;
        const auto make = [&] {
            ++made;
            return square(8);
        };
        QSGTexture* first = textures.get(window.get(), u"check@8"_s, make);
        QVERIFY(first);
        QCOMPARE(first->textureSize(), QSize(8, 8));
        QCOMPARE(textures.get(window.get(), u"check@8"_s, make), first);
        QCOMPARE(made, 1);
        QSGTexture* other = textures.get(window.get(), u"check@16"_s, make);
        QVERIFY(other && other != first);
        QCOMPARE(made, 2);

        // No image, no texture: it is asked for again the next time.
        int asked = 0;
        const auto none = [&] {
            ++asked;
            return QImage();
        };
        QCOMPARE(textures.get(window.get(), u"missing"_s, none), nullptr);
        QCOMPARE(textures.get(window.get(), u"missing"_s, none), nullptr);
        QCOMPARE(asked, 2);
    }

    void letsGoOfTexturesWithTheWindow_data() {
        QTest::addColumn<bool>("windowGoes");
        QTest::newRow("scene graph invalidated") << false;
        QTest::newRow("window destroyed") << true;
    }

    void letsGoOfTexturesWithTheWindow() {
        QFETCH(bool, windowGoes);
        auto window = shownWindow();
        QVERIFY(window);
        cardface::WindowTextures textures;
        int made = 0;
        const auto make = [&] {
            ++made;
            return square(4);
        };
        const QPointer<QSGTexture> texture = textures.get(window.get(), u"glyph"_s, make);
        QVERIFY(texture);
        if (windowGoes) {
            window.reset();
            QVERIFY(!texture);
            return;
        }
        // As the window lets go of its graph (hidden with its resources released).
        emit window->sceneGraphInvalidated();
        QVERIFY(!texture);
        // The graph made again gets textures of its own.
        QVERIFY(textures.get(window.get(), u"glyph"_s, make));
        QCOMPARE(made, 2);
    }
};

QTEST_MAIN(TestCardFace)
}  // namespace tst_CardFace
#include "tst_CardFace.moc"
