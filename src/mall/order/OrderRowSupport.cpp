/*
 * Creates and styles the widgets of the order rows, builds picture addresses, and sends order
 * calls. postOrderCall() asks the page's act gate for leave, sends the request, and tells the gate
 * how it ended, so that the gate can have the orders read again when the outcome is in doubt.
 * OrderRereader::gateOf(), defined at the end, finds or creates that gate and connects it to the
 * page's own read.
 */
#include "OrderRowSupport.h"

#include "OrderRereader.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/net/HttpClient.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/StyleSheet.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

namespace OrderRowSupport {

namespace {
const QColor kAccent = QColor::fromRgbF(1, 0.753f, 0);
// How long an order call's error shows (the busy indicator's own time).
constexpr double kErrorSeconds = 1.0;
} // namespace

// The single arg() fills both %1 places, so background and border share one colour, which name()
// writes as #ffc000.
void accent(QPushButton* button) {
    StyleSheet::set(button,
                    QStringLiteral("QPushButton { background: %1; border: 1px solid %1; color: white; }")
                        .arg(kAccent.name()));
}

// One arg() call with two values fills %1 with the border colour #c6c6c6 and %2 with the text
// colour #808080.
void outline(QPushButton* button) {
    StyleSheet::set(button, QStringLiteral("QPushButton { background: white; border: 0.5px solid %1; "
                                           "border-radius: 3px; color: %2; }")
                                .arg(QColor::fromRgbF(0.776f, 0.776f, 0.776f).name(),
                                     QColor::fromRgbF(0.502f, 0.502f, 0.502f).name()));
}

void showButton(QPushButton* button, const QString& title, bool accentLook) {
    button->setText(title);
    if (accentLook)
        accent(button);
    else
        outline(button);
    button->show();
}

// Adds no separator, so a slash must come from the server address or the path where one is needed.
QUrl directImageUrl(const QString& path) {
    return QUrl(ServerAddress::imageServer() + path);
}

// Strips every slash at the joint before adding one: a base "img//" and a path "/a/b.png" give
// "img/a/b.png". An empty path leaves the base with a closing slash.
QUrl componentImageUrl(const QString& path) {
    QString base = ServerAddress::imageServer();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString component = path;
    while (component.startsWith(QLatin1Char('/')))
        component.remove(0, 1);
    return QUrl(base + QLatin1Char('/') + component);
}

QLabel* label(QWidget* parent, const char* name, qreal size, const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setAlignment(alignment);
    // Rows show server texts (product names, units, shops): as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(Font::systemFontOfSize(13));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

void whiteCard(QWidget* content, const QRect& frame) {
    auto* card = new QWidget(content);
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("background: white;"));
    card->setGeometry(frame);
    // Siblings stack in order of creation, so without this the card would cover the parts created
    // before it.
    card->lower();
}

QLabel* pictureView(QWidget* parent) {
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    return view;
}

void loadPicture(QLabel* view, const QUrl& url, const QString& placeholder, bool lowPriorityRevalidated) {
    RemoteImageLoader::Options options = RemoteImageLoader::RetryFailed;
    if (lowPriorityRevalidated) options |= RemoteImageLoader::LowPriority | RemoteImageLoader::RefreshCached;
    RemoteImageLoader::shared()->setImageWithURL(view, url, Image::named(placeholder), {}, options);
}

void postOrderCall(const QString& path, const QString& orderId, const QString& successText,
                   QPointer<ViewController> page, QObject* context, std::function<void()> success) {
    // Null for a page that is not an OrderRereader; its calls then go out with no gate to hold
    // them back.
    const QPointer<ActGate> gate = OrderRereader::gateOf(page);
    if (gate && !gate->begin()) return; // the orders are read again first
    // Bounds `success` alone. The gate and the indicator are still told the result after `context`
    // is gone.
    const QPointer<QObject> guard(context);
    // Once begin() has let the call through, each branch of the handler must end in accepted() or
    // unsettled(), as the gate learns the outcome from nowhere else here. A new branch needs the
    // same.
    HttpTask* request = MallRequest::send(
        AppHTTPClient::sharePravo(), HttpClient::kPost, path,
        QVariantMap{{QStringLiteral("orderId"), orderId}},
        [guard, gate, page, successText, success](const QVariant& reply, const FailedRequest& failed) {
            if (failed.isFailure()) {
                // A cancel by the resident shows nothing (RequestOutcome); a failure its text. Either
                // way the order's state is in doubt: it is read again (once the error has been shown).
                ProgressHUD::showError(MallPageSupport::kNetworkError, kErrorSeconds);
                // A cancel leaves no error text to wait for, so the read starts after 0 seconds; a
                // failure delays it by the 1 second its text shows.
                if (gate)
                    gate->unsettled(ActGate::ReadAgain::Now, failed.error.isCancelled() ? 0 : kErrorSeconds);
                return;
            }
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::Success) {
                if (successText.isEmpty())
                    ProgressHUD::dismiss(page);
                else
                    ProgressHUD::showSuccess(successText);
                // The gate is told before `success` runs, so whatever `success` starts meets a
                // gate that already knows this call ended.
                if (gate) gate->accepted();
                if (guard && success) success();
                return;
            }
            // Handled before the general refusal below, which would show the reply's message
            // instead of the re-login alert. The new read is left to the next act rather than
            // started under that alert.
            if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(page);
                if (gate) gate->unsettled(ActGate::ReadAgain::AtNextAct);
                if (page) UIAlertTool::showLoginOutAlertView(page, {}, {}, false);
                return;
            }
            ProgressHUD::showError(ReplyEnvelope::message(reply), kErrorSeconds);
            if (gate) gate->unsettled(ActGate::ReadAgain::Now, kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// The callback for the back button is empty, so `confirmed` runs just for the confirming title.
void confirm(ViewController* page, const QString& message, const QString& confirmTitle,
             std::function<void()> confirmed) {
    UIAlertTool::shared()->showAlertView(page, kAlertTitle, message, kBackTitle, confirmTitle,
                                         std::move(confirmed), {});
}

} // namespace OrderRowSupport

// The dynamic_cast yields nullptr for a null page too, so callers may pass a page that has gone. A
// gate already held by the page is reused, which makes all its rows wait on the same one.
ActGate* OrderRereader::gateOf(ViewController* page) {
    auto* rereader = dynamic_cast<OrderRereader*>(page);
    if (!rereader) return nullptr;
    if (ActGate* gate = ActGate::of(page)) return gate;
    const QPointer<ViewController> weak(page);
    return new ActGate(
        page,
        [weak, rereader](ActGate::Settled settled) {
            // `rereader` is a raw pointer to the same object as the page, so `weak` must be
            // checked before it is used. The overload called here stores `settled` before starting
            // the page's read; if the page is gone, `settled` is dropped uncalled.
            if (weak) rereader->rereadOrders(std::move(settled));
        },
        MallPageSupport::kNetworkError);
}
