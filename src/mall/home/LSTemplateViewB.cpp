/*
 * Splits the body into an upper part for tiles 1 to 4 and a band, m_bottomView, for tiles 5 and 6.
 * The upper height is worked out first and the band gets the rest, so the two fill the body
 * exactly. Indexes into places() are the sequence less one, following the order of the
 * constructor's addPlace calls.
 */
#include "LSTemplateViewB.h"

#include "SeparatorLine.h"
#include "ui/LSTapView.h"

#include <QLabel>

namespace {
// The 220 is the 256-point design less the 36-point header. The 150.0 keeps this a floating
// division; whole numbers would give 0.
const double kUpperShare = 150.0 / 220; // of the body below the header, in the design
} // namespace

LSTemplateViewB::LSTemplateViewB(QWidget* parent)
    : TemplateDesign(parent) {
    m_headerView = makeHeaderBand();
    addPlace(this, 1, "leftView", "descLabel1", "", "imgView1", kTallPicture);
    addPlace(this, 2, "rightView1", "titleLabel2", "descLabel2", "imgView2", kWidePicture);
    addPlace(this, 3, "rightBottomView", "titleLabel3", "descLabel3", "imgView3", kSmallPicture);
    addPlace(this, 4, "rightBottomView2", "titleLabel4", "descLabel4", "imgView4", kSmallPicture);
    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    addPlace(m_bottomView, 5, "bottomLeftView", "titleLabel5", "descLabel5", "imgView5", kSmallPicture);
    addPlace(m_bottomView, 6, "bottomRightView", "titleLabel6", "descLabel6", "imgView6", kSmallPicture);
}

void LSTemplateViewB::layoutDesign() {
    const auto [w, body, left, rw] = layoutFrame(m_headerView);
    // In a view 375 by 300 the body is 264, so the upper part is 180, its rows 90 each, and the
    // band 84.
    const int upper = qRound(body * kUpperShare);
    const int row = upper / 2;
    const QList<Place> all = places();
    all.at(0).tapView->setGeometry(0, kHeaderHeight, left, upper);
    all.at(1).tapView->setGeometry(left, kHeaderHeight, rw, row);
    all.at(2).tapView->setGeometry(left, kHeaderHeight + row, rw / 2, upper - row);
    all.at(3).tapView->setGeometry(left + rw / 2, kHeaderHeight + row, rw - rw / 2, upper - row);
    // The band spans the full width, so its two tiles split w and not the part right of tile 1;
    // their positions are relative to the band.
    m_bottomView->setGeometry(0, kHeaderHeight + upper, w, body - upper);
    all.at(4).tapView->setGeometry(0, 0, w / 2, body - upper);
    all.at(5).tapView->setGeometry(w / 2, 0, w - w / 2, body - upper);
    layoutTile(all.at(0), true, {108, 150});
    layoutTile(all.at(1), false, {80, 74});
    // Tiles 3 to 6 share one design size, yet the shorter band shrinks its pictures more: at 320
    // by 256 a band tile is 70 high and its picture 40 by 26, against 47 by 31 for tiles 3 and 4.
    for (int i = 2; i < all.size(); ++i)
        layoutTile(all.at(i), false, {76, 50});
}

void LSTemplateViewB::addLineView() {
    const QList<Place> all = places();
    new SeparatorLine(this, m_headerView, SeparatorLine::Place::UnderBottom);
    new SeparatorLine(all.at(0).tapView, all.at(0).tapView, SeparatorLine::Place::AlongRight, 0, 5);
    new SeparatorLine(all.at(1).tapView, all.at(1).tapView, SeparatorLine::Place::AlongBottom);
    new SeparatorLine(all.at(2).tapView, all.at(2).tapView, SeparatorLine::Place::AlongRight);
    new SeparatorLine(m_bottomView, m_bottomView, SeparatorLine::Place::AlongTop);
    new SeparatorLine(all.at(4).tapView, all.at(4).tapView, SeparatorLine::Place::AlongRight, 5, 5);
}
