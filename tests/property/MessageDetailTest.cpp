/*
 * Checks what the message detail page shows for an alarm and for a notice, given a dictionary and
 * a message type. Each test pushes a page through open() and then reads its labels, its image area
 * or the requests that the simulated base server received. init() sets up the server and its image
 * route before the stack, and cleanup() drops them in the opposite order. Pictures arrive
 * asynchronously, so the image tests first wait for the area to reach its final height and only
 * then look at single pictures.
 */
#include "RepairFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/AlarmRecord.h"
#include "property/DetailNoticeVC.h"
#include "property/PhotoColumn.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using namespace RepairTest;

// The message detail: the alarm's text, the notice's text and its images, as they finish.
class MessageDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared after m_base, so it is also destroyed before it when the members go, the same order
    // that cleanup() keeps.
    std::unique_ptr<Stack> m_stack;

    // Sets the dictionary and the type before the push, so that both are in place when the page is
    // shown. Gives null when the storyboard yields something other than a DetailNoticeVC.
    DetailNoticeVC* open(const QVariantMap& dic, const QString& type) {
        auto* detail =
            qobject_cast<DetailNoticeVC*>(Storyboard::instantiate("MainStoryboard", "DetailNoticeVC"));
        if (!detail) return nullptr;
        detail->setDic(dic);
        detail->setMessageType(type);
        return m_stack->push(detail);
    }

    // findChildren() gives the labels in child order, which need not be their order on the page,
    // so they are sorted by y. Index 0 is then the uppermost picture.
    static QList<QLabel*> imagesByTop(DetailNoticeVC* detail) {
        QList<QLabel*> images = detail->viewForImage()->findChildren<QLabel*>("photo");
        std::sort(images.begin(), images.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return images;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // server, the pages or the state of the one before.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        // The answer depends on the path alone: "a" is large and delayed, "b" is small and
        // immediate, so "b" can finish first. Any other path, such as "gone", falls through to the
        // 404.
        m_base->server().route("GET", "/ci/user/img/dl", [](const SimRequest& request) {
            const QString path = request.queryItems.value("path").toString();
            if (path == QLatin1String("a"))
                return SimResponse::bytes(png(Qt::blue, QSize(600, 400)), "image/png").withDelay(100);
            if (path == QLatin1String("b"))
                return SimResponse::bytes(png(Qt::red, QSize(200, 100)), "image/png");
            return SimResponse::text("missing", 404);
        });
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // An alarm: the sensor's name and kind as title, the fixed text (kind 19 still "触发报警"),
    // 220 points high, no image area.
    void alarm() {
        const QVariantMap alarm{{AlarmRecord::AlarmTime, "2026-12-09 07:41"},
                                {AlarmRecord::AlarmRoomId, "栖木花园"},
                                {AlarmRecord::AlarmRoom, "01期01栋01单元01层01号"},
                                {AlarmRecord::AlarmDevId, "13"},
                                {AlarmRecord::AlarmDevName, "大门门磁"},
                                {AlarmRecord::AlarmDevType, "0"},
                                {AlarmRecord::AlarmLateTime, "19"}};
        DetailNoticeVC* detail = open(alarm, "warnMessage");
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("报警消息详情"));
        QWidget* view = detail->view();
        // The device's name, then 探头, then the ending for kind "19". The body text checked below
        // keeps its own fixed wording whatever the kind.
        QCOMPARE(label(view, "titleLb")->text(), QStringLiteral("大门门磁探头低压报警"));
        QCOMPARE(label(view, "dateLb")->text(), QStringLiteral("2026-12-09 07:41"));
        QCOMPARE(label(view, "contentLabel")->text(),
                 QStringLiteral(
                     "栎邻居智慧社区紧急提醒您：\n\n   小区:栖木花园   \n\n   楼栋:01期01栋01单元01层01号  "
                     "\n\n   探头:大门门磁  \n\n发生触发报警,为避免安全隐患，请立即处理！"));
        QCOMPARE(label(view, "contentLabel")->height(), 220);
        QCOMPARE(detail->viewForImageHeight(), 0);
        // Checked on an alarm, which has no pictures: the header is on the shared loader without a
        // picture having been asked for.
        QCOMPARE(RemoteImageLoader::shared()->valueForHTTPHeaderField("Accept"), PhotoColumn::kAcceptHeader);
    }

    // A notice: its title, time and text with 6 points between lines; "我的消息". Without
    // "content" the text is "".
    void noticeText_data() {
        // A QVariant column, because the rows must tell an absent key from a null one: a default
        // QVariant is invalid, while one made from nullptr is valid.
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QVariant(QStringLiteral("周六修剪绿化")) << "周六修剪绿化";
        QTest::newRow("missing") << QVariant() << "";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "";
    }
    void noticeText() {
        QFETCH(QVariant, content);
        QFETCH(QString, shown);
        QVariantMap notice{{"title", "绿化通知"}, {"time", "2026-12-10 09:30"}, {"adj", ""}};
        // Only the "missing" row skips the insert. The "null" row does put a null under the key,
        // and both must end as empty text.
        if (content.isValid()) notice.insert("content", content);
        DetailNoticeVC* detail = open(notice, "gongGaoMessage");
        QCOMPARE(detail->title(), QStringLiteral("我的消息"));
        QCOMPARE(label(detail->view(), "titleLb")->text(), QStringLiteral("绿化通知"));
        QCOMPARE(label(detail->view(), "dateLb")->text(), QStringLiteral("2026-12-10 09:30"));
        QTextDocument document;
        // The label's text is parsed back as HTML: toPlainText() gives the words without markup,
        // and the first block's format gives the line spacing, which the plain text would not
        // show.
        document.setHtml(label(detail->view(), "contentLabel")->text());
        QCOMPARE(document.toPlainText(), shown);
        QCOMPARE(document.begin().blockFormat().lineHeight(), 6.0);
        QCOMPARE(detail->viewForImageHeight(), 0);
    }

    // "a,,b,": two images, each at most 300 wide (600 × 400 at 300 × 200, 200 × 100 as it is),
    // centred, in their order however they finish (a is slower), addresses with "&type=2" and the
    // header.
    void images() {
        DetailNoticeVC* detail =
            open({{"title", "t"}, {"time", "x"}, {"content", "c"}, {"adj", "a,,b,"}}, "systemMessage");
        // 5 above the first picture, 200 for it, 10 between, 100 for the second and 10 below make
        // 325. The sum needs both sizes, so reaching it means that both pictures are laid out.
        QTRY_COMPARE(detail->viewForImageHeight(), 5 + 200 + 10 + 100 + 10);
        const QList<QLabel*> images = imagesByTop(detail);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images.at(0)->geometry(), QRect((Screen::width() - 300) / 2, 5, 300, 200));
        // Blue is the colour served for "a", so this ties the upper place to the first address and
        // not just to a size.
        QCOMPARE(shownColour(images.at(0)), QColor(Qt::blue));
        // The top is 5 + 200 + 10 = 215: the slower first picture still pushes the second down by
        // its full height.
        QCOMPARE(images.at(1)->geometry(), QRect((Screen::width() - 200) / 2, 215, 200, 100));
        const QList<SimRequest> requests = m_base->server().requests("/ci/user/img/dl");
        // The blank entries of "a,,b," are not asked for, hence two requests and not four.
        QCOMPARE(requests.size(), 2);
        for (const SimRequest& request : requests) {
            QCOMPARE(request.queryItems.value("type").toString(), QStringLiteral("2"));
            QCOMPARE(request.header("Accept"), PhotoColumn::kAcceptHeader);
        }
    }

    // An image that does not load shows the placeholder, laid out like an image.
    void failedImageShowsThePlaceholder() {
        DetailNoticeVC* detail = open({{"title", "t"}, {"adj", "gone"}}, "gongGaoMessage");
        const QSize placeholder = Image::named(DetailNoticeVC::kPlaceholder).deviceIndependentSize().toSize();
        // A placeholder that failed to load would have no size, and the height awaited below would
        // shrink to 5 + 0 + 10 without showing anything.
        QVERIFY(!placeholder.isEmpty());
        QTRY_COMPARE(detail->viewForImageHeight(), 5 + placeholder.height() + 10);
        QCOMPARE(imagesByTop(detail).value(0)->size(), placeholder);
    }
};

NW_TEST(MessageDetailTest)
#include "MessageDetailTest.moc"
