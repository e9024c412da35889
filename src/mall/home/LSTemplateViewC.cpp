/*
 * Places four tiles directly on the view: tile 1 down the whole body, the rest in two rows to its
 * right. As the tiles have no container, their positions include the header height and the left
 * column's width. The constructor's order fixes the indexes used afterwards, index 0 being tile 1.
 */
#include "LSTemplateViewC.h"

#include "SeparatorLine.h"
#include "ui/LSTapView.h"

#include <QLabel>

LSTemplateViewC::LSTemplateViewC(QWidget* parent)
    : TemplateDesign(parent) {
    m_headerView = makeHeaderBand();
    addPlace(this, 1, "leftView", "descLabel1", "", "imgView1", kTallPicture);
    addPlace(this, 2, "rightLeftView", "titleLabel2", "descLabel2", "imgView2", kSmallPicture);
    addPlace(this, 3, "rightRightView", "titleLabel3", "descLabel3", "imgView3", kSmallPicture);
    addPlace(this, 4, "rightBottomView", "titleLabel4", "descLabel4", "imgView4", kWidePicture);
}

void LSTemplateViewC::layoutDesign() {
    const auto [w, body, left, rw] = layoutFrame(m_headerView);
    // The lower row takes what the halving leaves: a body of 151 gives 75 above and 76 below.
    const int row = body / 2;
    const QList<Place> all = places();
    all.at(0).tapView->setGeometry(0, kHeaderHeight, left, body);
    all.at(1).tapView->setGeometry(left, kHeaderHeight, rw / 2, row);
    all.at(2).tapView->setGeometry(left + rw / 2, kHeaderHeight, rw - rw / 2, row);
    all.at(3).tapView->setGeometry(left, kHeaderHeight + row, rw, body - row);
    layoutTile(all.at(0), true, {108, 150});
    layoutTile(all.at(1), false, {76, 50});
    layoutTile(all.at(2), false, {76, 50});
    // Tile 4 spans both columns and uses the wider design picture, but height still limits it: in
    // a 200 by 75 tile at view width 320 it comes out 34 by 31.
    layoutTile(all.at(3), false, {80, 74});
}

void LSTemplateViewC::addLineView() {
    const QList<Place> all = places();
    new SeparatorLine(this, m_headerView, SeparatorLine::Place::UnderBottom);
    new SeparatorLine(all.at(0).tapView, all.at(0).tapView, SeparatorLine::Place::AlongRight, 0, 5);
    new SeparatorLine(all.at(1).tapView, all.at(1).tapView, SeparatorLine::Place::AlongRight, 5, 5);
    new SeparatorLine(all.at(3).tapView, all.at(3).tapView, SeparatorLine::Place::AlongTop);
}
