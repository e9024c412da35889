#pragma once

#include "gateway/PVSHDevice.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

struct Notification;

// The trigger sensor chooser of a linkage scene ("PVNewChooseLinkageSceneAnFangDeviceVC" of
// "NewSmartHomeStoryboard", the scene editor's segue
// "newAddSceneVCToNewChooseLinkageSceneAnFangDeviceVC"), titled "修改联动探头". Every appearance
// asks the gateway for the security room (LCD for room "2"): a fresh list is stored, with its
// update flag, and read back; "600" and no answer in time offer the stored sensors, the first of
// them marked when nothing else is. Offered are the sensors that trigger no linkage scene yet
// ("O3" not "1") and the edited scene's own trigger, each once. A tap marks a sensor; the mark
// lasts across reloads. "保存" hands [the marked sensor] (or, with none marked, the record the
// editor passed) to the block and pops the page.
//
// Object names: "chooseLinkageDeviceCollectionViewOutlet" (cells ChooseDeviceCell), the right bar
// button "rightBarButton".
class PVNewChooseLinkageSceneAnFangDeviceVC final : public PVBaseViewController,
                                                    public CollectionViewDataSource,
                                                    public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    using Block = std::function<void(const PVSHDevice::List& devices)>;
    static inline const QString kSecurityRoom = QStringLiteral("2");
    static constexpr int kItemHeight = 76;

    explicit PVNewChooseLinkageSceneAnFangDeviceVC(QObject* parent = nullptr);
    ~PVNewChooseLinkageSceneAnFangDeviceVC() override;

    void setChoosedAnFangDevice(const PVSHDevice::Ptr& device) { m_choosedAnFangDevice = device; }
    PVSHDevice::Ptr choosedAnFangDevice() const { return m_choosedAnFangDevice; }
    void setLinkageAnFangDevice(const PVSHDevice::Ptr& device) { m_linkageAnFangDevice = device; }
    void setBlock(Block block) { m_block = std::move(block); }

    const PVSHDevice::List& linkageSceneGetDeviceArr() const { return m_linkageSceneGetDeviceArr; }
    CollectionView* chooseLinkageDeviceCollectionViewOutlet() const { return m_collectionView; }

    void saveDevice();
    void loadAnFangDevice();
    void mqttAndLocal(const Notification& notification);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* collectionView,
                                                    CollectionViewLayout* layout, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the offered list from the stored rows of room "2"; `defaultMark`: the first row is
    // marked when the edited scene had no trigger (only for a list not fresh from the gateway).
    void buildOfferedList(bool defaultMark);
    void homeEndRefreshing();

    PVSHDevice::Ptr m_choosedAnFangDevice;
    PVSHDevice::Ptr m_linkageAnFangDevice;
    Block m_block;
    PVSHDevice::List m_linkageSceneGetDeviceArr;
    QString m_markedId = QStringLiteral("0");
    QPointer<CollectionView> m_collectionView;
};
