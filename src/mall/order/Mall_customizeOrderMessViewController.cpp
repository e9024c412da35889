/*
 * Shows one custom order in detail, with calls to the merchant and the service worker, cancelling
 * or deleting, and a fresh read from the server. setViewInfos fills the views from m_orderDic,
 * first when the view has loaded and again after a reread, and getOrderStatusWithType fits the
 * time lines and the action button to the status. The button's title decides which request
 * useAction starts; success is reported through m_changeResult, after which the page is popped.
 * rereadOrders walks the paged order lists until it finds this order's id, and ends in orderRead,
 * orderGone or a failure that leaves the page as it was.
 */
#include "Mall_customizeOrderMessViewController.h"

#include "NSStringStatus.h"
#include "OrderRowSupport.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QPushButton>

namespace {
// These two titles are more than captions: useAction compares the button's text with them to
// choose the request, so the button must be given its title from these constants.
const QString kCancelTitle = QStringLiteral("取消订单");
const QString kDeleteTitle = QStringLiteral("删除订单");
const QString kCustomOrdersPath = QStringLiteral("service/custom/order/app");
constexpr int kReadPageSize = 10;

QLabel* namedCaption(QWidget* parent, const char* name, const QString& text, const QRect& frame) {
    using namespace OrderRowSupport;
    QLabel* shown = label(parent, name, 13, kGreyText);
    shown->setText(text);
    shown->setGeometry(frame);
    return shown;
}
} // namespace

Mall_customizeOrderMessViewController::Mall_customizeOrderMessViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_customizeOrderMessViewController::loadView() {
    using namespace OrderRowSupport;
    auto* view = new QWidget;
    const int w = Screen::width();
    // The height leaves out the part of the screen above the content, so the positions below count
    // from under the navigation bar.
    view->resize(w, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kRowGap));

    whiteCard(view, QRect(0, 10, w, 44));
    namedCaption(view, "orderNumCaption", QStringLiteral("订单号:"), QRect(15, 10, 50, 44));
    m_orderNumLable = label(view, "orderNumLable", 13, kDarkText);
    m_orderNumLable->setGeometry(65, 10, w - 180, 44);
    m_orderStatusLable = label(view, "orderStatusLable", 14, QColor::fromRgbF(1, 0.753f, 0),
                               Qt::AlignRight | Qt::AlignVCenter);
    m_orderStatusLable->setGeometry(w - 115, 10, 100, 44);

    whiteCard(view, QRect(0, 64, w, 150));
    m_storeNameLable = label(view, "storeNameLable", 15, kDarkText);
    m_storeNameLable->setGeometry(15, 70, w - 125, 34);
    m_phoneBtn = button(view, "phoneBtn");
    m_phoneBtn->setText(QStringLiteral("联系商家"));
    m_phoneBtn->setGeometry(w - 95, 73, 80, 28);
    m_phoneBtn->show();
    namedCaption(view, "qusetionCaption", QStringLiteral("需求描述:"), QRect(15, 106, 70, 20));
    m_qusetionLable = label(view, "qusetionLable", 13, kDarkText, Qt::AlignLeft | Qt::AlignTop);
    m_qusetionLable->setWordWrap(true);
    m_qusetionLable->setGeometry(85, 108, w - 100, 100);

    whiteCard(view, QRect(0, 224, w, 70));
    namedCaption(view, "severUserCaption", QStringLiteral("服务人员:"), QRect(15, 228, 70, 30));
    m_severUserNameLable = label(view, "severUserNameLable", 13, kDarkText);
    m_severUserNameLable->setGeometry(85, 228, w - 100, 30);
    m_workerPhone = label(view, "workerPhone", 13, kDarkText);
    m_workerPhone->setGeometry(15, 258, w - 30, 30);
    m_workerPhoneBtn = button(view, "workerPhoneBtn");
    // The transparent button covers exactly the phone label and is created after it, so it lies on
    // top and a tap anywhere on that line starts the call.
    m_workerPhoneBtn->setGeometry(m_workerPhone->geometry());
    m_workerPhoneBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_workerPhoneBtn->show();

    m_timeView = new QWidget(view);
    m_timeView->setObjectName(QStringLiteral("timeView"));
    m_timeView->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the view itself, so the white background does not pass to the labels
    // inside it.
    m_timeView->setStyleSheet(QStringLiteral("#timeView { background: white; }"));
    // The block above ends at 224 + 70 = 294; 304 keeps the same 10 point gap as between the
    // cards.
    m_timeView->setGeometry(0, 304, w, kTimeViewHeight);
    namedCaption(m_timeView, "creatTimeCaption", QStringLiteral("下单时间:"), QRect(15, 0, 70, 31));
    m_creatTimeLable = label(m_timeView, "creatTimeLable", 13, kGreyText);
    m_creatTimeLable->setGeometry(85, 0, w - 100, 31);
    m_secondTimeNameLabel =
        namedCaption(m_timeView, "secondTimeNameLabel", QStringLiteral("完成时间:"), QRect(15, 31, 70, 31));
    m_endTimeLable = label(m_timeView, "endTimeLable", 13, kGreyText);
    m_endTimeLable->setGeometry(85, 31, w - 100, 31);

    // The action button, hidden until a status gives it a title.
    m_useBtn = button(view, "useBtn");
    // Places the button 15 points under the full-height time view. getOrderStatusWithType works
    // out the same distance again when that view changes its height.
    m_useBtn->setGeometry(w - 95, 304 + kTimeViewHeight + 15, 80, 30);
    outline(m_useBtn);
    m_useBtn->hide();

    connect(m_phoneBtn, &QPushButton::clicked, this, &Mall_customizeOrderMessViewController::tellAction);
    connect(m_workerPhoneBtn, &QPushButton::clicked, this,
            &Mall_customizeOrderMessViewController::workerPhoneAction);
    connect(m_useBtn, &QPushButton::clicked, this, &Mall_customizeOrderMessViewController::useAction);
    setView(view);
}

void Mall_customizeOrderMessViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    setViewInfos();
}

// Gives 0 as long as there is no time view, so it can be asked before the view is loaded.
int Mall_customizeOrderMessViewController::timeViewHeight() const {
    return m_timeView ? m_timeView->height() : 0;
}

// Also runs on a page already on screen after a reread, so each text is set even when the new
// order has nothing for it; otherwise the old value would stay.
void Mall_customizeOrderMessViewController::setViewInfos() {
    using namespace OrderRowSupport;
    // Rounded corners and a gold border on the merchant's phone button.
    m_phoneBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid rgb(255,192,0); border-radius: 4px; "
                       "background: white; color: rgb(255,192,0); }"));
    m_orderNumLable->setText(Values::textOrEmpty(m_orderDic, "orderCode"));
    m_storeNameLable->setText(Values::textOrEmpty(m_orderDic, "merchantName"));
    m_qusetionLable->setText(Values::textOrEmpty(m_orderDic, "extraMsg"));
    m_severUserNameLable->setText(Values::textOnly(m_orderDic, "serviceWorker"));
    const QString workerPhone = Values::textOnly(m_orderDic, "servicePhone");
    // Without a number the label is emptied, so that the caption does not stand there alone.
    m_workerPhone->setText(workerPhone.isEmpty() ? QString()
                                                 : QStringLiteral("服务电话:%1").arg(workerPhone));
    // These two texts serve a status that customStatus does not know, where getOrderStatusWithType
    // returns early. For a known status that method runs afterwards and sets both again.
    m_creatTimeLable->setText(Values::textOrEmpty(m_orderDic, "rawTime"));
    m_endTimeLable->setText(Values::textOnly(m_orderDic, "serviceTime"));
    m_orderStatusLable->setText(
        getOrderStatusWithType(NSStringStatus::statusValue(m_orderDic.value(QStringLiteral("orderStatus")))));
}

// Status 1 is waiting: one time line and the cancel button. Status 2 has two time lines and no
// button. The other known statuses have two time lines and the delete button. The caller puts the
// returned text in the status label.
QString Mall_customizeOrderMessViewController::getOrderStatusWithType(qint64 type) {
    using namespace OrderRowSupport;
    const NSStringStatus::CustomStatus status = NSStringStatus::customStatus(type);
    if (!status.known) return status.text;
    m_creatTimeLable->setText(Values::textOrEmpty(m_orderDic, "rawTime"));
    const bool waiting = type == 1;
    m_secondTimeNameLabel->setVisible(!waiting);
    m_endTimeLable->setVisible(!waiting);
    m_endTimeLable->setText(waiting ? QString() : Values::textOnly(m_orderDic, status.secondTimeField));
    if (type == 2) m_secondTimeNameLabel->setText(status.secondTimeCaption);
    // The resize has to come before the move below, which takes the button's place from the view's
    // new bottom edge.
    m_timeView->resize(m_timeView->width(), waiting ? kOneLineTimeViewHeight : kTimeViewHeight);
    // QRect::bottom() is top + height - 1, hence the + 1. With the view at 304 and a height of 62,
    // bottom() is 365 and the button goes to 381, which is 304 + 62 + 15.
    m_useBtn->move(m_useBtn->x(), m_timeView->geometry().bottom() + 1 + 15);
    if (type == 2) {
        m_useBtn->hide();
    } else {
        m_useBtn->setText(waiting ? kCancelTitle : kDeleteTitle);
        m_useBtn->show();
    }
    return status.text;
}

// With no merchant number a tap does nothing, whereas workerPhoneAction tells the user that there
// is none.
void Mall_customizeOrderMessViewController::tellAction() {
    const QString phone = Values::textOnly(m_orderDic, "merchantPhone");
    if (!phone.isEmpty()) Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(phone));
}

void Mall_customizeOrderMessViewController::workerPhoneAction() {
    const QString phone = Values::textOnly(m_orderDic, "servicePhone");
    // The button lies over the label even when that is empty, so a tap without a number is
    // possible and gets a message.
    if (phone.isEmpty()) {
        StatusMessage::show(QStringLiteral("商家没有预留电话"));
        return;
    }
    Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(phone));
}

void Mall_customizeOrderMessViewController::useAction() {
    using namespace OrderRowSupport;
    // The title is read before the question opens, so the answer carries out what the user was
    // asked, even if a reread changes the button in the meantime.
    const QString title = m_useBtn->text();
    // The page can be gone by the time the question is answered; the request is then not sent.
    const QPointer<Mall_customizeOrderMessViewController> self(this);
    if (title == kCancelTitle) {
        confirm(this, QStringLiteral("确认取消此订单？"), kConfirmTitle, [self] {
            if (self) self->cacleOrderRequest();
        });
    } else if (title == kDeleteTitle) {
        confirm(this, QStringLiteral("确认删除此订单？"), kConfirmTitle, [self] {
            if (self) self->deleteOrderRequest();
        });
    }
}

// Success is reported as the whole order with "orderStatus" set to 4, unlike a deletion, which
// reports an index and "useStatus"; the receiver can tell them apart by their keys. With no
// callback set, the page stays open.
void Mall_customizeOrderMessViewController::cacleOrderRequest() {
    using namespace OrderRowSupport;
    postOrderCall(QStringLiteral("ci/order/cancel"), Values::textOrEmpty(m_orderDic, "id"),
                  QStringLiteral("取消成功"), this, this, [this] {
                      if (!m_changeResult) return;
                      // The change is made on a copy, so m_orderDic keeps the order as it was
                      // read.
                      QVariantMap cancelled = m_orderDic;
                      cancelled.insert(QStringLiteral("orderStatus"), 4);
                      m_changeResult(cancelled);
                      if (NavigationController* nav = navigationController())
                          nav->popViewControllerAnimated(true);
                  });
}

void Mall_customizeOrderMessViewController::deleteOrderRequest() {
    using namespace OrderRowSupport;
    postOrderCall(QStringLiteral("ci/order/delete"), Values::textOrEmpty(m_orderDic, "id"),
                  QStringLiteral("删除成功"), this, this, [this] {
                      if (!m_changeResult) return;
                      // Only the index identifies the order here, so it has to be the order's
                      // place in the receiver's list.
                      m_changeResult({{QStringLiteral("index"), m_index},
                                      {QStringLiteral("useStatus"), QStringLiteral("deleted")}});
                      if (NavigationController* nav = navigationController())
                          nav->popViewControllerAnimated(true);
                  });
}

// --- reading the order again ---

void Mall_customizeOrderMessViewController::rereadOrders() {
    // The raised number makes this the current read: answers still on their way for an earlier one
    // no longer match m_read and are dropped. The search starts at the first page of type 1.
    readOrderPage(1, 1, ++m_read);
}

// Asks for one page and, from its reply, for the next, so the requests run one after another. The
// pages of type 1 come first, then those of type 2. With three pages of type 1 and one of type 2,
// an order that is in neither takes four requests to rule out.
void Mall_customizeOrderMessViewController::readOrderPage(int type, int page, quint64 read) {
    const QVariantMap fields = IdentityFields::mallUserNow({{QStringLiteral("type"), type},
                                                            {QStringLiteral("pageNo"), page},
                                                            {QStringLiteral("pageSize"), kReadPageSize}});
    const QPointer<Mall_customizeOrderMessViewController> self(this);
    HttpTask* request = MallRequest::send(
        AppHTTPClient::sharePravo(), HttpClient::kPost, kCustomOrdersPath, fields,
        [self, type, page, read](const QVariant& reply, const FailedRequest& failed) {
            // A reply for a destroyed page or an overtaken read must touch nothing, not even the
            // busy indicator, which may belong to the newer read.
            if (!self || read != self->m_read) return;
            const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
            // A failed request, a code other than success and a "data" that is no dictionary all
            // end the search here. None of them may count as "not found", since that would report
            // the order as deleted.
            if (failed.isFailure() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                data.typeId() != QMetaType::QVariantMap) {
                // The order stays as it was shown; the next tap reads again.
                ProgressHUD::showError(MallPageSupport::kNetworkError);
                self->rereadEnded(false);
                return;
            }
            // Orders are matched by "id" and not by position, because the order may have moved to
            // another page or to the other type since it was opened.
            const QString id = Values::textOrEmpty(self->m_orderDic, "id");
            for (const QVariant& row : Values::list(data.toMap(), "result"))
                if (Values::textOrEmpty(row.toMap(), "id") == id) {
                    self->orderRead(row.toMap());
                    return;
                }
            const int totalPage = Numbers::clampToInt(
                Numbers::saturatedInteger(data.toMap().value(QStringLiteral("totalPage"))));
            // With a totalPage of 2, page 1 leads to page 2, and page 2 ends this type. A total of
            // 0 ends it after the first page. Only when type 2 has ended as well is the order
            // taken as gone.
            if (page < totalPage)
                self->readOrderPage(type, page + 1, read);
            else if (type == 1)
                self->readOrderPage(2, 1, read);
            else
                self->orderGone();
        });
    // Runs for each page requested, so the busy indicator stays up through the search until
    // orderRead or orderGone closes it or the error replaces it.
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// m_orderDic is replaced before setViewInfos, which takes all its texts from it. The lists below
// are read again too, as their rows may still show the older state.
void Mall_customizeOrderMessViewController::orderRead(const QVariantMap& order) {
    ProgressHUD::dismiss(this);
    m_orderDic = order;
    setViewInfos();
    rereadListsBelow();
    rereadEnded(true);
}

// Reached only after the last page of both types came without the id. The read itself worked, so
// rereadEnded is told true. The report has the same form as after a deletion made here, so the
// receiver handles both alike.
void Mall_customizeOrderMessViewController::orderGone() {
    ProgressHUD::dismiss(this);
    rereadEnded(true);
    // Comes before the pop, while this page is still on the stack and can reach the other pages
    // through its navigation controller.
    rereadListsBelow();
    if (!m_changeResult) return;
    m_changeResult(
        {{QStringLiteral("index"), m_index}, {QStringLiteral("useStatus"), QStringLiteral("deleted")}});
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Finds the pages to refresh by what they can do, not by their class: whichever page on the stack
// is an OrderRereader is asked. This page is left out, as the end of its own read would otherwise
// start the next one without end.
void Mall_customizeOrderMessViewController::rereadListsBelow() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    for (ViewController* page : nav->viewControllers())
        if (auto* rereader = dynamic_cast<OrderRereader*>(page); rereader && page != this)
            rereader->rereadOrders();
}
