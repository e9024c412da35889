// The profile's head picture: the action sheet, the picker, the thumbnail and the upload.
#include "AccountReply.h"
#include "AccountSupport.h"
#include "PVUserInfoTVC.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <QPainter>
#include <QPixmap>

QImage PVUserInfoTVC::thumbnailWithImageWithoutScale(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) return {};
    QImage thumbnail(size, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    // As large as fits, in whole pixels, centred.
    const QSize drawn = image.size().scaled(size, Qt::KeepAspectRatio).expandedTo({1, 1});
    // Shrunk in one step that averages every pixel it covers: a single bilinear draw of a picture
    // many times larger reads only a few of them and breaks it into jagged pieces.
    const QImage shrunk = image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&thumbnail);
    painter.drawImage(QPoint((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2),
                      shrunk);
    return thumbnail;
}

void PVUserInfoTVC::changHead() {
    auto* sheet =
        AlertController::alertControllerWithTitle(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(AlertAction(kFromLibrary, AlertAction::Style::Default));
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        sheet->addAction(AlertAction(kFromCamera, AlertAction::Style::Default));
    sheet->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel));
    const QPointer<PVUserInfoTVC> self(this);
    sheet->setWillDismissHandler([self](int buttonIndex) {
        if (self) self->actionSheetWillDismissWithButtonIndex(buttonIndex);
    });
    presentViewController(sheet, true);
}

void PVUserInfoTVC::actionSheetWillDismissWithButtonIndex(int buttonIndex) {
    setHidesBottomBarWhenPushed(true);
    if (buttonIndex == 0)
        openPicker(ImagePickerController::SourceType::PhotoLibrary);
    else if (buttonIndex == 1 &&
             ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        openPicker(ImagePickerController::SourceType::Camera);
}

void PVUserInfoTVC::openPicker(ImagePickerController::SourceType source) {
    auto* picker = new ImagePickerController;
    picker->setSourceType(source);
    picker->setDelegate(this);
    picker->setAllowsEditing(true);
    presentViewController(picker, true);
}

void PVUserInfoTVC::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                       const QVariantMap& info) {
    if (info.value(ImagePickerController::MediaType).toString() == ImagePickerController::kUTTypeImage) {
        QImage image = info.value(ImagePickerController::EditedImage).value<QImage>();
        if (image.isNull()) image = info.value(ImagePickerController::OriginalImage).value<QImage>();
        Timer::after(kSaveDelay, this, [this, image] { saveImage(image); });
    }
    picker->dismissViewControllerAnimated(true);
}

void PVUserInfoTVC::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

void PVUserInfoTVC::saveImage(const QImage& image) {
    m_chooseImg = thumbnailWithImageWithoutScale(image, QSize(kImageSize, kImageSize));
    sendChangeHeadHttp(m_chooseImg);
}

void PVUserInfoTVC::sendChangeHeadHttp(const QImage& image) {
    if (image.isNull()) return;
    // After an act whose outcome is unknown, the upload waits for the profile read again.
    if (!m_gate->begin()) return;
    ProgressHUD::showClosable(RequestIndicator::kBusyStatus);
    // A refusal without a text "msg" only ends the busy indicator.
    static const AccountReply::Rules rules{.refusalWithoutMsg = AccountReply::Tell::Nothing,
                                           .loginTakenOver = true};
    AccountReply::Steps steps;
    // The new head belongs to the account, whether or not the page is still there.
    steps.stored = [image](const QVariantMap& envelope) {
        const QString path = Values::textOrEmpty(envelope, "result");
        UserInfoHelper::share()->changeUserInfoWithObject(path, QStringLiteral("head"));
        if (!path.isEmpty()) NamedImageCache::cacheImageIntoFileWithName(path, image);
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeUserInfo);
    };
    const QPointer<PVUserInfoTVC> self(this);
    steps.done = [self, image](const QVariantMap&) {
        ProgressHUD::showSuccess(kHeadChanged, 1.0);
        if (self && self->m_headIcon) self->m_headIcon->setImage(QPixmap::fromImage(image));
    };
    const QString headBefore = Values::textOrEmpty(UserInfoHelper::share()->getUserInfo(), "head");
    UserAPI::changeUserHeadIconWithUserId(
        UserAPI::getUserId(), UserInfoHelper::share()->getPwd(), image,
        AccountReply::endingAct(
            m_gate, [self, headBefore, told = AccountReply::completion(this, rules, std::move(steps))](
                        const QVariant& reply, const HttpError& error) {
                // Whether the head was changed is not known: the profile read again tells.
                if (self)
                    self->m_headBeforeUnknown =
                        RequestOutcome::unknown(error) ? std::optional(headBefore) : std::nullopt;
                told(reply, error);
            }));
}
