/*
 * Shows pop-up pages over a host page and checks where they land, what they dim and block, how
 * they leave and when they are deleted. A Fixture puts a RecordingPage in a Window and finds the
 * cover that PopupPresenter lays over it. The tests present BoxPages there and read the shared
 * journal, to which the pages write their appearance steps in order. Without animation, results
 * are checked right after the call; the outcome of an animated step is awaited with the QTRY
 * macros.
 */
#include "platform/ui/navigation/PopupPresenter.h"
#include "RecordingPage.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
using PopupOptions = PopupPresenter::Options;
using PopupPosition = PopupPresenter::Position;
using PopupTransition = PopupPresenter::Transition;

// A pop-up page: a 200 × 120 box with a button.
class BoxPage : public RecordingPage {
public:
    using RecordingPage::RecordingPage;
    // Null until loadView has run, so use it only once the page's view is loaded, as presenting
    // the page does.
    QPushButton* button = nullptr;
    int clicks = 0;

protected:
    void loadView() override {
        auto* view = new QWidget;
        view->resize(200, 120);
        Animation::setBackgroundColor(view, Qt::white);
        button = new QPushButton(QStringLiteral("确定"), view);
        button->setGeometry(20, 70, 160, 40);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        setView(view);
    }
};

// The page the pop-ups are shown over: the window's root, with a button that must not take taps
// while a pop-up covers it.
struct Fixture {
    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the pages hold a pointer to this list.
    QStringList journal;
    Window window;
    RecordingPage* page = new RecordingPage(QStringLiteral("page"), &journal);
    QPushButton* under = nullptr;
    int underClicks = 0;

    Fixture() {
        window.setRootViewController(page);
        under = new QPushButton(QStringLiteral("under"), page->view());
        under->setGeometry(0, 0, 100, 40);
        QObject::connect(under, &QPushButton::clicked, [this] { ++underClicks; });
        window.show();
        // Drops what the host page wrote while the window came up, so that a test can compare the
        // whole journal with the pop-up's own steps.
        journal.clear();
    }

    QWidget* cover() const {
        const QList<QWidget*> covers =
            page->view()->findChildren<QWidget*>(QStringLiteral("PopupCover"), Qt::FindDirectChildrenOnly);
        // The last child is the one painted on top, so with several covers a tap sent here goes to
        // the uppermost. Null tells that no cover is left.
        return covers.isEmpty() ? nullptr : covers.last();
    }
    // Call this only while a cover is up, since the background is looked up inside it.
    QColor dim() const {
        return Animation::currentBackgroundColor(
            cover()->findChild<QWidget*>(QStringLiteral("PopupBackground")));
    }
};
} // namespace

// Makes the enum known to Qt's meta-type system, which the test tables use to carry it as a
// column. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PopupPresenter::Position)
Q_DECLARE_METATYPE(PopupPresenter::Transition)

class PopupPresenterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // At this rate one second of Timer time passes in 50 ms.
        Timer::setRate(20);
    }

    void aPopupComesToItsPlaceOverADimmedPage_data() {
        QTest::addColumn<PopupPosition>("position");
        QTest::addColumn<PopupTransition>("transition");
        QTest::addColumn<QRect>("end");
        // The root page fills the 375 × 667 window.
        const QRect centred(87, 273, 200, 120);
        // The box is 200 × 120, so x is (375 - 200) / 2 = 87.5, cut to 87, and y is 667 - 120 =
        // 547, flush with the lower edge. Centred, y is 547 / 2 = 273.5, cut to 273.
        const QRect bottom(87, 547, 200, 120);
        QTest::newRow("centred, fading") << PopupPosition::Center << PopupTransition::Fade << centred;
        QTest::newRow("centred, sliding") << PopupPosition::Center << PopupTransition::Slide << centred;
        QTest::newRow("bottom, sliding") << PopupPosition::Bottom << PopupTransition::Slide << bottom;
        QTest::newRow("bottom, fading") << PopupPosition::Bottom << PopupTransition::Fade << bottom;
    }
    void aPopupComesToItsPlaceOverADimmedPage() {
        QFETCH(PopupPosition, position);
        QFETCH(PopupTransition, transition);
        QFETCH(QRect, end);
        Fixture f;
        QCOMPARE(f.page->view()->size(), QSize(375, 667));
        auto* box = new BoxPage(QStringLiteral("box"), &f.journal);
        int completions = 0;
        PopupOptions options;
        options.position = position;
        options.transition = transition;
        options.dismissOnTapOutside = false;
        PopupPresenter::presentPopupViewController(f.page, box, options, true, [&] { ++completions; });
        // Just these two steps are there when the call returns; didAppear comes with the end of
        // the animation.
        QCOMPARE(f.journal, QStringList({"box.viewDidLoad", "box.willAppear"}));
        QCOMPARE(PopupPresenter::popupViewControllers(f.page), QList<ViewController*>{box});
        if (transition == PopupTransition::Slide)
            QCOMPARE(box->view()->y(), 667); // starts below the page
        else
            QCOMPARE(Animation::currentAlpha(box->view()), 0.0);
        QTRY_COMPARE(completions, 1);
        QCOMPARE(f.journal.last(), QStringLiteral("box.didAppear"));
        QCOMPARE(box->view()->geometry(), end);
        QCOMPARE(Animation::currentAlpha(box->view()), 1.0);
        QCOMPARE(f.cover()->geometry(), f.page->view()->rect());
        QCOMPARE(f.dim(), QColor(0, 0, 0, 128));
        // The page under the cover takes no tap; the pop-up's own button does.
        QTest::mouseClick(f.cover(), Qt::LeftButton, {}, f.under->geometry().center());
        // The tap fell at (49, 19), over the covered button and clear of the box, which starts at
        // x 87. With dismissOnTapOutside off it must neither click nor dismiss.
        QCOMPARE(f.underClicks, 0);
        QCOMPARE(PopupPresenter::popupViewControllers(f.page).size(), 1);
        QTest::mouseClick(box->button, Qt::LeftButton);
        QCOMPARE(box->clicks, 1);
        QCOMPARE(PopupPresenter::popupViewControllers(f.page).size(), 1);
    }

    void aTapOutsideDismissesWhenAllowed_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void aTapOutsideDismissesWhenAllowed() {
        QFETCH(bool, allowed);
        Fixture f;
        // The QPointer turns null when the page is deleted, which is how the test sees that it was
        // let go.
        QPointer<BoxPage> box = new BoxPage(QStringLiteral("box"), &f.journal); // no parent: let go after
        PopupOptions options;
        options.dismissOnTapOutside = allowed;
        PopupPresenter::presentPopupViewController(f.page, box, options, false);
        QCOMPARE(f.journal.last(), QStringLiteral("box.didAppear"));
        // (10, 10) is outside the box but over the button beneath, so the click count further down
        // also tells whether the tap went through.
        QTest::mouseClick(f.cover(), Qt::LeftButton, {}, QPoint(10, 10));
        if (!allowed) {
            // A dismissal would have begun with the tap (see below): none did.
            QCOMPARE(f.journal.last(), QStringLiteral("box.didAppear"));
            // Runs what is queued, so that a dismissal put off to a later turn would show as well.
            QVERIFY(TestSupport::runQueued());
            QCOMPARE(f.journal.last(), QStringLiteral("box.didAppear"));
            QCOMPARE(PopupPresenter::popupViewControllers(f.page).size(), 1);
            QVERIFY(f.cover()->isVisible());
            return;
        }
        // The list drops the page as soon as it starts to leave, before didDisappear is written.
        QVERIFY(PopupPresenter::popupViewControllers(f.page).isEmpty()); // on its way out
        QCOMPARE(f.journal.last(), QStringLiteral("box.willDisappear"));
        QTRY_VERIFY(box.isNull());
        QCOMPARE(f.journal.mid(f.journal.size() - 2), QStringList({"box.willDisappear", "box.didDisappear"}));
        QVERIFY(f.cover() == nullptr);
        QCOMPARE(f.underClicks, 0);
        QTest::mouseClick(f.under, Qt::LeftButton); // the page takes taps again
        QCOMPARE(f.underClicks, 1);
    }

    void popupsStackAndGoTopFirst() {
        Fixture f;
        // Both have the host page as parent, so dismissing does not delete them and they can be
        // presented again below.
        auto* lower = new BoxPage(QStringLiteral("lower"), &f.journal, f.page);
        auto* upper = new BoxPage(QStringLiteral("upper"), &f.journal, f.page);
        PopupPresenter::presentPopupViewController(f.page, lower, {}, false);
        PopupPresenter::presentPopupViewController(f.page, upper, {}, false);
        PopupPresenter::presentPopupViewController(f.page, upper, {}, false); // already shown: no second
        QCOMPARE(PopupPresenter::popupViewControllers(f.page), (QList<ViewController*>{lower, upper}));

        // A tap outside both takes the top one only.
        QTest::mouseClick(f.cover(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(PopupPresenter::popupViewControllers(f.page), QList<ViewController*>{lower});
        QTRY_COMPARE(upper->appearanceState(), ViewController::AppearanceState::Disappeared);
        QCOMPARE(lower->appearanceState(), ViewController::AppearanceState::Appeared);
        int done = 0;
        // Without animation the completion has run by the time the call returns, and true tells
        // that there was a pop-up to dismiss.
        QVERIFY(PopupPresenter::dismissPopupViewController(f.page, false, [&] { ++done; }));
        QCOMPARE(done, 1);
        // With nothing shown the call returns false yet still runs the completion, at once even
        // though animation was asked for.
        QVERIFY(!PopupPresenter::dismissPopupViewController(f.page, true, [&] { ++done; }));
        QCOMPARE(done, 2);

        // Pages with a parent stay and can be shown again; their view is kept, out of sight.
        QVERIFY(!upper->view()->isVisible());
        QCOMPARE(upper->view()->parent(), nullptr);
        PopupPresenter::presentPopupViewController(f.page, upper, {}, false);
        PopupPresenter::presentPopupViewController(f.page, lower, {}, false);
        // One completion serves both pages: done goes from 2 to 3, not to 4.
        PopupPresenter::dismissAllPopupViewControllers(f.page, true, [&] { ++done; });
        QVERIFY(PopupPresenter::popupViewControllers(f.page).isEmpty());
        QTRY_COMPARE(done, 3);
    }

    void aPopupGoesWithThePageUnderIt() {
        auto* window = new Window;
        auto* page = new RecordingPage(QStringLiteral("page"), nullptr);
        window->setRootViewController(page);
        window->show();
        // It has no parent that would delete it along with the window, so the last check shows
        // that it is released all the same.
        QPointer<BoxPage> box = new BoxPage(QStringLiteral("box"), nullptr);
        PopupPresenter::presentPopupViewController(page, box, {}, true);
        delete window; // the page and its view go, in the middle of the animation
        QTRY_VERIFY(box.isNull());
    }
};

NW_TEST(PopupPresenterTest)

#include "PopupPresenterTest.moc"
