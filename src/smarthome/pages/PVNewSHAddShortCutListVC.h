#pragma once

#include "GatewayAct.h"
#include "RoomChooserPage.h"
#include "UnansweredSave.h"
#include "gateway/PVSHDevice.h"
#include "platform/ui/controls/ActGate.h"

#include <QPointer>
#include <QVariantList>

struct Notification;

// The shortcut chooser ("PVNewSHAddShortCutListVC" of "NewSmartHomeStoryboard", the home page's
// segue "SmartHomeFirstPageToNewSHAddShortCutListVC"), titled "添加快捷方式". Every appearance
// and every pull-to-refresh loads every room through the room-by-room loader in shortcut mode,
// after the fixed room (布防, 撤防, 全开, 全关); the current shortcuts (`shortCutArr`) are marked.
// A tap marks or unmarks an item, up to seven marked in the grid ("您最多只能添加7个快捷方式"; a
// shortcut of an item the grid does not show does not count); "保存" sends the marked items with
// ASC and goes back after a success. While a load runs, taps and "保存" do nothing (the grid
// keeps showing what it showed).
//
// The save is an act (ActGate, GatewayAct): one whose outcome is unknown (its wait cancelled, no
// answer in time) or that was refused has the page read the house's rooms and shortcuts again
// (GatewayStateRead::rooms, CNT) before it saves again, and `shortCutArr` becomes what the
// gateway holds. An unanswered save the gateway holds as sent (the same items) goes back as a
// success does; otherwise the grid's marks become the gateway's shortcuts, and a save that timed
// out says "请检查网络连接" (a cancelled one says nothing). A refused save keeps the resident's
// marks for a new 保存. The loader's room reads and the re-read share the codec's one wait, so
// they never overlap: a load asked for while a save or a re-read runs starts when it has ended,
// and a re-read due while a load runs starts when the load has ended.
//
// Object names: "chooseDeviceCollectionViewOutlet" (the grid), the right bar button
// "rightBarButton".
class PVNewSHAddShortCutListVC final : public RoomChooserPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("添加快捷方式");
    static inline const QString kLimitText = QStringLiteral("您最多只能添加7个快捷方式");
    static inline const QString kNoAnswerText = QStringLiteral("请检查网络连接");
    static constexpr int kMaxShortcuts = 7;
    static constexpr double kBackDelay = 0.5;

    explicit PVNewSHAddShortCutListVC(QObject* parent = nullptr);
    ~PVNewSHAddShortCutListVC() override;

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    QVariantList roomArr() const { return m_roomArr; }
    // The shortcuts the marks of a load come from: the home page's, then what a re-read found.
    void setShortCutArr(const PVSHDevice::List& shortcuts) override { m_shortCutArr = shortcuts; }
    PVSHDevice::List shortCutArr() const { return m_shortCutArr; }
    void setIsChooseAnFangEquipment(const QString& value) { m_isChooseAnFangEquipment = value; }
    void setIsChangeLinkageScene(const QString& value) { m_isChangeLinkageScene = value; }

    int selectionCount() const { return m_selectionCount; }

    void listAllDevice() override;
    void initAllOpenAllCloseAndBuFangCheFang();
    void chooseDeviceOrScene(const IndexPath& indexPath) override;
    void saveDevice() override;
    void mqttAndLocal(const Notification& notification);
    void didSaveShortCutReturnWith(const QVariantMap& message);
    void didGetAllRoomDeviceList() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    using Items = QList<std::pair<QString, QString>>;

    // The items the grid's list marks, in its order: a scene's id and type, a device's id and
    // control type.
    Items markedItems() const;
    int markedCount() const;
    void saveEnded(GatewayAct::Outcome outcome);
    void goBack();
    // The gate's re-read: at once, or once the running load has ended.
    void readAgain(ActGate::Settled settled);
    void readShortcuts(ActGate::Settled settled);
    void shortcutsRead(bool read);
    // Whether `shortCutArr` holds the items the latest save sent, in any order.
    bool heldAsSent() const;
    // The grid marks the items of `shortCutArr`, by id and type.
    void markShortcuts();

    QVariantList m_roomArr;
    PVSHDevice::List m_shortCutArr;
    QString m_isChooseAnFangEquipment;
    QString m_isChangeLinkageScene;
    int m_selectionCount = 0;
    QPointer<ActGate> m_gate;
    // A save waits for the gateway's answer, and the items it sent.
    bool m_saving = false;
    Items m_sent;
    UnansweredSave m_unanswered;
    // The gateway took the save: the page is on its way back and saves nothing more.
    bool m_saved = false;
    // The re-read runs; one is due once the running load ends; a load is due once the save or
    // the re-read ends.
    bool m_reading = false;
    ActGate::Settled m_readDue;
    bool m_loadDue = false;
};
