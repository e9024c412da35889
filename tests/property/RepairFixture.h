#pragma once

#include "account/AccountFixture.h"
#include "net/UserAPI.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "property/PVAddRepairDetailVC.h"
#include "property/PVAddRepairVC.h"
#include "property/PVAdviceVC.h"
#include "property/PVRepairVC.h"
#include "property/RequestFormPage.h"
#include "shell/PVAppDelegate.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

// What the repair tests share: a bound house, records as the list receives them, pictures as the
// server sends them.
namespace RepairTest {

using namespace AccountTest;

// A form's add-photo action, run by `act` while its description `textName` is being edited:
// editing ends and the photo sources are offered; 取消 adds nothing.
inline void checkAddPhotoAction(RequestFormPage* form, const char* textName,
                                const std::function<void()>& act) {
    auto* text = form->view()->findChild<QPlainTextEdit*>(QLatin1String(textName));
    QVERIFY(text);
    QWidget* window = form->view()->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    act();
    QVERIFY(!text->hasFocus());
    QTRY_VERIFY(alert());
    QCOMPARE(alert()->buttonTitles(), (QStringList{"从相册中选择", "取消"}));
    QVERIFY(alert()->pressButton("取消"));
    QTRY_VERIFY(!form->presentedViewController());
    QVERIFY(form->imageArry().isEmpty());
}

// The base server's paths of the bind list and of the complaint and repair lists.
inline const QString kBindsPath = QStringLiteral("user/req/binds");
inline const QString kAdviceListPath = QStringLiteral("advice/load");
inline const QString kRepairListPath = QStringLiteral("user/ser/load");

// One page of a list as the base server gives it.
inline QVariantMap listPage(int pageNo, int totalPage, const QVariant& list) {
    return {{"pageNo", pageNo}, {"totalPage", totalPage}, {"result", list}};
}

// The types of the first page's message entries, in order.
inline QVariantList messageTypes() {
    QVariantList types;
    for (const QVariant& entry :
         PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()))
        types.append(entry.toMap().value("type"));
    return types;
}

inline QVariantMap house(const QString& hid = QStringLiteral("6001"),
                         const QString& vid = QStringLiteral("101"),
                         const QString& des = QStringLiteral("栖木花园"),
                         const QString& det = QStringLiteral("一期1栋1单元101室")) {
    return {{"hid", hid}, {"vid", vid}, {"des", des}, {"det", det}};
}

inline QVariantMap record(int type, int status, const QVariant& img,
                          const QString& cnt = QStringLiteral("水管漏水")) {
    QVariantMap r{{"cnt", cnt},
                  {"type", type},
                  {"status", status},
                  {"time", QStringLiteral("2024-09-02 08:15")},
                  {"des", QStringLiteral("栖木花园")},
                  {"det", QStringLiteral("一期1栋1单元101室")}};
    if (img.isValid()) r.insert("img", img);
    return r;
}

using TestSupport::png;

inline QImage picture(const QColor& colour, const QSize& size = QSize(40, 30)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour near the top left corner of what a label shows (invalid when it shows nothing).
inline QColor shownColour(QWidget* view) {
    auto* label = qobject_cast<QLabel*>(view);
    if (!label || label->pixmap().isNull()) return QColor();
    return label->pixmap().toImage().pixelColor(3, 3);
}

// The cell of a poll's row, scrolled into view first (rows off the screen have none).
inline TableViewCell* pollCell(PVAdviceVC* page, int section, int row) {
    page->adviceTableVivew()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle,
                                                     false);
    return page->adviceTableVivew()->cellForRowAtIndexPath({section, row});
}

} // namespace RepairTest
