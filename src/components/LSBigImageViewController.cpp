/*
 * Shows the picture of a thumbnail label large and lets the user delete it from a copy of the
 * calling page's list. The caller hands over the label and the list before the page appears; each
 * appearance reads the label's pixmap again. The delete button opens an alert whose answer arrives
 * as an index in alertViewClickedButtonAtIndex(), which changes the list, stores it in the shared
 * request helper and pops the page. The calling page therefore learns of a deletion through the
 * helper, not from this object.
 */
#include "LSBigImageViewController.h"

#include "LSLargeImageViewController.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"

#include <QImage>

namespace {
const QString kCancel = QStringLiteral("取消");
const QString kConfirm = QStringLiteral("确定");

// A label that is gone gives a null image, which matches no real picture in the list.
QImage pictureOf(const QLabel* view) {
    return view ? view->pixmap().toImage() : QImage();
}
} // namespace

LSBigImageViewController::LSBigImageViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSBigImageViewController::loadView() {
    // The storyboard scene: the large picture a screen wide, and the delete button for the bar.
    auto* root = new QWidget;
    root->resize(Screen::size());
    m_bigImageView = new QLabel(root);
    m_bigImageView->setObjectName(QStringLiteral("bigImageView"));
    m_bigImageView->setScaledContents(true);
    m_bigImageView->resize(Screen::width(), Screen::width());
    // Made without a parent, since it belongs on the bar: viewDidLoad() wraps it in a bar item, so
    // loadView() has to come first.
    m_deleteBtn = new QPushButton(QStringLiteral("删除"));
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    // A word on the bar, as the bar's other buttons are.
    m_deleteBtn->setFixedSize(35, 30);
    m_deleteBtn->setFocusPolicy(Qt::NoFocus);
    m_deleteBtn->setFont(Font::systemFontOfSize(14));
    m_deleteBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(48, 32, 28); }"));
    connect(m_deleteBtn, &QPushButton::clicked, this, &LSBigImageViewController::deleteImage);
    setView(root);
}

void LSBigImageViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    setTitle(kTitle);
    Animation::setBackgroundColor(view(), LSLargeImageViewController::kViewerBackground);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_deleteBtn, this));
}

void LSBigImageViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    m_i = 0;
    // The label is another page's and held weakly: if it was destroyed meanwhile, the large view
    // is emptied instead of keeping an old picture.
    m_bigImageView->setPixmap(m_imageView ? m_imageView->pixmap() : QPixmap());
    initFramesize();
}

void LSBigImageViewController::initFramesize() {
    Animation::setCenter(m_bigImageView, QPoint(160, view()->height() / 2));
}

void LSBigImageViewController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    LSRequestObj::defaultHelper()->setImage(nullptr);
}

void LSBigImageViewController::deleteImage() {
    auto* alert =
        AlertController::alertControllerWithTitle(kAlertTitle, kAlertMessage, AlertController::Style::Alert);
    // The actions pass on fixed indexes, 0 for cancel and 1 for confirm, so the answer's handling
    // can also be called without an alert.
    alert->addAction(
        AlertAction(kCancel, AlertAction::Style::Cancel, [this] { alertViewClickedButtonAtIndex(0); }));
    alert->addAction(
        AlertAction(kConfirm, AlertAction::Style::Default, [this] { alertViewClickedButtonAtIndex(1); }));
    presentViewController(alert, true);
}

void LSBigImageViewController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == 0) {
        leave();
        return;
    }
    if (buttonIndex != 1) return;
    // The first confirmation removes the first entry whose image equals the thumbnail's, compared
    // by content; without a match the list stays as it is. A further one in the same appearance
    // takes the entry at index 1.
    if (m_i == 0)
        m_imagesArray.removeOne(QVariant(pictureOf(m_imageView)));
    else if (m_imagesArray.size() > 1)
        m_imagesArray.removeAt(1); // only when there is a picture there
    ++m_i;
    LSRequestObj::defaultHelper()->setImagesArray(m_imagesArray);
    // Index 1 is read below, so two entries are needed. The page is left afterwards in either
    // case.
    if (m_imagesArray.size() >= 2) {
        Transition move;
        move.duration = 0.25;
        move.type = QString::fromLatin1(Transition::kTypeMoveIn);
        move.subtype = QString::fromLatin1(Transition::kSubtypeFromRight);
        move.addTo(m_bigImageView);
        m_bigImageView->setPixmap(QPixmap::fromImage(m_imagesArray.at(1).value<QImage>()));
    }
    leave();
}

void LSBigImageViewController::leave() {
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
}
