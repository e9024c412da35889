#pragma once

#include "SingleSubmission.h"
#include "SubmittedOrderSearch.h"
#include "VillageAddressRead.h"
#include "net/VillageReads.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/LSBaseViewController.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class HttpError;
struct Notification;

// "定制服务": a resident asks one life-service merchant for a service outside its catalogue — a
// description, up to five photos (three on the small-screen model) and the service address — and
// sends it, after asking the merchant's hours, as one multipart "ci/custom/order/submit". An
// accepted request opens the custom service order list; the page stays under it and sends nothing
// more.
//
// The request is the page's act (ActGate). Nothing in it as sent names it, so before the first
// one the page reads the resident's custom orders waiting ("service/custom/order/app"); when a
// request's outcome is unknown (its wait cancelled, its answer lost) it reads them again: a new
// order of the merchant, village, address and description sent is the one it made, and the page
// goes on as after its success; without one nothing was made, and the next 提交 sends again. No
// request goes until that read has ended.
//
// The delivery addresses are the selected village's, read with the busy indicator as the page
// loads; shown again after another village (or account) was chosen, the page drops the old
// village's address (and a reply still due for it) and reads the new one's.
//
// The description counts with LSRequestObj::getLength (wide characters 2): a change that would
// take it above 180 is refused, and above 200 (a text set otherwise) each change deletes the
// character before the cursor. The first edit (typing or the add button) tells the navigation
// controller that the form is edited ("popShouldAlertNotification"). While a description or a photo
// is on the page, every road back (the back button, the drag back) asks "您是否放弃本次所编辑的内容"
// once, with "取消" (stay) and "确定" (leave): the page's leave question.
//
// Object names: "textView", "placeHolderLabel", "infoView", "userText", "houseNumberText",
// "phoneNumText", "dressImage", "addDressImg", "addDressLable", "addressArea", "sendBtn",
// "mScrollView", "addPictureBtn", "photoThumbnail" (every thumbnail), "photoDelete" (every
// delete button).
class HttpTask;
class LSGoodsViewController final : public LSBaseViewController, public ImagePickerControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("定制服务");
    static inline const QString kAddressPath = VillageAddressRead::kPath;
    static inline const QString kHoursPath = QStringLiteral("merchant/agent");
    static inline const QString kSubmitPath = QStringLiteral("ci/custom/order/submit");
    static inline const QString kOrdersPath = QStringLiteral("service/custom/order/app");
    static inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kLeaveQuestion = QStringLiteral("您是否放弃本次所编辑的内容");
    static constexpr int kMaxPhotos = 5;
    static constexpr int kMaxPhotosSmallScreen = 3;
    static constexpr int kTypingLimit = 180; // weighted length a change may reach
    static constexpr int kHardLimit = 200;   // above it a change deletes the character before the cursor
    static constexpr int kThumbnailSide = 43;
    static constexpr int kDeleteSide = 30;
    static constexpr int kPhotoGap = 10;

    explicit LSGoodsViewController(QObject* parent = nullptr);
    ~LSGoodsViewController() override;

    QString merchantId() const { return m_merchantId; }
    void setMerchantId(const QString& merchantId) { m_merchantId = merchantId; }
    // Kept for the opener (the service product page gives its category); the page shows its own
    // title.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }

    QString uid() const { return m_uid; }
    QString vid() const { return m_vid; }
    QList<QImage> imagesArray() const { return m_imagesArray; }
    QVariantList allDressArr() const { return m_allDressArr; }
    QVariantMap addressDic() const { return m_addressDic; }
    bool shouldPostNotification() const { return m_shouldPostNotification; }

    QPlainTextEdit* textView() const { return m_textView; }
    QPushButton* sendBtn() const { return m_sendBtn; }
    QPushButton* addPictureBtn() const { return m_addPictureBtn; }
    ScrollView* mScrollView() const { return m_mScrollView; }
    // The thumbnails in the strip, in the order of imagesArray.
    QList<QLabel*> thumbnails() const;
    QList<QPushButton*> deleteButtons() const;

    // The photo strip: the add button's tap, adding a picked photo, and a delete button's tap.
    void addPhoto();
    void saveImage(const QImage& image);
    void closeIconAction(QPushButton* sender);
    // The address area's tap.
    void pushDressVC();
    // The page's way back (the back button's, the drag back's), once its question is answered.
    void popoverControllered();
    // Whether leaving now would drop a description or a photo.
    bool holdsWork() const;
    // The "提交" button.
    void send();
    void getAddressWithUserId(const QString& uid, const QString& vid);
    // Whether `order`, a record of the custom order list, is the request of `sent` (its fields):
    // its merchant, village, address and description.
    static bool isOrderOf(const QVariantMap& order, const QVariantMap& sent);
    // The request as one multipart POST of "ci/custom/order/submit" on the mall API's form
    // client: the fields "merchantId", "villageId", "userId", "deliveryAddressId" and "extraMsg",
    // then one file part "extraImg" ("image.jpg", "image/jpeg", quality 1.0) per photo in order
    // (none without photos). The reply goes to `block` (the reply, and the request's error: none
    // when it was answered). Returns the request, for the page's wait.
    HttpTask*
    submitCustomInfoWithUserId(const QString& userId, const QString& merchantId, const QString& villageId,
                               const QString& addressId, const QString& extraMsg, const QList<QImage>& image,
                               std::function<void(const QVariant& reply, const HttpError& error)> block);

    // A picked picture as the page keeps it: scaled to the screen's width when wider (the height
    // in proportion), then through JPEG at quality 0.5.
    static QImage preparedPhoto(const QImage& picked);
    // The most photos on this device.
    static int photoLimit();

    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                            const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Photo {
        QPointer<QLabel> thumbnail;
        QPointer<QPushButton> close;
    };

    void closeKeyboard();
    void firstEdit();
    void textViewDidChange(const Notification& notification);
    void setAddressValueForUI();
    // The account and the village chosen now, and their addresses.
    void readForChoice();
    void handleAddresses(const QVariant& reply);
    void addImage();
    void openPicker(ImagePickerController::SourceType source);
    void placePhoto(const Photo& photo, int x);
    void updateContentWidth();
    // The checks before sending, in order; the refusal's text, or "" when the request may go.
    QString refusal() const;
    void serviceTime();
    void handleHours(const QVariant& reply);
    // The orders before the first request, then the request.
    void submit();
    void sendRequest();
    void handleSubmit(const QVariant& reply, const HttpError& error, const QVariantMap& sent);
    // A submission that ended with nothing made: `error` (if any) is told, the next may go.
    void endSubmission(const QString& error = QString());
    // The gate's read: the custom orders again; the request in doubt that they hold was made.
    void rereadOrders(ActGate::Settled settled);
    void requestMade();

    QString m_merchantId;
    QString m_titleStr;
    QString m_uid;
    QString m_vid;
    QList<QImage> m_imagesArray;
    QList<Photo> m_photos;
    QVariantList m_allDressArr;
    QVariantMap m_addressDic;
    bool m_shouldPostNotification = true;
    SingleSubmission m_submission;
    QPointer<ActGate> m_gate;
    SubmittedOrderSearch m_orders{kOrdersPath, {{QStringLiteral("type"), 1}}};
    // The address reads: the village they were for, and the newest one's ticket.
    VillageReads m_addressReads;

    QPointer<QWidget> m_infoView;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_placeHolderLabel;
    QPointer<QWidget> m_addressArea;
    QPointer<QLabel> m_userText;
    QPointer<QLabel> m_houseNumberText;
    QPointer<QLabel> m_phoneNumText;
    QPointer<QLabel> m_dressImage;
    QPointer<QLabel> m_addDressImg;
    QPointer<QLabel> m_addDressLable;
    QPointer<QPushButton> m_sendBtn;
    QPointer<ScrollView> m_mScrollView;
    QPointer<QPushButton> m_addPictureBtn;
};
