/*
 * Opens the complaint detail with a hand-made record and checks its texts, colours and photo area.
 * The record is handed over before the page is shown, and its photo addresses point at a simulated
 * server that answers with different delays. Text checks can follow at once, while photo checks
 * first wait for the area's height, which settles when the loads have finished. The expected
 * positions come from the image sizes and a gap of 10 points above, between and below the photos.
 */
#include "RepairFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/PVComplaintDetailViewController.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using namespace RepairTest;

// The complaint detail: its texts by kind and reply state, and the photos of "imgUrl".
class ComplaintDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared last so that it is destroyed before the server its pages load photos from.
    std::unique_ptr<Stack> m_stack;

    // The data must be set before the push, since the page is shown with whatever record it holds
    // by then.
    PVComplaintDetailViewController* open(const QVariantMap& data) {
        auto* detail = qobject_cast<PVComplaintDetailViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVComplaintDetailViewController"));
        detail->setData(data);
        m_stack->push(detail);
        return detail;
    }

    // Builds a full address on the simulated server's own origin, so it has to be called after
    // init() has created the server.
    QString address(const QString& name) const {
        return m_base->server().origin() + QStringLiteral("/photos/") + name;
    }

    // Returns the photos from top to bottom. findChildren follows the order of the object tree,
    // which need not be the order on screen, so the labels are sorted by their y.
    static QList<QLabel*> photosByTop(PVComplaintDetailViewController* detail) {
        QList<QLabel*> photos =
            detail->view()->findChild<QWidget*>("answerView")->findChildren<QLabel*>("photo");
        std::sort(photos.begin(), photos.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return photos;
    }

    // Type and reply state are variants because the tests pass them both as numbers and as
    // strings.
    static QVariantMap record(const QVariant& type, const QVariant& replyStatus, const QVariant& imgUrl) {
        QVariantMap r{{"des", QStringLiteral("栖木花园")},
                      {"time", QStringLiteral("2024-08-20 08:05")},
                      {"message", QStringLiteral("电梯经常停在顶层不动")},
                      {"reply", QStringLiteral("已安排检修")},
                      {"type", type},
                      {"replyStatus", replyStatus}};
        // An invalid variant leaves the key out, while one holding nullptr is valid and is
        // inserted as a null. The two cases of noPhotos() depend on this difference.
        if (imgUrl.isValid()) r.insert("imgUrl", imgUrl);
        return r;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        // The delay of 200 makes this photo arrive after the narrow one, which is answered without
        // any, so the loads finish in the reverse of the filed order.
        m_base->server().route("GET", "/photos/wide.png", [](const SimRequest&) {
            return SimResponse::bytes(png(Qt::blue, QSize(1000, 500)), "image/png").withDelay(200);
        });
        m_base->server().route("GET", "/photos/missing.png", [](const SimRequest&) {
            return SimResponse::text("no such photo", 404).withDelay(80);
        });
        m_base->server().route("GET", "/photos/narrow.png", [](const SimRequest&) {
            return SimResponse::bytes(png(Qt::red, QSize(200, 100)), "image/png");
        });
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // The texts by kind and reply state: "type" "2" is a suggestion; "replyStatus" 0 shows the
    // waiting text whatever "reply" holds.
    void texts_data() {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("replyStatus");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reply");
        // The record always holds the reply "已安排检修"; with state 0 the waiting text must appear in
        // its place.
        QTest::newRow("complaint, waiting")
            << QVariant(0) << QVariant(0) << "投诉" << QColor::fromRgbF(0.98f, 0.4f, 0.345f)
            << "complaint_smallComplaint"
            << "未回复"
            << "暂未回复，请等待";
        QTest::newRow("suggestion 2, replied")
            << QVariant("2") << QVariant("1") << "建议" << QColor::fromRgbF(0.322f, 0.706f, 1.0f)
            << "complaint_smallSugesstion"
            << "已回复"
            << "已安排检修";
    }
    void texts() {
        QFETCH(QVariant, type);
        QFETCH(QVariant, replyStatus);
        QFETCH(QString, kind);
        QFETCH(QColor, colour);
        QFETCH(QString, icon);
        QFETCH(QString, status);
        QFETCH(QString, reply);
        PVComplaintDetailViewController* detail = open(record(type, replyStatus, QVariant()));
        QWidget* view = detail->view();
        QCOMPARE(detail->title(), QStringLiteral("投诉建议详情"));
        QCOMPARE(label(view, "titleLabel")->text(), QStringLiteral("栖木花园"));
        QCOMPARE(label(view, "typeLabel")->text(), kind);
        QCOMPARE(label(view, "typeLabel")->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label(view, "typeNameLabel")->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label(view, "typeImageView")->pixmap().toImage(), Image::named(icon).toImage());
        QCOMPARE(label(view, "timeLabel")->text(), QStringLiteral("2024-08-20 08:05"));
        QCOMPARE(label(view, "repeatStatusLabel")->text(), status);
        // The label holds HTML, so it is parsed back into a document: that gives the text without
        // markup and lets the line spacing be read from the first block.
        QTextDocument shown;
        shown.setHtml(label(view, "contentLabel")->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("电梯经常停在顶层不动"));
        QCOMPARE(shown.begin().blockFormat().lineHeight(), 6.0);
        // The reply may be set as rich or plain text and both are accepted; the line spacing can
        // be read only from the rich form.
        QLabel* replyLabel = label(view, "repeatContentLanel");
        if (replyLabel->textFormat() == Qt::RichText) {
            QTextDocument answer;
            answer.setHtml(replyLabel->text());
            QCOMPARE(answer.toPlainText(), reply);
            QCOMPARE(answer.begin().blockFormat().lineHeight(), 6.0);
        } else {
            QCOMPARE(replyLabel->text(), reply);
        }
        QCOMPARE(detail->answerViewHeight(), 0);
    }

    // "imgUrl" without a photo gives a photo area of height 0.
    void noPhotos_data() {
        QTest::addColumn<QVariant>("imgUrl");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("empty") << QVariant("");
        // Splitting this gives nothing but empty pieces, none of which may count as a photo.
        QTest::newRow("commas only") << QVariant(",,");
        QTest::newRow("null") << QVariant::fromValue(nullptr);
    }
    void noPhotos() {
        QFETCH(QVariant, imgUrl);
        PVComplaintDetailViewController* detail = open(record(0, 0, imgUrl));
        QVERIFY(baseMarkerAnswered()); // a photo asked for would have been answered first
        QCOMPARE(detail->answerViewHeight(), 0);
        QVERIFY(photosByTop(detail).isEmpty());
    }

    // "a,,b" gives two photos, stacked in the order they were filed however their loads finish:
    // the late wide one (1000 points: 355 wide at left 10, the aspect ratio kept) before the narrow
    // one (200 points, its own size, centred).
    void photosStackInTheirOrder() {
        PVComplaintDetailViewController* detail =
            open(record(0, 0, QString(address("wide.png") + ",," + address("narrow.png"))));
        // 308 in all. The wide photo is 1000 x 500 scaled to 355 wide, so 177.5 high, rounded to
        // 178. This height is reached only when both photos are in place, so the wait covers both
        // loads.
        QTRY_COMPARE(detail->answerViewHeight(), 10 + 178 + 10 + 100 + 10);
        const QList<QLabel*> photos = photosByTop(detail);
        QCOMPARE(photos.size(), 2);
        // Dividing by 1000.0 keeps the half point; whole-number division would give 177.
        QCOMPARE(photos.at(0)->geometry(), QRect(10, 10, 355, qRound(355 * 500 / 1000.0)));
        QCOMPARE(shownColour(photos.at(0)), QColor(Qt::blue));
        // The left edge is 87, from 175 / 2 in whole numbers, and the top is 198, below the first
        // photo and its gaps.
        QCOMPARE(photos.at(1)->geometry(), QRect((375 - 200) / 2, 10 + 178 + 10, 200, 100));
        QCOMPARE(shownColour(photos.at(1)), QColor(Qt::red));
    }

    // A photo that cannot be loaded shows the placeholder at its own size in its place.
    void photoThatFailsShowsThePlaceholder() {
        PVComplaintDetailViewController* detail = open(record(0, 0, address("missing.png")));
        // Measured in points, not pixels: a high-density image has more pixels than the space it
        // takes up on screen.
        const QSize placeholder =
            Image::named(PVComplaintDetailViewController::kPlaceholder).deviceIndependentSize().toSize();
        // The placeholder gets the same gaps of 10 above and below as a loaded photo and is
        // centred like the narrow one.
        QTRY_COMPARE(detail->answerViewHeight(), 10 + placeholder.height() + 10);
        const QList<QLabel*> photos = photosByTop(detail);
        QCOMPARE(photos.size(), 1);
        QCOMPARE(photos.at(0)->geometry(),
                 QRect((375 - placeholder.width()) / 2, 10, placeholder.width(), placeholder.height()));
    }
};

NW_TEST(ComplaintDetailTest)

#include "ComplaintDetailTest.moc"
