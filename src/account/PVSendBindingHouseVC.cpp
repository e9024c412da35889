#include "PVSendBindingHouseVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <utility>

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

QString nameOf(const QVariantMap& entry) {
    return Values::textOrEmpty(entry, "des");
}

// Whether a record of the requests made is pending and shows what `listed` holds.
bool isPendingAs(const QVariantMap& record, const QVariantMap& listed) {
    if (Values::textOrEmpty(record, "audit") != QLatin1String("0")) return false;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        if (Values::textOrEmpty(record.value(it.key())) != it.value().toString()) return false;
    return true;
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
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
    // The requests made before the first one sent: a tap before this read has ended waits for it.
    m_gate->refresh();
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

    // After a request whose outcome is unknown, the tap waits for the requests read again.
    if (!m_gate->begin()) return;
    bindBtn()->setEnabled(false);
    m_userId = UserAPI::getUserId();
    const QVariantMap phase = chosenEntry(PVBindHouseChooseViewController::kPhaseTag);
    const QVariantMap fields = IdentityFields::ownerApplication(
        m_userId, villageId(), roomId(),
        {{QStringLiteral("verId"), phase.isEmpty() ? QStringLiteral("0") : idOf(phase)},
         {QStringLiteral("buildingId"), idOf(chosenEntry(PVBindHouseChooseViewController::kBuildingTag))},
         {QStringLiteral("unitId"), idOf(chosenEntry(PVBindHouseChooseViewController::kUnitTag))},
         {QStringLiteral("floorId"), idOf(chosenEntry(PVBindHouseChooseViewController::kFloorTag))},
         {QStringLiteral("ownerName"), ownerName},
         {QStringLiteral("phone"), phone}});

    // A refusal (code 300) is its message for 1 s; other codes only end the busy indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::ErrorIndicator,
                                           .refusal = Tell::ErrorIndicator,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true,
                                           .failureText = AccountSupport::kNoNetwork,
                                           .onlyCode300Refuses = true};
    const UserAPI::Block answer =
        AccountReply::completion(this, rules, [this](const QVariantMap&) { submitted(); });
    // The request as the list shows it once taken, pending.
    const QVariantMap listed{
        {QStringLiteral("unitName"), nameOf(chosenEntry(PVBindHouseChooseViewController::kUnitTag))},
        {QStringLiteral("floorName"), nameOf(chosenEntry(PVBindHouseChooseViewController::kFloorTag))},
        {QStringLiteral("houseName"), nameOf(chosenEntry(PVBindHouseChooseViewController::kRoomTag))},
        {QStringLiteral("ownerName"), ownerName.trimmed()},
        {QStringLiteral("phoneOne"), phone}};
    m_doubt.sent([listed](const QVariantMap& record) { return isPendingAs(record, listed); });
    const QPointer<PVSendBindingHouseVC> self(this);
    RequestIndicator::show(
        UserAPI::getOrPost(1, QStringLiteral("upload/owner/info"), fields,
                           AccountReply::endingAct(m_gate, [self, answer, listed](const QVariant& reply,
                                                                                  const HttpError& error) {
                               if (self) {
                                   // Whatever the answer, the form stays filled and takes a new try; whether
                                   // the request was taken when it is not known, the list read again tells.
                                   self->bindBtn()->setEnabled(true);
                                   if (RequestOutcome::unknown(error))
                                       self->m_doubt.unknown();
                                   else
                                       self->m_doubt.answered();
                               }
                               Log::write(QStringLiteral("%1---%2---")
                                              .arg(reply.isValid() ? Log::describe(reply) : QString(),
                                                   error.isError() ? error.description() : QString()));
                               answer(reply, error);
                           })));
}

void PVSendBindingHouseVC::submitted() {
    ProgressHUD::showSuccess(QStringLiteral("提交认证申请成功"), 1.0);
    popView();
}

void PVSendBindingHouseVC::readAgain(ActGate::Settled settled) {
    UserAPI::getOrPost(
        1, QStringLiteral("owner/audit/info"), IdentityFields::baseUserNow(),
        AccountSupport::quietRead(this, [this, settled](bool read, const QVariantMap& envelope) {
            // A failed read keeps a request in doubt: the next tap reads again. With nothing in
            // doubt (the read as the page opens) it shuts nothing.
            const ActDoubt::Settled doubt = m_doubt.settle(
                read ? std::optional(Values::list(envelope, ReplyEnvelope::Result)) : std::nullopt);
            settled(doubt.verdict != ActDoubt::Verdict::Unknown);
            // A pending request made by this one: it was taken, and is not sent twice.
            if (doubt.verdict == ActDoubt::Verdict::WentThrough) submitted();
        }));
}

void PVSendBindingHouseVC::popView() {
    NavigationController* nav = navigationController();
    if (nav && PageInFront::shows(this)) nav->popViewControllerAnimated(true);
}

void PVSendBindingHouseVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}
