#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/ui/lists/PushTreeView.h"
#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <functional>

class QLabel;

// "选择小区": the village of a delivery address, chosen down four levels (province, city,
// district, village) of a multi-level list. Each level's list comes from the mall API server when
// the level above is chosen; the list moves down at once, the levels below the choice emptied (they
// held the rows under the choice before, another province's cities say), and shows the rows once
// the reply brings them; a reply of a request that a later one superseded fills nothing. After a
// failure or a cancel the level stays empty and the parent row, tapped again, asks again. A village
// hands its id (as text) and name to resultVillage and the page pops. A step indicator under the lists (four
// dots and captions joined by three lines) follows the level.
//
// Object names: "pushTreeView", "shengLabel", "shiLabel", "quLabel", "villageLabel",
// "shengRound", "shiRound", "quRound", "villageRound", "shengAndShiLine", "shiAndQuLine",
// "quAndVillageLine", "bottomView".
class CS_newAddressTreeViewController final : public PVBaseViewController,
                                              public PushTreeViewDataSource,
                                              public PushTreeViewDelegate {
    Q_OBJECT
public:
    using ResultVillage = std::function<void(const QString& villageId, const QString& villageName)>;

    static inline const QString kRegionPath = QStringLiteral("ci/region/load/kids");
    static inline const QString kVillagePath = QStringLiteral("ci/village/loadbycounty");
    static inline const QString kTitle = QStringLiteral("选择小区");
    static inline const QString kBusy = QStringLiteral("请稍后...");
    static inline const QString kFailed = QStringLiteral("获取失败");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static constexpr int kRowHeight = 55;
    static constexpr int kVillageLevel = 3;
    static inline const QColor kAmber = QColor::fromRgbF(1.0f, 0.753f, 0);
    static inline const QColor kDark = QColor::fromRgbF(0.184f, 0.125f, 0.106f);
    static inline const QColor kGrey = QColor::fromRgbF(0.502f, 0.502f, 0.502f);
    static inline const QColor kLight = QColor::fromRgbF(0.925f, 0.925f, 0.925f);

    explicit CS_newAddressTreeViewController(QObject* parent = nullptr);
    ~CS_newAddressTreeViewController() override;

    void setResultVillage(ResultVillage resultVillage) { m_resultVillage = std::move(resultVillage); }

    PushTreeView* pushTreeView() const { return m_pushTreeView; }
    QVariantList listOfLevel(int level) const;
    QString provinceStr() const { return m_provinceStr; }
    QString cityStr() const { return m_cityStr; }
    QString countyStr() const { return m_countyStr; }
    QString villageStr() const { return m_villageStr; }
    QString villageId() const { return m_villageId; }
    QLabel* caption(int level) const { return m_captions.value(level); }
    QWidget* dot(int level) const { return m_dots.value(level); }
    // The line leading to a level (1 to 3).
    QWidget* lineBefore(int level) const { return m_lines.value(level - 1); }

    void getAddressListWith(const QString& pid, int leve);
    void getVillageInfoWithPid(const QString& countyId);
    void setIndicatorWithLevel(int level, int currentLevel);
    QString userFromSectionAndLevel(int row, int level) const;

    int numberOfRowsInSection(PushTreeView* treeView, int section, int level) override;
    TableViewCell* cellForRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath,
                                         int level) override;
    bool levelHasNextLevel(PushTreeView* treeView, int level) override;
    std::optional<double> heightForRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath,
                                                  int level) override;
    std::optional<double> heightForHeaderInSection(PushTreeView* treeView, int section, int level) override;
    void didSelectRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath, int level) override;
    void levelWillChange(PushTreeView* treeView, int newLevel, int currentLevel) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void request(const QString& path, const QVariantMap& fields, int level);
    QVariantList& listRef(int level);
    // Empties the levels below `level`: what they held is of another choice now.
    void emptyBelow(int level);

    ResultVillage m_resultVillage;
    QVariantList m_quyuList;
    QVariantList m_cityList;
    QVariantList m_samllList;
    QVariantList m_villageList;
    QString m_provinceStr;
    QString m_cityStr;
    QString m_countyStr;
    QString m_villageStr;
    QString m_villageId;
    QList<QPointer<QLabel>> m_captions;
    QList<QPointer<QWidget>> m_dots;
    QList<QPointer<QWidget>> m_lines;
    QPointer<QWidget> m_bottomView;
    QPointer<PushTreeView> m_pushTreeView;
    LatestRequest m_requests; // the newest level's request: an older one's reply fills nothing
};
