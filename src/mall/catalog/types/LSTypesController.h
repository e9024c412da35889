#pragma once

#include "LSProductCratroyType.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/ui/lists/TableView.h"
#include "shell/LSBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class GestureRecognizer;
class PanGestureRecognizer;
struct FailedRequest;

// "选择类别", the three-level category chooser (scene "LSTypesController" of "Main"): the first
// level ("product/categories" below "01") fills the page; a first-level choice slides the second
// level in from the right over it (subView, open at x 66, parked at x 325), a second-level choice
// the third inside the second (subView2, open at x 121). The second and third levels begin with a
// "全部" row for the whole category above. A category without sub-categories, a "全部" row or a
// third-level row sets the mall state's product type and name and opens the product list ("Second"
// of "Main"); the page clears the mall state's activity id when it loads. A drag moves the second
// panel sideways and lets it snap open or parked. The search box opens the product search.
//
// Every choice asks the server again, after dropping the level's rows (redrawn at once); a reply to
// an earlier request for a level asked again since is dropped. No network: the alert "提示" /
// "您的手机暂时无网络", no request. A failure shows "网络异常，请稍后再试", a success without its
// list "业务更新中", a refusal its "msg" (or "数据异常"); none of them moves a panel.
//
// Object names for tests: "firstTableView", "subView", "secTableView", "subView2", "thirdTableView".
class LSTypesController final : public LSBaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSecondOpenX = 66;
    static constexpr int kThirdOpenX = 121;
    static constexpr int kParkedX = 325;
    static constexpr int kLeftStopX = 63;
    static constexpr int kSnapDistance = 60;
    static constexpr double kSecondSlideSeconds = 0.25;
    static constexpr double kThirdSlideSeconds = 0.3;
    static inline const QString kFirstLevelCode = QStringLiteral("01");
    static inline const QString kAllName = QStringLiteral("全部");

    explicit LSTypesController(QObject* parent = nullptr);
    ~LSTypesController() override;

    void initViews();
    void showTypeBtn();
    void getDatasWithTable(TableView* table, QVariantList* intoArray, const QString& orPushToList,
                           const std::optional<QVariantMap>& WithTypeDic);
    void showNextTableView(TableView* table, const std::optional<QList<LSProductCratroyType>>& WithArr,
                           const QString& AndTypeCode);
    void pushToShopList();
    void scrollToFirst(PanGestureRecognizer* pan);

    TableView* firstTableView() const { return m_firstTableView; }
    TableView* secTableView() const { return m_secTableView; }
    TableView* thirdTableView() const { return m_thirdTableView; }
    QWidget* subView() const { return m_subView; }
    QWidget* subView2() const { return m_subView2; }
    QVariantList firstDatas() const { return m_firstDatas; }
    QVariantList secDatas() const { return m_secDatas; }
    QVariantList thirdDatas() const { return m_thirdDatas; }
    PanGestureRecognizer* panGesture() const { return m_pan; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    enum Level { First, Second, Third };

    Level levelOf(const TableView* table) const;
    QVariantList& rowsOf(Level level);
    TableView* tableOf(Level level) const;
    // The level's requests still on their way are dropped when their replies come.
    void retire(Level level);
    void applyReply(Level level, const QString& code, const std::optional<QVariantMap>& parentRow,
                    const QVariant& reply, const FailedRequest& failure);
    void choose(QVariantList& rows, int row);
    void makeSecondPanel();
    void makeThirdPanel();
    void parkThirdPanel();
    QString chosenName(const QVariantList& rows) const;
    void panelSnap();

    QPointer<TableView> m_firstTableView;
    QPointer<TableView> m_secTableView;
    QPointer<TableView> m_thirdTableView;
    QPointer<QWidget> m_subView;
    QPointer<QWidget> m_subView2;
    QPointer<PanGestureRecognizer> m_pan;
    QVariantList m_firstDatas;
    QVariantList m_secDatas;
    QVariantList m_thirdDatas;
    LatestRequest m_loads[3]; // each level's newest load
    // The second panel's centre while a drag moves it, in fractions of a point.
    qreal m_dragCentreX = 0;
    bool m_dragging = false;
    bool m_panStartedInTable = false;
};
