/*
 * Turns a card record into a filled table cell. CardRecord::kindOf decides the cell class, the
 * background and the badge colour, and the labels are then filled from the record. The table must
 * have gone through registerRows before validRow or expiredRow asks it for a cell, and
 * connectButtons works on a cell they returned. Cells are reused between cards, so a font, frame,
 * text format or visibility that one fill changes has to be set again by the other fills. Nothing
 * is kept here between calls.
 */
#include "CardRows.h"

#include "CardRecord.h"
#include "MallPageSupport.h"
#include "PVKDaiJTableViewCell.h"
#include "PVKJLipinTableViewCell.h"
#include "PVMineViewCell.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/StyleSheet.h"
#include "platform/ui/views/Tag.h"

namespace CardRows {

namespace {
using CardRecord::Kind;

const QString kLogoPlaceholder = QStringLiteral("PVK_Head");

// The background is the name of an image and points to a string literal, so a look can be copied
// freely and the name stays valid.
struct KindLook {
    const char* background;
    QColor badge;
};

// Cash leaves the switch and takes the look after it, as does a value outside the enumerators.
// With no default label, compilers can warn when a new kind is added and not handled here.
KindLook lookOf(Kind kind) {
    switch (kind) {
    case Kind::Gift:
        return {"public_openDoorRedPrefrenceBG0", QColor(192, 180, 209)};
    case Kind::Discount:
        return {"public_openDoorRedPrefrenceBG3", QColor(112, 197, 198)};
    case Kind::Reduction:
        return {"public_openDoorRedPrefrenceBG1", QColor(204, 169, 214)};
    case Kind::Cash:
        break;
    }
    return {"public_openDoorRedPrefrenceBG2", QColor(204, 166, 51)};
}

void setFontSize(QLabel* label, qreal size) {
    label->setFont(Font::systemFontOfSize(size));
}

// White, corner radius 3, clipped; the merchant's logo through the image loader.
void showLogo(QLabel* logo, const QVariantMap& card) {
    Layer* layer = Layer::of(logo);
    layer->setBackgroundColor(Qt::white);
    layer->setCornerRadius(3);
    layer->setMasksToBounds(true);
    // The logo address is used as the record gives it, with no image server put in front, unlike
    // the head pictures of LSAllEvaluatesCell.
    RemoteImageLoader::shared()->setImageWithURL(logo, QUrl(Values::textOrEmpty(card, "logo")),
                                                 Image::named(kLogoPlaceholder));
}

void clearBackground(QWidget* container) {
    container->setAutoFillBackground(false);
}

// The badge of the expired list: grey text on white at opacity 0.3.
void greyBadge(QLabel* badge) {
    StyleSheet::set(badge,
                    QStringLiteral("color: rgb(102, 102, 102); background: rgba(255, 255, 255, 77);"));
}

// The three texts are put in with one arg call, so a "%2" inside a gift name is not taken for a
// placeholder. Name "茶", number "2" and unit "盒" give "可兑换茶2盒".
QString giftOffer(const QVariantMap& card) {
    return QStringLiteral("可兑换%1%2%3")
        .arg(Values::textOrEmpty(card, "gifName"), Values::textOrEmpty(card, "giftNum"),
             Values::textOrEmpty(card, "giftUnit"));
}

// The unit right after the value, whatever the value's width.
void placeUnit(QLabel* value, QLabel* unit) {
    // The size hint depends on the label's text and font, so both must be set before placeUnit is
    // called.
    value->resize(value->sizeHint().width(), value->height());
    // QRect::right() is the last column inside the label, so 3 more leaves two free columns. A
    // value at x 10 with width 30 has right() 39, and its unit starts at 42.
    unit->move(value->geometry().right() + 3, unit->y());
}

// The expiry tag as the row shows it: empty when there is none.
QString rowTag(const QVariantMap& card, const QString& today) {
    const QString tag = CardRecord::expiryTag(card, today);
    // Turns a null tag into an empty text that is not null; a tag that is not null passes
    // unchanged.
    return tag.isNull() ? QString(QLatin1String("")) : tag;
}
} // namespace

// The identifiers are also what ties a dequeued cell to its class: the static_casts in validRow
// and expiredRow are right only while each identifier is registered with its own class.
void registerRows(TableView* table) {
    table->registerCellFactory(PVMineViewCell::kIdentifier, [] { return new PVMineViewCell; });
    table->registerCellFactory(PVKDaiJTableViewCell::kIdentifier, [] { return new PVKDaiJTableViewCell; });
    table->registerCellFactory(PVKJLipinTableViewCell::kIdentifier,
                               [] { return new PVKJLipinTableViewCell; });
}

TableViewCell* validRow(TableView* table, const IndexPath& indexPath, const QVariantMap& card) {
    const Kind kind = CardRecord::kindOf(card);
    const KindLook look = lookOf(kind);
    // Gift and discount cards share a cell class but not their texts, so the inner branch fills
    // the number, unit, offer and expiry tag, and the shared steps follow it.
    if (kind == Kind::Gift || kind == Kind::Discount) {
        auto* cell = static_cast<PVKJLipinTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(PVKJLipinTableViewCell::kIdentifier, indexPath));
        clearBackground(cell->lableView());
        cell->backImgOutlet()->setPixmap(Image::named(QLatin1String(look.background)));
        // Replaces any sheet greyBadge has put on the label before the kind's own colour is set.
        StyleSheet::set(cell->tapyLable(), QString());
        cell->tapyLable()->setText(CardRecord::badgeText(kind));
        MallPageSupport::setTextColour(cell->tapyLable(), look.badge);
        cell->businessLblOutlet()->setText(Values::textOrEmpty(card, "companyname"));
        if (kind == Kind::Gift) {
            const QString unit = Values::textOrEmpty(card, "giftUnit");
            cell->numLblOutlet()->setText(Values::textOrEmpty(card, "giftNum"));
            // A unit sent as "0" is shown as "无"; other units are shown as sent. expiredRow makes
            // no such change.
            cell->unitLblOutlet()->setText(unit == QLatin1String("0") ? QStringLiteral("无") : unit);
            // The two kinds use different sizes on the same label, so each sets its own: 7 for the
            // gift sentence, 12 for the threshold text. Without this a reused cell would show the
            // size of its former card.
            setFontSize(cell->cardMsgLblOutlet(), 7);
            cell->cardMsgLblOutlet()->setText(giftOffer(card));
            cell->timeUserMsgLblOutlet()->setText(rowTag(card, CardRecord::kToday));
        } else {
            cell->numLblOutlet()->setText(CardRecord::discountText(card));
            cell->unitLblOutlet()->setText(QStringLiteral("折"));
            setFontSize(cell->cardMsgLblOutlet(), 12);
            cell->cardMsgLblOutlet()->setText(CardRecord::thresholdText(card));
            cell->timeUserMsgLblOutlet()->setText(rowTag(card, CardRecord::kTodayFullWidth));
        }
        // expiredRow hides these three views on the gift cell, so they are shown again here in
        // case the cell comes from there.
        cell->timeUserMsgLblOutlet()->setVisible(true);
        cell->userEdImgOutlet()->setVisible(true);
        cell->userEdTimeLblOutlet()->setVisible(true);
        // Runs after the branch because the number's width is known only once its text is set.
        placeUnit(cell->numLblOutlet(), cell->unitLblOutlet());
        cell->useTimeLblOutlet()->setText(CardRecord::validityText(card));
        showLogo(cell->logoImgOutlet(), card);
        return cell;
    }
    auto* cell = static_cast<PVMineViewCell*>(
        table->dequeueReusableCellWithIdentifier(PVMineViewCell::kIdentifier, indexPath));
    clearBackground(cell->LableView());
    cell->backGroudImage()->setPixmap(Image::named(QLatin1String(look.background)));
    StyleSheet::set(cell->tapyLable(), QString());
    cell->tapyLable()->setText(CardRecord::badgeText(kind));
    MallPageSupport::setTextColour(cell->tapyLable(), look.badge);
    cell->shangJiaLable()->setText(Values::textOrEmpty(card, "companyname"));
    // Font, frame and text format are all set back, since the discount branch of expiredRow
    // changes all three on this label. Plain text also keeps a price from being read as markup.
    setFontSize(cell->jinLable(), 22);
    cell->jinLable()->setGeometry(PVMineViewCell::kAmountFrame);
    cell->jinLable()->setTextFormat(Qt::PlainText);
    cell->jinLable()->setText(Values::textOrEmpty(card, "lessPrice"));
    cell->youhuiLable()->setText(CardRecord::thresholdText(card));
    cell->timeLable()->setText(CardRecord::validityText(card));
    cell->qiDayLable()->setText(rowTag(card, CardRecord::kToday));
    cell->cardTempImgOutlet()->setVisible(true);
    cell->cardUserLblOutlet()->setVisible(true);
    showLogo(cell->headImage(), card);
    return cell;
}

TableViewCell* expiredRow(TableView* table, const IndexPath& indexPath, const QVariantMap& card) {
    const Kind kind = CardRecord::kindOf(card);
    // The background follows "status", not the kind: "1" picks the first image and any other value
    // the second. Both cell classes below use the same result.
    const QPixmap background = Image::named(Values::textOrEmpty(card, "status") == QLatin1String("1")
                                                ? QStringLiteral("PVKSXlinpin")
                                                : QStringLiteral("PVKSXdaijin"));
    // Only gifts take the gift cell here. Discount cards, which validRow puts on that cell too, go
    // on to the plain cell below.
    if (kind == Kind::Gift) {
        auto* cell = static_cast<PVKJLipinTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(PVKJLipinTableViewCell::kIdentifier, indexPath));
        clearBackground(cell->lableView());
        cell->backImgOutlet()->setPixmap(background);
        greyBadge(cell->tapyLable());
        setFontSize(cell->cardMsgLblOutlet(), 7);
        cell->cardMsgLblOutlet()->setText(giftOffer(card));
        cell->numLblOutlet()->setText(Values::textOrEmpty(card, "giftNum"));
        cell->unitLblOutlet()->setText(Values::textOrEmpty(card, "giftUnit"));
        placeUnit(cell->numLblOutlet(), cell->unitLblOutlet());
        cell->useTimeLblOutlet()->setText(CardRecord::validityText(card));
        cell->businessLblOutlet()->setText(Values::textOrEmpty(card, "companyname"));
        showLogo(cell->logoImgOutlet(), card);
        // Hidden on each fill and shown again by validRow, so the state does not depend on the
        // cell's former card.
        cell->userEdImgOutlet()->setVisible(false);
        cell->userEdTimeLblOutlet()->setVisible(false);
        cell->timeUserMsgLblOutlet()->setVisible(false);
        return cell;
    }
    auto* cell = static_cast<PVMineViewCell*>(
        table->dequeueReusableCellWithIdentifier(PVMineViewCell::kIdentifier, indexPath));
    clearBackground(cell->LableView());
    cell->backGroudImage()->setPixmap(background);
    greyBadge(cell->tapyLable());
    cell->cardTempImgOutlet()->setVisible(false);
    cell->cardUserLblOutlet()->setVisible(false);
    showLogo(cell->headImage(), card);
    cell->timeLable()->setText(CardRecord::validityText(card));
    cell->tapyLable()->setText(CardRecord::badgeText(kind));
    if (kind == Kind::Discount) {
        // The rate large, "折" small, in one text.
        setFontSize(cell->jinLable(), 45);
        // The large rate needs the card's height; other rows keep the label's own place.
        cell->jinLable()->setGeometry(PVMineViewCell::kAmountFrame.adjusted(0, -12, 10, 12));
        cell->jinLable()->setTextFormat(Qt::RichText);
        // The rate is escaped because the label now reads markup; a "<" or "&" in it is shown as
        // that character.
        cell->jinLable()->setText(QStringLiteral("%1<span style=\"font-size:10pt\">折</span>")
                                      .arg(CardRecord::discountText(card).toHtmlEscaped()));
    } else {
        // Undoes the discount branch on a reused cell, which would otherwise keep the large font,
        // the taller frame and rich text.
        setFontSize(cell->jinLable(), 22);
        cell->jinLable()->setGeometry(PVMineViewCell::kAmountFrame);
        cell->jinLable()->setTextFormat(Qt::PlainText);
        cell->jinLable()->setText(Values::textOrEmpty(card, "lessPrice"));
    }
    cell->shangJiaLable()->setText(Values::textOrEmpty(card, "companyname"));
    // Clears the expiry tag a valid card may have left on the cell.
    cell->qiDayLable()->setText(QString());
    cell->youhuiLable()->setText(CardRecord::thresholdText(card));
    return cell;
}

void connectButtons(TableViewCell* cell, int row, QObject* context, ButtonAction detail, ButtonAction web) {
    // Both entries start null and stay so for a null cell or another cell class; the loop then
    // skips them and the call does nothing.
    QPushButton* buttons[2] = {};
    if (auto* gift = qobject_cast<PVKJLipinTableViewCell*>(cell)) {
        buttons[0] = gift->xiangBtn();
        buttons[1] = gift->webBtn();
    } else if (auto* plain = qobject_cast<PVMineViewCell*>(cell)) {
        buttons[0] = plain->xiangBtn();
        buttons[1] = plain->webBtn();
    }
    // The order matches the buttons: entry 0 is detail, entry 1 is web.
    const ButtonAction actions[2] = {std::move(detail), std::move(web)};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = buttons[i];
        if (!button) continue;
        Tag::set(button, row);
        // A reused row keeps one connection to its list: the one for its current row.
        QObject::disconnect(button, &QPushButton::clicked, context, nullptr);
        // The row is read from the tag at the click, not captured, so the action gets the row set
        // last. An empty action is skipped, as calling an empty std::function throws.
        QObject::connect(button, &QPushButton::clicked, context, [button, action = actions[i]] {
            if (action) action(Tag::of(button));
        });
    }
}

} // namespace CardRows
