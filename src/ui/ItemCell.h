#pragma once

#include "Item.h"
#include "platform/ui/lists/TableViewCell.h"

class QLabel;

// A row of the picture-and-text sheet: an 18-point icon and its text (system font 20, sized to
// fit), the pair centred with the text 35 points right of the icon's right edge.
class ItemCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DownSheetCell");
    static constexpr int kIconSize = 18;
    static constexpr int kGap = 35;

    explicit ItemCell(QWidget* parent = nullptr);

    void setData(const Item& item);
    Item item() const { return m_item; }
    QLabel* leftView() const { return m_leftView; }
    QLabel* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    Item m_item;
    QLabel* m_leftView;
    QLabel* m_titleLabel;
};
