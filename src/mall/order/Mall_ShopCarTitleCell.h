#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;
class QPushButton;

// The header row of a cart group (38 points): the seller's name, the village and the toggle that
// switches the group's rows between the normal mode (titled "编辑") and the delete mode ("完成").
// The page keeps each group's mode and wires the toggle.
//
// Object names for tests: "storeNameLable", "villageNameLable", "changeBtn".
class Mall_ShopCarTitleCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_ShopCarTitleCell");
    static inline const QString kEditTitle = QStringLiteral("编辑");
    static inline const QString kDoneTitle = QStringLiteral("完成");

    explicit Mall_ShopCarTitleCell(QWidget* parent = nullptr);

    QLabel* storeNameLable() const { return m_storeNameLable; }
    QLabel* villageNameLable() const { return m_villageNameLable; }
    QPushButton* changeBtn() const { return m_changeBtn; }
    // Shows the toggle in the group's mode.
    void setDeleteState(bool deleteState);
    bool deleteState() const { return m_deleteState; }
    // The header's own action: nothing (the page's changeOrRemove does the switching).
    void changeAction() {}

private:
    bool m_deleteState = false;
    QLabel* m_storeNameLable;
    QLabel* m_villageNameLable;
    QPushButton* m_changeBtn;
};
