/*
 * Checks that a status message takes over the busy indicator, with its own picture and text, and
 * then disappears by itself.
 */
#include "ui/StatusMessage.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QTest>

class StatusMessageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The status message replaces what the busy indicator showed and goes after 1 s.
    void replacesTheBusyIndicatorAndGoes() {
        Window window;
        window.makeKeyAndVisible();
        // The rate is set before the message starts its countdown; QTRY_VERIFY at the end polls
        // for up to five seconds.
        Timer::setRate(20);
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), [] {});
        StatusMessage::show(QStringLiteral("请输入正确的手机号"));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Image);
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请输入正确的手机号"));
        QCOMPARE(ProgressHUD::title(), QString());
        // The busy indicator was shown with a cancel callback, so this proves that the callback
        // went with it.
        QVERIFY(!ProgressHUD::hasCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
};

NW_TEST(StatusMessageTest)
#include "StatusMessageTest.moc"
