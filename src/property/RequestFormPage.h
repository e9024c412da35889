#pragma once

#include "PhotoSlots.h"
#include "account/AccountReply.h"
#include "net/UserAPI.h"
#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScrollView;

// What the forms of the resident's requests to the estate office share (a repair request, a
// complaint or suggestion): the grey scroll page ("baseScrollView"), the bound house or village
// ("vInfoDic") out of the bind list ("mData", from "user/req/binds"), the text box with its grey
// hint, the photos beside the add button ("addPictureBtn", PhotoSlots), the keyboard manager while
// the page shows, a tap that ends editing, and the submit path: the page's checks in its order, the
// first failing one told as a status message; else the busy indicator, the submit button disabled
// and the page's request, whose answer is told by the page's rules ("提交" enabled again on any
// answer but a success; after a success back to the list). What the two forms ask, check and send,
// and how they go back to their list, is each page's own.
//
// The submit is the page's act (ActGate): the busy indicator's 取消 cancels it. The page reads the
// first page of the list it adds to (readList()) when it loads (a submit need not wait for it),
// and again after each submit: the
// records it holds are those a submit is told against (ActDoubt, each record known by the fields
// of listedAs() and its "time"). When a submit's outcome is unknown (its wait cancelled, its answer
// lost), it stays so until that list was read: a record as the form sent it (listedAs()) that was
// not there before means it was filed, and the page goes back to the list as after a success. A
// read that failed keeps it unknown, and the next 提交 reads again in place of sending.
class RequestFormPage : public PVBaseViewController {
    Q_OBJECT
public:
    QVariantMap vInfoDic() const { return m_vInfoDic; }
    QVariantList mData() const { return m_mData; }
    QList<QImage> imageArry() const;
    QImage chooseImg() const;
    int addButtonLeft() const;
    QPushButton* addPictureBtn() const { return m_addPictureBtn; }

    // Loads the bind list for the house or village row.
    void getUserBindInfoWithUserId(const QString& userId);
    // A photo's delete button.
    void closeIconAction(QAbstractButton* sender);
    void keyboardHide();
    // Goes back to the list after a success, which shows its first page again.
    virtual void popView() = 0;
    void textViewDidChange();
    // Adds a picked photo to the row.
    void saveImage(const QImage& image);

protected:
    // The page's own parts.
    struct Parts {
        QString placeholder;  // the text box's hint
        int firstPhotoLeft;   // the add button's left before any photo
        bool keyboardToolbar; // whether the keyboard manager shows its toolbar too
    };

    RequestFormPage(Parts parts, QObject* parent);

    // The scene: the scroll page, then the page's own parts, which give the content's height.
    void loadView() override;
    virtual int buildContent(QWidget* content) = 0;
    // Sets the page up and asks for the bind list.
    void viewDidLoad() override;
    virtual void loadUI() = 0;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The text box ("textName", `height` points high) at the top of `parent` and its hint
    // ("hintName") over it.
    void buildTextBox(QWidget* parent, const char* textName, int height, const char* hintName);
    // The hint shown, disabled (taps go to the text box), the box framed, the hint following the text.
    void setUpTextBox(qreal cornerRadius);
    // The add button at `frame` in `parent` (its image filling the frame), and the photos beside it.
    void buildPhotoRow(QWidget* parent, const QRect& frame, const PhotoSlots::Look& look,
                       std::function<int()> limit);
    // The action sheet of photo sources.
    void offerPhotoSources();

    virtual void bindListLoaded(bool ok, const QVariantList& houses) = 0;

    // Checks, then sends.
    void submit();
    // The text of the first check that fails, or nothing.
    virtual QString firstFailingCheck() const = 0;
    // Sends the page's request, with sendCompletion()'s completion.
    virtual QPointer<RequestManager> send() = 0;
    // The completion of the page's request, its answers told by `rules`; a success shows
    // `doneText` and goes back to the list (popView).
    UserAPI::Block sendCompletion(const AccountReply::Rules& rules, const QString& doneText);
    // Reads the first page of the list the form adds to, newest first.
    virtual QPointer<RequestManager> readList(UserAPI::Block block) = 0;
    // The fields of the record being sent as that list shows them (only fields the list's records
    // carry).
    virtual QVariantMap listedAs() const = 0;

    QVariantMap m_vInfoDic;
    QVariantList m_mData;
    QPointer<ScrollView> m_baseScrollView;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_placeholderLabel;
    QPointer<QPushButton> m_submitBtn;
    QPointer<QPushButton> m_addPictureBtn;
    QPointer<PhotoSlots> m_photos;

private:
    // The gate's read: the list again; a record made by a submit in doubt means it was filed.
    void readAgain(ActGate::Settled settled);
    void filed();

    Parts m_parts;
    QPointer<ActGate> m_gate;
    QString m_doneText;
    ActDoubt m_doubt; // what the list held before the submit, and whether its outcome is unknown
};
