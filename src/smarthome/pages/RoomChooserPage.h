#pragma once

#include "RoomChooserGrid.h"
#include "gateway/PVSHRoom.h"
#include "gateway/PVSHSceneRoomDevListModel.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/IndexPath.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

// The base of the two choosers that load the house room by room (shortcuts, scene members): the
// loader (its delegate is the page), the grid over the whole page with pull-to-refresh (which
// loads again and ends its animation 1.5 s later), and the "保存" bar button (33 x 24). A page
// says how to load, what a tap does and what "保存" does.
class RoomChooserPage : public PVBaseViewController,
                        public SmartHomePageInputs,
                        public SceneRoomDevListDelegate {
    Q_OBJECT
public:
    PVSHSceneRoomDevListModel* model() const { return m_model; }
    RoomChooserGrid* grid() const { return m_grid; }

    virtual void listAllDevice() = 0;
    virtual void chooseDeviceOrScene(const IndexPath& indexPath) = 0;
    virtual void saveDevice() = 0;
    // One room's "LCD" answer from the MQTT link, handed to the loader.
    void didGetOneRoom(const QVariantMap& message);
    void homeEndRefreshing();

protected:
    explicit RoomChooserPage(QObject* parent = nullptr);

    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs the loader over the rooms (the page has put its fixed room in the loader's list); when
    // it has nothing to ask, the grid shows the list at once.
    void startLoading(const QVariantList& rooms, bool sensors);
    // The grid shows the loader's list.
    void reloadGrid();

private:
    QPointer<PVSHSceneRoomDevListModel> m_model;
    QPointer<RoomChooserGrid> m_grid;
};
