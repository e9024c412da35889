#include "RepairFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using namespace RepairTest;

namespace {
// A phone's full-resolution photo: 36 megapixels, more than Qt decodes whole within its limit.
constexpr QSize kPhonePhoto(7360, 4912);
} // namespace

// The repair detail: its texts, and the photos stacked in the order they were filed.
class RepairDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    std::unique_ptr<Stack> m_stack;

    PVAddRepairDetailVC* open(const QVariantMap& data) {
        auto* detail = qobject_cast<PVAddRepairDetailVC*>(
            Storyboard::instantiate("MainStoryboard", "AddRepairDetailVC"));
        detail->setData(data);
        m_stack->push(detail);
        return detail;
    }

    static QList<QLabel*> photosByTop(PVAddRepairDetailVC* detail) {
        QList<QLabel*> photos =
            detail->view()->findChild<QWidget*>("viewForImage")->findChildren<QLabel*>("photo");
        std::sort(photos.begin(), photos.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return photos;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        m_base->server().route("GET", "/ci/user/img/dl", [](const SimRequest& request) {
            const QString path = request.queryItems.value("path").toString();
            if (path == QLatin1String("narrow.png"))
                return SimResponse::bytes(png(Qt::red, QSize(100, 80)), "image/png");
            if (path == QLatin1String("phone.png"))
                return SimResponse::bytes(TestSupport::plainPng(Qt::green, kPhonePhoto), "image/png");
            if (path == QLatin1String("wide.png"))
                return SimResponse::bytes(png(Qt::blue, QSize(710, 400)), "image/png").withDelay(100);
            return SimResponse::text("missing", 404);
        });
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    void textsOfTheRecord() {
        PVAddRepairDetailVC* detail = open(record(2, 2, QString(), QStringLiteral("厨房水龙头漏水")));
        QWidget* view = detail->view();
        QCOMPARE(detail->title(), QStringLiteral("报修"));
        QCOMPARE(label(view, "titleLabel")->text(), QStringLiteral("栖木花园 一期1栋1单元101室"));
        QCOMPARE(label(view, "typeLabel")->text(), QStringLiteral("水电燃气"));
        QVERIFY(!label(view, "typeImageView")->pixmap().isNull());
        QCOMPARE(label(view, "timeLabel")->text(), QStringLiteral("2024-09-02 08:15"));
        QCOMPARE(label(view, "statusLabel")->text(), QStringLiteral("维修中"));
        QCOMPARE(label(view, "typeImageView")->y(), label(view, "statusLabel")->geometry().bottom() + 1 + 10);
        // Three blanks before the text, 6 points between lines.
        QLabel* content = label(view, "contentLabel");
        QTextDocument shown;
        shown.setHtml(content->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("   厨房水龙头漏水"));
        QCOMPARE(shown.begin().blockFormat().lineHeight(), 6.0);
        QCOMPARE(shown.begin().blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        QCOMPARE(detail->viewForImageHeight(), 0);
        // The page set the loader's shared "Accept" header.
        QCOMPARE(RemoteImageLoader::shared()->valueForHTTPHeaderField("Accept"),
                 PVAddRepairDetailVC::kAcceptHeader);
    }

    void unknownTypeAndStatus() {
        PVAddRepairDetailVC* detail = open(record(4, 7, QString()));
        QCOMPARE(label(detail->view(), "typeLabel")->text(), QString());
        QVERIFY(label(detail->view(), "typeImageView")->pixmap().isNull());
        QCOMPARE(label(detail->view(), "statusLabel")->text(), QString());
    }

    // No "img", or only empty names: no photo, the area keeps its height.
    void noPhotosKeepTheArea_data() {
        QTest::addColumn<QVariant>("img");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("null") << QVariant::fromValue(nullptr);
        QTest::newRow("commas") << QVariant(QStringLiteral(","));
    }
    void noPhotosKeepTheArea() {
        QFETCH(QVariant, img);
        PVAddRepairDetailVC* detail = open(record(1, 0, img));
        QVERIFY(detail->viewForImageHeight() > 0);
        QVERIFY(photosByTop(detail).isEmpty());
        QVERIFY(m_base->server().requests("/ci/user/img/dl").isEmpty());
    }

    // A photo narrower than the screen less 20 keeps its size, a wider one is scaled down; each is
    // centred; they stack from the top in the order they were filed, as the list shows them,
    // however their loads finish; a missing one shows the placeholder.
    void photosStackInTheirOrder() {
        PVAddRepairDetailVC* detail = open(record(3, 0, QStringLiteral("wide.png,,narrow.png,missing.png")));
        const int widest = Screen::width() - 20;
        QTRY_COMPARE(photosByTop(detail).size(), 3);
        QTRY_VERIFY(m_base->server().requests("/ci/user/img/dl").size() == 3);
        const QSize wide(widest, qRound(widest * 400.0 / 710));
        const QSize placeholder =
            Image::named(PVAddRepairDetailVC::kPlaceholder).deviceIndependentSize().toSize();
        QTRY_COMPARE(detail->viewForImageHeight(),
                     5 + 80 + 10 + placeholder.height() + 10 + wide.height() + 10);

        const QList<QLabel*> photos = photosByTop(detail);
        QList<QSize> sizes;
        int top = 5;
        for (QLabel* photo : photos) {
            QCOMPARE(photo->y(), top);
            QCOMPARE(photo->x(), (Screen::width() - photo->width()) / 2);
            top = photo->geometry().bottom() + 1 + 10;
            sizes.append(photo->size());
        }
        // The slow wide photo finished last and still stands first, as it was filed.
        QCOMPARE(sizes, (QList<QSize>{wide, QSize(100, 80), placeholder}));
        QCOMPARE(shownColour(photos.first()), QColor(Qt::blue));
        QCOMPARE(shownColour(photos.at(1)), QColor(Qt::red));

        // Every photo address ends with "&type=1" and went out with the shared header.
        for (const SimRequest& request : m_base->server().requests("/ci/user/img/dl")) {
            QCOMPARE(request.queryItems.value("type").toString(), QStringLiteral("1"));
            QCOMPARE(request.header("Accept"), PVAddRepairDetailVC::kAcceptHeader);
        }
    }

    // A photo filed from a phone at its full resolution shows, scaled down, not the placeholder.
    void aPhoneSizedPhotoShows() {
        PVAddRepairDetailVC* detail = open(record(3, 0, QStringLiteral("phone.png")));
        const int widest = Screen::width() - 20;
        const QSize shown(widest, qRound(widest * double(kPhonePhoto.height()) / kPhonePhoto.width()));
        QTRY_COMPARE(detail->viewForImageHeight(), 5 + shown.height() + 10);
        const QList<QLabel*> photos = photosByTop(detail);
        QCOMPARE(photos.size(), 1);
        QCOMPARE(photos.first()->size(), shown);
        QCOMPARE(shownColour(photos.first()), QColor(Qt::green));
    }
};

NW_TEST(RepairDetailTest)

#include "RepairDetailTest.moc"
