#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/services/Geocoder.h"
#include "platform/services/LocationManager.h"
#include "platform/services/LocationManagerDelegate.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SearchBarDelegate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class HttpError;

// The village picker "请选择小区" (scene "ChangeResidentialViewController" of "MainStoryboard"):
// on each appearance it finds the phone's position once and lists the villages within 3 km
// ("village/nearby": the request is quiet, and the wait "定位中..." that the position began stays
// until its villages come); the search bar lists the villages whose name matches
// ("village/search"). A load that fails, or finds nothing, while the list is empty shows the
// load-failure view under the search strip, whose "重新加载" asks that load again (a failed nearby
// load keeps a list it had). Tapping a row makes that village the selected village, adds it to the
// recent villages ("userCommonInfo") and leaves the page as the opener's mode asks:
// - "firstVC": drops the village's stored property-office phones, resets "localDoorMsg", runs the
//   callback, then pops back to the topmost order page or life-service page in the stack (and
//   posts nothing) or else to the root;
// - "bindVC": pushes the bind page "BindingHouseVC" for the village;
// - "livingServiceVC": runs the callback and pops;
// - any other mode: stays.
// Except for the first case, "ChangeCommunity" is posted afterwards. Without a selected village
// the back button is hidden: the page is left only by choosing one.
//
// Object names: "mSearchBar", "searchBtn", "mTableView"; row labels by tag (1001 name, 1002
// position).
class PVchangeResidentialViewController final : public PVBaseViewController,
                                                public LocationManagerDelegate,
                                                public SearchBarDelegate,
                                                public TableViewDataSource,
                                                public TableViewDelegate {
    Q_OBJECT
public:
    using Block = std::function<void(const QString& name, const QString& villageId)>;

    static inline const QString kFirstVC = QStringLiteral("firstVC");
    static inline const QString kBindVC = QStringLiteral("bindVC");
    static inline const QString kLivingServiceVC = QStringLiteral("livingServiceVC");
    static constexpr int kNameTag = 1001;
    static constexpr int kPositionTag = 1002;
    static constexpr qreal kRowHeight = 53;
    static constexpr qreal kNearbyHeaderHeight = 35;

    explicit PVchangeResidentialViewController(QObject* parent = nullptr);
    ~PVchangeResidentialViewController() override;

    QString toVc() const { return m_toVc; }
    void setToVc(const QString& toVc) { m_toVc = toVc; }
    void setBlock(Block block) { m_block = std::move(block); }

    // The search button: refuses an empty bar ("输入不能为空"), else searches for its text.
    void searchAction(QAbstractButton* sender);
    void searchActionWithName(const QString& name);
    // Adds the record of the row to the recent villages (once per village id).
    void saveVillage(const IndexPath& indexPath);
    // The selected-village record of a row of the list: its "des", "id" (as "vid"), "lat" and
    // "lng" as texts, "" for a missing or null one.
    static QVariantMap selectedVillageOf(const QVariantMap& village);
    // The load-failure view's button: the load that failed again: the nearby villages of the last
    // position, or the search with the bar's current text.
    void reloadData(QAbstractButton* sender) override;
    // The first position of an appearance: the nearby villages and the reverse geocoding.
    void didUpdateUserLocation(const Location& location);

    QVariantList villages() const { return m_villages; }
    SearchBar* searchBar() const { return m_mSearchBar; }
    TableView* tableView() const { return m_mTableView; }
    QPushButton* searchButton() const { return m_searchBtn; }
    LocationManager* locService() const { return m_locService; }

    // Table.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // Location client.
    void locationManagerDidUpdateLocation(LocationManager* manager, const Location& location) override;
    void locationManagerDidFailWithError(LocationManager* manager, LocationManager::Error error) override;

    // Search bar.
    void searchBarTextDidBeginEditing(SearchBar* searchBar) override;
    void searchBarTextDidEndEditing(SearchBar* searchBar) override;
    void searchBarSearchButtonClicked(SearchBar* searchBar) override;
    void searchBarCancelButtonClicked(SearchBar* searchBar) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void updateBackButton();
    void startLocating();
    void showLocationRefusedAlert();
    void searchBarDidEnd();
    void chooseVillage(const IndexPath& indexPath);
    void leaveFirstVC(const QString& name, const QString& villageId);
    // The nearby villages of the appearance's position, the wait showing `wait`.
    void requestNearby(const QString& wait);
    void nearbyAnswered(const QVariant& reply, const HttpError& error);
    // The load-failure view under the search strip: status 0 no data, 1 no network.
    void showLoadFailure(int status, const QString& tips);

    // The list's last load, which the load-failure view's button asks again.
    enum class Load { Nearby, Search };
    Load m_lastLoad = Load::Nearby;
    // The nearby list and a search fill one list: only the newest one's answer shows.
    LatestRequest m_villageList;
    std::optional<Location> m_position; // the position of this appearance
    bool m_nearbyRunning = false;
    quint64 m_nearbyShowing = 0; // the wait the position put up, taken down by the nearby answer only

    QString m_toVc;
    Block m_block;
    QVariantList m_villages;
    QPointer<QWidget> m_searchStrip;
    QPointer<SearchBar> m_mSearchBar;
    QPointer<QPushButton> m_searchBtn;
    QPointer<TableView> m_mTableView;
    QPointer<LocationManager> m_locService;
    QPointer<Geocoder> m_geocoder;
};
