/*
 * Places four tiles whose sequence numbers are 1, 2, 4 and 5, so a list index does not follow from
 * the number: index 2 is sequence 4 and index 3 is sequence 5. Layout and separators go by index,
 * while filling goes by sequence text.
 */
#include "LSTemplateViewD.h"

#include "SeparatorLine.h"
#include "ui/LSTapView.h"

#include <QLabel>

LSTemplateViewD::LSTemplateViewD(QWidget* parent)
    : TemplateDesign(parent) {
    m_headerView = makeHeaderBand();
    addPlace(this, 1, "leftView", "descLabel1", "", "imgView1", kTallPicture);
    addPlace(this, 2, "rightLeftView", "titleLabel2", "descLabel2", "imgView2", kWidePicture);
    // With no place numbered 3, showWithData skips a record's tile of that sequence; renumbering
    // these two would change which data they receive.
    addPlace(this, 4, "rightBottomView", "titleLabel4", "descLabel4", "imgView4", kSmallPicture);
    addPlace(this, 5, "rightBottomView2", "titleLabel5", "descLabel5", "imgView5", kSmallPicture);
}

void LSTemplateViewD::layoutDesign() {
    const auto [w, body, left, rw] = layoutFrame(m_headerView);
    const int row = body / 2;
    const QList<Place> all = places();
    all.at(0).tapView->setGeometry(0, kHeaderHeight, left, body);
    all.at(1).tapView->setGeometry(left, kHeaderHeight, rw, row);
    // Sequences 4 and 5 share the lower row; the second takes the odd point, so a right width of
    // 259 gives 129 and 130.
    all.at(2).tapView->setGeometry(left, kHeaderHeight + row, rw / 2, body - row);
    all.at(3).tapView->setGeometry(left + rw / 2, kHeaderHeight + row, rw - rw / 2, body - row);
    layoutTile(all.at(0), true, {108, 150});
    layoutTile(all.at(1), false, {80, 74});
    layoutTile(all.at(2), false, {76, 50});
    layoutTile(all.at(3), false, {76, 50});
}

void LSTemplateViewD::addLineView() {
    const QList<Place> all = places();
    new SeparatorLine(this, m_headerView, SeparatorLine::Place::UnderBottom);
    new SeparatorLine(all.at(0).tapView, all.at(0).tapView, SeparatorLine::Place::AlongRight, 5, 5);
    new SeparatorLine(all.at(1).tapView, all.at(1).tapView, SeparatorLine::Place::AlongRight, 5, 0);
    new SeparatorLine(all.at(1).tapView, all.at(1).tapView, SeparatorLine::Place::AlongBottom);
    new SeparatorLine(all.at(2).tapView, all.at(2).tapView, SeparatorLine::Place::AlongRight, 0, 5);
}
