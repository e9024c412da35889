/*
 * Tests the views a page shows in place of its content: a load failure with a reload button, an
 * apology whose parts drop in from above, and a no-network notice that runs a callback. Looks are
 * checked by geometry and by rendering a view to an image and counting pixels that differ from the
 * background. The apology is tested once with time nearly stopped, to see where the drops start,
 * and once sped up, to see where they end. The notice's tests follow its lifetime through the
 * click on its button.
 */
#include "RenderToImage.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"
#include "ui/Bootstrap.h"
#include "ui/LSNoNetWorkView.h"
#include "ui/LSSorryView.h"
#include "ui/LoadFailView.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// Counts the pixels of an area that differ from the background by more than a small tolerance, as
// a sign that something was drawn there. The area is in image pixels and must lie inside the
// image.
int inkPixels(const QImage& image, const QRect& area, const QColor& background) {
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <=. A rectangle 10 wide from
    // 0 runs from 0 to 9. For an empty one they lie before the start, and the count is 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!nearColor(image.pixelColor(x, y), background, 8)) ++count;
    return count;
}
} // namespace

class PlaceholderViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Screen::reset();
    }
    // The screen profile is shared, so it is put back even after a failed check.
    void cleanup() { Screen::reset(); }

    void picturesAreCompiledIn_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"LoadFail_noConnect", "LoadFail_noData", "LSSorry_page", "LSSorry_magnifier",
                                 "LSSorry_shadow", "LSNoNetWork", "public_showInfo"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void picturesAreCompiledIn() {
        QFETCH(QString, name);
        QVERIFY(Image::exists(name));
        const QPixmap picture = Image::named(name);
        QVERIFY(!picture.isNull());
        // Something is drawn: not every pixel is clear.
        const QImage image = picture.toImage();
        QVERIFY(inkPixels(image, image.rect(), Qt::transparent) > 0);
    }

    void loadFailViewOutlets() {
        // Set before loading, because the texts are scaled for the current screen as the view is
        // loaded: 14 points become 15.456 here.
        Screen::setProfile(Screen::kProfile414x736);
        std::unique_ptr<LoadFailView> view(LoadFailView::loadFromNib(this));
        QVERIFY(view->loadFailImageView());
        QVERIFY(view->loadFailTipLabel());
        QVERIFY(view->reloadBtn());
        // The accessors and the lookup by object name must lead to the same widgets, as the names
        // stand for the outlets.
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("loadFailImageView")), view->loadFailImageView());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("loadFailTipLabel")), view->loadFailTipLabel());
        QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("reloadBtn")), view->reloadBtn());
        QCOMPARE(view->reloadBtn()->text(), QStringLiteral("重新加载"));
        // Loaded from a nib: its texts went through the font rule.
        QCOMPARE(Font::pointSize(view->loadFailTipLabel()->font()), 14 * 414 / 375.0);
    }

    // Set up as the base pages set it up, the view shows its picture, tip and button in the
    // middle of whatever frame it gets.
    void loadFailViewLooks_data() {
        QTest::addColumn<bool>("noData");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no data, 375") << true << QSize(375, 603);
        QTest::newRow("no connection, 320") << false << QSize(320, 416);
    }
    void loadFailViewLooks() {
        QFETCH(bool, noData);
        QFETCH(QSize, size);
        QWidget page;
        page.resize(size);
        LoadFailView* view = LoadFailView::loadFromNib(&page);
        // Parenting the view to the page puts it inside the page's window and lets the page delete
        // it, so no smart pointer is used here.
        view->setParent(&page);
        view->setGeometry(QRect(QPoint(0, 0), size));
        view->loadFailImageView()->setPixmap(
            Image::named(noData ? QStringLiteral("LoadFail_noData") : QStringLiteral("LoadFail_noConnect")));
        view->loadFailTipLabel()->setText(noData ? QStringLiteral("暂无数据")
                                                 : QStringLiteral("网络连接失败"));
        QPushButton* button = view->reloadBtn();
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
                         noData ? QColor(Qt::white) : QColor::fromRgbF(0.4f, 0.4f, 0.4f));
        button->setPalette(palette);
        if (noData) {
            Layer::of(button)->setBackgroundColor(QColor::fromRgbF(1.0f, 0.753f, 0.0f));
            Bootstrap::addDefaultStyleWithHighlighted(button, true, 17.5);
        } else {
            Bootstrap::addDefaultStyleWithHighlighted(button, false, 3, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        for (QWidget* part :
             {static_cast<QWidget*>(view->loadFailImageView()),
              static_cast<QWidget*>(view->loadFailTipLabel()), static_cast<QWidget*>(button)}) {
            QVERIFY(view->rect().contains(part->geometry()));
            // One pixel of play, because whole-number centres round: in a width of 375, a part of
            // even width cannot sit exactly in the middle.
            QVERIFY(qAbs(part->geometry().center().x() - size.width() / 2) <= 1);
        }
        QVERIFY(view->loadFailImageView()->geometry().bottom() < view->loadFailTipLabel()->geometry().top());
        QVERIFY(view->loadFailTipLabel()->geometry().bottom() < button->geometry().top());

        const QImage image = renderToImage(view);
        QVERIFY(nearColor(image.pixelColor(5, 5), Qt::white));
        // The limits are low on purpose: they prove that a picture and a text are there without
        // depending on the exact rendering of fonts.
        QVERIFY(inkPixels(image, view->loadFailImageView()->geometry(), Qt::white) > 500);
        QVERIFY(inkPixels(image, view->loadFailTipLabel()->geometry(), Qt::white) > 30);
        // Halfway down the left side, away from the corners, where rounding could let the
        // background through. The fill 0.753 × 255 gives the 192 expected below.
        const QPoint buttonEdge = button->geometry().topLeft() + QPoint(3, button->height() / 2);
        if (noData)
            QVERIFY(nearColor(image.pixelColor(buttonEdge), QColor(255, 192, 0)));
        else
            QVERIFY(nearColor(image.pixelColor(button->geometry().topLeft() + QPoint(20, 0)),
                              QColor(204, 204, 204)));
    }

    void sorryViewWithTitle_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << Screen::kProfile320x568;
        QTest::newRow("375") << Screen::kProfile375x667;
        QTest::newRow("414") << Screen::kProfile414x736;
    }
    void sorryViewWithTitle() {
        QFETCH(QSize, screen);
        Screen::setProfile(screen);
        std::unique_ptr<LSSorryView> view(LSSorryView::initWithTitle(QStringLiteral("暂无订单")));
        QCOMPARE(view->geometry(), QRect(0, 0, screen.width(), 250));
        QCOMPARE(Layer::existing(view.get())->backgroundColor(), QColor(248, 248, 248));
        // The string passed in goes to labelContent; labelTitle keeps a fixed text.
        QCOMPARE(view->labelContent()->text(), QStringLiteral("暂无订单"));
        QCOMPARE(view->labelTitle()->text(), QStringLiteral("很抱歉"));
        for (QLabel* label : {view->labelTitle(), view->labelContent()})
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(184, 183, 189));
        QCOMPARE(view->imageViews().size(), 3);
        // The three pictures share one object name, so the lookup returns them as a list, and its
        // order must match imageViews().
        QCOMPARE(view->findChildren<QLabel*>(QStringLiteral("imageViews")), view->imageViews());
        view->show();
        for (QLabel* imageView : view->imageViews()) {
            QVERIFY(!imageView->pixmap().isNull());
            QVERIFY(view->rect().contains(imageView->geometry()));
        }
        QVERIFY(qAbs(view->labelContent()->geometry().center().x() - screen.width() / 2) <= 1);

        const QImage image = renderToImage(view.get());
        QCOMPARE(image.pixelColor(2, 2), QColor(248, 248, 248));
        QVERIFY(inkPixels(image, view->imageViews().first()->geometry(), QColor(248, 248, 248)) > 300);
        QVERIFY(inkPixels(image, view->labelContent()->geometry(), QColor(248, 248, 248)) > 30);
    }

    void sorryViewDropsFromAbove() {
        Timer::setRate(0.001); // the drops begin and stay at their start
        std::unique_ptr<LSSorryView> view(LSSorryView::initWithTitle(QStringLiteral("暂无评价")));
        view->show();
        // Pictures first, then the content label and the title. The list of heights further down
        // relies on this order.
        QList<QWidget*> parts;
        for (QLabel* imageView : view->imageViews())
            parts.append(imageView);
        parts << view->labelContent() << view->labelTitle();
        // Read after show(), since Qt applies a pending layout when a widget is first shown.
        QList<QPoint> homes;
        for (QWidget* part : parts)
            homes.append(part->pos());

        view->initAnmitions();
        // The call only queues the start, so nothing may have moved when it returns.
        QVERIFY(!view->isAnimating()); // on the main queue: not yet
        QTRY_VERIFY(view->isAnimating());
        // Distance above home at which a part starts, in the order of parts. The third picture
        // starts 25 higher and the others 50: with a home at y = 100, that is 75 and 50.
        const QList<int> heights{50, 50, 25, 50, 50};
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts[i]->pos(), homes[i] - QPoint(0, heights[i]));
            // Each part has an animation of its own, to be found by the widget.
            QAbstractAnimation* animation = view->animationOf(parts[i]);
            QVERIFY(animation);
            QCOMPARE(animation->objectName(), QStringLiteral("test"));
        }
    }

    void sorryViewLandsInPlace() {
        // Fast enough to see the whole drop through, in contrast to the almost frozen rate above.
        Timer::setRate(100);
        std::unique_ptr<LSSorryView> view(LSSorryView::initWithTitle(QStringLiteral("暂无评价")));
        view->show();
        QList<QWidget*> parts;
        for (QLabel* imageView : view->imageViews())
            parts.append(imageView);
        parts << view->labelContent() << view->labelTitle();
        QList<QRect> homes;
        for (QWidget* part : parts)
            homes.append(part->geometry());

        view->initAnmitions();
        QTRY_VERIFY(view->isAnimating());
        // At this moment the parts are away from home. If the second run took their current
        // positions as the places to land, they would end up too high.
        view->initAnmitions(); // again while dropping: still ends in place
        QTRY_VERIFY_WITH_TIMEOUT(!view->isAnimating(), 5000);
        // The second start is queued too. If the first drop ended before it ran, the wait above
        // would pass too early, so the queue is emptied and the end awaited once more.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!view->isAnimating());
        for (int i = 0; i < parts.size(); ++i)
            QCOMPARE(parts[i]->geometry(), homes[i]);
    }

    void noNetWorkViewGoesBeforeItsCallback() {
        QWidget page;
        page.resize(375, 603);
        bool detachedInCallback = false;
        bool hiddenInCallback = false;
        int calls = 0;
        // Declared ahead of the assignment because the callback captures it by reference. It is
        // set by the time a click can run the callback.
        QPointer<LSNoNetWorkView> view;
        view = LSNoNetWorkView::initWithBolck([&] {
            ++calls;
            // The results are stored in flags and checked after the click, since a failing check
            // inside the lambda would return from the lambda only.
            detachedInCallback = view && view->parentWidget() == nullptr;
            hiddenInCallback = view && !view->isVisible();
        });
        QCOMPARE(Layer::existing(view)->backgroundColor(), QColor(240, 239, 245));
        // slider() gives access to the stored callback, the one setSlider replaces in the next
        // test.
        QVERIFY(view->slider());
        // Added before the page is shown, so the view becomes visible together with it.
        view->setParent(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* button = view->findChild<QPushButton*>(QStringLiteral("reloadBtn"));
        QVERIFY(button && button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calls, 1);
        // The view must leave the page and be hidden before it runs the callback, so that the
        // callback can already change the page or put the view back.
        QVERIFY(detachedInCallback);
        QVERIFY(hiddenInCallback);
        QVERIFY(page.findChildren<LSNoNetWorkView*>().isEmpty());
        // The deletion is awaited, not expected at once: the click is handled by the view's own
        // button, which must not be destroyed during its handler.
        QTRY_VERIFY(view.isNull()); // nothing holds it any more
    }

    // A callback set later takes the place of the one it was made with.
    void noNetWorkViewRunsTheCallbackSetLast() {
        QWidget page;
        page.resize(375, 603);
        int first = 0;
        int second = 0;
        QPointer<LSNoNetWorkView> view = LSNoNetWorkView::initWithBolck([&] { ++first; });
        // Replaces the first callback and does not add to it, so the click must leave the first
        // counter at 0.
        view->setSlider([&] { ++second; });
        view->setParent(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("reloadBtn")), Qt::LeftButton);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void noNetWorkViewShownAgainByItsCallback() {
        QWidget page;
        page.resize(375, 603);
        QPointer<LSNoNetWorkView> view;
        bool wasDetached = false;
        view = LSNoNetWorkView::initWithBolck([&] {
            wasDetached = view->parentWidget() == nullptr;
            // This happens inside the click, after the view has detached itself. Having a parent
            // again must save it from deletion.
            view->setParent(&page);
            // setParent hides a widget, so it has to be shown again explicitly.
            view->show();
        });
        view->setParent(&page);
        page.show();
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("reloadBtn")), Qt::LeftButton);
        QVERIFY(wasDetached);
        // Delivers pending deferred deletions now. Without this, the check below could pass just
        // because a deletion had not been carried out yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), &page);
        QVERIFY(view->isVisible());
    }
};

NW_TEST(PlaceholderViewsTest)

#include "PlaceholderViewsTest.moc"
