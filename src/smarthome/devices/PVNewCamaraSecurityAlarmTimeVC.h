#pragma once

#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <memory>

// The camera's alarm period ("PVNewCamaraSecurityAlarmTimeVC", "报警时间段"): a start and an end
// time, each picked in hours ("00"-"23") and minutes ("00"-"59") on a panel that slides up
// ("开始时间" / "结束时间", opening on the rows the labels show), and the repeat days, picked on
// the weekday page on the security page's own flag list and shown as its repeat text. Nothing is
// stored or sent.
//
// Object names: "startTimeHourLblOutlet", "startTimeMiniteLblOutlet", "endTimeHourLblOutlet",
// "endTimeMiniteLblOutlet", "chooseStartTimeBtnOutlet", "chooseEndTimeBtnOutlet",
// "chooseRepretBtnOutlet", "repretLblOutlet", "chooseTimeLblOutlet", "chooseTimePickerOutlet",
// "cancleChooseTimeBtnOutlet".
class PVNewCamaraSecurityAlarmTimeVC final : public PVBaseViewController,
                                             public PickerViewDataSource,
                                             public PickerViewDelegate {
    Q_OBJECT
public:
    using Flags = std::shared_ptr<QStringList>;
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = -200;

    explicit PVNewCamaraSecurityAlarmTimeVC(QObject* parent = nullptr);

    void setTimePriodArr(const Flags& flags) { m_timePriodArr = flags; }
    Flags timePriodArr() const { return m_timePriodArr; }
    QStringList hourMsgArr() const { return m_hourMsgArr; }
    QStringList miniteMsgArr() const { return m_miniteMsgArr; }
    int chooseTimeViewLocation() const { return m_chooseTimeViewLocation; }
    QLabel* startTimeHourLblOutlet() const { return m_startHour; }
    QLabel* startTimeMiniteLblOutlet() const { return m_startMinute; }
    QLabel* endTimeHourLblOutlet() const { return m_endHour; }
    QLabel* endTimeMiniteLblOutlet() const { return m_endMinute; }
    QLabel* repretLblOutlet() const { return m_repretLblOutlet; }
    QLabel* chooseTimeLblOutlet() const { return m_chooseTimeLblOutlet; }
    PickerView* chooseTimePickerOutlet() const { return m_chooseTimePickerOutlet; }

    void chooseStartTimeBtnListern(QPushButton* sender);
    void chooseEndTimeBtnListern(QPushButton* sender);
    void cancleChooseTimeBtnListern(QPushButton* sender);
    void chooseRepretBtnListern(QPushButton* sender);

    int numberOfComponentsInPickerView(PickerView* pickerView) override;
    int numberOfRowsInComponent(PickerView* pickerView, int component) override;
    QWidget* viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void didSelectRow(PickerView* pickerView, int row, int component) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void openPanel(bool start);
    void slidePanel(int to);
    QRect panelFrame(int location);

    Flags m_timePriodArr;
    QStringList m_hourMsgArr;
    QStringList m_miniteMsgArr;
    bool m_choosingStart = true;
    int m_chooseTimeViewLocation = kPanelHidden;
    QPointer<QLabel> m_startHour;
    QPointer<QLabel> m_startMinute;
    QPointer<QLabel> m_endHour;
    QPointer<QLabel> m_endMinute;
    QPointer<QPushButton> m_chooseStartTimeBtnOutlet;
    QPointer<QPushButton> m_chooseEndTimeBtnOutlet;
    QPointer<QPushButton> m_chooseRepretBtnOutlet;
    QPointer<QLabel> m_repretLblOutlet;
    QPointer<QWidget> m_chooseTimeView;
    QPointer<QLabel> m_chooseTimeLblOutlet;
    QPointer<PickerView> m_chooseTimePickerOutlet;
    QPointer<QPushButton> m_cancleChooseTimeBtnOutlet;
};
