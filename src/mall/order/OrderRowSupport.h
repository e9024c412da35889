#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class ViewController;

// What the order list's rows share: their two button looks, the texts of order fields, the
// picture addresses and pictures, and the one way a row calls the mall API server for an order.
namespace OrderRowSupport {

inline const QString kAlertTitle = QStringLiteral("提示");
inline const QString kBackTitle = QStringLiteral("返回");
inline const QString kConfirmTitle = QStringLiteral("确认");
inline const QString kListPlaceholder = QStringLiteral("moren_list80W80H");
inline const QString kServicePlaceholder = QStringLiteral("moren_activityGoods");

// The accent look: orange (1, 0.753, 0) background and border, white title.
void accent(QPushButton* button);
// The outline look: corner radius 3, white background, a 0.5-point border of white level 0.776,
// title of white level 0.502.
void outline(QPushButton* button);
// Shows the button with its title (spaces kept) and look.
void showButton(QPushButton* button, const QString& title, bool accentLook);

// The image server's address followed directly by the path.
QUrl directImageUrl(const QString& path);
// The image server's address joined with the path as a path component (one "/" between them).
QUrl componentImageUrl(const QString& path);
inline const QColor kDarkText = QColor::fromRgbF(0.188f, 0.125f, 0.11f);
inline const QColor kGreyText = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
inline const QColor kRowGap = QColor(242, 242, 242);

// A label of the rows' look, named for tests; it shows its text as plain text (server texts).
QLabel* label(QWidget* parent, const char* name, qreal size, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A button of the rows (no focus), named for tests; hidden until a status shows it.
QPushButton* button(QWidget* parent, const char* name);
// A white card over the row's content from y to its end, behind the row's parts.
void whiteCard(QWidget* content, const QRect& frame);

// A picture view of the given size that fills its frame with the picture (clipped).
QLabel* pictureView(QWidget* parent);
// Loads the picture into the view over the placeholder (failed addresses are tried again).
void loadPicture(QLabel* view, const QUrl& url, const QString& placeholder,
                 bool lowPriorityRevalidated = false);

// A form POST of {"orderId"} on the mall API's form client for an order shown on `page` (the
// list for a row, the detail itself): the busy indicator "请稍后..." (its cancel cancels
// that request); code 200 closes it (with `successText` as the success text when
// given) and runs `success`; 400 closes it and shows the shared re-login alert over `page`;
// another code closes it with the reply's "msg" as an error; a failed request with
// "网络异常，请稍后再试". A cancel by the resident is no failure: nothing more is shown. After a
// cancel, a refusal or a failure the order's state is in doubt: a page that is an OrderRereader
// reads its orders again (once the error has been shown), through its act gate, which lets no
// order call go before that read has ended (a tap then reads in place of calling). `context`
// bounds the success callback.
void postOrderCall(const QString& path, const QString& orderId, const QString& successText,
                   QPointer<ViewController> page, QObject* context, std::function<void()> success);

// A two-button alert "提示" / message with "返回" and the confirming title over the page.
void confirm(ViewController* page, const QString& message, const QString& confirmTitle,
             std::function<void()> confirmed);

} // namespace OrderRowSupport
