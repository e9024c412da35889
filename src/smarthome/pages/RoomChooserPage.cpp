/*
 * Joins the room loader to the grid: startLoading hands the rooms to the model, didGetOneRoom
 * feeds it the answers, and reloadGrid copies its list into the grid. loadView makes m_grid, so it
 * has to run before viewDidLoad and reloadGrid, which use it unchecked.
 */
#include "RoomChooserPage.h"

#include "RoomChooserGrid.h"
#include "SmartHomePageSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"

#include <QEvent>
#include <QPushButton>

RoomChooserPage::RoomChooserPage(QObject* parent)
    : PVBaseViewController(parent)
    , m_model(new PVSHSceneRoomDevListModel(this)) {
    setHidesBottomBarWhenPushed(true);
    m_model->setDelegate(this);
}

void RoomChooserPage::loadView() {
    PVBaseViewController::loadView();
    m_grid = new RoomChooserGrid(view(), QStringLiteral("chooseDeviceCollectionViewOutlet"),
                                 [this](const IndexPath& indexPath) { chooseDeviceOrScene(indexPath); });
}

bool RoomChooserPage::eventFilter(QObject* watched, QEvent* event) {
    // The grid follows the view by taking its rect at each resize. m_grid is tested because a
    // resize may come before loadView has made it.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_grid)
        m_grid->collectionView()->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void RoomChooserPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    QPushButton* save = SmartHomePageSupport::setRightBarButton(this, QStringLiteral("保存"));
    QObject::connect(save, &QPushButton::clicked, this, [this] { saveDevice(); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    CollectionView* grid = m_grid->collectionView();
    grid->setGeometry(view()->rect());
    grid->setRefreshHeader(new RefreshHeader([this] {
        listAllDevice();
        // The animation ends by timer and not on the last answer, so it stops even when a room
        // never answers.
        Timer::after(SmartHomePageSupport::kRefreshEndDelay, this, [this] { homeEndRefreshing(); });
    }));
}

void RoomChooserPage::homeEndRefreshing() {
    if (m_grid && m_grid->collectionView()->refreshHeader())
        m_grid->collectionView()->refreshHeader()->endRefreshing();
}

void RoomChooserPage::didGetOneRoom(const QVariantMap& message) {
    m_model->handOnRoomAnswer(message);
}

void RoomChooserPage::startLoading(const QVariantList& rooms, bool sensors) {
    m_model->getAllRoomDevice(rooms, sensors);
    // isLoading tells something only after getAllRoomDevice has run. While it is true, the redraw
    // is left to the loader's delegate calls.
    if (!m_model->isLoading()) reloadGrid();
}

void RoomChooserPage::reloadGrid() {
    m_grid->reloadData(m_model->shortCutListDataArr());
}
