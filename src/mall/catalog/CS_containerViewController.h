#pragma once

#include "shell/LSBaseViewController.h"

#include <QString>
#include <QVariant>

// A life-service merchant's products with its cart bar ("CS_containerViewController" of
// "CommunityService"), titled with the merchant's name. Its products are not built yet: the page
// keeps the merchant its opener set and tells the resident that it is not there yet
// ("notBuiltLabel"). Pages below the catalogue set its inputs as properties.
class CS_containerViewController final : public LSBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(QString titleStr READ titleStr WRITE setTitleStr)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId)
    Q_PROPERTY(QString villageId READ villageId WRITE setVillageId)
public:
    explicit CS_containerViewController(QObject* parent = nullptr);

    QVariant storeId() const { return m_storeId; }
    void setStoreId(const QVariant& storeId) { m_storeId = storeId; }
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr);
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString& categoryId) { m_categoryId = categoryId; }
    QString villageId() const { return m_villageId; }
    void setVillageId(const QString& villageId) { m_villageId = villageId; }
    // As received: "CLOSURE" blocks buying, "CLOSE" shows the rest badge.
    QVariant storeStatus() const { return m_storeStatus; }
    void setStoreStatus(const QVariant& storeStatus) { m_storeStatus = storeStatus; }

protected:
    void viewDidLoad() override;

private:
    QVariant m_storeId;
    QString m_titleStr;
    QString m_categoryId;
    QString m_villageId;
    QVariant m_storeStatus;
};
