#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>

// The camera messages ("PVNewCamaraMesageVC", "摄像头"), opened by the camera's pairing page's
// help button: three rows of 219 points, each a note with a picture and a button (tag 1005);
// a tap on a row does nothing. Object name: "tableViewOutlet".
class PVNewCamaraMesageVC final : public PVBaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 219;

    explicit PVNewCamaraMesageVC(QObject* parent = nullptr);

    TableView* tableViewOutlet() const { return m_tableViewOutlet; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<TableView> m_tableViewOutlet;
};
