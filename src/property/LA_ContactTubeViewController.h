#pragma once

#include "net/VillageReads.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <optional>

#include "platform/ui/lists/CollectionView.h"
class HttpError;
class QLabel;

// "联系物管": the estate office's phone numbers of the selected village ("load/village/contacts",
// one comma-separated text) in a two-column grid with the count line "共%ld个物业电话"; a tap dials
// the number. Each successful reply replaces the village's stored rows (NewManageCenter); they
// are stored only when the user has a bound house in that village, and shown sorted as text.
// Failures show the load-failure view over the last grid and leave the stored rows alone. Shown
// again once another village (or account) was chosen, the page empties the grid and reads the
// numbers of the village selected now: a tap never calls the office of the village it left.
//
// Object names for tests: "mCollectionView", "allPhoneNumLable".
class LA_ContactTubeViewController final : public PVBaseViewController,
                                           public CollectionViewDataSource,
                                           public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("联系物管");

    // The office's numbers in its reply's "result": the pieces of the comma-separated text that
    // hold more than blanks and line breaks, as sent.
    static QVariantList phonesIn(const QString& result);
    // Keeps a successful reply's "result" as the office's numbers of the village the request asked
    // about, in place of the ones stored for it, whichever village is selected by then; none are
    // kept unless the user has a bound house in that village. Answers the village's rows as the
    // page shows them (sorted).
    static QList<QVariantMap> keepNumbers(const QString& villageId, const QVariant& result);

    explicit LA_ContactTubeViewController(QObject* parent = nullptr);
    ~LA_ContactTubeViewController() override;

    void getManagerPhoneList();
    void reloadData(QAbstractButton* sender) override;
    void setAboutWuyeWithCount(qsizetype count);
    void managerCenterPhone(const QString& phone);

    // Absent until the first successful reply.
    std::optional<QList<QVariantMap>> managerPhoneListArr() const { return m_managerPhoneListArr; }
    CollectionView* mCollectionView() const { return m_mCollectionView; }
    QLabel* allPhoneNumLable() const { return m_allPhoneNumLable; }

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

private:
    void handleReply(const QString& villageId, const QVariant& reply, const HttpError& error);
    void showFailure(const QString& tip);

    QPointer<CollectionView> m_mCollectionView;
    QPointer<QLabel> m_allPhoneNumLable;
    std::optional<QList<QVariantMap>> m_managerPhoneListArr;
    VillageReads m_reads;
};
