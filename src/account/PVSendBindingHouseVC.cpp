#include "PVSendBindingHouseVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

namespace {
const QString kBadOwnerPhone = QStringLiteral("请输入正确的手机号码！");

// The first structure request: only a success changes the page, a refusal ends the busy indicator
// and says nothing; a request that got no reply says why (UserAPI::processErrorMessage), as every
// base-server request the page sends.
const AccountReply::Rules kStructureRules{.failure = AccountReply::Tell::StatusMessage,
                                          .refusal = AccountReply::Tell::Nothing,
                                          .refusalWithoutMsg = AccountReply::Tell::Nothing};

QString idOf(const QVariantMap& entry) {
    return Values::textOrEmpty(entry, "id");
}
} // namespace

PVSendBindingHouseVC::PVSendBindingHouseVC(QObject* parent)
    : BindFormPage({.phoneTitle = QStringLiteral("业主手机"),
                    .phonePlaceholder = QStringLiteral("请输入业主的手机号码"),
                    .otherTitle = QStringLiteral("业主姓名"),
                    .otherPlaceholder = QStringLiteral("请输入待认证业主姓名"),
                    .buttonTitle = QStringLiteral("提交认证"),
                    .phoneMaxLength = 0,
                    .phoneFirst = false,
                    .structureRules = kStructureRules},
                   parent) {}

PVSendBindingHouseVC::~PVSendBindingHouseVC() = default;

void PVSendBindingHouseVC::viewDidLoad() {
    setTitle(QStringLiteral("添加认证"));
    BindFormPage::viewDidLoad();
    connect(sendMsgBtn(), &QPushButton::clicked, this, [this] { verifyCodeAction(sendMsgBtn()); });
    connect(bindBtn(), &QPushButton::clicked, this, [this] { binding(bindBtn()); });
}

// --- the SMS code, to the owner's phone ---

void PVSendBindingHouseVC::verifyCodeAction(QAbstractButton*) {
    const QString phone = phoneNumTf()->text();
    if (phone.size() != kPhoneLength) {
        StatusMessage::show(kBadOwnerPhone);
        return;
    }
    // A refusal with a message is an alert; a failure and one without are the error indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::ErrorIndicator,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true};
    // Without a room (chosen again above since the phone was typed) no "hid" goes.
    requestCode(phone, rules);
}

// --- submitting ---

void PVSendBindingHouseVC::binding(QAbstractButton*) {
    const QString phone = phoneNumTf()->text();
    const QString ownerName = vertifyCodeTf()->text();
    QString refusal;
    if (phone.size() != kPhoneLength)
        refusal = kBadOwnerPhone;
    else if (PVValidatieTool::isBlank(ownerName))
        refusal = QStringLiteral("请输入待认证业主姓名");
    else if (!isRoomChosen())
        refusal = QStringLiteral("请选取完整楼栋信息");
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }

    bindBtn()->setEnabled(false);
    m_userId = UserAPI::getUserId();
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, [] {});
    const QVariantMap phase = chosenEntry(PVBindHouseChooseViewController::kPhaseTag);
    const QVariantMap fields{
        {QStringLiteral("uid"), m_userId},
        {QStringLiteral("villageId"), villageId()},
        {QStringLiteral("verId"), phase.isEmpty() ? QStringLiteral("0") : idOf(phase)},
        {QStringLiteral("buildingId"), idOf(chosenEntry(PVBindHouseChooseViewController::kBuildingTag))},
        {QStringLiteral("unitId"), idOf(chosenEntry(PVBindHouseChooseViewController::kUnitTag))},
        {QStringLiteral("floorId"), idOf(chosenEntry(PVBindHouseChooseViewController::kFloorTag))},
        {QStringLiteral("houseId"), roomId()},
        {QStringLiteral("ownerName"), ownerName},
        {QStringLiteral("phone"), phone}};

    // A refusal (code 300) is its message for 1 s; other codes only end the busy indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::ErrorIndicator,
                                           .refusal = Tell::ErrorIndicator,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true,
                                           .failureText = AccountSupport::kNoNetwork,
                                           .onlyCode300Refuses = true};
    const UserAPI::Block answer = AccountReply::completion(this, rules, [this](const QVariantMap&) {
        ProgressHUD::showSuccess(QStringLiteral("提交认证申请成功"), 1.0);
        popView();
    });
    const QPointer<PVSendBindingHouseVC> self(this);
    RequestIndicator::show(
        UserAPI::getOrPost(1, QStringLiteral("upload/owner/info"), fields,
                           [self, answer](const QVariant& reply, const HttpError& error) {
                               // Whatever the answer, the form stays filled and takes a new try.
                               if (self) self->bindBtn()->setEnabled(true);
                               Log::write(QStringLiteral("%1---%2---")
                                              .arg(reply.isValid() ? Log::describe(reply) : QString(),
                                                   error.isError() ? error.description() : QString()));
                               answer(reply, error);
                           }));
}

void PVSendBindingHouseVC::popView() {
    NavigationController* nav = navigationController();
    if (nav && PageInFront::shows(this)) nav->popViewControllerAnimated(true);
}

void PVSendBindingHouseVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}
