#pragma once

#include "UnansweredSave.h"
#include "gateway/PVSHRoom.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "shell/PVBaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

struct Notification;

// Adds a room to the current house or renames one ("PVNewSmartHomeAddRoomVC" of
// "NewSmartHomeStoryboard"): a name field under the smart-home name rule (SmartHomeNameRule), a
// grid of the sixteen room icons and "保存". Without a room it is "添加房间" and sends ADC; with
// one it is "<name>[修改]", preselects the room's icon and sends MDC. A successful answer
// ("200"/"201") takes the page back 0.5 s later; a refusal shows the gateway's text and keeps
// what was typed. A save is an act (ActGate): one whose answer did not come (the person cancelled
// its wait, or none came in time) may have been done all the same, so the page reads the house's
// rooms again (GatewayStateRead) before it saves again. A room the gateway then holds as the save
// left it (added under the name sent; renamed: the room under the name sent) is the person's: the
// page goes back as after a success. Otherwise a save whose answer did not come in time says
// "请检查网络连接"; a cancelled one says nothing.
//
// Object names: "roomNameOutlet", "imgCollectionOutlet", "addRoomBtnOutlet".
class ActGate;

class PVNewSmartHomeAddRoomVC final : public PVBaseViewController,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    static constexpr int kIconCount = 16;
    static constexpr int kGridHeight = 300;
    static constexpr double kBackDelay = 0.5;
    static inline const QString kEnterName = QStringLiteral("请输入房间名称");

    explicit PVNewSmartHomeAddRoomVC(QObject* parent = nullptr);
    ~PVNewSmartHomeAddRoomVC() override;

    void setRoomMsg(const PVSHRoom::Ptr& room) { m_roomMsg = room; }
    PVSHRoom::Ptr roomMsg() const { return m_roomMsg; }
    int roomIconIndex() const { return m_roomIconIndex; }
    QLineEdit* roomNameOutlet() const { return m_roomNameOutlet; }
    CollectionView* imgCollectionOutlet() const { return m_imgCollectionOutlet; }
    QPushButton* addRoomBtnOutlet() const { return m_addRoomBtnOutlet; }
    int chooseImgHeight() const { return m_chooseImgHeight; }

    void textFiledEditChanged();
    void addRoomBtnListen(QPushButton* sender);
    void mqttAndLocal(const Notification& notification);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The running save ended without its answer: cancelled or timed out.
    void saveUnanswered(GatewayAct::Outcome how);
    void readRooms(std::function<void(bool)> settled);
    // Whether the house's stored rooms hold the room as the save left it.
    bool roomSaved() const;
    void goBack();

    QPointer<ActGate> m_gate;
    // The save whose answer is awaited, and how the last one ended unanswered.
    bool m_saving = false;
    UnansweredSave m_unanswered;
    QString m_sentName;
    // The codec's wait of the latest save (0: none sent).
    quint64 m_saveWait = 0;
    // The gateway took the room: the page is on its way back and saves nothing more (a second
    // command would take over the codec's one wait from the page it goes back to).
    bool m_saved = false;
    void layoutContent();

    PVSHRoom::Ptr m_roomMsg;
    int m_roomIconIndex = 0;
    int m_chooseImgHeight = kGridHeight;
    QPointer<QLineEdit> m_roomNameOutlet;
    QPointer<CollectionView> m_imgCollectionOutlet;
    QPointer<QPushButton> m_addRoomBtnOutlet;
};
