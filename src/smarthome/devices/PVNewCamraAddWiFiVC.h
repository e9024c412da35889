#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The camera add flow's Wi-Fi step ("PVNewCamraAddWiFiVC", "配置设备WIFI"): the camera's name (not
// editable), the phone's Wi-Fi name as it was when the page loaded, and a password field whose
// text goes nowhere. Next opens the binding step; a tap on the page hides the keyboard; back asks
// before abandoning the flow. Its list holds three plain rows of 41 points.
//
// Object names: "camaraNameTextFiledOutlet", "wifiNameLblOutlet", "wifiPassWdLblOutlet",
// "nextBtnOutlet", "tableViewOutlet".
class PVNewCamraAddWiFiVC final : public PVBaseViewController,
                                  public SmartHomePageInputs,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    explicit PVNewCamraAddWiFiVC(QObject* parent = nullptr);

    void setDeviceName(const QString& name) override { m_deviceName = name; }
    QString deviceName() const { return m_deviceName; }
    QLineEdit* camaraNameTextFiledOutlet() const { return m_camaraNameTextFiledOutlet; }
    QLabel* wifiNameLblOutlet() const { return m_wifiNameLblOutlet; }
    QLineEdit* wifiPassWdLblOutlet() const { return m_wifiPassWdLblOutlet; }
    QPushButton* nextBtnOutlet() const { return m_nextBtnOutlet; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }

    void nextBtnListern(QPushButton* sender);
    void viewTapped();
    void back(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_deviceName;
    QPointer<QLineEdit> m_camaraNameTextFiledOutlet;
    QPointer<QLabel> m_wifiNameLblOutlet;
    QPointer<QLineEdit> m_wifiPassWdLblOutlet;
    QPointer<QPushButton> m_nextBtnOutlet;
    QPointer<TableView> m_tableViewOutlet;
};
