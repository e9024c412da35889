#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

class QLabel;

// A third-level category of the category chooser (nib "LSThirdTypeCell", reuse identifier
// "THIRDTYPE", 48 points high): its name in dark grey, blue while a finger is on the row and black
// once it lifts; the page colours a chosen row's name green.
//
// Object names for tests: "typeName".
class LSThirdTypeCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSThirdTypeCell";
    static inline const QString kIdentifier = QStringLiteral("THIRDTYPE");
    static constexpr int kHeight = 48;
    static inline const QColor kPlainColour{52, 52, 52};
    static inline const QColor kHighlightColour{39, 138, 221};
    static inline const QColor kChosenColour{59, 176, 156};

    explicit LSThirdTypeCell(QWidget* parent = nullptr);
    static LSThirdTypeCell* loadFromNib();

    // The chooser's name look: 13-point system font in `colour`.
    static void setNameLook(QLabel* label, const QColor& colour);

    void showType(const QVariantMap& row);
    void setNameColour(const QColor& colour);

    QLabel* typeName() const { return m_typeName; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_typeName;
};
