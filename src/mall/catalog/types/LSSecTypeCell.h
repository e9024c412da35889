#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// A second-level category of the category chooser (nib "LSSecTypeCell", reuse identifier
// "SECONDTYPE", 48 points high): its name, and the marker of the chosen row (cursorView) while the
// row's "isSelected" is not "0".
//
// Object names for tests: "typeName", "lineView", "cursorView".
class LSSecTypeCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSSecTypeCell";
    static inline const QString kIdentifier = QStringLiteral("SECONDTYPE");
    static inline const QString kCursorImage = QStringLiteral("type_cursor");
    static constexpr int kHeight = 48;

    explicit LSSecTypeCell(QWidget* parent = nullptr);
    static LSSecTypeCell* loadFromNib();

    void showType(const QVariantMap& row);

    QLabel* typeName() const { return m_typeName; }
    QWidget* lineView() const { return m_lineView; }
    QLabel* cursorView() const { return m_cursorView; }

    void layoutSubviews() override;

private:
    QPointer<QLabel> m_typeName;
    QPointer<QWidget> m_lineView;
    QPointer<QLabel> m_cursorView;
};
