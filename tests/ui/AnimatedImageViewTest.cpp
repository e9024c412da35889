#include "platform/services/AnimatedImageView.h"
#include "support/TestSupport.h"

#include <QMovie>
#include <QTest>

// The image view plays the app's animated GIFs, shows still pictures, and shows nothing for a
// missing one.
class AnimatedImageViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void animatedStillAndMissing() {
        AnimatedImageView view;
        view.resize(80, 80);
        view.show();
        view.setAnimatedImageNamed(QStringLiteral("SH_timeGif.gif"));
        QCOMPARE(view.imageName(), QStringLiteral("SH_timeGif.gif"));
        QVERIFY(view.isAnimating());
        QVERIFY(view.movie()->frameCount() > 1);
        QVERIFY(!view.movie()->currentPixmap().isNull());
        // A GIF shown still: its first frame, no movie.
        view.setImageNamed(QStringLiteral("SH_smorkSensorPng.gif"));
        QVERIFY(!view.isAnimating());
        QVERIFY(!view.movie());
        QVERIFY(!view.pixmap().isNull());
        view.setAnimatedImageNamed(QStringLiteral("SH_noSuchPicture.gif"));
        QVERIFY(!view.isAnimating());
        QVERIFY(view.pixmap().isNull());
        QCOMPARE(view.imageName(), QStringLiteral("SH_noSuchPicture.gif"));
    }
};

NW_TEST(AnimatedImageViewTest)
#include "AnimatedImageViewTest.moc"
