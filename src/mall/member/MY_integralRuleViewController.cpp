/*
 * Shows a fixed text in a single word-wrapped label that fills the page, with no loading and no
 * state.
 */
#include "MY_integralRuleViewController.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
// The line breaks are part of the layout: a single one separates numbered points, a double one
// leaves a blank line between sections. Longer lines wrap in the label.
const QString kRules = QStringLiteral("一、积分的获得\n"
                                      "1. 在商城购买商品并确认收货后，每消费1元可获得1积分。\n"
                                      "2. 对已完成的订单发表评价，每次可获得5积分。\n\n"
                                      "二、积分的使用\n"
                                      "1. 下单时可用积分抵扣货款，100积分抵扣1元。\n"
                                      "2. 积分不可兑换现金，不可转赠他人。\n\n"
                                      "三、积分的有效期\n"
                                      "积分自获得之日起一年内有效，过期自动清零。\n\n"
                                      "四、其他\n"
                                      "订单退款时，该订单所得积分将被扣回，所用积分将退还。");
} // namespace

MY_integralRuleViewController::MY_integralRuleViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void MY_integralRuleViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    auto* rules = new QLabel(kRules, view);
    rules->setObjectName(QStringLiteral("rulesLabel"));
    rules->setWordWrap(true);
    // QLabel centres its text vertically by default; AlignTop makes the rules start at the top
    // edge.
    rules->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rules->setFont(Font::systemFontOfSize(14));
    // Reads the size set above, so the resize must come first; a 375 point wide view gives a label
    // 345 wide, with 15 on each side.
    rules->setGeometry(15, 15, view->width() - 30, view->height() - 30);
    setView(view);
}

void MY_integralRuleViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
