/*
 * Builds the header and tile places for a subclass, lays them out and fills them from a record. A
 * subclass constructor makes the header and calls addPlace, which appends to m_places; that append
 * order is the index its layoutDesign and addLineView use, while showWithData finds places by
 * sequence text. Layout runs from awakeFromNib and again from resizeEvent, through layoutDesign to
 * layoutFrame and layoutTile, with sizes taken from the view's current width and height.
 */
#include "LSTemplateTileView.h"

#include "MallHomeHost.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "ui/LSTapView.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
const int kMoreWidth = 56;
const int kTextInset = 10;

QLabel* makeLabel(QWidget* parent, const char* name, qreal size, const char* color) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(QLatin1String(color)));
    return label;
}
} // namespace

LSTemplateTileView::LSTemplateTileView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LSTemplateTileView { background: white; }"));
}

// Calls two pure virtual methods, so it must run after the subclass constructor has finished. The
// flag stops a second call from adding another set of separators; later layouts come from
// resizeEvent.
void LSTemplateTileView::awakeFromNib() {
    if (m_awoken) return;
    m_awoken = true;
    layoutDesign();
    addLineView();
}

void LSTemplateTileView::layoutHeader(int width) {
    // The title ends where the more control starts: at width 320 it covers x 10 to 264 and the
    // control takes the last 56 points.
    if (m_titleLabel)
        m_titleLabel->setGeometry(kTextInset, 0, qMax(0, width - kTextInset - kMoreWidth), kHeaderHeight);
    if (m_moreButton) m_moreButton->setGeometry(width - kMoreWidth, 0, kMoreWidth, kHeaderHeight);
}

LSTemplateTileView::Frame LSTemplateTileView::layoutFrame(QWidget* header) {
    Frame frame;
    frame.width = width();
    // A view shorter than the header band gives a body of 0 rather than a negative height.
    frame.body = qMax(0, height() - kHeaderHeight);
    // Rounding the left width and subtracting it for the right leaves no gap: width 375 gives
    // 140.625, so 141 and 234.
    frame.left = qRound(scaled(kLeftDesignWidth));
    frame.right = frame.width - frame.left;
    header->setGeometry(0, 0, frame.width, kHeaderHeight);
    layoutHeader(frame.width);
    return frame;
}

QWidget* LSTemplateTileView::makeHeaderBand() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("headerView"));
    makeHeader(band);
    return band;
}

void LSTemplateTileView::makeHeader(QWidget* header) {
    m_titleLabel = makeLabel(header, "titleLabel", 15, "rgb(51, 51, 51)");
    m_moreButton = new QPushButton(kMoreTitle, header);
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    m_moreButton->setFont(Font::systemFontOfSize(12));
    m_moreButton->setFlat(true);
    m_moreButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(153, 153, 153); border: none; }"));
    connect(m_moreButton, &QPushButton::clicked, this, [this] { clickMoreAction(m_moreButton); });
}

// Names must be non-null, since the first character of subtitleName is read to decide on a
// subtitle label; pass "" for none.
LSTapView* LSTemplateTileView::addPlace(QWidget* parent, int sequence, const char* tapName,
                                        const char* nameName, const char* subtitleName,
                                        const char* pictureName, const QString& placeholder) {
    Place place;
    place.sequence = QString::number(sequence);
    place.tapView = new LSTapView(parent);
    place.tapView->setObjectName(QLatin1String(tapName));
    place.nameLabel = makeLabel(place.tapView, nameName, 14, "rgb(51, 51, 51)");
    if (*subtitleName) place.subtitleLabel = makeLabel(place.tapView, subtitleName, 11, "rgb(153, 153, 153)");
    place.pictureView = new QLabel(place.tapView);
    place.pictureView->setObjectName(QLatin1String(pictureName));
    place.pictureView->setScaledContents(true);
    place.pictureView->setPixmap(Image::named(placeholder));
    place.placeholder = placeholder;
    place.tapView->awakeFromNib();
    // The position in this list is what layoutDesign uses as an index, so reordering the addPlace
    // calls moves tiles on screen.
    m_places << place;
    return place.tapView;
}

// The pointer refers into m_places, so don't keep it across another addPlace.
const LSTemplateTileView::Place* LSTemplateTileView::place(const QString& sequence) const {
    for (const Place& candidate : m_places)
        if (candidate.sequence == sequence) return &candidate;
    return nullptr;
}

double LSTemplateTileView::scaled(double designPoints) const {
    return designPoints * width() / kDesignWidth;
}

void LSTemplateTileView::layoutTile(const Place& place, bool tall, const QSizeF& pictureDesign) const {
    if (!place.tapView) return;
    const int w = place.tapView->width();
    const int h = place.tapView->height();
    if (tall) {
        // The 36 points kept back are 6 above the picture and 30 below it for the name. In a tile
        // 150 high the picture ends at 120 and the name runs from 122 to 142. pictureDesign is not
        // read for a tall tile.
        place.pictureView->setGeometry(6, 6, qMax(0, w - 12), qMax(0, h - 36));
        place.nameLabel->setGeometry(kTextInset, h - 28, qMax(0, w - 2 * kTextInset), 20);
        return;
    }
    place.nameLabel->setGeometry(kTextInset, 6, qMax(0, w - 2 * kTextInset), 18);
    if (place.subtitleLabel)
        place.subtitleLabel->setGeometry(kTextInset, 24, qMax(0, w - 2 * kTextInset), 14);
    // The picture fills what is left at its design aspect, centred, never beyond its design size.
    const double room = qMax(0, h - 44);
    // The smallest of three limits wins: height left, width less 8 points, and the design size
    // scaled to the view. For a 76 by 50 picture in a 100 by 75 tile at view width 320 they are
    // 0.62, 1.21 and 1, giving 47 by 31. Both design sides must be non-zero.
    const double factor = std::min({room / pictureDesign.height(), (w - 8.0) / pictureDesign.width(),
                                    scaled(pictureDesign.width()) / pictureDesign.width()});
    // A tile narrower than 8 points makes the factor negative; the clamp turns that into an empty
    // picture.
    const int pw = qMax(0, static_cast<int>(std::lround(pictureDesign.width() * factor)));
    const int ph = qMax(0, static_cast<int>(std::lround(pictureDesign.height() * factor)));
    // The picture area starts at 42, 4 points below the subtitle's end at 38, and stops 2 points
    // above the tile's bottom, hence the 44 taken off for room.
    place.pictureView->setGeometry((w - pw) / 2, 42 + static_cast<int>((room - ph) / 2), pw, ph);
}

void LSTemplateTileView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutDesign();
}

// Changes just the header and the places the record names, so on a second call the other places
// keep their earlier text, picture and tap.
void LSTemplateTileView::showWithData(const LSADImage& record, MallHomeHost* ctrl) {
    if (m_titleLabel) m_titleLabel->setText(record.contentName);
    // Replaces a block given earlier through setClickBlock. The record is captured by value
    // because the closure outlives this call's reference.
    m_clickBlock =
        MallHomeHost::whileAlive(ctrl, [record](MallHomeHost* page) { page->pushToCategory(record); });
    for (const QVariant& element : record.channelTemplateContentList) {
        const QVariantMap tile = element.toMap();
        const Place* target = place(Foundation::describe(tile.value(QStringLiteral("sequence"))));
        if (!target) continue;
        target->tapView->setTapBlock(
            MallHomeHost::whileAlive(ctrl, [tile](MallHomeHost* page) { page->configAndPush(tile); }));
        target->nameLabel->setText(Foundation::textOf(tile.value(QStringLiteral("productName"))));
        if (target->subtitleLabel)
            target->subtitleLabel->setText(Foundation::textOf(tile.value(QStringLiteral("productSubtitle"))));
        RemoteImageLoader::shared()->setImageWithURL(
            target->pictureView,
            QUrl(ServerAddress::imageServer() +
                 Foundation::textOf(tile.value(QStringLiteral("templateContentImage")))),
            Image::named(target->placeholder));
    }
}

void LSTemplateTileView::clickMoreAction(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (m_clickBlock) m_clickBlock();
}
