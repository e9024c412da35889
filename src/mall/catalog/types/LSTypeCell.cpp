/*
 * Builds and fills one row of a category list: a picture at the left, a name over a description
 * beside it, and a thin line at the bottom. The constructor creates the child widgets once,
 * showType() puts a row's data into them and can run again when the cell is reused, and
 * layoutSubviews() places them from the cell's current size.
 */
#include "LSTypeCell.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

#include <QLabel>
#include <QUrl>

namespace {
const int kTypePicture = 44;
// The picture's left margin 12, its width 44 and a gap of 10 add up to 66, so a new picture size
// needs a new text position.
const int kTypeTextX = 66;
} // namespace

LSTypeCell::LSTypeCell(QWidget* parent)
    : TableViewCell(parent) {
    setSelectionStyle(SelectionStyle::Gray);
    m_bgView = new QWidget(contentView());
    m_bgView->setObjectName(QStringLiteral("bgView"));
    m_typeImg = new QLabel(m_bgView);
    m_typeImg->setObjectName(QStringLiteral("typeImg"));
    m_typeImg->setScaledContents(true);
    m_typeName = new QLabel(m_bgView);
    m_typeName->setObjectName(QStringLiteral("typeName"));
    m_typeName->setFont(Font::systemFontOfSize(15));
    m_typeName->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    m_typeDetailName = new QLabel(m_bgView);
    m_typeDetailName->setObjectName(QStringLiteral("typeDetailName"));
    m_typeDetailName->setFont(Font::systemFontOfSize(12));
    m_typeDetailName->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(153, 153, 153); background: transparent; }"));
    // Waking from the nib: the bottom line, 320 points wide, in grey 228.
    m_lineView = new QWidget(contentView());
    m_lineView->setObjectName(QStringLiteral("lineView"));
    m_lineView->setAttribute(Qt::WA_StyledBackground);
    m_lineView->setStyleSheet(QStringLiteral("#lineView { background: rgb(228, 228, 228); }"));
}

LSTypeCell* LSTypeCell::loadFromNib() {
    auto* cell = new LSTypeCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void LSTypeCell::showType(const QVariantMap& row) {
    const QString path = Foundation::textOf(row.value(QStringLiteral("imageUrl")));
    // Server address and path are joined as they stand; no separator is added between them.
    RemoteImageLoader::shared()->setImageWithURL(m_typeImg, QUrl(ServerAddress::imageServer() + path),
                                                 Image::named(kPlaceholder));
    m_typeName->setText(Foundation::textOf(row.value(QStringLiteral("productTypeName"))));
    m_typeDetailName->setText(Foundation::textOf(row.value(QStringLiteral("productTypeDescription"))));
}

void LSTypeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = width();
    const int h = height();
    m_bgView->setGeometry(0, 0, w, h);
    // In a row 60 high the picture's top is (60 - 44) / 2 = 8, the name covers 10 to 30, the
    // description 32 to 50, and the line sits at 59.
    m_typeImg->setGeometry(12, (h - kTypePicture) / 2, kTypePicture, kTypePicture);
    // qMax keeps the width from going negative while the cell is narrower than 76.
    m_typeName->setGeometry(kTypeTextX, 10, qMax(0, w - kTypeTextX - 10), 20);
    m_typeDetailName->setGeometry(kTypeTextX, 32, qMax(0, w - kTypeTextX - 10), 18);
    m_lineView->setGeometry(0, h - 1, 320, 1); // the phone's half-point line: one pixel here
}
