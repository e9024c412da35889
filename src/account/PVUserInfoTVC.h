#pragma once

#include "platform/services/ImagePickerController.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "shell/PVBaseViewController.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <optional>

// The profile "我的资料" (scene "UserInfoTVC" of "MainStoryboard"): under a yellow header with the
// round head picture (a tap replaces it from the photo library or the camera), the nickname row
// (it opens the nickname editor "NickNameChangVC"), the phone number and the two sex buttons
// ("0" male, "1" female); "切换账号" at the bottom logs out and shows the login pages.
//
// - Head: the picture cached under the record's "head" path, else downloaded in the background,
//   else "userCenter_defaultHead" (HeadImage). A new head is the picked picture, edited to its
//   square, as a 90 x 90 picture (aspect fit on clear), uploaded to "user/head/update"; on
//   success the record's head is the path the server gives, the picture is cached under it and
//   "CHANGEUSERINFO" is posted.
// - Sex: "app/update/sex" with "uid", "sex", "password" and "imei"; the button already chosen
//   sends nothing.
// - The sex and the head are the page's acts (ActGate). When the outcome of one is unknown (the
//   wait cancelled, the answer lost) or it was refused, the account's profile is read again and
//   stored (AccountSupport::rereadProfile) and the page shows it: a sex the server holds as sent
//   shows "修改性别成功", a head the server changed since the upload "头像更改成功" (the picture
//   sent cached under its path). No act goes until that read has ended.
// - 切换账号: the message list is emptied ("SCROLLDISPLAY"), "isLogin" is false, the push tags and
//   alias are cleared, "LoginOut" is posted and the login pages are presented; once they are up
//   the stack below goes back to its root.
//
// Object names: "userInfoTableView", "headIcon", "nickNameLbl", "userPhone", "boyBtn",
// "girlBtn", "loginOutBtn".
class PVUserInfoTVC final : public PVBaseViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public ImagePickerControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kSexPath = QStringLiteral("app/update/sex");
    static inline const QString kSexChanged = QStringLiteral("修改性别成功");
    static inline const QString kSexNotChanged = QStringLiteral("修改性别失败");
    static inline const QString kHeadChanged = QStringLiteral("头像更改成功");
    static inline const QString kFromLibrary = QStringLiteral("从相册中选择");
    static inline const QString kFromCamera = QStringLiteral("拍照");
    static constexpr int kImageSize = 90;
    static constexpr double kSaveDelay = 0.5;

    explicit PVUserInfoTVC(QObject* parent = nullptr);
    ~PVUserInfoTVC() override;

    // The picture drawn into a `size` picture filled with the clear colour, keeping its aspect
    // ratio, as large as fits and centred; no picture gives none.
    static QImage thumbnailWithImageWithoutScale(const QImage& image, const QSize& size);

    // The nickname label (the nickname editor writes the new nickname into it).
    QLabel* nickNameLblOutlet() const { return m_nickNameLblOutlet; }
    CircularProgressImageView* headIcon() const { return m_headIcon; }
    QPushButton* lastBtn() const { return m_lastBtn; }

    void chooseSexAction(QPushButton* sender);
    void loginOut(QAbstractButton* sender);
    // 切换账号's end of the login, before the login pages come: the message list emptied, logged
    // out, the push tags and alias cleared and "LoginOut" posted.
    static void endLogin();
    void changHead();
    // The head action sheet's answer: 0 the photo library, 1 the camera (when there is one).
    void actionSheetWillDismissWithButtonIndex(int buttonIndex);
    void changeSexState(const QString& sex);

    // Table.
    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // Picker.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                            const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addTitleView();
    void addHeader();
    void initUserMessage();
    void getHeadIamge();
    void makeRows();
    void styleSexButton(QPushButton* button, bool chosen);
    void saveImage(const QImage& image);
    void sendChangeHeadHttp(const QImage& image);
    void openPicker(ImagePickerController::SourceType source);
    void readAgain(ActGate::Settled settled);

    QPointer<TableView> m_mTableView;
    QPointer<QLabel> m_userPhone;
    QPointer<QLabel> m_nickNameLblOutlet;
    QPointer<QPushButton> m_boyBtn;
    QPointer<QPushButton> m_girlBtn;
    QPointer<QPushButton> m_loginOutBtn;
    QPointer<CircularProgressImageView> m_headIcon;
    QPointer<QPushButton> m_lastBtn;
    QImage m_chooseImg;
    QPointer<ActGate> m_gate;
    // The sex of a change whose outcome is not known, until the profile is read again.
    std::optional<QString> m_unknownSex;
    // The head path before an upload whose outcome is not known, until the profile is read again.
    std::optional<QString> m_headBeforeUnknown;
    // The fixed rows, by section: the nickname and the phone; the sex.
    QList<QPointer<TableViewCell>> m_rows;
};
