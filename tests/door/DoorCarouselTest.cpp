#include "door/DoorCarousel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMap>
#include <QTest>

namespace {
const QSize kPage(140, 130);

// A small host: `count` pages of 140 × 130, each with the two door labels, which start as
// "name <index>" and "time <index>".
class Host final : public QObject, public CarouselDataSource {
public:
    int count = 3;
    int viewsMade = 0;
    int numberOfItemsInCarousel(Carousel*) override { return count; }
    QSizeF carouselItemSize(Carousel*) override { return kPage; }
    QWidget* carouselViewForItemAtIndex(Carousel*, int index, QWidget* reusing) override {
        QWidget* view = reusing;
        if (!view) {
            ++viewsMade;
            view = new QWidget;
            view->resize(kPage);
            auto* name = new QLabel(view);
            Tag::set(name, DoorCarousel::kNameLabelTag);
            auto* time = new QLabel(view);
            Tag::set(time, DoorCarousel::kTimeLabelTag);
        }
        label(view, DoorCarousel::kNameLabelTag)->setText(QStringLiteral("name %1").arg(index));
        label(view, DoorCarousel::kTimeLabelTag)->setText(QStringLiteral("time %1").arg(index));
        label(view, DoorCarousel::kNameLabelTag)->setGeometry(0, 0, 75, 15);
        return view;
    }
    static QLabel* label(QWidget* view, int tag) { return qobject_cast<QLabel*>(Tag::find(view, tag)); }
};

qreal alphaOf(const QWidget* view) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The door carousel: the current page's door labels in door mode, and the carousel underneath
// (reuse, alpha, page control, the vertical orientation).
class DoorCarouselTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Host> m_host;
    std::unique_ptr<DoorCarousel> m_carousel;

    DoorCarousel* make(int mode, int count = 3) {
        m_host = std::make_unique<Host>();
        m_host->count = count;
        m_carousel = std::make_unique<DoorCarousel>();
        m_carousel->setDataSource(m_host.get());
        m_carousel->setChooseOpenDoor(mode);
        m_carousel->resize(140, 130);
        m_carousel->layoutIfNeeded();
        return m_carousel.get();
    }
    QString text(int page, int tag) const {
        QWidget* view = m_carousel->itemViewAtIndex(page);
        return view ? Host::label(view, tag)->text() : QStringLiteral("(no view)");
    }
    void goTo(int page) {
        m_carousel->scrollToItemAtIndex(page, false);
        QCOMPARE(m_carousel->currentItemIndex(), page);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
            {QVariantMap{{"did", 1}, {"des", "东门"}, {"species", 0}},
             QVariantMap{{"did", 2}, {"des", "南门"}, {"species", 0}},
             QVariantMap{{"did", 3}, {"des", "北门"}, {"species", 0}}},
            "12");
        PVDoorShortKeyAPI::share()->modifyOpenTime("2");
    }
    void cleanup() {
        m_carousel.reset();
        m_host.reset();
    }

    // Door mode, which rows "DoorID" names, and the current page: what the page's labels show
    // (unchanged ones keep the host's "name <i>" / "time <i>") and where the name sits.
    void doorLabels_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("doorId"); // "" no key
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("time"); // "*" an opening time
        QTest::addColumn<int>("nameTop");
        QTest::newRow("village, second door, opened") << 1 << "-1" << 1 << "南门"
                                                      << "*" << 90;
        QTest::newRow("village, first door, never opened") << 1 << "-1" << 0 << "东门"
                                                           << "" << 100;
        QTest::newRow("door met, page 0") << 1 << "3" << 0 << "北门"
                                          << "" << 100;
        QTest::newRow("door met, page 1: beyond its rows") << 1 << "3" << 1 << "name 1"
                                                           << "time 1" << 90;
        QTest::newRow("no key: no rows") << 1 << "" << 0 << "name 0"
                                         << "time 0" << 90;
        QTest::newRow("door mode off") << 0 << "-1" << 1 << "name 1"
                                       << "time 1" << 0;
        QTest::newRow("door mode 2 is off") << 2 << "-1" << 1 << "name 1"
                                            << "time 1" << 0;
    }
    void doorLabels() {
        QFETCH(int, mode);
        QFETCH(QString, doorId);
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, time);
        QFETCH(int, nameTop);
        if (!doorId.isEmpty())
            UserDefaults::standardUserDefaults()->setObject(doorId, UserDefaultsKeys::DoorID);
        make(mode);
        QCOMPARE(m_carousel->chooseOpenDoor(), mode); // as the host set it; only 1 is the door mode
        goTo(page);
        // What the pages beside it show before the reload (the scroll may have filled the page
        // that was current while it moved).
        QMap<int, QString> beside;
        for (int other : {page - 1, page + 1})
            if (m_carousel->itemViewAtIndex(other))
                beside.insert(other, text(other, DoorCarousel::kNameLabelTag));
        m_carousel->reloadOpenDoorData();
        QCOMPARE(text(page, DoorCarousel::kNameLabelTag), name);
        if (time == "*")
            QCOMPARE(text(page, DoorCarousel::kTimeLabelTag),
                     PVDoorShortKeyAPI::share()->chickDoorMsg("2").first().value("openTime").toString());
        else
            QCOMPARE(text(page, DoorCarousel::kTimeLabelTag), time);
        QCOMPARE(Host::label(m_carousel->itemViewAtIndex(page), DoorCarousel::kNameLabelTag)->y(), nameTop);
        // The pages beside it keep what they showed.
        QVERIFY(!beside.isEmpty());
        for (auto it = beside.cbegin(); it != beside.cend(); ++it)
            QCOMPARE(text(it.key(), DoorCarousel::kNameLabelTag), it.value());
    }

    // A view just obtained from the host is only placed; the next layout fills it. The row
    // changes after the first fill: reloadOpenDoorData shows the new state.
    void filledFromTheSecondLayout() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("-1"), UserDefaultsKeys::DoorID);
        make(1);
        QCOMPARE(text(0, DoorCarousel::kNameLabelTag), QStringLiteral("name 0"));
        m_carousel->reloadOpenDoorData();
        QCOMPARE(text(0, DoorCarousel::kNameLabelTag), QStringLiteral("东门"));
        PVDoorShortKeyAPI::share()->modifyOpenTime("1");
        QCOMPARE(text(0, DoorCarousel::kTimeLabelTag), QString());
        m_carousel->reloadOpenDoorData();
        QVERIFY(!text(0, DoorCarousel::kTimeLabelTag).isEmpty());
        QCOMPARE(m_carousel->chooseIndex(), 0);
        goTo(2);
        QCOMPARE(m_carousel->chooseIndex(), 2);
    }

    // Ten pages: only those in view and one each side have views; views leaving are reused; the
    // pages beside the current one are drawn at the minimum alpha; the page control follows.
    void carouselPages() {
        make(0, 10);
        PageControl control;
        m_carousel->setPageControl(&control);
        m_carousel->setMinimumAlpha(0.4);
        QCOMPARE(control.numberOfPages(), 10);
        QVERIFY(m_carousel->itemViewAtIndex(0));
        QVERIFY(m_carousel->itemViewAtIndex(1));
        QVERIFY(!m_carousel->itemViewAtIndex(3));
        QCOMPARE(m_host->viewsMade, 2);
        goTo(6);
        QCOMPARE(control.currentPage(), 6);
        QVERIFY(m_carousel->itemViewAtIndex(6) && !m_carousel->itemViewAtIndex(0));
        // Pages 5 to 7 need three views: the two of pages 0 and 1 are reused, one is new.
        QCOMPARE(m_host->viewsMade, 3);
        QCOMPARE(m_carousel->scrollView()->contentSize(), QSizeF(1400, 130));
        QWidget* current = m_carousel->itemViewAtIndex(6);
        QWidget* beside = m_carousel->itemViewAtIndex(7);
        QCOMPARE(current->pos(), QPoint(840, 0));
        QCOMPARE(alphaOf(current), 1.0);
        QCOMPARE(alphaOf(beside), 0.4);
    }

    // Vertical: pages one above the other; chooseIndex is the host's to keep.
    void vertical() {
        make(1);
        m_carousel->setChooseIndex(7);
        m_carousel->setOrientation(Carousel::Orientation::Vertical);
        m_carousel->layoutIfNeeded();
        QCOMPARE(m_carousel->scrollView()->contentSize(), QSizeF(140, 390));
        goTo(2);
        QCOMPARE(m_carousel->itemViewAtIndex(2)->pos(), QPoint(0, 260));
        QCOMPARE(m_carousel->chooseIndex(), 7);
    }
};
} // namespace

NW_TEST(DoorCarouselTest)
#include "DoorCarouselTest.moc"
