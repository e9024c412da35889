/*
 * Lays out five tiles, with tile 1 on the view itself and tiles 2 to 5 inside m_rightView, whose
 * own coordinates they use. The constructor adds the places in sequence order, so list index i
 * holds sequence i + 1, and both layoutDesign and addLineView rely on that.
 */
#include "LSTemplateViewA.h"

#include "SeparatorLine.h"
#include "ui/LSTapView.h"

#include <QLabel>

double LSTemplateViewA::heightForWidth(double width) {
    // The 10 points come off only above 320: width 320 gives 186, while 375 gives 217.97 less 10,
    // about 207.97.
    return scaledHeight(kDesignHeight, width) - (width > kDesignWidth ? 10 : 0);
}

LSTemplateViewA::LSTemplateViewA(QWidget* parent)
    : TemplateDesign(parent) {
    m_topView = new QWidget(this);
    m_topView->setObjectName(QStringLiteral("topView"));
    makeHeader(m_topView);
    addPlace(this, 1, "leftView", "descLabel1", "", "imgView1", kTallPicture);
    // The block must exist before the next four places, which take it as their parent.
    m_rightView = new QWidget(this);
    m_rightView->setObjectName(QStringLiteral("rightView"));
    addPlace(m_rightView, 2, "rightLeftView", "titleLabel2", "descLabel2", "imgView2", kSmallPicture);
    addPlace(m_rightView, 3, "rightRightView", "titleLabel3", "descLabel3", "imgView3", kSmallPicture);
    addPlace(m_rightView, 4, "rightBottomView", "titleLabel4", "descLabel4", "imgView4", kSmallPicture);
    addPlace(m_rightView, 5, "rightBottomView2", "titleLabel5", "descLabel5", "imgView5", kSmallPicture);
}

void LSTemplateViewA::layoutDesign() {
    const auto [w, body, left, rw] = layoutFrame(m_topView);
    // The list is a copy, but its pointers lead to the same widgets, so the geometry set here
    // reaches the real views.
    const QList<Place> all = places();
    all.at(0).tapView->setGeometry(0, kHeaderHeight, left, body);
    m_rightView->setGeometry(left, kHeaderHeight, rw, body);
    // The second column and second row take the remainder, so an odd size leaves no gap: a right
    // block of 259 splits into 129 and 130.
    const int half = rw / 2;
    const int row = body / 2;
    all.at(1).tapView->setGeometry(0, 0, half, row);
    all.at(2).tapView->setGeometry(half, 0, rw - half, row);
    all.at(3).tapView->setGeometry(0, row, half, body - row);
    all.at(4).tapView->setGeometry(half, row, rw - half, body - row);
    layoutTile(all.at(0), true, {108, 150});
    for (int i = 1; i < all.size(); ++i)
        layoutTile(all.at(i), false, {76, 50});
}

// Runs once, behind awakeFromNib's guard. Tile 1's line is measured against its picture, the
// others against a container or a tap view.
void LSTemplateViewA::addLineView() {
    const QList<Place> all = places();
    new SeparatorLine(m_topView, m_topView, SeparatorLine::Place::AlongBottom);
    new SeparatorLine(all.at(0).tapView, all.at(0).pictureView, SeparatorLine::Place::UnderBottom, 10, 0);
    new SeparatorLine(m_rightView, m_rightView, SeparatorLine::Place::AlongLeft, 0, 10);
    new SeparatorLine(m_rightView, all.at(2).tapView, SeparatorLine::Place::UnderBottom, 0, 10);
    new SeparatorLine(m_rightView, all.at(1).tapView, SeparatorLine::Place::RightOf, 0, 10);
}
