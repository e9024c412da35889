/*
 * Builds the custom-service form and runs it up to the point of sending: the description with its
 * length limits, the photo strip's frame, the delivery address and the way off the page. loadView
 * makes the fixed blocks; viewDidLoad then adds what needs them: text and touch filters, the send
 * and add buttons, the gate and the first address read. Every address shown comes from
 * m_addressDic, which address replies, the address list page and a change of village write, each
 * followed by setAddressValueForUI. Focus and presses arrive through eventFilter, which drives the
 * hint, the keyboard and the first-edit notice.
 */
#include "LSGoodsViewController.h"

#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/foundation/Watched.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextViewChanges.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {
// Posted with true by firstEdit and with false by viewWillDisappear, so a listener sees the same
// name and keys for both.
const QString kPopShouldAlert = QStringLiteral("popShouldAlertNotification");
const QColor kAddressInk(48, 32, 28);
const QColor kHintGrey(153, 153, 153);

// The colour goes in through the palette's WindowText role, so these labels need no style sheet.
// The labels that only carry an icon are made here too and get their pixmap later.
QLabel* formLabel(QWidget* parent, const char* name, qreal size, const QColor& colour,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The style rule selects by object name, so the white applies to the block alone and not to the
// widgets inside it. The name must therefore be usable as a style sheet id.
QWidget* whiteBlock(QWidget* parent, const char* name, const QRect& frame) {
    auto* block = new QWidget(parent);
    block->setObjectName(QLatin1String(name));
    block->setAttribute(Qt::WA_StyledBackground, true);
    block->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(QLatin1String(name)));
    block->setGeometry(frame);
    return block;
}
} // namespace

LSGoodsViewController::LSGoodsViewController(QObject* parent)
    : LSBaseViewController(parent) {}

LSGoodsViewController::~LSGoodsViewController() {
    // The text-change observer captures a bare `this`, so it has to be gone before the page is.
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_imagesArray.clear();
    LSRequestObj* mall = LSRequestObj::defaultHelper();
    // The helper is shared and outlives the page; its images and text are emptied here so that
    // they do not stay behind for the next user of it.
    mall->setImagesArray({});
    mall->setStringWithAddProperty(QString());
}

void LSGoodsViewController::loadView() {
    auto* view = new QWidget;
    const int w = Screen::width();
    view->resize(w, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);

    m_infoView = whiteBlock(view, "infoView", QRect(0, 0, w, 150));
    m_textView = new QPlainTextEdit(m_infoView);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setGeometry(10, 10, w - 20, 130);
    m_textView->setFont(Font::systemFontOfSize(14));
    // Editing begins with a touch, never by itself when the window takes the focus.
    m_textView->setFocusPolicy(Qt::ClickFocus);
    m_textView->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; border: 1px solid rgb(220,220,220); border-radius: 3px; }"));
    m_placeHolderLabel = formLabel(m_infoView, "placeHolderLabel", 14, kHintGrey);
    m_placeHolderLabel->setText(QStringLiteral("请描述您需要定制的服务（3-80字）"));
    // The editor starts at 10, so 16 puts the hint 6 points inside its frame. The label is a later
    // sibling of the editor and so is drawn above it.
    m_placeHolderLabel->setGeometry(16, 16, w - 40, 20);
    // A tap on the hint must reach the editor beneath, which takes focus by click only.
    m_placeHolderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The address block, below the photo strip (which viewDidLoad builds).
    m_addressArea = whiteBlock(view, "addressArea", QRect(0, 150 + 10 + 53 + 10, w, 70));
    m_addressArea->installEventFilter(this);
    m_dressImage = formLabel(m_addressArea, "dressImage", 12, kAddressInk);
    m_dressImage->setGeometry(15, 25, 20, 20);
    m_dressImage->setScaledContents(true);
    m_userText = formLabel(m_addressArea, "userText", 14, kAddressInk);
    m_userText->setGeometry(45, 10, w / 2 - 45, 22);
    m_phoneNumText =
        formLabel(m_addressArea, "phoneNumText", 14, kAddressInk, Qt::AlignRight | Qt::AlignVCenter);
    m_phoneNumText->setGeometry(w / 2, 10, w / 2 - 15, 22);
    m_houseNumberText = formLabel(m_addressArea, "houseNumberText", 13, kHintGrey);
    m_houseNumberText->setGeometry(45, 38, w - 60, 22);
    m_addDressImg = formLabel(m_addressArea, "addDressImg", 12, kAddressInk);
    // Same place as dressImage: setAddressValueForUI shows one of the two icons and hides the
    // other.
    m_addDressImg->setGeometry(15, 25, 20, 20);
    m_addDressImg->setScaledContents(true);
    m_addDressImg->setPixmap(Image::named(QStringLiteral("add")));
    m_addDressLable = formLabel(m_addressArea, "addDressLable", 14, kAddressInk);
    m_addDressLable->setGeometry(45, 0, w - 60, 70);
    // With the labels out of the way of the mouse, a press anywhere in the block is delivered to
    // m_addressArea itself, the object eventFilter compares with. The loop has to follow the last
    // label, or one added later would swallow presses.
    for (QWidget* part : m_addressArea->findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    setView(view);
}

void LSGoodsViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    // The shared board's title until the page sets its own as it appears (no page writes one).
    setTitle(LSRequestObj::defaultHelper()->titleName());
    m_shouldPostNotification = true;
    const QPointer<LSGoodsViewController> self(this);
    NotificationCenter::defaultCenter()->addObserver(this, TextViewChanges::kTextDidChange,
                                                     [this](const Notification& n) { textViewDidChange(n); });
    TextViewChanges::install(m_textView, [](QPlainTextEdit*, const TextChangeFilter::Change& change) {
        // A deletion always passes, even from a text already above the limit; otherwise such a
        // text could not be shortened.
        if (change.replacement.isEmpty()) return true;
        return LSRequestObj::getLength(change.text) + LSRequestObj::getLength(change.replacement) <=
               kTypingLimit;
    });
    m_textView->installEventFilter(this);
    view()->installEventFilter(this);
    m_imagesArray.clear();
    m_allDressArr.clear();
    m_uid.clear();
    m_vid.clear();
    m_addressDic.clear();
    PopCancel::initPopToViewcontroller(this, false, [self] {
        if (self) self->popoverControllered();
    });
    // Whichever road leaves the page, a description or a photo is not dropped unasked.
    setLeaveQuestion({QString(), kLeaveQuestion, QStringLiteral("取消"), QStringLiteral("确定"),
                      [self] { return self && self->holdsWork(); }});

    m_sendBtn = new QPushButton(QStringLiteral("提交"));
    m_sendBtn->setObjectName(QStringLiteral("sendBtn"));
    m_sendBtn->setFont(Font::systemFontOfSize(13));
    m_sendBtn->setFixedSize(40, 30);
    m_sendBtn->setFlat(true);
    // A tap on the button leaves the focus where it is, so it causes no FocusOut in the
    // description.
    m_sendBtn->setFocusPolicy(Qt::NoFocus);
    m_sendBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; background: transparent; padding: 0; }"));
    connect(m_sendBtn, &QPushButton::clicked, this, &LSGoodsViewController::send);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_sendBtn));

    // The photo strip: 10 points under the description, inset 10 on both sides, 53 high.
    const QRect info = m_infoView->geometry();
    m_mScrollView = new ScrollView(view());
    m_mScrollView->setObjectName(QStringLiteral("mScrollView"));
    // QRect::bottom() is top + height - 1, hence the + 1: for the 150-high block, 149 + 1 + 10 =
    // 160. The strip then ends at 213, and 10 more gives 223, the top loadView gave the address
    // block; a change to one height has to be made in both places.
    m_mScrollView->setGeometry(10, info.bottom() + 1 + 10, Screen::width() - 20, 53);
    m_mScrollView->setShowsHorizontalScrollIndicator(false);
    m_mScrollView->setShowsVerticalScrollIndicator(false);
    m_mScrollView->setAlwaysBounceVertical(false);
    m_addPictureBtn = new QPushButton(m_mScrollView->contentView());
    m_addPictureBtn->setObjectName(QStringLiteral("addPictureBtn"));
    // 53 - 43 = 10: the button sits on the strip's lower edge with 10 points free above it.
    m_addPictureBtn->setGeometry(0, 53 - kThumbnailSide, kThumbnailSide, kThumbnailSide);
    m_addPictureBtn->setFlat(true);
    m_addPictureBtn->setFocusPolicy(Qt::NoFocus);
    m_addPictureBtn->setIcon(QIcon(Image::named(QStringLiteral("repair_addImage"))));
    m_addPictureBtn->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    m_addPictureBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_addPictureBtn, &QPushButton::clicked, this, &LSGoodsViewController::addPhoto);
    updateContentWidth();

    // The gate calls rereadOrders when it needs the orders read again, and passes the callback
    // through which the outcome is reported to it.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { rereadOrders(std::move(settled)); }, kNetworkError);
    // Comes after loadView has made the address labels, since setAddressValueForUI uses them
    // without a null check.
    readForChoice();
    // At another village (or account) no address of the old one stays on the request; the new
    // village's are read.
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            // Both are emptied before the new read: handleAddresses passes the current
            // m_addressDic on with the new list, so an old village's address must be gone by then.
            // The redraw shows the add prompt meanwhile.
            m_allDressArr.clear();
            m_addressDic.clear();
            setAddressValueForUI();
        },
        [this] { readForChoice(); });
}

// Takes a copy of the account and village ids, which pushDressVC uses later as well. The block is
// drawn at once from what is held, without waiting for the reply; if either id is empty no request
// goes and that drawing stands.
void LSGoodsViewController::readForChoice() {
    m_uid = UserInfoHelper::share()->getUserId();
    m_vid = UserInfoHelper::share()->getSelectVillageId();
    setAddressValueForUI();
    if (!m_uid.isEmpty() && !m_vid.isEmpty()) getAddressWithUserId(m_uid, m_vid);
}

void LSGoodsViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    setTitle(kTitle);
    // The keyboard manager is shared, so it is switched on at each appearance and off again in
    // viewWillDisappear; the two calls belong together.
    KeyboardManager::shared()->setEnabled(true);
}

void LSGoodsViewController::viewDidAppear(bool animated) {
    LSBaseViewController::viewDidAppear(animated);
    closeKeyboard();
}

void LSGoodsViewController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    closeKeyboard();
    // Withdraws the notice firstEdit posted. It goes out at each disappearance, whether or not
    // anything was edited.
    NotificationCenter::defaultCenter()->post(
        kPopShouldAlert, {},
        {{QStringLiteral("popShouldAlert"), false}, {QStringLiteral("alertMessage"), QString()}});
    KeyboardManager::shared()->setEnabled(false);
}

// Serves three watched objects: the editor for focus, the address block and the page's view for
// presses. Apart from a press on the address block, events go on to the base class, so the filter
// observes them without stopping them.
bool LSGoodsViewController::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(watched, m_textView)) {
        if (event->type() == QEvent::FocusIn) {
            m_placeHolderLabel->hide();
            // Gaining focus already counts as the first edit, before a character is typed.
            firstEdit();
        } else if (event->type() == QEvent::FocusOut && m_textView->toPlainText().isEmpty()) {
            // The hint returns only to an empty editor; spaces or line breaks count as text and
            // keep it hidden.
            m_placeHolderLabel->show();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_addressArea) {
            closeKeyboard();
            pushDressVC();
            // The press is used up here, so it does not travel on to the page's view behind the
            // block.
            return true;
        }
        // Presses that child widgets ignore travel up to the page's view, so a tap on an empty
        // part of the form also ends editing.
        if (watched == viewIfLoaded()) closeKeyboard();
    }
    return LSBaseViewController::eventFilter(watched, event);
}

// Clearing the focus sends the editor a FocusOut, and through it eventFilter puts the hint back
// when nothing was written. Without the hasFocus test there would be nothing to end.
void LSGoodsViewController::closeKeyboard() {
    if (m_textView && m_textView->hasFocus()) m_textView->clearFocus();
}

void LSGoodsViewController::firstEdit() {
    if (!m_shouldPostNotification) return;
    // Lowered before posting, so that an observer leading back here finds it already down and the
    // notice is not sent twice.
    m_shouldPostNotification = false;
    NotificationCenter::defaultCenter()->post(
        kPopShouldAlert, {},
        {{QStringLiteral("popShouldAlert"), true}, {QStringLiteral("alertMessage"), kLeaveQuestion}});
}

void LSGoodsViewController::textViewDidChange(const Notification& notification) {
    // The notification is observed for any sender, so changes in other text views are dropped
    // here.
    if (!m_textView || notification.objectPointer() != m_textView) return;
    // Only a text that did not pass the typing filter can get this far, as that one stops at 180.
    // A weighted length of exactly 200 stays; 201 loses a character.
    if (LSRequestObj::getLength(m_textView->toPlainText()) <= kHardLimit) return;
    // A whole character goes (both halves of a surrogate pair).
    QTextCursor cursor = m_textView->textCursor();
    cursor.deletePreviousChar();
    // textCursor() returns a copy: the deletion acts on the document at once, but the editor's own
    // cursor is set only by handing the copy back.
    m_textView->setTextCursor(cursor);
}

// --- the address ---

void LSGoodsViewController::getAddressWithUserId(const QString& uid, const QString& vid) {
    const QPointer<LSGoodsViewController> self(this);
    VillageAddressRead::start(this, m_addressReads, IdentityFields::mallUserAndVillage(uid, vid),
                              [self](const QVariant& reply) { self->handleAddresses(reply); });
}

// The busy indicator goes for every code, before the branches. A code other than success or a
// taken-over login leaves the list and the shown address as they were, with no message.
void LSGoodsViewController::handleAddresses(const QVariant& reply) {
    const int code = ReplyEnvelope::code(reply);
    ProgressHUD::dismiss(this);
    if (code == ReplyEnvelope::Success) {
        const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
        const QVariantList list = Values::list(data);
        m_allDressArr = list;
        // The address now on the page goes in beside the new list, so m_addressDic must still hold
        // it at this call.
        m_addressDic = DeliveryAddress::keptOrDefault(list, m_addressDic);
        setAddressValueForUI();
    } else if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
    }
}

// Whether m_addressDic is empty decides between the two faces of the block: icon, name, phone and
// house, or the add icon with its prompt. Nothing redraws by itself, so whoever changes
// m_addressDic has to call this afterwards.
void LSGoodsViewController::setAddressValueForUI() {
    const bool known = !m_addressDic.isEmpty();
    m_dressImage->setPixmap(known ? Image::named(QStringLiteral("publicBasic_addressGreen")) : QPixmap());
    m_dressImage->setVisible(known);
    m_addDressImg->setVisible(!known);
    m_addDressLable->setVisible(!known);
    m_addDressLable->setText(known ? QString() : QStringLiteral("添加收货地址"));
    using namespace DeliveryAddress;
    // Village name and house number are joined without a separator; a missing one adds nothing.
    m_houseNumberText->setText(known ? Values::textOrEmpty(m_addressDic, VillageName) +
                                           Values::textOrEmpty(m_addressDic, HouseNumber)
                                     : QString());
    m_userText->setText(known ? Values::textOrEmpty(m_addressDic, Consignee) : QString());
    m_phoneNumText->setText(known ? Values::textOrEmpty(m_addressDic, Phone) : QString());
}

void LSGoodsViewController::pushDressVC() {
    const QPointer<LSGoodsViewController> self(this);
    // The flag tells whether addresses are held here; it is also false while the first read has
    // not answered.
    O2O_addressListViewController::openForOrder(
        navigationController(), !m_allDressArr.isEmpty(), m_vid,
        [self](const QVariantMap& address) {
            if (!self) return;
            self->m_addressDic = address;
            self->setAddressValueForUI();
        },
        [self] {
            // The ids are taken when this callback runs, not when the list was opened, so the read
            // is for the choice the page holds by then.
            if (self) self->getAddressWithUserId(self->m_uid, self->m_vid);
        });
}

// --- leaving ---

bool LSGoodsViewController::holdsWork() const {
    // A chosen address is not counted as work. The text is tested unweighted and untrimmed, so a
    // single space is enough to bring up the leave question.
    return !m_imagesArray.isEmpty() || (m_textView && !m_textView->toPlainText().isEmpty());
}

void LSGoodsViewController::popoverControllered() {
    // Asks nothing itself, and does nothing when the page is in no navigation stack.
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
