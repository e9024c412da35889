#include "platform/ui/views/ButtonStateImages.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
QPixmap filled(const QColor& colour) {
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return pixmap;
}

QRgb colourOf(const QPixmap& pixmap) {
    return pixmap.isNull() ? 0 : pixmap.toImage().pixel(0, 0);
}
} // namespace

// A button shows the image of its exact state, else its normal image; a combined state's image
// shows only while every state of it holds.
class ButtonStateImagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void shownImageFollowsTheState() {
        QWidget root;
        auto* button = new QPushButton(&root);
        auto* other = new QPushButton(&root);
        root.show();
        button->setCheckable(true);
        ButtonStateImages::setImage(button, filled(Qt::red), ButtonStateImages::Normal);
        ButtonStateImages::setImage(button, filled(Qt::blue), 13);
        QCOMPARE(colourOf(ButtonStateImages::currentImage(button)), QColor(Qt::red).rgb());
        QVERIFY(!button->icon().isNull());
        // Pressed alone, or pressed and selected: no image of its own, the normal one shows.
        button->setDown(true);
        QCOMPARE(ButtonStateImages::currentState(button), int(ButtonStateImages::Highlighted));
        QCOMPARE(colourOf(ButtonStateImages::currentImage(button)), QColor(Qt::red).rgb());
        button->setChecked(true);
        QCOMPARE(colourOf(ButtonStateImages::currentImage(button)), QColor(Qt::red).rgb());
        // Pressed, selected and focused: 13.
        root.activateWindow();
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(ButtonStateImages::currentState(button), 13);
        QCOMPARE(colourOf(ButtonStateImages::currentImage(button)), QColor(Qt::blue).rgb());
        other->setFocus();
        QTRY_VERIFY(!button->hasFocus());
        QCOMPARE(colourOf(ButtonStateImages::currentImage(button)), QColor(Qt::red).rgb());
        // A state image removed, and an unknown button.
        ButtonStateImages::setImage(button, QPixmap(), ButtonStateImages::Normal);
        QVERIFY(ButtonStateImages::currentImage(button).isNull());
        QVERIFY(ButtonStateImages::image(other, 13).isNull());
    }

    // The icon is kept up to date as the state changes.
    void iconFollowsAPress() {
        QWidget root;
        auto* button = new QPushButton(&root);
        button->setGeometry(0, 0, 60, 40);
        root.show();
        ButtonStateImages::setImage(button, filled(Qt::red), ButtonStateImages::Normal);
        ButtonStateImages::setImage(button, filled(Qt::green), ButtonStateImages::Highlighted);
        const auto iconColour = [button] { return button->icon().pixmap(8, 8).toImage().pixel(4, 4); };
        QCOMPARE(iconColour(), QColor(Qt::red).rgb());
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(iconColour(), QColor(Qt::green).rgb());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(iconColour(), QColor(Qt::red).rgb());
        button->setEnabled(false);
        QTRY_COMPARE(iconColour(), QColor(Qt::red).rgb());
    }
};

NW_TEST(ButtonStateImagesTest)
#include "ButtonStateImagesTest.moc"
