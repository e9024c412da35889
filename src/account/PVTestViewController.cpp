/*
 * Builds a two-field form in loadView and connects its button in viewDidLoad; a tap sends the code
 * request with the class's constant ids, and the reply ends in the log.
 */
#include "PVTestViewController.h"

#include "AccountReply.h"
#include "FormBox.h"
#include "FormParts.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

#include <QLineEdit>
#include <QPushButton>

PVTestViewController::PVTestViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVTestViewController::~PVTestViewController() = default;

void PVTestViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, QColor(0xF8, 0xF8, 0xF8));
    auto* fields = new FormBox(view);
    m_sarchTextFiled = fields->addRow(QStringLiteral("搜索"), QStringLiteral("sarchTextFiled"), QString());
    m_phoneTextFiled = fields->addRow(QStringLiteral("手机号"), QStringLiteral("phoneTextFiled"), QString());
    // The height is asked for only after both rows have been added. With a preferred height of 88
    // the box would span 10 to 98 and the button below would start at 10 + 88 + 30 = 128.
    fields->setGeometry(0, 10, view->width(), fields->preferredHeight());
    m_searchBtn = FormParts::mainButton(view, QStringLiteral("获取验证码"), QStringLiteral("searchBtn"));
    m_searchBtn->setGeometry(20, 10 + fields->preferredHeight() + 30, view->width() - 40, 40);
    setView(view);
}

void PVTestViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("测试"));
    // The button exists by now because loadView has made it; the lambda supplies it as the sender,
    // which clicked does not pass on.
    connect(m_searchBtn, &QPushButton::clicked, this, [this] { searchAction(m_searchBtn); });
}

void PVTestViewController::searchAction(QAbstractButton*) {
    // A refusal is told too, so that the busy indicator never stays.
    static const AccountReply::Rules rules;
    // The lambda handles only a granted request: it takes down the busy indicator put up here and
    // writes the log line. Failures and refusals are handled by the rules.
    RequestIndicator::show(UserAPI::subAccountBindingGetCodeWithId(
        kUserId, kHouseId, AccountReply::completion(this, rules, [this](const QVariantMap&) {
            ProgressHUD::dismiss(this);
            Log::write(QStringLiteral("验证码获取成功"));
        })));
}

void PVTestViewController::getPhoneAction(QAbstractButton*) {}

void PVTestViewController::bindingAction(QAbstractButton*) {}
