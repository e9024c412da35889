#pragma once

#include "RoomChooserPage.h"
#include "gateway/PVSHDevice.h"

#include <QVariantList>

struct Notification;

// The shortcut chooser ("PVNewSHAddShortCutListVC" of "NewSmartHomeStoryboard", the home page's
// segue "SmartHomeFirstPageToNewSHAddShortCutListVC"), titled "添加快捷方式". Every appearance
// and every pull-to-refresh loads every room through the room-by-room loader in shortcut mode,
// after the fixed room (布防, 撤防, 全开, 全关); the current shortcuts (`shortCutArr`) are marked.
// A tap marks or unmarks an item, up to seven marked in the grid ("您最多只能添加7个快捷方式"; a
// shortcut of an item the grid does not show does not count); "保存" sends
// the marked items with ASC and goes back after a success; a save the gateway never answers ends
// with "请检查网络连接". While a load runs, taps and "保存" do nothing (the grid keeps showing
// what it showed).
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
    // The home page's shortcuts; read, never changed.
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
    // The items the grid's list marks, in its order: a scene's id and type, a device's id and
    // control type.
    QList<std::pair<QString, QString>> markedItems() const;
    int markedCount() const;

    QVariantList m_roomArr;
    PVSHDevice::List m_shortCutArr;
    QString m_isChooseAnFangEquipment;
    QString m_isChangeLinkageScene;
    int m_selectionCount = 0;
    // A save waits for the gateway's answer.
    bool m_saving = false;
    // The gateway took the save: the page is on its way back and saves nothing more.
    bool m_saved = false;
};
