/*
 * Builds and runs the sheet on which a shopper picks a product's specification values and
 * quantity, for a product list or for a detail page. The first layout builds the panels from
 * m_data, then one of the two configViewWithData overloads fills them. A click on a value goes to
 * choose, which narrows the product's entries down to m_selectedSp; the purchase actions refuse to
 * go on while that is empty. On a detail page storeDatas keeps the choice in the page's attribute
 * map, from which a later sheet restores it. Cart requests run between a gate's begin and end, and
 * m_pendingReplies holds back the sheet's deletion until they answer.
 */
#include "LSSelectTypeView.h"
#include "ProductListLink.h"
#include "net/MallProductFields.h"

#include "LSActionView.h"
#include "LSSecondViewController.h"
#include "LSShopViewController.h"
#include "SelectTypeDetailPage.h"
#include "SpecificationChoice.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "ui/UIAlertTool.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <cmath>

namespace {
using Choice = SpecificationChoice;

const QString kPicturePlaceholder = QStringLiteral("moren_list80W80H");
const QString kChosenCaption = QStringLiteral("已选:");
const QString kChoosePrefix = QStringLiteral("请选择");
// These keys make up the attribute map kept on the detail page: storeDatas writes them, and the
// detail form of configViewWithData, restoreStoredButtons and closeSlectView read them back, so
// both sides must use the same constants.
const QString kAttributes = QStringLiteral("attributes");
const QString kSpecificationImg = QStringLiteral("SpecificationImg");
const QString kProductCount = QStringLiteral("productCount");
const QString kImageUrl = QStringLiteral("imageUrl");
const QString kCityCode = QStringLiteral("kCityCode");
const QColor kInk(17, 17, 17);

// Gives a colour in the form a style sheet takes. The alpha part is dropped, so a translucent
// colour would come out opaque.
QString rgb(const QColor& color) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QFont systemFont(qreal size, bool bold = false) {
    QFont f = Font::systemFontOfSize(size);
    f.setBold(bold);
    return f;
}

QLabel* framedLabel(QWidget* parent, const QRect& frame, const QFont& f, const QColor& color, int tag = 0) {
    auto* l = new QLabel(parent);
    l->setGeometry(frame);
    l->setFont(f);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    // Tag 0 stands for no tag, so a label made with the default keeps whatever Tag reports for an
    // untagged widget.
    if (tag) Tag::set(l, tag);
    return l;
}

QWidget* line(QWidget* parent, const QRect& frame, const QColor& color) {
    auto* view = new QWidget(parent);
    view->setGeometry(frame);
    Layer::of(view)->setBackgroundColor(color);
    return view;
}

// The fill has to be switched on, as a plain child widget does not paint its own Window colour by
// default. The parent may be null: layoutSubviews makes the scrolled content that way and hands it
// to the scroll area afterwards.
QWidget* whitePanel(QWidget* parent, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

QPushButton* imageButton(QWidget* parent, const QRect& frame, const QString& image, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setIcon(QIcon(Image::named(image)));
    // With the icon as large as the frame, and border and background removed by the style sheet
    // below, the picture alone is the button.
    button->setIconSize(frame.size());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

// A coloured bar button with an optional icon and a white title.
QPushButton* colouredBarButton(QWidget* parent, const QRect& frame, const QColor& background,
                               const QString& title, qreal fontSize, const QString& icon,
                               const QString& name) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setFont(systemFont(fontSize));
    // An empty icon name gives a button with a title only, as the list bar uses it.
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(Image::named(icon)));
        button->setIconSize(QSize(17, 17));
    }
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: white; background: %1; }").arg(rgb(background)));
    return button;
}
} // namespace

LSSelectTypeView::LSSelectTypeView(QWidget* parent)
    : MenuView(parent) {
    // The screen's width set here is what the layout reads later; the height is provisional, and
    // layoutSubviews replaces it with the height of the panels.
    setGeometry(Screen::bounds());
}

LSSelectTypeView::~LSSelectTypeView() = default;

// --- layout ---

void LSSelectTypeView::layoutSubviews() {
    // The sheet is built once, at the first layout. m_data, m_isShowInList, m_isEdit and
    // m_shopCtrl therefore have to be set before that; setting them later does not rebuild the
    // panels. The flag goes up before the work starts, so a nested layout call returns at once.
    if (m_built) return;
    m_built = true;
    // The menu base's style at creation: a dark ground, which the white panels cover.
    setAutoFillBackground(false);
    const bool inList = m_isShowInList;
    const int width = this->width();
    buildTitle(inList);

    m_middleView = new QScrollArea(this);
    m_middleView->setObjectName(QStringLiteral("middleView"));
    m_middleView->setFrameShape(QFrame::NoFrame);
    m_middleView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As on the phone, no bar beside the content; it scrolls under the finger or the wheel.
    m_middleView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below takes ownership. buildQuantity gives it its
    // final height first, and with setWidgetResizable(false) the scroll area keeps that size
    // instead of stretching it.
    auto* content = whitePanel(nullptr, QRect(0, 0, width, kMiddleHeight));
    const int bottom = buildGroups(content, inList);
    buildQuantity(content, bottom, inList);
    m_middleView->setWidget(content);
    m_middleView->setWidgetResizable(false);
    // The middle panel is kMiddleHeight high, or as high as its content where that is taller (so
    // the quantity stepper is not cut off under the bar), up to what the screen holds below the
    // navigation bar; beyond that it scrolls.
    const int barHeight = inList ? kListBarHeight : kDetailBarHeight;
    const int roomiest = Screen::height() - NavigationController::kContentTopUnderOpaqueBar - kOverhang -
                         kTitleHeight - barHeight;
    // The upper limit is itself raised to kMiddleHeight because qBound needs a minimum no greater
    // than its maximum, and on a short screen roomiest can fall below kMiddleHeight.
    const int middleHeight = qBound(kMiddleHeight, content->height(), qMax(kMiddleHeight, roomiest));
    m_middleView->setGeometry(0, kOverhang + kTitleHeight, width, middleHeight);

    // The bottom panel has to exist before the content is filled in, since buildListBar and
    // buildDetailBar put their buttons into it. The labels, value buttons and count field that
    // configViewWithData writes to are ready by now too.
    m_bottomView = whitePanel(this, QRect(0, kOverhang + kTitleHeight + middleHeight, width, barHeight));
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    if (inList) {
        buildListBar();
        configViewWithData(m_data);
    } else {
        configViewWithData(m_data, false);
    }
    // The middle and bottom panels were created after the picture block and so stack above it as
    // siblings; raising it keeps the picture in front wherever they meet.
    m_pictureBlock->raise();
    resize(width, m_bottomView->geometry().bottom() + 1);
    updateMask();
}

// Cuts the sheet to the panels plus the picture that sticks out above them. The rest of the
// overhang strip is neither painted nor clickable, so what lies behind shows there. The region is
// taken from the current size, hence the call after resize; a later change of height needs another
// call.
void LSSelectTypeView::updateMask() {
    QRegion region(0, kOverhang, width(), height() - kOverhang);
    region += m_pictureBlock->geometry();
    setMask(region);
}

void LSSelectTypeView::buildTitle(bool inList) {
    const int width = this->width();
    m_titileView = whitePanel(this, QRect(0, kOverhang, width, kTitleHeight));
    m_titileView->setObjectName(QStringLiteral("titileView"));

    // 114 x 114 centred at (68, 37) of the title panel: 20 above it.
    m_pictureBlock = new QLabel(this);
    // In title panel coordinates the centre is 11 + 57 = 68 across and -20 + 57 = 37 down. The
    // block is a child of the sheet and not of the title panel, because Qt clips children to their
    // parent and the top 20 would be cut off.
    m_pictureBlock->setGeometry(11, kOverhang - 20, 114, 114);
    static_cast<QLabel*>(m_pictureBlock.data())
        ->setPixmap(Image::named(QStringLiteral("Specifications_titleBackImage")));
    static_cast<QLabel*>(m_pictureBlock.data())->setScaledContents(true);
    m_picture = new QLabel(m_pictureBlock);
    // Inset by 1 on each side, 112 within 114, so a thin rim of the background image stays visible
    // around the picture.
    m_picture->setGeometry(1, 1, 112, 112);
    m_picture->setScaledContents(true);
    Layer::of(m_picture)->setCornerRadius(8);
    Layer::of(m_picture)->setMasksToBounds(true);
    Tag::set(m_picture, kPictureTag);

    m_priceLabel = framedLabel(m_titileView, QRect(kPriceX, 30, kPriceWidth, 18), systemFont(17, true),
                               QColor(251, 147, 114), kPriceLabelTag);
    m_stockLabel = framedLabel(m_titileView, QRect(kStockX, 30, 100, 15), systemFont(15),
                               inList ? QColor(Qt::gray) : QColor(153, 153, 153), kStockLabelTag);
    m_choiceLabel =
        framedLabel(m_titileView, inList ? QRect(141, 58, width - 141, 16) : QRect(141, 56, 200, 16),
                    systemFont(13), QColor(127, 127, 127), kChoiceLabelTag);
    QPushButton* close =
        imageButton(m_titileView, QRect(width - 33, 14, 20, 20),
                    QStringLiteral("iSpecifications_closeViewBtn"), QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &LSSelectTypeView::closeSlectView);
    if (inList)
        line(m_titileView, QRect(10, 110, width - 20, 1), QColor(191, 191, 191));
    else
        line(m_titileView, QRect(0, 110, width, 1), QColor(237, 237, 237));
}

// The groups' names and value buttons; answers B, the lowest button's bottom + 10 (0 without buttons).
int LSSelectTypeView::buildGroups(QWidget* content, bool inList) {
    const int firstX = inList ? 15 : 9;
    const int gap = inList ? 15 : 9;
    const QFont valueFont = systemFont(12);
    const QFontMetrics metrics(valueFont);
    const QString look =
        QStringLiteral(
            "QPushButton { border-image: url(:/images/Specifications_choosetSpecBtn.svg) 4 4 4 4 stretch;"
            " border-width: 4px; padding: 0; color: %1; }"
            "QPushButton:checked { border-image: url(:/images/Specifications_selectSpecBtn.svg) 4 4 4 4"
            " stretch; color: %2; }")
            .arg(rgb(kInk), rgb(QColor(255, 136, 103)));
    int y = 14;
    int lowest = -1;
    const QVariantList groups = Choice::groups(m_data);
    for (int group = 0; group < groups.size(); ++group) {
        // A list is added even for a group that is skipped on the next line, so that an index into
        // m_buttons is also an index into Choice::groups. The tags, choose and storeDatas count on
        // that.
        m_buttons.append(QList<QPointer<QPushButton>>());
        if (!Choice::takesPart(groups.at(group))) continue;
        QLabel* name = framedLabel(content, QRect(firstX, y, 280, 20), systemFont(12, true), kInk);
        name->setText(Values::text(groups.at(group).toMap(), MallProductFields::kGroupName) +
                      QLatin1Char(':'));
        const QVariantList values = Choice::values(groups.at(group));
        QRect previous;
        int groupBottom = name->geometry().bottom() + 1;
        for (int value = 0; value < values.size(); ++value) {
            const QString title = Choice::valueName(values.at(value));
            // The text is measured with the buttons' own font in a box 300 wide, and 30 is added
            // as side padding: a text 34 wide gives a button of 64.
            const int textWidth =
                metrics.boundingRect(QRect(0, 0, 300, 100), Qt::TextWordWrap, title).width();
            const int buttonWidth = textWidth + 30;
            QRect frame(firstX, y + 20 + 5, buttonWidth, 28);
            // previous starts out invalid for each group, so the group's first button keeps the
            // place under the name, 25 below y. Later ones go to the right of the one before:
            // after a button at x 15 and 60 wide, with a gap of 15, the next starts at 90.
            if (previous.isValid()) {
                frame.moveLeft(previous.right() + 1 + gap);
                frame.moveTop(previous.top());
                // A button whose right edge would pass 305 starts a new row 41 lower, the button
                // height of 28 plus 13. One at x 250 and 60 wide would end at 310, so it moves
                // from top 39 to top 80.
                if (frame.right() + 1 > 305) frame.moveTo(15, previous.top() + 28 + 13);
            }
            auto* button = new QPushButton(title, content);
            button->setGeometry(frame);
            button->setCheckable(true);
            button->setFont(valueFont);
            button->setStyleSheet(look);
            if (!inList) {
                Layer::of(button)->setCornerRadius(4);
                Layer::of(button)->setBorderWidth(1);
                Layer::of(button)->setBorderColor(QColor(214, 214, 214));
            }
            // The tag carries the button's group and value. choose reads the group back from it,
            // and storeDatas saves it so that restoreStoredButtons can find the same button in a
            // later sheet.
            Tag::set(button, valueTag(group, value));
            connect(button, &QPushButton::clicked, this, [this, button] { selectAction(button); });
            m_buttons.last().append(button);
            previous = frame;
            groupBottom = frame.bottom() + 1;
            lowest = qMax(lowest, groupBottom);
        }
        // Taken from this group's last row, or from its name when it has no values. For a first
        // group with one row, the name is at 14 and the buttons run from 39 to 67, so the next
        // group starts at 77.
        y = groupBottom + 10;
    }
    // lowest stays -1 until a button is placed, which is how a sheet without buttons is told
    // apart. With the single row above the answer is 67 + 10 = 77.
    return lowest < 0 ? 0 : lowest + 10;
}

void LSSelectTypeView::buildQuantity(QWidget* content, int bottom, bool inList) {
    const int width = this->width();
    line(content, QRect(10, bottom + 18, width - 20, 1), QColor(191, 191, 191));
    QLabel* count = framedLabel(content, QRect(12, bottom + 32, 40, 20), systemFont(12), kInk);
    count->setText(QStringLiteral("数量:"));
    // QRect::right() is the last column inside the rectangle: 12 + 40 - 1 = 51. The first +1
    // reaches the outer edge at 52, the second leaves a gap of 1.
    const int limitX = count->geometry().right() + 1 + 1;
    m_limitLabel = framedLabel(content, QRect(limitX, bottom + 32 + (inList ? 3 : 1), 62, 16),
                               systemFont(inList ? 13 : 11), Qt::white, kLimitLabelTag);
    m_limitLabel->setAlignment(Qt::AlignCenter);
    Layer::of(m_limitLabel)->setBackgroundColor(inList ? QColor(26, 199, 103) : QColor(255, 192, 0));
    Layer::of(m_limitLabel)->setCornerRadius(inList ? 3 : 4);

    const QSize buttonSize = inList ? QSize(33, 28) : QSize(34, 34);
    // In a list the steppers start at bottom + 61 (label at 35, 16 high, then 10), on a detail
    // page at bottom + 58 (caption at 32, 20 high, then 6).
    const int top = inList ? m_limitLabel->geometry().bottom() + 1 + 10 : count->geometry().bottom() + 1 + 6;
    QPushButton* minus =
        imageButton(content, QRect(QPoint(12, top), buttonSize), QStringLiteral("Specifications_numJianBtn"),
                    QStringLiteral("minusButton"));
    m_productCountTf = new QLineEdit(content);
    m_productCountTf->setObjectName(QStringLiteral("countField"));
    m_productCountTf->setGeometry(minus->geometry().right() + 1, top, 39, buttonSize.height());
    m_productCountTf->setAlignment(Qt::AlignCenter);
    // Read-only and without focus, so the shopper changes the count through the minus and plus
    // buttons, which keep it within its limits.
    m_productCountTf->setReadOnly(true);
    m_productCountTf->setFocusPolicy(Qt::NoFocus);
    m_productCountTf->setFrame(false);
    m_productCountTf->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: transparent; }").arg(rgb(kInk)));
    m_productCountTf->setText(QStringLiteral("1"));
    QPushButton* plus =
        imageButton(content, QRect(QPoint(m_productCountTf->geometry().right() + 1, top), buttonSize),
                    QStringLiteral("Specifications_numJiaBtn"), QStringLiteral("plusButton"));
    connect(minus, &QPushButton::clicked, this, &LSSelectTypeView::reduceProdcutCount);
    connect(plus, &QPushButton::clicked, this, &LSSelectTypeView::plusProdcutCount);
    // Sets the height that layoutSubviews then fits the middle panel to: bottom + 61 + 28 + 15 =
    // bottom + 104 in a list, bottom + 58 + 34 + 15 = bottom + 107 on a detail page.
    content->resize(width, plus->geometry().bottom() + 1 + 15);
}

void LSSelectTypeView::buildListBar() {
    const int width = this->width();
    line(m_bottomView, QRect(0, 0, width, 1), QColor(237, 237, 237));
    // The same button serves adding and editing. m_isEdit picks its caption and colour here, and
    // clickAddCart looks at the flag again to decide which request to send.
    QPushButton* add = colouredBarButton(
        m_bottomView, QRect(0, 9, width, 41), m_isEdit ? QColor(253, 62, 58) : QColor(253, 148, 38),
        m_isEdit ? QStringLiteral("确认编辑") : Choice::kAddToCart, 15, {}, QStringLiteral("addCartButton"));
    Layer::of(add)->setCornerRadius(3);
    connect(add, &QPushButton::clicked, this, &LSSelectTypeView::clickAddCart);
}

// Choice::bottomBar decides from the product and isTimeLimit which halves show, what the right one
// does and which status text appears; this method just draws the answer. The connections go to
// this sheet's own slots.
void LSSelectTypeView::buildDetailBar(bool isTimeLimit) {
    const int width = this->width();
    const Choice::BottomBar bar = Choice::bottomBar(m_data, isTimeLimit);
    if (bar.leftShown) {
        QPushButton* left = colouredBarButton(
            m_bottomView, QRect(0, 0, width / 2, kDetailBarHeight),
            bar.leftEnabled ? QColor(255, 192, 0) : QColor(255, 150, 32), Choice::kAddToCart, 14,
            QStringLiteral("Specifications_addShopCarBtn"), QStringLiteral("addCartButton"));
        left->setEnabled(bar.leftEnabled);
        connect(left, &QPushButton::clicked, this, &LSSelectTypeView::clickAddCart);
    }
    if (bar.rightShown) {
        const bool buy = bar.right == Choice::RightAction::Buy;
        // The right half takes width - width / 2, so an odd width leaves no gap: 375 splits into
        // 187 and 188.
        QPushButton* right =
            colouredBarButton(m_bottomView, QRect(width / 2, 0, width - width / 2, kDetailBarHeight),
                              QColor(249, 98, 32), buy ? Choice::kBuyNow : Choice::kSameType, 14,
                              QStringLiteral("Specifications_goumaiBtn"), QStringLiteral("rightButton"));
        connect(right, &QPushButton::clicked, this,
                buy ? &LSSelectTypeView::clickBuy : &LSSelectTypeView::showSameType);
    }
    if (bar.look == Choice::StatusLook::None) return;
    QColor color = Qt::black;
    if (bar.look == Choice::StatusLook::NotStarted) color = QColor(255, 192, 0);
    if (bar.look == Choice::StatusLook::Ended) color = QColor(127, 127, 127);
    QLabel* status =
        framedLabel(m_bottomView, QRect(9, 11, width - 18, 21), systemFont(15), color, kStatusLabelTag);
    status->setAlignment(Qt::AlignCenter);
    status->setText(bar.status);
    // Looks other than NotStarted keep the full-width centred label. For NotStarted the label is
    // shrunk to its text first, as the hourglass is placed from the label's left edge: a text 175
    // wide in a bar of 375 starts at 100, and the glass covers 57 to 75.
    if (bar.look != Choice::StatusLook::NotStarted) return;
    // Sized to fit and centred in the bar, the hourglass 25 to the left of the text.
    status->adjustSize();
    status->move((width - status->width()) / 2, 11);
    auto* glass = new QLabel(m_bottomView);
    glass->setGeometry(status->x() - 25 - 18, 16, 18, 18);
    glass->setScaledContents(true);
    glass->setPixmap(Image::named(QStringLiteral("shopDetail_shaLou")));
}

// --- content ---

void LSSelectTypeView::configViewWithData(const QVariantMap& data) {
    showPicture(Values::text(data, "productImgUrl"));
    const qint64 limit = Values::integer(data, "limitCount");
    // For a new add no entry is chosen yet: the base price shows, the stock is blank, the prompt
    // names the groups and the count is 1. m_selectedSp is left alone, so clickAddCart asks for a
    // choice until choose finds a match.
    if (!m_isEdit) {
        m_addCartedProductPrice = Choice::basePrice(data);
        showPrice(m_addCartedProductPrice.text());
        m_stockLabel->setText(QString());
        QString choose = kChoosePrefix;
        for (const QVariant& group : Choice::groups(data))
            choose += QLatin1Char(' ') + Values::text(group.toMap(), MallProductFields::kGroupName);
        m_choiceLabel->setText(choose);
        setQuantity(1);
    } else {
        // For an edit the cart line's specificationsCode is looked up among the entries' skuCode
        // values, and the first match becomes the selection. Without a match m_selectedSp stays as
        // it was.
        const QString code = Values::text(data, "specificationsCode");
        for (const QVariant& entry : Values::list(data, Choice::kEntries))
            if (Values::text(entry.toMap(), "skuCode") == code) {
                m_selectedSp = entry.toMap();
                break;
            }
        // Keeps the line's present entry as the one choose goes back to when a new combination
        // does not exist.
        m_lastSelectSp = m_selectedSp;
        const Money selling = Money::fromFen(m_selectedSp, "sellingPrice");
        const Money base = Money::fromFen(data, "productPrice");
        // The entry's price is a surcharge on the product price, except in an activity, where the
        // product price stands alone. With productPrice 1000 fen and sellingPrice 250 fen this
        // gives 1250 fen, or 1000 fen when activitiesId is filled.
        m_addCartedProductPrice = Values::text(data, "activitiesId").isEmpty() ? selling + base : base;
        showPrice(m_addCartedProductPrice.text());
        m_stockLabel->setText(QStringLiteral("剩余: ") + Values::text(m_selectedSp, "stock"));
        m_stockLabel->setVisible(Values::integer(m_selectedSp, "stock") <= 9);
        m_choiceLabel->setText(QStringLiteral("已选择: ") +
                               Values::text(data, "productSpecificationsGroupName"));
        // groupInfo holds the entry's value codes separated by commas: "12,35" checks the buttons
        // whose values carry the codes 12 and 35. setChecked does not emit clicked, so choose does
        // not run during this set-up.
        const QStringList codes = Values::text(m_selectedSp, "groupInfo").split(QLatin1Char(','));
        const QVariantList groups = Choice::groups(data);
        for (int group = 0; group < m_buttons.size(); ++group)
            for (int value = 0; value < m_buttons.at(group).size(); ++value)
                if (codes.contains(Choice::valueCode(Choice::values(groups.at(group)).at(value))))
                    m_buttons[group][value]->setChecked(true);
        m_productCountTf->setText(Values::text(data, "productQuantity"));
    }
    // A limitCount below 1 means no purchase limit, the same reading as in plusProdcutCount; the
    // label is then hidden, although its text is still set.
    m_limitLabel->setVisible(limit >= 1);
    m_limitLabel->setText(QStringLiteral("限购%1件").arg(Values::text(data, "limitCount")));
}

void LSSelectTypeView::configViewWithData(const QVariantMap& data, bool isTimeLimit) {
    // The detail page supplies what was chosen before as well as the price now on show. Without
    // such a page the attribute map is empty, the price text is blank and the sheet starts from
    // the product's own values.
    SelectTypeDetailPage* page = detailPage();
    const QVariantMap attribute = page ? page->attribute() : QVariantMap();
    const QString stored = Values::text(attribute, kSpecificationImg);
    // The key's presence decides, not its content: storeDatas leaves it out when the chosen entry
    // has no imageUrl, and the product's listImg is used then.
    showPicture(attribute.contains(kSpecificationImg) ? stored : Values::text(data, "listImg"));
    showPrice(page && page->saleValue() ? page->saleValue()->text() : QString());
    m_stockLabel->setText(QStringLiteral("剩余: ") + Values::text(data, "stock"));
    m_stockLabel->setVisible(Values::integer(data, "stock") <= 9);
    const QString chosen = page && page->attributeLabel() ? page->attributeLabel()->text() : QString();
    // While the page still shows its hint, the label prompts with the group names; after a choice
    // it repeats the page's own text.
    if (!page || chosen == SelectTypeDetailPage::kChooseHint) {
        QString choose = kChoosePrefix;
        for (const QVariant& group : Choice::groups(data))
            choose += QLatin1Char(' ') + Values::text(group.toMap(), MallProductFields::kGroupName);
        m_choiceLabel->setText(choose);
    } else {
        m_choiceLabel->setText(chosen);
    }
    if (attribute.contains(Choice::kEntries)) {
        // The stored entry is the last one that matched, so a later miss goes back to it.
        m_selectedSp = attribute.value(Choice::kEntries).toMap();
        m_lastSelectSp = m_selectedSp;
    }
    restoreStoredButtons();
    setQuantity(attribute.contains(kProductCount) ? Values::integer(attribute, kProductCount) : 1);
    // Puts the stored text back exactly as storeDatas took it from the field.
    if (attribute.contains(kProductCount)) m_productCountTf->setText(Values::text(attribute, kProductCount));
    m_limitLabel->setVisible(Values::integer(data, "limitCount") >= 1);
    m_limitLabel->setText(QStringLiteral("限购%1件").arg(Values::text(data, "limitCount")));
    buildDetailBar(isTimeLimit);
}

// Checks the buttons whose tags storeDatas saved, without unchecking others. Tag 112 gives (112 -
// 10) / 100 = 1 and 102 % 100 = 2, so group 1, value 2. A tag of 0 gives value -10, and
// valueButton answers null for that as for other places outside the groups, so the tag is passed
// over.
void LSSelectTypeView::restoreStoredButtons() {
    SelectTypeDetailPage* page = detailPage();
    if (!page) return;
    for (const QVariant& stored : page->attribute().value(kAttributes).toList()) {
        const int tag = int(Values::integer(stored.toMap(), "btnTag"));
        if (QPushButton* button = valueButton((tag - 10) / 100, (tag - 10) % 100)) button->setChecked(true);
    }
}

void LSSelectTypeView::showPicture(const QString& paths) {
    // A product's list picture may name several: the first shows.
    const QString path = LSShopCell::firstPicture(paths);
    // The path is relative and gets the image server's address in front. An empty path becomes an
    // empty URL, since the bare server address would otherwise be requested as a picture.
    RemoteImageLoader::shared()->setImageWithURL(
        m_picture, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPicturePlaceholder));
}

// --- choosing ---

void LSSelectTypeView::selectAction(QPushButton* button) {
    choose(button);
}

// Handles a click on a value: makes it the one chosen in its group, gathers the chosen values
// group by group, and looks for an entry that has them together. The outcome is an unfinished
// choice, a combination that does not exist, or a match, which goes on to showMatch.
void LSSelectTypeView::choose(QPushButton* button) {
    const int tag = Tag::of(button);
    // Tag 112 gives group 1. The offset of 10 in the tag does not disturb the division as long as
    // a group has at most 90 values.
    const int group = tag / 100;
    for (const QPointer<QPushButton>& each : m_buttons.value(group))
        if (each) each->setChecked(false);
    // The buttons are checkable, so a click on the chosen one has already switched it off when
    // this runs. Checking it again means a click cannot clear a group's choice.
    button->setChecked(true);

    QString chosenText = kChosenCaption;
    QString groupName;
    QVariantList candidates;
    int chosenGroups = 0;
    const QVariantList groups = Choice::groups(m_data);
    const QVariantList entries = Values::list(m_data, Choice::kEntries);
    for (int index = 0; index < groups.size() && index < m_buttons.size(); ++index) {
        if (!Choice::takesPart(groups.at(index))) continue;
        const QVariantList values = Choice::values(groups.at(index));
        for (int value = 0; value < m_buttons.at(index).size(); ++value) {
            if (!m_buttons.at(index).at(value)->isChecked()) continue;
            const QString name = Choice::valueName(values.at(value));
            chosenText += QLatin1Char(' ') + name;
            groupName += QLatin1Char(' ') + name;
            // The first chosen group filters the product's entries, later ones filter what is
            // left. With entries red/S, red/M and blue/M, red leaves two and M then leaves red/M.
            // The test is on chosenGroups and not on an empty list, because a search that has run
            // dry must stay empty and not begin again from the whole list.
            candidates = Choice::matching(chosenGroups == 0 ? entries : candidates,
                                          {Choice::valueCode(values.at(value))});
            ++chosenGroups;
            break;
        }
    }
    // With fewer chosen values than groups there is no entry to settle on yet. The label shows the
    // choice so far, a detail page stores it, and m_selectedSp is not touched.
    if (chosenGroups < groups.size()) {
        m_choiceLabel->setText(chosenText);
        if (!m_isShowInList) storeDatas();
        return;
    }
    if (candidates.isEmpty()) {
        toast(kNoSuchEntry);
        // The last entry that matched becomes the selection again, and the clicked button is
        // released.
        m_selectedSp = m_lastSelectSp;
        button->setChecked(false);
        if (!m_isShowInList) {
            // storeDatas reads the checked buttons, so the stored ones are checked again first;
            // the other way round, the clicked group would be missing from what is saved.
            restoreStoredButtons();
            storeDatas();
        }
        return;
    }
    m_selectedSp = candidates.first().toMap();
    // Added on a detail page only, so it travels with the entry into the stored attributes. The
    // names are joined with a space before each, as in " red M", so the text starts with one.
    if (!m_isShowInList) m_selectedSp.insert(QStringLiteral("groupName"), groupName);
    showMatch(m_selectedSp, chosenText);
}

void LSSelectTypeView::showPrice(const QString& text) {
    m_priceLabel->setText(text);
    // The whole price shows, however many digits it has: the label grows to a longer text, and
    // the stock beside it keeps its distance.
    const QFontMetricsF metrics(m_priceLabel->font());
    // The measured width is rounded up and given 1 more, so fractions cannot clip the last digit:
    // 83.2 becomes 85. Both this width and the stock's position are worked out from the constants,
    // not from the present geometry, so a shorter price later brings the stock back.
    const int width = qMax(kPriceWidth, int(std::ceil(metrics.horizontalAdvance(text))) + 1);
    m_priceLabel->resize(width, m_priceLabel->height());
    m_stockLabel->move(qMax(kStockX, kPriceX + width + kPriceStockGap), m_stockLabel->y());
}

void LSSelectTypeView::showMatch(const QVariantMap& entry, const QString& chosenText) {
    // The remaining stock sits under a different key in each mode. It is shown when it is 9 or
    // less and hidden above that.
    const QString stockKey = m_isShowInList ? QStringLiteral("stock") : MallProductFields::kEntryStock;
    m_stockLabel->setText(QStringLiteral("剩余: ") + Values::text(entry, stockKey));
    m_stockLabel->setVisible(Values::integer(entry, stockKey) <= 9);
    m_addCartedProductPrice = Choice::unitPrice(m_data, entry);
    showPrice(m_addCartedProductPrice.text());
    // An entry without a picture of its own leaves the present one in place.
    if (!Foundation::isNil(entry.value(kImageUrl))) showPicture(Values::text(entry, kImageUrl));
    // From here on this entry is the fallback for a combination that does not exist. choose has
    // already set m_selectedSp, so the storeDatas call below saves this entry too.
    m_lastSelectSp = m_selectedSp;
    m_choiceLabel->setText(chosenText);
    if (!m_isShowInList) storeDatas();
}

// --- quantity ---

qint64 LSSelectTypeView::quantity() const {
    // The field's text is the one place the count is kept; before the field is built the answer is
    // 1.
    return m_productCountTf ? Numbers::saturatedInteger(m_productCountTf->text()) : 1;
}

void LSSelectTypeView::setQuantity(qint64 quantity) {
    if (m_productCountTf) m_productCountTf->setText(QString::number(quantity));
}

void LSSelectTypeView::reduceProdcutCount() {
    const qint64 now = quantity();
    // The count stops at 1: 3 becomes 2, while 1 and anything lower become 1.
    setQuantity(now < 2 ? 1 : now - 1);
}

void LSSelectTypeView::plusProdcutCount() {
    const qint64 limit = Values::integer(m_data, "limitCount");
    // Without a purchase limit kMaxQuantity is the ceiling. With a limit of 5, a count of 4 goes
    // to 5 and stays there, and a restored count of 7 is brought down to 5.
    const qint64 cap = limit < 1 ? kMaxQuantity : limit;
    const qint64 now = quantity();
    setQuantity(now >= cap ? cap : now + 1);
}

// --- closing ---

void LSSelectTypeView::storeDatas() {
    // Does nothing unless a detail page opened the sheet. The checked buttons are saved as tag and
    // name: the tag serves restoreStoredButtons, the name serves the label text in closeSlectView.
    SelectTypeDetailPage* page = detailPage();
    if (!page) return;
    QVariantList attributes;
    const QVariantList groups = Choice::groups(m_data);
    for (int group = 0; group < m_buttons.size(); ++group)
        for (int value = 0; value < m_buttons.at(group).size(); ++value) {
            QPushButton* button = m_buttons.at(group).at(value);
            if (!button || !button->isChecked()) continue;
            attributes << QVariantMap{
                {QStringLiteral("btnTag"), Tag::of(button)},
                {QStringLiteral("attrName"), Choice::valueName(Choice::values(groups.at(group)).at(value))}};
        }
    // With nothing checked, what the page stored earlier stays as it is.
    if (attributes.isEmpty()) return;
    // The map is built afresh and replaces the page's old one, so an entry or picture from an
    // earlier choice does not linger when the present one has none.
    QVariantMap attribute{{kAttributes, attributes}, {kProductCount, m_productCountTf->text()}};
    if (!m_selectedSp.isEmpty()) {
        attribute.insert(Choice::kEntries, m_selectedSp);
        if (m_selectedSp.contains(kImageUrl))
            attribute.insert(kSpecificationImg, m_selectedSp.value(kImageUrl));
    }
    page->setAttribute(attribute);
}

// Dismisses the sheet and, on a detail page, carries the choice over to it. The choice is stored
// first, because the labels below are written from the page's attribute map and not from the
// buttons.
void LSSelectTypeView::closeSlectView() {
    LSActionView::sharedActionView()->dissmissSelectView();
    if (m_isShowInList) return;
    storeDatas();
    SelectTypeDetailPage* page = detailPage();
    if (!page) return;
    const QVariantMap attribute = page->attribute();
    const QVariantList attributes = attribute.value(kAttributes).toList();
    if (!attributes.isEmpty()) {
        // A choice that does not cover the groups is kept in the map, but the page's labels and
        // prices stay unchanged.
        if (attributes.size() < Choice::groups(m_data).size()) return;
        QString chosen = kChosenCaption;
        for (const QVariant& each : attributes)
            chosen += QLatin1Char(' ') + Values::text(each.toMap(), "attrName");
        if (page->attributeLabel()) page->attributeLabel()->setText(chosen);
    }
    if (page->saleValue()) page->saleValue()->setText(m_priceLabel->text());
    if (attribute.contains(Choice::kEntries) && page->oldValue()) {
        // The market price follows the chosen entry as well: a marketPrice of 1500 fen with an
        // entry's sellingPrice of 250 fen shows 1750 fen.
        const Money market = Money::fromFen(attribute.value(Choice::kEntries).toMap(), "sellingPrice") +
                             Money::fromFen(m_data, "marketPrice");
        page->oldValue()->setText(QStringLiteral("超市价:") + market.text());
    }
}

void LSSelectTypeView::dissmissView() {
    closeSlectView();
}

void LSSelectTypeView::showSameType() {
    closeSlectView();
    ProductListLink::showSameType(m_shopCtrl, m_data);
}

void LSSelectTypeView::resignFromView() {
    dismissView();
}

void LSSelectTypeView::dismissView() {
    // The sheet leaves its host once the fade of 0.3 seconds has ended; leaving at once would cut
    // the animation short.
    Animation::animate(0.3, {Animation::alpha(this, 0)}, [this] { leaveHost(); });
}

// After setParent(nullptr) no parent will delete the sheet, so it has to delete itself. If cart
// requests are still out it waits, since their handlers need it for the toast and the block, and
// m_leftHost tells replyArrived to finish the job.
void LSSelectTypeView::leaveHost() {
    hide();
    setParent(nullptr);
    m_leftHost = true;
    if (m_pendingReplies == 0) deleteLater();
}

// --- purchase actions ---

void LSSelectTypeView::toast(const QString& message) const {
    // The message goes over the page's window and not over the sheet, because several callers have
    // closed the sheet by then. With no loaded page the key window is used, and with neither
    // nothing is shown.
    QWidget* over =
        m_shopCtrl && m_shopCtrl->isViewLoaded() ? m_shopCtrl->view()->window() : Window::keyWindow();
    if (over) Toast::show(over, message, kToastSeconds, Toast::Position::Bottom);
}

SelectTypeDetailPage* LSSelectTypeView::detailPage() const {
    // Null when there is no opening page or when it does not implement SelectTypeDetailPage, so
    // callers test the answer before using it.
    return dynamic_cast<SelectTypeDetailPage*>(m_shopCtrl.data());
}

QPushButton* LSSelectTypeView::valueButton(int group, int value) const {
    if (group < 0 || value < 0 || group >= m_buttons.size() || value >= m_buttons.at(group).size())
        return nullptr;
    return m_buttons.at(group).at(value);
}

QList<QPushButton*> LSSelectTypeView::valueButtons() const {
    QList<QPushButton*> all;
    for (const auto& group : m_buttons)
        for (const QPointer<QPushButton>& button : group)
            all << button;
    return all;
}

// The counterpart of the increments in clickAddCart and modifyProductQuantity. Every handler that
// still finds the sheet must call this once, as its last step: a missed call would keep a sheet
// that has left its host from being deleted.
void LSSelectTypeView::replyArrived() {
    --m_pendingReplies;
    if (m_leftHost && m_pendingReplies == 0) deleteLater();
}

// Adds the chosen entry to the cart, or in edit mode sets the line's new quantity. The checks on
// choice and stock come before the gate is begun, so a refusal has no gate to end.
void LSSelectTypeView::clickAddCart() {
    if (m_selectedSp.isEmpty()) {
        toast(kChooseSpec);
        return;
    }
    const qint64 count = quantity();
    if (count > Choice::stockForCart(m_selectedSp)) {
        toast(kNoStock);
        return;
    }
    // The opening page's cart gate: while it reads the cart again, the add waits (the sheet stays).
    auto* shop = qobject_cast<LSShopViewController*>(m_shopCtrl.data());
    // A shop page brings its own gate, another page gets the one CartChangeGate finds for it, and
    // without a page there is none and the add goes ahead ungated. Once begin has succeeded, each
    // way out must call end.
    const QPointer<CartChangeGate> gate = shop         ? shop->cartGate()
                                          : m_shopCtrl ? CartChangeGate::forCount(m_shopCtrl)
                                                       : nullptr;
    if (gate && !gate->begin()) return;
    if (m_isEdit) {
        // The gate goes along already begun; the handlers there end it.
        modifyProductQuantity(count, gate);
        return;
    }
    closeSlectView();
    SelectTypeDetailPage* page = m_isShowInList ? nullptr : detailPage();
    const QString quantityText = m_productCountTf->text();
    const QVariantMap fields =
        Choice::addCartFields(m_data, m_selectedSp, quantityText, page ? page->cartId() : QString());
    const QPointer<LSSelectTypeView> self(this);
    // Counted before the request is made, so leaveHost sees it as outstanding and even an
    // immediate answer finds the count raised.
    ++m_pendingReplies;
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, count, gate](const QVariant& reply) {
            // An accepted add that no sheet is left to hand on is not known to the page either.
            const int code = ReplyEnvelope::code(reply);
            // Ends the gate before self is tested: the page's gate has to be released even when
            // the sheet no longer exists.
            CartChangeGate::end(gate,
                                code == ReplyEnvelope::Success && self  ? CartChangeGate::Outcome::Accepted
                                : code == ReplyEnvelope::LoginTakenOver ? CartChangeGate::Outcome::LoginLost
                                                                        : CartChangeGate::Outcome::Unsettled);
            if (!self) return;
            ProgressHUD::dismiss(self);
            if (code == ReplyEnvelope::Success) {
                // The new total is worked out here and not read from the reply: adding 2 to a
                // stored count of 5 gives 7. In a list it goes to the block, on a detail page it
                // is written to LSCartCount directly.
                const qint64 total = Numbers::saturatedAdd(count, LSCartCount::stored());
                if (self->m_isShowInList) {
                    if (self->m_selectTypeBlock) {
                        self->closeSlectView();
                        self->toast(kDone);
                        // The member is emptied before the call, so the block runs at most once
                        // even if it leads back into this sheet.
                        const SelectTypeBlock block = std::exchange(self->m_selectTypeBlock, nullptr);
                        const QVariantMap result = reply.toMap()
                                                       .value(ReplyEnvelope::Data)
                                                       .toMap()
                                                       .value(QStringLiteral("result"))
                                                       .toMap();
                        // Hands over the count as shown, the cart id from the reply's result, and
                        // the unit price in fen as text, so 1250 fen goes out as "1250".
                        block(total, {{QStringLiteral("productMallNum"), self->m_productCountTf->text()},
                                      {QStringLiteral("shoppingCartId"),
                                       result.value(QStringLiteral("shoppingCartId"))},
                                      {QStringLiteral("addCartedProductPrice"),
                                       QString::number(self->m_addCartedProductPrice.inFen())}});
                    }
                } else {
                    LSCartCount::write(total, true);
                    self->toast(kDone);
                }
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                if (self->m_shopCtrl) UIAlertTool::showLoginOutAlertView(self->m_shopCtrl, {}, {}, false);
            } else {
                // 300 carries its message; any other refusal shows its message too, or a plain one.
                const QString message = ReplyEnvelope::message(reply);
                self->toast(message.isEmpty() ? kDataError : message);
            }
            self->replyArrived();
        },
        [self, gate](const FailedRequest& failure) {
            // The change may have been made: the page reads the cart again (at least its count).
            CartChangeGate::end(gate, CartChangeGate::Outcome::Unsettled);
            if (!self) return;
            // A cancelled request ends without an error message, but it still releases the gate
            // above and is counted off below.
            if (!failure.error.isCancelled()) ProgressHUD::showError(kNetworkError, kErrorSeconds);
            self->replyArrived();
        });
    ProgressHUD::showWaitFor({request});
}

// Opens the checkout for the chosen entry directly, without the cart or its gate. A missing choice
// keeps the sheet open; a shortage of stock is reported after it has closed.
void LSSelectTypeView::clickBuy() {
    if (m_selectedSp.isEmpty()) {
        toast(kChooseSpec);
        return;
    }
    closeSlectView();
    const qint64 count = quantity();
    if (Values::integer(m_selectedSp, MallProductFields::kEntryStock) < count) {
        toast(kNoStock);
        return;
    }
    auto* checkout = new LSCurrentBuyViewController;
    const Money unit = Choice::unitPrice(m_data, m_selectedSp);
    // Unit price times count: 1250 fen for 3 pieces is 3750 fen. A count below 1 gives an empty
    // amount.
    checkout->setOrderPrice(count < 1 ? Money() : unit * count);
    checkout->setProducts({Choice::checkoutLine(m_data, m_selectedSp, m_productCountTf->text())});
    checkout->setIsZxLimit(true);
    // Without a navigation controller nobody takes the new page over, so it is deleted here.
    NavigationController* navigation = m_shopCtrl ? m_shopCtrl->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(checkout, true);
    else
        delete checkout;
}

// Sends the line's new total quantity, not a difference. The caller must have begun the gate, if
// there is one; both handlers end it.
void LSSelectTypeView::modifyProductQuantity(qint64 quantity, const QPointer<CartChangeGate>& gate) {
    QVariantMap fields{{QStringLiteral("productQuantity"), QString::number(quantity)}};
    // Keys without a value are left out of the request rather than sent as empty.
    for (const char* key : {"productId", "shoppingCartId", "activitiesId", "productName"})
        if (!Foundation::isNil(m_data.value(QLatin1String(key))))
            fields.insert(QLatin1String(key), m_data.value(QLatin1String(key)));
    if (!Foundation::isNil(m_selectedSp.value(QStringLiteral("skuCode"))))
        fields.insert(QStringLiteral("specificationsCode"), m_selectedSp.value(QStringLiteral("skuCode")));
    const QVariant city = UserDefaults::standardUserDefaults()->objectForKey(kCityCode);
    if (!Foundation::isNil(city)) fields.insert(QStringLiteral("cityId"), city);
    const QPointer<LSSelectTypeView> self(this);
    ++m_pendingReplies;
    const QPointer<HttpClient> manager = LSShoppingCartNetHelper::addProdcutTotal(
        fields,
        [self, gate](const QVariant& reply) {
            const QVariantMap envelope = reply.toMap();
            const bool accepted = Values::text(envelope, "statusCode") == QLatin1String("000000");
            CartChangeGate::end(gate, accepted && self ? CartChangeGate::Outcome::Accepted
                                                       : CartChangeGate::Outcome::Unsettled);
            if (!self) return;
            ProgressHUD::dismiss(self);
            if (accepted) {
                // Unlike an add, an edit closes the sheet only once it is accepted; after a
                // refusal it stays open and the reply's message is shown.
                self->closeSlectView();
                if (self->m_selectTypeBlock) {
                    const SelectTypeBlock block = std::exchange(self->m_selectTypeBlock, nullptr);
                    // The cart count comes from the reply this time. The other keys are the same
                    // as after an add but with empty values, so the block can read them in both
                    // cases.
                    block(Values::integer(envelope.value(QStringLiteral("data")).toMap(),
                                          QStringLiteral("shoppingCartNum")),
                          {{QStringLiteral("productMallNum"), QString()},
                           {QStringLiteral("shoppingCartId"), QString()},
                           {QStringLiteral("addCartedProductPrice"), QString()}});
                }
            } else {
                ProgressHUD::showError(Values::text(envelope, "statusMsg"), kErrorSeconds);
            }
            self->replyArrived();
        },
        [self, gate](const FailedRequest& failure) {
            // The change may have been made: the page reads the cart again (at least its count).
            CartChangeGate::end(gate, CartChangeGate::Outcome::Unsettled);
            if (!self) return;
            if (!failure.error.isCancelled()) ProgressHUD::showError(kNetworkError, kErrorSeconds);
            self->replyArrived();
        });
    // The manager made for the change runs that one request.
    ProgressHUD::showWaitFor({manager ? manager->tasks().value(0) : nullptr}, QStringLiteral("修改中.."),
                             QStringLiteral("请稍等"));
}
