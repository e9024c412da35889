#pragma once

#include "gateway/HouseChooserInputs.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"
#include "store/CurrentHouse.h"

#include <QPointer>
#include <QVariantList>

// The house chooser ("PVChooseRoomVC" of "NewSmartHomeStoryboard"): "目前已绑定%ld个房间" over the
// user's bound houses, the current one checked (its "des" followed by its "det" equals
// isChooseRoomStr, the current house's as the opener gave it, then as it is on each later
// appearance).
// The list is read again on each appearance and while the page shows the current house changes.
// Choosing a house makes it the current house, sets "isAPExist" to "0", stops the
// reply timer, puts the link on "server" and posts "MQTTReLogin" for a new link choice; 0.5 s
// later it tells the resident to wait, and 2.5 s after the tap it goes to the home page or the
// add-gateway page of the new house (popping back to one already on the stack). Between the
// choice and that move the list, the back button and the stack's drag back do nothing; a chooser
// that shows again later (dragged back to from the page it pushed) takes choices and leaves again.
//
// Object name of the list: "tableView".
class MLNavigationController;

class PVChooseRoomVC final : public PVBaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public HouseChooserInputs {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("请选择房间");
    static inline const QString kCountText = QStringLiteral("目前已绑定%ld个房间");
    static inline const QString kWaitText = QStringLiteral("需要等待2秒钟，重新连接服务器");
    static constexpr double kTishiDelay = 0.5;
    static constexpr double kYanshiDelay = 2.5;

    explicit PVChooseRoomVC(QObject* parent = nullptr);
    ~PVChooseRoomVC() override;

    // Makes the chooser from its storyboard with these fields and pushes it (animated) on the
    // page's navigation stack.
    static PVChooseRoomVC* openFrom(ViewController* page, const QString& isChooseRoomStr,
                                    const QString& isFisrtPage);

    // The class-wide flag: true when a chooser loads, false once a house was chosen.
    static bool chooserCanGoBack();
    // Between a choice and the move to the chosen house's page.
    bool isWaiting() const { return m_waiting; }

    QString isChooseRoomStr() const { return m_isChooseRoomStr; }
    void setIsChooseRoomStr(const QString& text) override { m_isChooseRoomStr = text; }
    QString isFisrtPage() const { return m_isFisrtPage; }
    void setIsFisrtPage(const QString& text) override { m_isFisrtPage = text; }
    QVariantList bindingInfo() const { return m_bindingInfo; }
    TableView* tableView() const { return m_tableView; }

    void tishi();
    void yanshi(const QVariantMap& unused);
    void back(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QVariantMap& house);
    // The bound houses as stored now (on each appearance, and while on screen when the current
    // house changes); with `currentAnew`, the current house checked as it is now.
    void readHouses(bool currentAnew);
    // The wait between a choice and the move: the stack's drag back is held off until it ends.
    void startWaiting();
    void endWaiting();

    QPointer<TableView> m_tableView;
    QVariantList m_bindingInfo;
    QString m_isChooseRoomStr;
    QString m_isFisrtPage;
    bool m_waiting = false;
    bool m_appeared = false;
    CurrentHouse::State m_seenHouse;
    QPointer<MLNavigationController> m_heldNav; // its drag back held off while waiting
    bool m_navCouldDragBack = false;
};
