/*
 * Reads a promotion row's picture path and pieces left from its record and gives its buttons their
 * looks. loadPicture() takes the path from firstHeadImage(), while setCartButton() and
 * setBuyButton() each pair a look with setTakesTouches(). The only state is in the widgets, where
 * takesTouches() reads back what was last set.
 */
#include "PromotionRowParts.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/ButtonStateImages.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace PromotionRowParts {

QString firstHeadImage(const QVariantMap& record) {
    // "a.jpg,b.jpg" gives "a.jpg"; a text without a comma comes back whole.
    return Values::text(record, "headImg").section(QLatin1Char(','), 0, 0);
}

void loadPicture(QLabel* view, const QVariantMap& record) {
    const QString path = firstHeadImage(record);
    // Without a path no address is asked; the call still replaces a load of the row's earlier record.
    RemoteImageLoader::shared()->setImageWithURL(
        view, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder));
}

qint64 piecesLeft(const QVariantMap& record) {
    // More bought than offered gives a negative number, as 10 − 12 = −2, so callers must not take
    // 0 for the lowest result.
    return Numbers::saturatedSubtract(Values::integer(record, "activitiesAllNumber"),
                                      Values::integer(record, "activitiesBuyNumber"));
}


void setTakesTouches(QWidget* view, bool takes) {
    // The attribute means the opposite of `takes`, hence the negation. The widget stays enabled,
    // so its enabled look does not change.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

bool takesTouches(const QWidget* view) {
    return !view->testAttribute(Qt::WA_TransparentForMouseEvents);
}

QAbstractButton* makeColouredButton(QWidget* parent, const char* name, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; "
                                         "font-size: 14px; }"));
    return button;
}

void setCartButton(QAbstractButton* button, bool may) {
    ButtonStateImages::setImage(button, Image::named(may ? kCartImage : kNoCartImage),
                                ButtonStateImages::Normal);
    setTakesTouches(button, may);
}

void setBuyButton(QAbstractButton* button, bool may, const QColor& mayColour) {
    Layer::of(button)->setBackgroundColor(may ? mayColour : kDisabledGrey);
    setTakesTouches(button, may);
}

} // namespace PromotionRowParts
