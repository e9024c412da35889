#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// A first-level category of the category chooser (nib "LSTypeCell", reuse identifier "FIRSTTYPE",
// 60 points high): its picture from the image server ("moren_list80W80H" until it arrives), its
// name and its description under it, over a grey line along the bottom.
//
// Object names for tests: "bgView", "typeImg", "typeName", "typeDetailName", "lineView".
class LSTypeCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTypeCell";
    static inline const QString kIdentifier = QStringLiteral("FIRSTTYPE");
    static inline const QString kPlaceholder = QStringLiteral("moren_list80W80H");
    static constexpr int kHeight = 60;

    explicit LSTypeCell(QWidget* parent = nullptr);
    static LSTypeCell* loadFromNib();

    // The row's picture "imageUrl", "productTypeName" and "productTypeDescription".
    void showType(const QVariantMap& row);

    QWidget* bgView() const { return m_bgView; }
    QLabel* typeImg() const { return m_typeImg; }
    QLabel* typeName() const { return m_typeName; }
    QLabel* typeDetailName() const { return m_typeDetailName; }
    QWidget* lineView() const { return m_lineView; }

    void layoutSubviews() override;

private:
    QPointer<QWidget> m_bgView;
    QPointer<QLabel> m_typeImg;
    QPointer<QLabel> m_typeName;
    QPointer<QLabel> m_typeDetailName;
    QPointer<QWidget> m_lineView;
};
