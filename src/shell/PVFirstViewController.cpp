/*
 * Builds the guide's paged pictures as a nib and runs the page that shows them. registerNibs has
 * to run before a page loads its view, and the name given to the constructor picks the layout.
 * loadView finds the scroll view and button by object name, and viewDidLoad then sets up the
 * scrolling; a tap on the button dismisses the page.
 */
#include "PVFirstViewController.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"

#include <QLabel>
#include <QPushButton>

namespace {
const int kPages = 3;

// The guide's nib: the pictures side by side in a paging scroll view of `size`, the button
// `buttonBottom` points above the foot of the last picture.
QWidget* guideNib(QSize size, int buttonBottom) {
    auto* root = new QWidget;
    root->resize(size);
    auto* scroll = new ScrollView(root);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setGeometry(QRect(QPoint(0, 0), size));
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    // Three page widths, so a 320-point screen gives 960 points to page through; the equal heights
    // leave nothing to scroll vertically.
    scroll->setContentSize(QSizeF(size.width() * kPages, size.height()));
    for (int page = 0; page < kPages; ++page) {
        auto* picture = new QLabel(scroll->contentView());
        picture->setScaledContents(true);
        picture->setPixmap(Image::named(QStringLiteral("guide_%1").arg(page + 1)));
        picture->setGeometry(size.width() * page, 0, size.width(), size.height());
    }
    auto* button = new QPushButton(PVFirstViewController::kButtonText, scroll->contentView());
    button->setObjectName(QStringLiteral("gotoMainViewBtn"));
    button->setFont(Font::systemFontOfSize(17));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid white; border-radius: 20px; color: white; "
                       "background: rgba(255, 255, 255, 40); }"));
    // Coordinates are those of the whole content, not of one page. For 320x480 with buttonBottom
    // 40, x is 640 + 80 = 720 and y is 400, so the button ends at 440, 40 points above the foot.
    button->setGeometry(size.width() * (kPages - 1) + (size.width() - 160) / 2,
                        size.height() - buttonBottom - 40, 160, 40);
    return root;
}
} // namespace

PVFirstViewController::PVFirstViewController(const QString& nibName, QObject* parent)
    : ViewController(parent)
    , m_nibName(nibName) {}

QString PVFirstViewController::nibNameForScreen() {
    return Screen::height() == 480 ? kNibName4s : kNibName;
}

void PVFirstViewController::registerNibs() {
    // The screen size is read when the nib is made, not when it is registered.
    Nib::registerNib(kNibName, [] { return guideNib(QSize(Screen::width(), Screen::height()), 70); });
    Nib::registerNib(kNibName4s, [] { return guideNib(Screen::kProfile320x480, 40); });
}

void PVFirstViewController::loadView() {
    QWidget* view = Nib::load(m_nibName);
    if (!view) {
        // Without the nib the page falls back to the base class's view; both pointers then stay
        // null, which is why viewDidLoad tests m_pageScroll before using it.
        ViewController::loadView();
        return;
    }
    setView(view);
    m_pageScroll = view->findChild<ScrollView*>(QStringLiteral("pageScroll"));
    m_gotoMainViewBtn = view->findChild<QPushButton*>(QStringLiteral("gotoMainViewBtn"));
    if (m_gotoMainViewBtn)
        connect(m_gotoMainViewBtn, &QPushButton::clicked, this, &PVFirstViewController::gotoMainView);
}

void PVFirstViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (navigationController()) navigationController()->setNavigationBarHidden(true);
    navigationItem()->setHidesBackButton(true);
    StatusBar::shared()->setHidden(false);
    if (!m_pageScroll) return;
    m_pageScroll->setDelegate(this);
    m_pageScroll->setShowsHorizontalScrollIndicator(false);
    m_pageScroll->setShowsVerticalScrollIndicator(false);
}

void PVFirstViewController::gotoMainView() {
    dismissViewControllerAnimated(false);
}
