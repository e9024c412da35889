/*
 * Exercises the big picture viewer on a navigation stack, both with a list handed to it and as a
 * storyboard scene that reads the photo library. The viewer receives its pictures directly, while
 * the outcome of a deletion is read from the shared LSRequestObj helper, which also holds the
 * thumbnail that opened the page. Some tests go through the delete button and its alert; others
 * call the alert's handler directly and check the list at once. Plain one-colour pictures identify
 * which entry is shown or left.
 */
#include "components/LSBigImageViewController.h"
#include "components/ComponentsScenes.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "shell/ShellFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Size and format are the same for each call, so two pictures of one colour are equal as whole
// images and tests can compare them without keeping the original.
QImage colourPicture(Qt::GlobalColor colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Each picture is wrapped in a QVariant, the form the viewer and the shared helper exchange, so a
// whole list can be compared in one step, order included.
QVariantList pictures(const QList<Qt::GlobalColor>& colours) {
    QVariantList list;
    for (Qt::GlobalColor colour : colours)
        list << QVariant(colourPicture(colour));
    return list;
}

// A page whose thumbnail (the red picture) opened the viewer over it.
struct Opened {
    Window window;
    QLabel thumbnail;
    NavigationController* navigation;
    LSBigImageViewController* viewer = new LSBigImageViewController;
    explicit Opened(const QList<Qt::GlobalColor>& colours) {
        thumbnail.setPixmap(QPixmap::fromImage(colourPicture(Qt::red)));
        // The shared helper refers to the thumbnail from here on; the deletion test later checks
        // that this reference is gone once the viewer has left.
        LSRequestObj::defaultHelper()->setImage(&thumbnail);
        // The plain root page stays below the viewer, so a stack size of 1 means that the viewer
        // has been popped.
        navigation = new NavigationController(new ViewController);
        window.setRootViewController(navigation);
        window.show();
        viewer->setImageView(&thumbnail);
        // The list goes to the viewer alone, before it is pushed. The shared helper's list is not
        // touched here, which the cancel test relies on.
        viewer->setImagesArray(pictures(colours));
        navigation->pushViewController(viewer, false);
    }
    // Goes the way a user does: presses the delete button, waits for exactly one alert, checks its
    // texts and then presses the button with the given title.
    void answer(const QString& button) {
        viewer->deleteBtn()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("确定删除这张图片吗"));
        QVERIFY(alert->pressButton(button));
    }
};
} // namespace

// The viewer of a picture the opening page holds: its title, the delete confirmation, what each
// answer does to the list and the mall state, and what the scene shows opened on its own.
class LSBigImageViewControllerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void shown() {
        Opened o({Qt::red});
        QCOMPARE(o.viewer->title(), QStringLiteral("查看图片"));
        QCOMPARE(o.viewer->bigImageView()->pixmap().toImage(), colourPicture(Qt::red));
        QCOMPARE(Animation::currentCenter(o.viewer->bigImageView()).x(), 160);
    }

    void deleting_data() {
        QTest::addColumn<QList<Qt::GlobalColor>>("before");
        QTest::addColumn<QList<Qt::GlobalColor>>("after");
        QTest::newRow("the only picture") << QList<Qt::GlobalColor>{Qt::red} << QList<Qt::GlobalColor>{};
        QTest::newRow("one of two") << QList<Qt::GlobalColor>{Qt::blue, Qt::red}
                                    << QList<Qt::GlobalColor>{Qt::blue};
        QTest::newRow("one of three: the next moves in")
            << QList<Qt::GlobalColor>{Qt::red, Qt::green, Qt::blue}
            << QList<Qt::GlobalColor>{Qt::green, Qt::blue};
    }
    void deleting() {
        QFETCH(QList<Qt::GlobalColor>, before);
        QFETCH(QList<Qt::GlobalColor>, after);
        // At the real rate the page is still there, sliding out, when the answer has been handled;
        // once out of the stack it is deleted soon after.
        Timer::setRate(1);
        Opened o(before);
        // A QPointer turns null when the page is deleted, so the check further down can tell a
        // living page from a dangling address.
        const QPointer<LSBigImageViewController> viewer(o.viewer);
        o.answer(QStringLiteral("确定"));
        QTRY_COMPARE(LSRequestObj::defaultHelper()->imagesArray(), pictures(after));
        QVERIFY(viewer);
        const QImage shown = viewer->bigImageView()->pixmap().toImage();
        // The viewer is expected to show position 1 of the shortened list. From red, green, blue
        // the list becomes green, blue, so blue is shown; with one picture or none left there is
        // no position 1 and the red one stays.
        QCOMPARE(shown, after.size() >= 2 ? colourPicture(after.at(1)) : colourPicture(Qt::red));
        QTRY_COMPARE(o.navigation->viewControllers().size(), 1); // after the answer, it leaves
        QTRY_VERIFY(!LSRequestObj::defaultHelper()->image());    // cleared on disappearance
    }

    void aFurtherDeletionTakesPositionOneOnlyWhenThere() {
        Opened o({Qt::red, Qt::green});
        // Index 1 is the answer that deletes. Calling the handler directly bypasses the alert, so
        // two deletions can follow each other on the same page.
        o.viewer->alertViewClickedButtonAtIndex(1); // red: [green]
        o.viewer->alertViewClickedButtonAtIndex(1); // nothing at position 1
        QCOMPARE(LSRequestObj::defaultHelper()->imagesArray(), pictures({Qt::green}));
    }

    // Opened on its own, the scene shows the first of the photo library's first pictures (its
    // videos left out), and deleting it leaves the others.
    void theSceneHoldsTheLibrarysFirstPictures() {
        QTemporaryDir library;
        const QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < colours.size(); ++i)
            QVERIFY(colourPicture(colours.at(i)).save(library.filePath(QStringLiteral("p%1.png").arg(i))));
        // By name "a-clip.mp4" sorts before "p0.png", so a video wrongly let in would take the
        // first place and fail the colour check.
        QFile video(library.filePath("a-clip.mp4"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("not really a video");
        video.close();
        ImagePickerController::setPhotoLibraryFolder(library.path());
        ShellTest::registerScenes();
        Window window;
        auto* navigation = new NavigationController(new ViewController);
        window.setRootViewController(navigation);
        window.show();
        auto* viewer =
            qobject_cast<LSBigImageViewController*>(Storyboard::instantiate(ComponentsScenes::kBigImage));
        QVERIFY(viewer);
        navigation->pushViewController(viewer, false);
        QCOMPARE(viewer->bigImageView()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        // Four pictures are in the folder but three are taken: red, green and blue. Yellow, the
        // fourth by name, is left out.
        QCOMPARE(viewer->imagesArray().size(), 3);
        viewer->alertViewClickedButtonAtIndex(1);
        const QVariantList left = LSRequestObj::defaultHelper()->imagesArray();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0).value<QImage>().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(left.at(1).value<QImage>().pixelColor(0, 0), QColor(Qt::blue));
    }

    void cancellingLeavesTheListAlone() {
        Opened o({Qt::red, Qt::green});
        o.answer(QStringLiteral("取消"));
        QTRY_COMPARE(o.navigation->viewControllers().size(), 1);
        // The shared list was empty before and must still be. A confirmed deletion would have left
        // green in it, though the page leaves the stack after either answer.
        QVERIFY(LSRequestObj::defaultHelper()->imagesArray().isEmpty());
    }
};

NW_TEST(LSBigImageViewControllerTest)
#include "LSBigImageViewControllerTest.moc"
