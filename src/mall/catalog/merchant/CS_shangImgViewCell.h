#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;

// A description picture of the service product page (nib "CS_shangImgViewCell", reuse identifier
// "cell3"): the picture over the row's whole width and height, its title in a strip over its top.
//
// Object names for tests: "imageTitle", "shangImage".
class CS_shangImgViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "CS_shangImgViewCell";
    static inline const QString kIdentifier = QStringLiteral("cell3");

    explicit CS_shangImgViewCell(QWidget* parent = nullptr);
    static CS_shangImgViewCell* loadFromNib();

    QLabel* imageTitle() const { return m_imageTitle; }
    QLabel* shangImage() const { return m_shangImage; }

    void layoutSubviews() override;

private:
    QPointer<QLabel> m_imageTitle;
    QPointer<QLabel> m_shangImage;
};
