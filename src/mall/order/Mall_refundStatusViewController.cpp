/*
 * Shows how far an order's refund has come: a track of steps with their times, the amount, the
 * account it returns to and, for a refusal, the reason. viewDidLoad picks the product or service
 * path, load posts the order id, and loaded unpacks the answer, whose shape differs between the
 * two. Two small adapters then turn the record into a Progress and the names of its fields, so
 * that showRecord can draw both kinds alike. loadView builds every view in its starting look and
 * tags it with its step, counted from 1, and later updates find the views by that tag.
 */
#include "Mall_refundStatusViewController.h"

#include "LSShoppingOrderController.h"
#include "Mall_orderListViewController.h"
#include "Mall_orderMessViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/PageOnStack.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPainter>

namespace {
const QColor kPlainText = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kTrack = QColor(221, 221, 221);
// Indexed by step - 1 while loadView counts up to kSteps, so the array needs an entry for each
// step.
const char* const kCaptions[] = {"提交申请", "退款审核", "退款完成"};
// Tops inside the 124-point track. With the heights given in loadView, the marker takes 14 to 36,
// the icon 42 to 66, the caption 74 to 94 and the time 96 to 114, so none of the rows overlap.
constexpr int kMarkerTop = 14;
constexpr int kIconTop = 42;
constexpr int kIconSize = 24;
constexpr int kCaptionTop = 74;
constexpr int kTimeTop = 96;
constexpr int kTrackHeight = 124;

// These property names link paintedPicture, which reads them while painting, with setPicture,
// which changes them.
const QString kImageName = QStringLiteral("imageName");
const QString kImageInset = QStringLiteral("imageInset");

// A picture view: draws the picture named by its "imageName" property within its bounds less
// "imageInset" on every side (fractions of a point kept).
QWidget* paintedPicture(QWidget* parent, const QString& name, const QRect& frame, const QString& image) {
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    view->setGeometry(frame);
    view->setProperty(kImageName.toLatin1().constData(), image);
    view->setProperty(kImageInset.toLatin1().constData(), 0.0);
    // Picture and inset are looked up at each paint and not captured, so a view can change its
    // look without a new painter.
    Layer::of(view)->setContentPainter([view](QPainter& painter) {
        const qreal inset = view->property(kImageInset.toLatin1().constData()).toDouble();
        const QPixmap picture = Image::named(view->property(kImageName.toLatin1().constData()).toString());
        // A name that yields no picture leaves the view blank.
        if (picture.isNull()) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the remaining rectangle without keeping its proportions. An
        // inset of 2 in a 24 by 24 view draws it 20 by 20.
        painter.drawPixmap(QRectF(view->rect()).adjusted(inset, inset, -inset, -inset), picture,
                           QRectF(picture.rect()));
    });
    return view;
}

void setPicture(QWidget* view, const QString& image, qreal inset) {
    view->setProperty(kImageName.toLatin1().constData(), image);
    view->setProperty(kImageInset.toLatin1().constData(), inset);
    // Changing a dynamic property does not repaint a widget, so the repaint is requested here.
    view->update();
}

QLabel* stepLabel(QWidget* parent, const QString& name, const QRect& frame, qreal size,
                  Qt::Alignment alignment = Qt::AlignCenter) {
    auto* shown = new QLabel(parent);
    shown->setObjectName(name);
    shown->setGeometry(frame);
    shown->setFont(Font::systemFontOfSize(size));
    shown->setAlignment(alignment);
    MallPageSupport::setTextColour(shown, kPlainText);
    return shown;
}
} // namespace

// --- the record's values ---

Mall_refundStatusViewController::Progress
Mall_refundStatusViewController::productProgress(const QVariant& status) {
    // Maps the status text to the step reached and whether the refund was refused. A refusal
    // belongs to the review, so REFUNDCANCEL gives step 2 with the refused flag. A code not listed
    // here gives a default Progress.
    const QString code = Foundation::textOf(status);
    if (code == QLatin1String("YGTAPWATER")) return {1, false};
    if (code == QLatin1String("REFUNDWAIT")) return {2, false};
    if (code == QLatin1String("REFUNDSUCCESS")) return {3, false};
    if (code == QLatin1String("REFUNDCANCEL")) return {2, true};
    return {};
}

Mall_refundStatusViewController::Progress
Mall_refundStatusViewController::serviceProgress(const QVariant& refundStatus) {
    // A missing status counts as 0, the first step. Other values go through their text, so the
    // number 1 and the text "1" both give step 2, and 3 gives step 2 refused. Text that is not a
    // whole number, or a number outside 0 to 3, gives a default Progress.
    int status = 0;
    if (!Foundation::isNil(refundStatus)) {
        bool ok = false;
        status = refundStatus.toString().toInt(&ok);
        if (!ok) return {};
    }
    switch (status) {
    case 0:
        return {1, false};
    case 1:
        return {2, false};
    case 2:
        return {3, false};
    case 3:
        return {2, true};
    default:
        return {};
    }
}

// Cuts the year and the seconds from a time: "2000-01-02 03:04:05" becomes "01-02 03:04", which is
// 11 characters from position 5.
QString Mall_refundStatusViewController::stepTime(const QVariant& time) {
    // A null or missing time shows nothing; a short one what it has from position 5 on.
    return Foundation::textOf(time).mid(5, 11);
}

QString Mall_refundStatusViewController::moneyText(const QVariant& fen) {
    return QStringLiteral("共：%1元").arg(Money::fromFen(fen).yuanText());
}

// An empty name stands for a channel this page cannot name, and showRecord then hides the line
// about the paying account.
QString Mall_refundStatusViewController::channelName(const QVariant& payChannel) {
    const QString channel = Foundation::textOf(payChannel);
    if (channel == QLatin1String("wechat")) return QStringLiteral("微信");
    if (channel == QLatin1String("alipay")) return QStringLiteral("支付宝");
    return QString();
}

// --- the page ---

Mall_refundStatusViewController::Mall_refundStatusViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_refundStatusViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor(242, 242, 242)));
    const int width = view->width();

    auto* track = new QWidget(view);
    track->setAttribute(Qt::WA_StyledBackground, true);
    track->setStyleSheet(QStringLiteral("background: white;"));
    track->setGeometry(0, 10, width, kTrackHeight);
    // Whole-number division gives each step an equal column. For three steps on a width of 375 the
    // pitch is 125, and the centres fall at 62, 187 and 312.
    const int pitch = width / kSteps;
    auto centreOf = [pitch](int step) { return pitch * (step - 1) + pitch / 2; };
    // The lines first, so that the icons lie over their ends.
    for (int step = 1; step < kSteps; ++step) {
        auto* line = new QWidget(track);
        line->setObjectName(QStringLiteral("lineLabel%1").arg(step));
        line->setAttribute(Qt::WA_StyledBackground, true);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(kTrack.name()));
        // Fills the gap between two icons. With a pitch of 125 the first line runs from 62 + 12 =
        // 74 over 101 points to 175, the left edge of the icon centred at 187. Its top is 42 + 12
        // - 1 = 53, so its 2 points straddle the icons' middle at 54.
        line->setGeometry(centreOf(step) + kIconSize / 2, kIconTop + kIconSize / 2 - 1, pitch - kIconSize, 2);
        // Line n joins steps n and n + 1, which is why changeViewStytle colours only lines whose
        // tag is below the step reached.
        Tag::set(line, step);
        m_lineLabelArry << line;
    }
    for (int step = 1; step <= kSteps; ++step) {
        const int centre = centreOf(step);
        QWidget* marker =
            paintedPicture(track, QStringLiteral("locationImageView%1").arg(step),
                           QRect(centre - 9, kMarkerTop, 18, 22), QStringLiteral("refund_loction"));
        // Markers and times stay hidden until a record is shown, so a page that is still loading,
        // or whose load failed, shows just the grey track.
        marker->hide();
        Tag::set(marker, step);
        m_locationImageViewArry << marker;
        QWidget* icon = paintedPicture(track, QStringLiteral("walletImageView%1").arg(step),
                                       QRect(centre - kIconSize / 2, kIconTop, kIconSize, kIconSize),
                                       QStringLiteral("refund_walletGray"));
        Tag::set(icon, step);
        m_walletImageViewArry << icon;
        QLabel* caption = stepLabel(track, QStringLiteral("statusLabel%1").arg(step),
                                    QRect(centre - pitch / 2, kCaptionTop, pitch, 20), 14);
        caption->setText(QString::fromUtf8(kCaptions[step - 1]));
        Tag::set(caption, step);
        m_statusLabelArry << caption;
        QLabel* time = stepLabel(track, QStringLiteral("timeLabel%1").arg(step),
                                 QRect(centre - pitch / 2, kTimeTop, pitch, 18), 12);
        time->hide();
        Tag::set(time, step);
        m_timeLabelArry << time;
    }

    auto* amount = new QWidget(view);
    amount->setAttribute(Qt::WA_StyledBackground, true);
    amount->setStyleSheet(QStringLiteral("background: white;"));
    const int amountTop = 10 + kTrackHeight + 10;
    amount->setGeometry(0, amountTop, width, 64);
    m_moneyLabel = stepLabel(amount, QStringLiteral("moneyLabel"), QRect(15, 8, width - 30, 24), 16,
                             Qt::AlignLeft | Qt::AlignVCenter);
    MallPageSupport::setTextColour(m_moneyLabel, QColor::fromRgbF(0.188f, 0.125f, 0.11f));
    m_describeLabel = stepLabel(amount, QStringLiteral("describeLabel"), QRect(15, 34, width - 30, 22), 13,
                                Qt::AlignLeft | Qt::AlignVCenter);
    // showRecord gives this label a coloured span, which needs rich text. That is also why the
    // channel name is escaped there.
    m_describeLabel->setTextFormat(Qt::RichText);
    m_describeLabel->hide();

    // The amount card starts at 10 + 124 + 10 = 144 and is 64 high, so the refusal box starts at
    // 144 + 64 + 18 = 226.
    const int refuseTop = amountTop + 64 + 18;
    // The arrow ends exactly at the box's top edge and is centred under step 2, the step at which
    // both progress mappings place a refusal.
    m_upArrowImageView =
        paintedPicture(view, QStringLiteral("upArrowImageView"), QRect(centreOf(2) - 8, refuseTop - 8, 16, 8),
                       QStringLiteral("refund_upArrow"));
    m_upArrowImageView->hide();
    m_refuseView = new QWidget(view);
    m_refuseView->setObjectName(QStringLiteral("refuseView"));
    m_refuseView->setGeometry(15, refuseTop, width - 30, 90);
    Layer::of(m_refuseView)->setBackgroundColor(Qt::white);
    QLabel* reasonCaption = stepLabel(m_refuseView, QStringLiteral("refuseCaption"),
                                      QRect(10, 6, width - 50, 20), 14, Qt::AlignLeft | Qt::AlignVCenter);
    reasonCaption->setText(QStringLiteral("驳回原因："));
    m_refuseReasonLabel = stepLabel(m_refuseView, QStringLiteral("refuseReasonLabel"),
                                    QRect(10, 28, width - 50, 56), 13, Qt::AlignLeft | Qt::AlignTop);
    m_refuseReasonLabel->setWordWrap(true);
    m_refuseView->hide();
    setView(view);
}

void Mall_refundStatusViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    // The kind of order and its id are used as soon as the view has loaded, so the opener must set
    // both before showing the page.
    if (m_isFromMall)
        loadRefundStatusInfoWithOrderId(m_orderId);
    else
        serviceRefundStatusInfoWithOrderId(m_orderId);
}

void Mall_refundStatusViewController::loadRefundStatusInfoWithOrderId(const QString& orderId) {
    Q_UNUSED(orderId);
    load(kProductPath);
}

void Mall_refundStatusViewController::serviceRefundStatusInfoWithOrderId(const QString& orderId) {
    Q_UNUSED(orderId);
    load(kServicePath);
}

void Mall_refundStatusViewController::load(const QString& path) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    // The page can be closed before the answer comes. A late reply then finds a null pointer and
    // touches none of the views.
    const QPointer<Mall_refundStatusViewController> self(this);
    HttpTask* request = client->postMethod(
        path, QVariantMap{{QStringLiteral("orderId"), m_orderId}},
        [self](const QVariant& reply) {
            if (!self) return;
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::Success) {
                ProgressHUD::dismiss(self);
                self->loaded(reply.toMap().value(ReplyEnvelope::Data));
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                UIAlertTool::showLoginOutAlertView(self, {}, {}, true);
            } else {
                ProgressHUD::showError(ReplyEnvelope::message(reply));
            }
        },
        [](const QString&) { ProgressHUD::showError(MallPageSupport::kNetworkError); }, false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void Mall_refundStatusViewController::loaded(const QVariant& data) {
    // A product order answers with a list, of which only the first record is shown, and a service
    // order with the record itself. An empty list or a value of another type leaves the page as
    // loadView built it.
    if (m_isFromMall) {
        const QVariantList records = Values::list(data);
        if (!records.isEmpty() && records.first().typeId() == QMetaType::QVariantMap) {
            m_data = records.first().toMap();
            setUpViewWithInfo(m_data);
        }
    } else if (data.typeId() == QMetaType::QVariantMap) {
        m_data = data.toMap();
        serviceSetUpViewWithInfo(m_data);
    }
}

void Mall_refundStatusViewController::setUpViewWithInfo(const QVariantMap& info) {
    // The time keys are listed in step order, since showRecord picks the one at step - 1.
    showRecord(info, productProgress(info.value(QStringLiteral("status"))),
               {QStringLiteral("beginTime"), QStringLiteral("acceptedTime"), QStringLiteral("endTime")},
               QStringLiteral("actualAmount"), QStringLiteral("operRemark"));
}

void Mall_refundStatusViewController::serviceSetUpViewWithInfo(const QVariantMap& info) {
    // The same three steps as for a product order, read from the service record's own field names.
    showRecord(info, serviceProgress(info.value(QStringLiteral("refundStatus"))),
               {QStringLiteral("rawTime"), QStringLiteral("auditTime"), QStringLiteral("endTime")},
               QStringLiteral("refundAmount"), QStringLiteral("confirmMsg"));
}

// Draws either kind of record, with the caller naming the fields to read. It relies on the views
// made by loadView, so the view must be loaded first.
void Mall_refundStatusViewController::showRecord(const QVariantMap& info, Progress progress,
                                                 const QStringList& timeKeys, const QString& amountKey,
                                                 const QString& reasonKey) {
    if (progress.refused) {
        m_upArrowImageView->show();
        m_refuseView->show();
        Layer* layer = Layer::of(m_refuseView);
        layer->setCornerRadius(5);
        layer->setBorderWidth(1);
        layer->setBorderColor(QColor::fromRgbF(0.85f, 0.85f, 0.85f));
        m_refuseReasonLabel->setText(Foundation::textOf(info.value(reasonKey)));
    }
    // Colours the track first; the loop after it fills in the times. At step 2 the first two times
    // are shown and the third stays hidden.
    changeViewStytle(progress.step, progress.refused);
    for (QLabel* time : std::as_const(m_timeLabelArry)) {
        const int step = Tag::of(time);
        if (step <= progress.step)
            dealTimeLabelShow(info.value(timeKeys.value(step - 1)), time);
        else
            time->hide();
    }
    m_moneyLabel->setText(moneyText(info.value(amountKey)));
    const QString channel = channelName(info.value(QStringLiteral("payChannel")));
    // The line is both hidden and emptied when the channel has no name, so no half sentence about
    // the account appears.
    m_describeLabel->setVisible(!channel.isEmpty());
    m_describeLabel->setText(channel.isEmpty()
                                 ? QString()
                                 : QStringLiteral("款项将退回至<span style=\"color:%1\">%2</span>付款账户")
                                       .arg(kGold.name(), channel.toHtmlEscaped()));
}

void Mall_refundStatusViewController::changeViewStytle(int step, bool refuse) {
    const QColor mark = refuse ? kRed : kGold;
    for (QWidget* marker : std::as_const(m_locationImageViewArry)) {
        const bool current = Tag::of(marker) == step;
        marker->setVisible(current);
        if (current)
            setPicture(marker,
                       refuse ? QStringLiteral("refund_loctionRed") : QStringLiteral("refund_loction"), 0);
    }
    for (QWidget* icon : std::as_const(m_walletImageViewArry)) {
        const int tag = Tag::of(icon);
        if (tag <= step)
            setPicture(icon, refuse ? QStringLiteral("refund_walletRed") : QStringLiteral("refund_wallet"),
                       tag == step ? kCurrentInset : 0);
    }
    for (QWidget* line : std::as_const(m_lineLabelArry))
        if (Tag::of(line) < step) line->setStyleSheet(QStringLiteral("background: %1;").arg(mark.name()));
    for (QLabel* caption : std::as_const(m_statusLabelArry)) {
        const int tag = Tag::of(caption);
        if (tag <= step) MallPageSupport::setTextColour(caption, mark);
        // The refusal takes the place of the review caption, as step 2 is where it happens.
        if (refuse && tag == 2) caption->setText(kRejected);
    }
}

void Mall_refundStatusViewController::dealTimeLabelShow(const QVariant& time, QLabel* stepLabel) {
    // The label is shown even when the record has no time for this step; its text is then empty.
    stepLabel->show();
    stepLabel->setText(stepTime(time));
}

// When the page was opened from the reason page, going back pops to the nearest order list or
// order page and so skips the reason page, whose request has already been accepted. If no such
// page is on the stack, or this page was opened from elsewhere, the ordinary back action applies.
void Mall_refundStatusViewController::back(QAbstractButton* sender) {
    NavigationController* nav = navigationController();
    // Back to the nearest page the refund request may have come from: an order list or an order.
    if (ViewController* page =
            m_isFromReasonVC
                ? PageOnStack::nearest<Mall_orderListViewController, Mall_orderMessViewController,
                                       LSShoppingOrderController>(nav)
                : nullptr) {
        // The load may still be waiting for its answer, so the busy display is cleared before the
        // page leaves.
        ProgressHUD::dismiss(this);
        nav->popToViewController(page, true);
        return;
    }
    PVBaseViewController::back(sender);
}
