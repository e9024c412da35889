/*
 * Shows a fixed page with a picture, a name, the app's version and an introduction in a scroll
 * view. loadView() creates the widgets, and viewDidLoad() then places them, because the positions
 * hang on the picture height chosen there from the screen's width.
 */
#include "PVAboutPelvarnViewController.h"

#include "PropertyLook.h"
#include "platform/app/Bundle.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

namespace {
// The space under the picture for all the texts. It sets both the scrolled height and the height
// of the introduction, so a change moves the two together.
constexpr int kBelowPicture = 142;
const QString kIntroduction =
    QStringLiteral("栎邻居是为小区住户打造的社区服务应用：手机开门、物业公告、报事报修、投诉建议、意见征集、"
                   "智能家居与社区商城，一个账户全部搞定。");
} // namespace

PVAboutPelvarnViewController::PVAboutPelvarnViewController(QObject* parent)
    : ViewController(parent) {}

void PVAboutPelvarnViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    // Made before the scroll view, so it lies behind it as the white ground.
    PropertyLook::filled(view, Qt::white)->setGeometry(view->rect());
    m_scrollView = new ScrollView(view);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    QWidget* content = m_scrollView->contentView();
    m_picture = new QLabel(content);
    m_picture->setObjectName(QStringLiteral("aboutPicture"));
    // Stretches the picture to the label's size without keeping its proportions, so the height
    // chosen in viewDidLoad() decides how it looks.
    m_picture->setScaledContents(true);
    m_picture->setPixmap(Image::named(QStringLiteral("about_picture")));
    m_ruanjianName = PropertyLook::label(content, 16, PropertyLook::textColor(), Qt::AlignCenter);
    m_ruanjianName->setText(QStringLiteral("栎邻居"));
    m_ruanjianbanben = PropertyLook::label(content, 13, PropertyLook::greyColor(), Qt::AlignCenter);
    m_ruanjianbanben->setObjectName(QStringLiteral("ruanjianbanben"));
    m_infoTxv = new QTextBrowser(content);
    m_infoTxv->setObjectName(QStringLiteral("infoTxv"));
    m_infoTxv->setFrameShape(QFrame::NoFrame);
    m_infoTxv->setPlainText(kIntroduction);
    setView(view);
}

void PVAboutPelvarnViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("backBarBtn"));
    back->setFixedSize(11, 20);
    back->setFlat(true);
    back->setIcon(Image::named(QStringLiteral("backBarBtn")));
    back->setIconSize(QSize(11, 20));
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(back, &QPushButton::clicked, this, [this] {
        // The controller may be shown outside a navigation stack; the click then does nothing.
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    });
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(back, this));
    setTitle(QStringLiteral("关于栎邻居"));

    // The test is strict: a screen exactly 375 wide keeps the height m_imgHeight already has. It
    // must come before h is read, as every position below is counted from h.
    if (Screen::width() > 375) m_imgHeight = kWidePictureHeight;
    const int h = m_imgHeight;
    const int width = Screen::width();
    m_scrollView->setGeometry(0, 0, width, Screen::height());
    // The content is as wide as the screen, so there is nothing to scroll sideways.
    m_scrollView->setContentSize(QSizeF(width, h + kBelowPicture));
    m_scrollView->setScrollEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(true);
    m_scrollView->setShowsVerticalScrollIndicator(true);
    m_picture->setGeometry(0, 0, width, h);
    m_ruanjianName->setGeometry(0, h + 8, width, 22);
    m_ruanjianbanben->setGeometry(0, h + 32, width, 18);
    m_ruanjianbanben->setText(Bundle::mainBundle()->shortVersionString());
    // Starts 54 below the picture and is 142 - 58 = 84 high, so it ends at h + 138, 4 points
    // before the content does. Taking 30 off the width leaves 15 on each side.
    m_infoTxv->setGeometry(15, h + 54, width - 30, kBelowPicture - 58);
}
