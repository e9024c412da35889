/*
 * Puts a page's load-failure view over its content, sends a resident who is not logged in to the
 * login, and rounds frames to whole points. showLoadFailView() keeps one view in the caller's slot
 * and restyles it at each call by the status. After a cancelled load it first asks showsRows(),
 * which looks through the page's tables and collection views, whether the view is needed at all.
 */
#include "BasePageSupport.h"

#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "store/UserDefaultsKeys.h"
#include "ui/Bootstrap.h"
#include "ui/LoadFailView.h"
#include "ui/PopCancel.h"

#include <QLabel>
#include <QPushButton>

namespace BasePageSupport {

namespace {
void setTitleColor(QPushButton* button, const QColor& color) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

void styleNoNetwork(QPushButton* button) {
    // The same button changes between the two looks as the status changes, so the fill that
    // styleNoData() gives it is removed here.
    Layer::of(button)->setBackgroundColor(Qt::transparent);
    Bootstrap::setBackgroundImage(button, QPixmap(), Bootstrap::StateNormal);
    Bootstrap::setBackgroundImage(button, QPixmap(), Bootstrap::StateHighlighted);
    Bootstrap::addDefaultStyleWithHighlighted(button, false, 3, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    setTitleColor(button, QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1.0f));
}

void styleNoData(QPushButton* button) {
    Layer::of(button)->setBackgroundColor(QColor::fromRgbF(1.0f, 0.753f, 0.0f, 1.0f));
    Bootstrap::setBackgroundImage(button, QPixmap(), Bootstrap::StateNormal);
    Bootstrap::addDefaultStyleWithHighlighted(button, true, 17.5);
    setTitleColor(button, Qt::white);
}
template <typename List, typename Count> bool anyWithRows(QWidget* pageView, Count count) {
    const QList<List*> lists = pageView->findChildren<List*>();
    return std::any_of(lists.cbegin(), lists.cend(), [pageView, count](List* list) {
        // Visibility is judged relative to the page's view, so a hidden list is skipped while the
        // lists of a page that is itself not on screen still count.
        if (!list->isVisibleTo(pageView)) return false;
        for (int section = 0; section < list->numberOfSections(); ++section)
            if (count(list, section) > 0) return true;
        return false;
    });
}

// Whether the page shows rows of a list, not covered by its failure view.
bool showsRows(QWidget* pageView, const LoadFailView* failure) {
    // Rows under a visible failure view do not count as shown.
    if (failure && failure->isVisibleTo(pageView)) return false;
    return anyWithRows<TableView>(
               pageView, [](TableView* list, int section) { return list->numberOfRowsInSection(section); }) ||
           anyWithRows<CollectionView>(pageView, [](CollectionView* list, int section) {
               return list->numberOfItemsInSection(section);
           });
}
} // namespace

LoadFailView* showLoadFailView(ViewController* page, QPointer<LoadFailView>& slot, const QRect& frame,
                               int status, const QString& tips, const QString& buttonTitle,
                               std::function<void(QAbstractButton*)> reload) {
    QWidget* pageView = page->view();
    // A load the resident cancelled keeps what the page showed; only a page that showed no rows yet
    // (a first load) shows the view, for its reload button: a cancel is no failure, so without
    // the failure's picture and text.
    const bool cancelled = ResidentCancel::delivering();
    // The slot may still be empty here, so a caller can get null back after a cancelled load.
    if (cancelled && showsRows(pageView, slot)) return slot;
    // The slot becomes null when its view is destroyed, and the next failure then makes a new one.
    if (!slot) {
        slot = LoadFailView::loadFromNib(page);
        QPushButton* button = slot->reloadBtn();
        // Connected only when the view is made, so the first call's callback serves the later ones
        // too. It gets the button and can tell from its current title what is wanted. With the
        // page as context, the connection ends when the page does.
        QObject::connect(button, &QPushButton::clicked, page, [button, reload] {
            if (reload) reload(button);
        });
    }
    LoadFailView* view = slot;
    view->setGeometry(frame);

    QPushButton* button = view->reloadBtn();
    // Any status but 0 takes the no-connection look.
    if (status != 0) {
        view->loadFailImageView()->setPixmap(Image::named(QStringLiteral("LoadFail_noConnect")));
        styleNoNetwork(button);
    } else {
        view->loadFailImageView()->setPixmap(Image::named(QStringLiteral("LoadFail_noData")));
        styleNoData(button);
    }
    view->loadFailTipLabel()->setAlignment(Qt::AlignCenter);
    view->loadFailTipLabel()->setText(cancelled ? QString() : tips);
    view->loadFailImageView()->setVisible(!cancelled);
    button->setText(buttonTitle);
    // An empty title leaves no button; a later call with a title brings it back, as the view is
    // reused.
    button->setHidden(buttonTitle.isEmpty());

    // setParent() hides a widget, so show() has to follow it. raise() then puts the view above the
    // page's lists.
    if (view->parentWidget() != pageView) view->setParent(pageView);
    view->show();
    view->raise();
    return view;
}

// True means that the login was opened and the caller should not go on; false means that the user
// is logged in.
bool isGoToLoginVC(ViewController* page) {
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) return false;
    PopCancel::login(page);
    return true;
}

QRect frameOf(double x, double y, double width, double height) {
    // Each value is rounded by itself: x 10.4 and width 20.4 give 10 and 20, a right edge at 30,
    // though the exact sum 30.8 would round to 31.
    return QRect(qRound(x), qRound(y), qRound(width), qRound(height));
}

} // namespace BasePageSupport
