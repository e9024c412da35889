#pragma once

#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

// One choice of the camera's security settings ("PVNewCamaraSecurityLingminDuVC"): with
// `pageContentStr` "1" the sensitivity ("灵敏度": 高, 中, 低; 高 at opening), with "2" the alarm
// sound ("设备提示音": 静音, 汪汪声, 报警声; 汪汪声 at opening) and below it the sound's duration
// (hidden while 静音 is chosen), picked on a panel that slides up ("循环播放" and 1秒 to 15秒;
// the label shows the last pick). The choice lasts while the page is open; nothing is stored.
//
// Object names: "tableViewOutlet", "soundViewOutlet", "soundContentViewOutlet",
// "chooseTimeBtnOutlet", "chooseTimeLblOutlet", "chooseTimeViewOutlet", "pickerViewOutlet",
// "chooseTimeCancleViewOutlet".
class PVNewCamaraSecurityLingminDuVC final : public PVBaseViewController,
                                             public TableViewDataSource,
                                             public TableViewDelegate,
                                             public PickerViewDataSource,
                                             public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = -200;

    explicit PVNewCamaraSecurityLingminDuVC(QObject* parent = nullptr);

    void setPageContentStr(const QString& content) { m_pageContentStr = content; }
    QString pageContentStr() const { return m_pageContentStr; }
    QStringList contentMsgArr() const { return m_contentMsgArr; }
    QStringList chooseTimeContentMsgArr() const { return m_chooseTimeContentMsgArr; }
    int chooseTimeViewLocation() const { return m_chooseTimeViewLocation; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    QWidget* soundViewOutlet() const { return m_soundViewOutlet; }
    QWidget* soundContentViewOutlet() const { return m_soundContentViewOutlet; }
    QLabel* chooseTimeLblOutlet() const { return m_chooseTimeLblOutlet; }
    PickerView* pickerViewOutlet() const { return m_pickerViewOutlet; }

    void chooseTimeBtnListern(QPushButton* sender);
    void chooseTimeCancleBtnListern(QPushButton* sender);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int numberOfComponentsInPickerView(PickerView* pickerView) override;
    int numberOfRowsInComponent(PickerView* pickerView, int component) override;
    QWidget* viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void didSelectRow(PickerView* pickerView, int row, int component) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isSoundPage() const { return m_pageContentStr == QLatin1String("2"); }
    void slidePanel(int to);
    QRect panelFrame(int location);

    QString m_pageContentStr;
    QStringList m_contentMsgArr;
    QStringList m_chooseTimeContentMsgArr;
    int m_chosenRow = 0;
    int m_chooseTimeViewLocation = kPanelHidden;
    QPointer<ScrollView> m_scrollViewOutlet;
    QPointer<TableView> m_tableViewOutlet;
    QPointer<QWidget> m_soundViewOutlet;
    QPointer<QWidget> m_soundContentViewOutlet;
    QPointer<QPushButton> m_chooseTimeBtnOutlet;
    QPointer<QLabel> m_chooseTimeLblOutlet;
    QPointer<QLabel> m_noSoundLblOutlet;
    QPointer<QWidget> m_chooseTimeViewOutlet;
    QPointer<PickerView> m_pickerViewOutlet;
    QPointer<QPushButton> m_chooseTimeCancleViewOutlet;
};
