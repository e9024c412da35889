#pragma once

#include "gateway/PVSHGroup.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>

class QPushButton;
struct Notification;

// A smart-home list page with the grouped accordion table (GroupedTableRows): the room devices,
// the scenes and the sensors. It keeps the table ("tableViewOutlet") and the groups it shows, one
// section a group with a 59-point header whose button opens or closes the group, and hides the
// bottom bar while pushed. The gateway's messages reach mqttAndLocal from listenToGateway until
// the page leaves the screen.
class GroupedListPage : public PVBaseViewController,
                        public SmartHomePageInputs,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public StoryboardSegue::Source {
    Q_OBJECT
public:
    explicit GroupedListPage(QObject* parent = nullptr);
    ~GroupedListPage() override;

    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    const QList<PVSHGroup>& groups() const { return m_groups; }

    virtual void mqttAndLocal(const Notification& notification) = 0;
    // A group header's button (tag 10000 + section).
    virtual void chickBtnListern(QPushButton* button);

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

protected:
    void viewWillDisappear(bool animated) override;

    // The page's table in `parent`, named "tableViewOutlet".
    TableView* makeTable(QWidget* parent);
    // Both gateway channels (MQTT and local) to mqttAndLocal.
    void listenToGateway();
    // Ends the table's pull-to-refresh, if it has one.
    void endRefreshing();

    QPointer<TableView> m_tableViewOutlet;
    QList<PVSHGroup> m_groups;
};
