#include "payOrderViewController.h"

#include "Mall_orderListViewController.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/SceneLink.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kPanelHeight = 220;
}

payOrderViewController::payOrderViewController(QObject* parent)
    : ViewController(parent) {}

void payOrderViewController::showView(ViewController* opener, const QVariantMap& orderMessDic,
                                      bool fromMall) {
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    m_orderMessDic = orderMessDic;
    m_isFromMall = fromMall;
    m_fatherVC = opener;
    if (opener) opener->presentViewController(this, false);
}

void payOrderViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height());
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    setView(view);
}

void payOrderViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    using namespace OrderRowSupport;
    const int w = Screen::width();
    m_panel = new QWidget(view());
    m_panel->setObjectName(QStringLiteral("panelView"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("background: white;"));
    m_panel->setGeometry(0, view()->height() - kPanelHeight, w, kPanelHeight);
    QLabel* caption = label(m_panel, "captionLabel", 15, kDarkText, Qt::AlignCenter);
    caption->setText(QStringLiteral("应付金额"));
    caption->setGeometry(0, 20, w, 22);
    m_moneyLable = label(m_panel, "moneyLable", 24, QColor::fromRgbF(1, 0.541f, 0), Qt::AlignCenter);
    m_moneyLable->setText(money(Numbers::realValue(m_orderMessDic.value(QStringLiteral("payAmount")))));
    m_moneyLable->setGeometry(0, 50, w, 36);
    QLabel* later = label(m_panel, "notPayableLabel", 14, kGreyText, Qt::AlignCenter);
    later->setText(SceneLink::kNotAvailable);
    later->setGeometry(0, 96, w, 22);
    m_orderListBtn = button(m_panel, "orderListBtn");
    m_orderListBtn->setText(kOrderListTitle);
    m_orderListBtn->setGeometry(15, kPanelHeight - 70, w - 30, 44);
    accent(m_orderListBtn);
    m_orderListBtn->show();
    connect(m_orderListBtn, &QPushButton::clicked, this, &payOrderViewController::closeVC);
    view()->installEventFilter(this);
}

bool payOrderViewController::eventFilter(QObject* watched, QEvent* event) {
    // A touch on the dimmed background (not on the panel) closes the sheet.
    if (watched == view() && event->type() == QEvent::MouseButtonRelease && m_panel &&
        !m_panel->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        closeVC();
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

void payOrderViewController::closeVC() {
    if (m_closed) return; // a second touch while the sheet goes opens no second list
    m_closed = true;
    auto* list = new Mall_orderListViewController;
    list->setType_order(m_isFromMall ? 0 : 1);
    if (m_closePayVC) {
        m_closePayVC();
        delete list;
    } else if (m_fatherVC && m_fatherVC->navigationController()) {
        m_fatherVC->navigationController()->pushViewController(list, true);
    } else {
        delete list;
    }
    dismissViewControllerAnimated(false);
}
