#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The life-service page "生活服务": the mall's service categories for the resident's village. So
// far it holds what the village picker relies on: the village it works for (`vid`), the
// no-village state ("未选择小区" with the button "选择小区", which opens the picker in mode
// "livingServiceVC" and loads again for the chosen village) and the category request with its
// failure states. Made directly and pushed by its opener after setVid().
class LSPVLivingServiceViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kChooseVillageTitle = QStringLiteral("选择小区");
    static inline const QString kCategoriesPath = QStringLiteral("ci/standard/service/category/load/all");

    explicit LSPVLivingServiceViewController(QObject* parent = nullptr);
    ~LSPVLivingServiceViewController() override;

    QString vid() const { return m_vid; }
    void setVid(const QString& vid) { m_vid = vid; }
    QVariant categoryId() const { return m_categoryId; }
    void setCategoryId(const QVariant& categoryId) { m_categoryId = categoryId; }
    int tagIndex() const { return m_tagIndex; }
    void setTagIndex(int index) { m_tagIndex = index; }
    QVariantList tableViewData() const { return m_tableViewData; }

    // Without a village the no-village state, else the categories.
    void loadData();
    void getAllFuWuType();
    // "选择小区": the village picker; any other title: the categories again.
    void reloadData(QAbstractButton* sender) override;

protected:
    void viewDidLoad() override;

private:
    QString m_vid;
    QVariant m_categoryId;
    int m_tagIndex = 0;
    QVariantList m_tableViewData;
};
