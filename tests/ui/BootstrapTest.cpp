/*
 * Checks button styling, layer borders and the app's named colours by reading back stored values
 * and, where looks matter, the pixels of a rendered widget. The styling functions give a button a
 * layer (clipping, border, corner radius) and one background image per state; painting then picks
 * the image for the state the button is in. Simple cases ask for the stored image or layer
 * directly, while the later ones show a window, press and release the button and sample single
 * points. Sample points are chosen clear of the corners, border or title, so that each one tests
 * one thing.
 */
#include "ui/Bootstrap.h"
#include "RenderToImage.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"
#include "ui/CALayerExt.h"
#include "ui/customColor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Each private slot is a test; a slot whose name ends in _data fills the rows for the test of the
// same name and is not run by itself.
class BootstrapTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this again before each data row, not once per function.
    void init() { TestSupport::freshState(); }

    void defaultStyle_data() {
        QTest::addColumn<QColor>("borderColor");
        QTest::addColumn<QColor>("expectedBorder");
        // An invalid QColor reports alpha 255, so this row passes only if the styling turns "no
        // colour" into a really clear one instead of storing it as given.
        QTest::newRow("no colour: clear border") << QColor() << QColor(Qt::transparent);
        QTest::newRow("grey border") << QColor::fromRgbF(0.8f, 0.8f, 0.8f)
                                     << QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    }
    void defaultStyle() {
        QFETCH(QColor, borderColor);
        QFETCH(QColor, expectedBorder);
        QPushButton button;
        button.setGeometry(0, 0, 120, 35);
        Bootstrap::addDefaultStyleWithHighlighted(&button, false, 3, borderColor);
        const Layer* layer = Layer::existing(&button);
        QVERIFY(layer);
        QVERIFY(layer->masksToBounds());
        QCOMPARE(layer->borderWidth(), 1.0);
        QCOMPARE(layer->cornerRadius(), 3.0);
        QCOMPARE(layer->borderColor().alpha(), expectedBorder.alpha());
        // A clear border is compared by alpha alone, since QColor equality would also compare
        // channels that nobody can see.
        if (expectedBorder.alpha() > 0) QCOMPARE(layer->borderColor(), expectedBorder);
        // The false passed above asks for no highlight, so that state must have no image.
        QVERIFY(Bootstrap::backgroundImage(&button, Bootstrap::StateHighlighted).isNull());
    }

    void highlightedImageNeedsAFrame_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("hasImage");
        QTest::newRow("sized button") << QSize(120, 35) << true;
        QTest::newRow("empty frame") << QSize(0, 0) << false;
        // One zero side is enough to leave no area to fill: 120 x 0 must give a null image just as
        // 0 x 0 does.
        QTest::newRow("no height") << QSize(120, 0) << false;
    }
    void highlightedImageNeedsAFrame() {
        QFETCH(QSize, size);
        QFETCH(bool, hasImage);
        QPushButton button;
        button.setGeometry(QRect(QPoint(0, 0), size));
        // 17.5 is half the sized row's height of 35, the radius at which the ends become half
        // circles.
        Bootstrap::addDefaultStyleWithHighlighted(&button, true, 17.5);
        const QPixmap image = Bootstrap::backgroundImage(&button, Bootstrap::StateHighlighted);
        QCOMPARE(!image.isNull(), hasImage);
        if (!hasImage) return;
        QCOMPARE(image.size(), size);
        // A pixmap's size() counts device pixels, so it equals the button's size in points only at
        // ratio 1.
        QCOMPARE(image.devicePixelRatio(), 1.0);
        // The middle, (60, 17) for the 120 x 35 row, which the rounded corners cannot reach.
        QCOMPARE(image.toImage().pixelColor(size.width() / 2, size.height() / 2), QColor(204, 204, 204));
        QVERIFY(Bootstrap::backgroundImage(&button, Bootstrap::StateNormal).isNull());
    }

    void backgroundColorForState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("applies");
        QTest::newRow("normal") << 0 << true;
        QTest::newRow("highlighted") << 1 << true;
        QTest::newRow("disabled") << 2 << true;
        QTest::newRow("selected") << 4 << true;
        // Combined states are refused, not split: 3 is 1 | 2 and 5 is 1 | 4, and neither part may
        // receive an image.
        QTest::newRow("highlighted and disabled") << 3 << false;
        QTest::newRow("highlighted and selected") << 5 << false;
        QTest::newRow("application state") << 0x00FF0000 << false;
        // -1 has every bit set, so code that tested single bits instead of whole values would
        // wrongly accept it.
        QTest::newRow("negative") << -1 << false;
    }
    void backgroundColorForState() {
        QFETCH(int, state);
        QFETCH(bool, applies);
        QPushButton button;
        button.setGeometry(0, 0, 80, 30);
        Bootstrap::setBackgroundColor(&button, Qt::red, state);
        int images = 0;
        // Looks at all four single states, so that a colour stored under a wrong state is caught
        // too. The lookup must answer with a state's own image: if it fell back to the normal one,
        // the "normal" row would fail at s = 1.
        for (int s : {0, 1, 2, 4}) {
            const QPixmap image = Bootstrap::backgroundImage(&button, s);
            if (image.isNull()) continue;
            ++images;
            QCOMPARE(s, state);
            QCOMPARE(image.toImage().pixelColor(40, 15), QColor(Qt::red));
        }
        QCOMPARE(images, applies ? 1 : 0);
    }

    // Each state paints its own image, the normal one where a state has none.
    void statesPaintTheirImages() {
        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton(&window);
        button->setGeometry(10, 10, 100, 40);
        // Checkable, so that a completed click leaves the button checked, which is what selects
        // the blue image below.
        button->setCheckable(true);
        Bootstrap::addDefaultStyleWithHighlighted(button, true, 10);
        Bootstrap::setBackgroundColor(button, Qt::white, Bootstrap::StateNormal);
        Bootstrap::setBackgroundColor(button, Qt::blue, Bootstrap::StateSelected);
        Bootstrap::setBackgroundColor(button, Qt::darkGray, Bootstrap::StateDisabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The button is 100 x 40, so this is its middle in its own coordinates. Each call renders
        // afresh and so shows the state of that moment.
        const auto centre = [button] { return renderToImage(button).pixelColor(50, 20); };
        QCOMPARE(centre(), QColor(Qt::white));
        QCOMPARE(Bootstrap::currentState(button), int(Bootstrap::StateNormal));

        // A press without its release holds the button down, which keeps it highlighted while it
        // is sampled.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(Bootstrap::currentState(button), int(Bootstrap::StateHighlighted));
        QCOMPARE(centre(), QColor(204, 204, 204));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));

        // The release fell inside the button, so the click completed and the button changed from
        // unchecked to checked.
        QVERIFY(button->isChecked());
        QCOMPARE(centre(), QColor(Qt::blue));

        // The button is still checked here, so two states hold at once, and the disabled image
        // must win over the selected one.
        button->setEnabled(false);
        QCOMPARE(centre(), QColor(Qt::darkGray));

        // Without a disabled image the normal one shows.
        Bootstrap::setBackgroundImage(button, QPixmap(), Bootstrap::StateDisabled);
        // Still checked as well: the fallback goes straight to the normal image (white), not to
        // the selected one (blue).
        QCOMPARE(centre(), QColor(Qt::white));

        // Clipped to the rounded corners.
        QCOMPARE(renderToImage(button).pixelColor(0, 0).alpha(), 0);
    }

    void styledButtonKeepsItsTitle() {
        QPushButton button(QStringLiteral("重新加载"));
        button.setGeometry(0, 0, 120, 35);
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button.setPalette(palette);
        Bootstrap::addDefaultStyleWithHighlighted(&button, false, 3, Qt::red);
        const QImage image = renderToImage(&button);
        int dark = 0;
        // Counts the title's dark pixels well inside the border. The alpha test matters because a
        // fully clear pixel reads as black, with red 0, and would pass the colour test alone. The
        // red border cannot count, its red being 255.
        for (int x = 20; x < 100; ++x)
            for (int y = 8; y < 28; ++y)
                if (image.pixelColor(x, y).alpha() > 100 && image.pixelColor(x, y).red() < 100) ++dark;
        // A low bound and not an exact number, as the strokes depend on the font in use.
        QVERIFY(dark > 20);
        QCOMPARE(image.pixelColor(60, 0), QColor(Qt::red)); // the 1-point border
        QCOMPARE(image.pixelColor(60, 2).alpha(), 0);       // a clear background inside it
    }

    // A button that takes its fill from a style sheet shows it under its title in every state
    // but the pressed one (the grey highlight), with the title in the sheet's colour; a sheet
    // without a fill leaves the button clear.
    void styleSheetFillShows_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("orange fill") << "color: white; background-color: rgb(240, 131, 51); border: none;"
                                     << QColor(240, 131, 51);
        // The same kind of fill given through a selector and the background shorthand, where the
        // row above uses bare declarations and background-color.
        QTest::newRow("selector") << "QPushButton { color: white; background: rgb(20, 120, 200); }"
                                  << QColor(20, 120, 200);
        QTest::newRow("no fill") << "color: white; border: none;" << QColor(Qt::transparent);
    }
    void styleSheetFillShows() {
        QFETCH(QString, sheet);
        QFETCH(QColor, fill);
        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton(QStringLiteral("下一步"), &window);
        button->setGeometry(10, 10, 160, 40);
        button->setStyleSheet(sheet);
        // The sheet is already set at this point, so the styling has to keep its fill while adding
        // the layer and the highlight.
        Bootstrap::addDefaultStyleWithHighlighted(button, true, 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage shown = renderToImage(button);
        // x = 6 lies inside the 3-point corners and left of the centred title, so only the fill is
        // sampled. rgba() compares the four 8-bit channels; for the row without a fill both sides
        // are 0.
        QCOMPARE(shown.pixelColor(6, 20).rgba(), fill.rgba());
        if (fill.alpha() > 0) {
            // The title's strokes are smoothed at their edges: a pixel counts as white when each
            // of its channels is near full (no channel of either fill is).
            int white = 0;
            for (int x = 50; x < 110; ++x)
                for (int y = 10; y < 30; ++y) {
                    const QColor pixel = shown.pixelColor(x, y);
                    // The smallest channel decides: the orange fill's red (240) would pass 230,
                    // but its blue (51) keeps it out.
                    if (std::min({pixel.red(), pixel.green(), pixel.blue()}) >= 230) ++white;
                }
            QVERIFY2(white > 20,
                     qPrintable(QStringLiteral("the white title on the fill: %1 pixels").arg(white)));
        }
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(80, 20));
        // The grey must cover the sheet's fill, and must show as well in the row that has none.
        QCOMPARE(renderToImage(button).pixelColor(6, 20), QColor(204, 204, 204));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(80, 20));
    }

    void borderColorFromUIColor() {
        QLabel label;
        label.setGeometry(0, 0, 60, 20);
        // Before a colour is set the answer is an invalid QColor, not black or a clear colour.
        QCOMPARE(CALayerExt::borderColorFromUIColor(&label), QColor());
        CALayerExt::setBorderColorFromUIColor(&label, QColor(108, 133, 90));
        QCOMPARE(CALayerExt::borderColorFromUIColor(&label), QColor(108, 133, 90));
        QCOMPARE(Layer::of(&label)->borderColor(), QColor(108, 133, 90));
        QCOMPARE(renderToImage(&label).pixelColor(30, 0).alpha(), 0); // no width yet
        // Colour and width are independent: the colour set earlier must survive until a width
        // makes it visible.
        Layer::of(&label)->setBorderWidth(1);
        QCOMPARE(renderToImage(&label).pixelColor(30, 0), QColor(108, 133, 90));
    }

    void customColors_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("shallowGreen") << customColor::shallowGreenColor() << QColor(108, 133, 90);
        QTest::newRow("shallowBrown") << customColor::shallowBrownColor() << QColor(106, 72, 36);
        QTest::newRow("danGreen") << customColor::danGreenColor() << QColor(147, 169, 131);
        QTest::newRow("qianzhong1") << customColor::qianzhong1Color() << QColor(179, 156, 125);
        QTest::newRow("qianzhong2") << customColor::qianzhong2Color() << QColor(217, 207, 192);
        QTest::newRow("danGreen1") << customColor::danGreenColor1() << QColor(131, 153, 115);
    }
    void customColors() {
        QFETCH(QColor, color);
        QFETCH(QColor, expected);
        QCOMPARE(color, expected);
        QCOMPARE(color.alpha(), 255);
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included after the class.
NW_TEST(BootstrapTest)

#include "BootstrapTest.moc"
