/*
 * Checks two kinds of small widget: a text badge built from a frame and a string, and the red dots
 * that a shared helper hands out by kind. The data functions supply the rows, and the test bodies
 * compare geometry, label and layer settings with them. Shape and colour are then read from a
 * rendered image, since a correct corner radius alone does not prove that the corners are left
 * unpainted.
 */
#include "RenderToImage.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"
#include "ui/BadgeView.h"
#include "ui/LSLightTopView.h"

#include <QLabel>
#include <QTest>
#include <memory>

class SmallViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each data row as well as before each plain test, so no row sees
    // state from the one before.
    void init() { TestSupport::freshState(); }

    void badgeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("count") << QStringLiteral("3");
        QTest::newRow("empty") << QString();
        QTest::newRow("overflow") << QStringLiteral("99+");
    }
    void badgeTexts() {
        QFETCH(QString, text);
        BadgeView badge(QRect(85, 5, 14, 14), text);
        QCOMPARE(badge.geometry(), QRect(85, 5, 14, 14));
        QLabel* label = badge.textLabel();
        QCOMPARE(label->text(), text);
        QCOMPARE(badge.badgeValue(), text);
        // The label's frame is in the badge's own coordinates: it starts at (0, 0) and fills all
        // 14 x 14 pixels although the badge sits at (85, 5).
        QCOMPARE(label->geometry(), QRect(0, 0, 14, 14));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(Font::pointSize(label->font()), 10.0);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));

        // A later value is kept, not shown, until the label itself changes.
        badge.setBadgeValue(QStringLiteral("5"));
        QCOMPARE(badge.badgeValue(), QStringLiteral("5"));
        QCOMPARE(label->text(), text);
    }

    void badgeIsAnAmberPill() {
        BadgeView badge(QRect(0, 0, 30, 14), QString());
        const Layer* layer = Layer::existing(&badge);
        QVERIFY(layer);
        // The radius is half the height, 14 / 2 = 7, which makes both short ends half circles.
        QCOMPARE(layer->cornerRadius(), 7.0);
        const QImage image = renderToImage(&badge);
        QVERIFY(nearColor(image.pixelColor(15, 7), QColor(255, 192, 0)));
        // Pixel (0, 0) lies outside the rounded corner, so it must stay fully transparent.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void dots_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("frame"); // empty: no view
        QTest::newRow("shareView") << QStringLiteral("view") << QRect(45, 5, 10, 10);
        QTest::newRow("shareMessage") << QStringLiteral("message") << QRect(32, 0, 10, 10);
        QTest::newRow("sharebadge") << QStringLiteral("badge") << QRect(35, -3, 10, 10);
        // A default QRect is empty, which dots() reads as "the helper returns null for this kind".
        QTest::newRow("shareLine") << QStringLiteral("line") << QRect();
        QTest::newRow("shareMin") << QStringLiteral("min") << QRect();
    }
    void dots() {
        QFETCH(QString, kind);
        QFETCH(QRect, frame);
        QWidget tabButton; // before the dots, so that they go first
        tabButton.resize(80, 49);
        LSLightTopView* helper = LSLightTopView::defaultHelper();
        const auto make = [&]() -> QWidget* {
            if (kind == QLatin1String("view")) return helper->shareView();
            if (kind == QLatin1String("message")) return helper->shareMessage();
            if (kind == QLatin1String("badge")) return helper->sharebadge();
            if (kind == QLatin1String("line")) return helper->shareLine();
            return helper->shareMin();
        };
        std::unique_ptr<QWidget> dot(make());
        if (frame.isEmpty()) {
            QVERIFY(!dot);
            return;
        }
        QVERIFY(dot);
        // The first dot is still alive here, so a second one cannot get the same address through
        // reuse of freed memory.
        std::unique_ptr<QWidget> another(make());
        QVERIFY(another.get() != dot.get()); // a new dot each call

        // From here both the parent and the unique_ptr would delete the dot. The dot is destroyed
        // first and leaves its parent's child list, so it is deleted once.
        dot->setParent(&tabButton);
        QCOMPARE(dot->geometry(), frame);
        const Layer* layer = Layer::existing(dot.get());
        QVERIFY(layer);
        // Radius 5 on a 10 x 10 frame gives a full circle: (5, 5) is inside it and red, (0, 0) is
        // outside it and transparent.
        QCOMPARE(layer->cornerRadius(), 5.0);
        QVERIFY(layer->masksToBounds());
        const QImage image = renderToImage(dot.get());
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
};

NW_TEST(SmallViewsTest)

#include "SmallViewsTest.moc"
