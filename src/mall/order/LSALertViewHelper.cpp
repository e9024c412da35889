/*
 * Builds a dialog in which a deduction is picked by tapping its row, and reports the tap to a
 * stored callback. showDiKouMethod stores the callback, closes the earlier container, has
 * createSelectView build the views and shows them. The views are found again by tag or object
 * name, not through members, so the tags given while building must match those reloadData looks
 * up. A tap runs selectAction, which flips the row, calls the callback, closes the dialog and
 * clears the callback. The container and its content are held through QPointers, which turn null
 * once the widgets are destroyed.
 */
#include "LSALertViewHelper.h"

#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/controls/AlertContainer.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QWidget>

namespace {
const QString kPoints = QStringLiteral("积分");
const QString kCard = QStringLiteral("购物卡");
const QString kAddCard = QStringLiteral("添加购物卡");
const QString kPointsFormat = QStringLiteral("可用积分: %1");
const QString kPointsAmountPrefix = QStringLiteral("可抵扣金额: ");
const QString kBalanceFormat = QStringLiteral("余额: ￥%1");
const QString kCardAmountPrefix = QStringLiteral("抵扣金额: ");
const char* const kSelectedProperty = "nwSelected";
const QColor kHighlight(242, 48, 48);
const QColor kText(51, 51, 51);
const QColor kSeparator(230, 230, 230);
constexpr int kTitleHeight = 44;
constexpr int kDeductRowHeight = 45;
constexpr int kSheetMargin = 15;

// The points are a count, worth a fen each.
struct Amounts {
    qint64 points = 0;
    Money card;
    Money total;
};

Amounts amountsOf(const QVariantMap& dic) {
    // The values fill the struct by position: points, card, total. Card and total have the same
    // type, so swapping them would still compile.
    return {Numbers::saturatedInteger(dic.value(QStringLiteral("jiFen"))), Money::fromFen(dic, "buyCard"),
            Money::fromFen(dic, "totalValue")};
}

// A tag of 0 means the label is never looked up again and gets none.
QLabel* tagLabel(QWidget* parent, const QRect& frame, int fontSize, int tag = 0) {
    auto* label = new QLabel(parent);
    label->setGeometry(frame);
    label->setFont(Font::systemFontOfSize(fontSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kText.name()));
    // The labels lie on top of the row buttons; a press on the text has to reach the button, so
    // that the whole row reacts.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (tag) Tag::set(label, tag);
    return label;
}

// The text is read as HTML, so callers pass markup whose plain parts are already escaped, as
// configWithAttributeStr returns it. A tag that is not found, or that is no label, is skipped.
void setRichText(QWidget* content, int tag, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(Tag::find(content, tag))) {
        label->setTextFormat(Qt::RichText);
        label->setText(text);
    }
}

// One row of a way to deduct: the whole row is a checkable button; the selected row shows the
// highlight background, the check mark and its amounts.
QPushButton* makeRow(QWidget* content, int y, int tag, const QString& name, bool selected) {
    const int width = content->width();
    auto* row = new QPushButton(content);
    row->setObjectName(tag == LSALertViewHelper::kPointsTag ? QStringLiteral("diKouPointsRow")
                                                            : QStringLiteral("diKouCardRow"));
    Tag::set(row, tag);
    row->setGeometry(0, y, width, kDeductRowHeight);
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Created before the name and the amount labels: later siblings are stacked above earlier
    // ones, so the highlight stays behind the text.
    auto* background = new QLabel(row);
    background->setObjectName(QStringLiteral("selectedBackground"));
    background->setGeometry(row->rect());
    background->setScaledContents(true);
    background->setPixmap(Image::named(QStringLiteral("highlignt_bg.jpeg")));
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    tagLabel(row, QRect(kSheetMargin, 0, 50, kDeductRowHeight), 14)->setText(name);
    auto* check = new QLabel(row);
    check->setObjectName(QStringLiteral("checkImage"));
    // Centred by integer division: (45 - 18) / 2 puts the top at 13.
    check->setGeometry(width - kSheetMargin - 18, (kDeductRowHeight - 18) / 2, 18, 18);
    check->setScaledContents(true);
    check->setPixmap(Image::named(QStringLiteral("check_default.png")));
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes after both child views exist, because setSelected finds them by object name and would
    // otherwise leave them visible on an unselected row.
    LSALertViewHelper::setSelected(row, selected);
    return row;
}

void separator(QWidget* content, int y) {
    auto* line = new QWidget(content);
    line->setGeometry(0, y, content->width(), 1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kSeparator.name()));
}
} // namespace

LSALertViewHelper* LSALertViewHelper::getInstance() {
    return Singleton<LSALertViewHelper>::instance();
}

// Returns a copy, so the caller can run the callback without holding the lock; a callback that
// sets a new one would otherwise block on the same mutex.
LSALertViewHelper::SelectDikou LSALertViewHelper::selectDikou() const {
    QMutexLocker lock(&m_blockLock);
    return m_selectDikou;
}

void LSALertViewHelper::setSelectDikou(SelectDikou selectBlock) {
    QMutexLocker lock(&m_blockLock);
    m_selectDikou = std::move(selectBlock);
}

void LSALertViewHelper::showDiKouMethod(const QVariantMap& dic, SelectDikou selectBlock, ViewController* ctrl,
                                        int selectMethod) {
    m_isShow = true;
    m_vc = ctrl;
    setSelectDikou(std::move(selectBlock));
    // The earlier container has to be closed before m_alertView is pointed at the new one, since
    // no other member refers to it.
    if (m_alertView) m_alertView->close();
    auto* container = new AlertContainer(ctrl, ctrl);
    container->setContainerView(createSelectView(dic, selectMethod));
    container->setUseMotionEffects(true);
    const QPointer<LSALertViewHelper> self(this);
    // This way out closes the dialog without running the stored callback. The helper is reached
    // through a QPointer because the container holds the closure and may outlive it.
    container->setOnButtonTouchUpInside([self](AlertContainer* alert, int) {
        alert->close();
        if (self) self->m_isShow = false;
    });
    m_alertView = container;
    container->show();
}

// Lays the rows out from the top: title 0 to 44, line at 44, points row from 45, line at 90, card
// row from 91, line at 136, and the last row takes the 43 left of the height of 180. The content
// is created without a parent; the caller hands it to its container.
QWidget* LSALertViewHelper::createSelectView(const QVariantMap& dic, int selectMethod) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("diKouView"));
    content->resize(Screen::width() - 30, kHeight);
    const int width = content->width();

    auto* title = tagLabel(content, QRect(kSheetMargin, 0, width - 2 * kSheetMargin, kTitleHeight), 14);
    title->setText(kTitle);
    auto* close = new QPushButton(content);
    close->setObjectName(QStringLiteral("diKouClose"));
    close->setGeometry(width - kTitleHeight, 0, kTitleHeight, kTitleHeight);
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(Image::named(QStringLiteral("icon_dialog_close.png")));
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(close, &QPushButton::clicked, this, [this, close] { closeAlertView(close); });
    separator(content, kTitleHeight);

    const int textX = kSheetMargin + 55;
    // Leaves room for the check mark: the text starts at 70 and ends 39 before the right edge,
    // while the mark starts 33 before it, a gap of 6.
    const int textWidth = width - textX - kSheetMargin - 24;
    int y = kTitleHeight + 1;
    // selectMethod counts from 1 for points, unlike the index passed to the callback, which counts
    // from 0.
    QPushButton* points = makeRow(content, y, kPointsTag, kPoints, selectMethod == kMethodPoints);
    tagLabel(points, QRect(textX, 4, textWidth, 18), 12, kPointsTextTag);
    tagLabel(points, QRect(textX, 23, textWidth, 18), 12, kPointsAmountTag);
    y += kDeductRowHeight;
    // The line is drawn at y, then y moves past its single pixel.
    separator(content, y++);
    QPushButton* card = makeRow(content, y, kCardTag, kCard, selectMethod == kMethodCard);
    tagLabel(card, QRect(textX, 4, textWidth, 18), 12, kCardBalanceTag);
    tagLabel(card, QRect(textX, 23, textWidth, 18), 12, kCardAmountTag);
    y += kDeductRowHeight;
    separator(content, y++);
    for (QPushButton* row : {points, card})
        connect(row, &QPushButton::clicked, this, [this, row] { selectAction(row); });

    auto* addCard = new QPushButton(content);
    addCard->setObjectName(QStringLiteral("diKouAddCardRow"));
    addCard->setGeometry(0, y, width, kHeight - y);
    addCard->setFlat(true);
    addCard->setFocusPolicy(Qt::NoFocus);
    addCard->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    tagLabel(addCard, QRect(kSheetMargin, 0, 120, addCard->height()), 14)->setText(kAddCard);
    auto* arrow = tagLabel(addCard, QRect(width - kSheetMargin - 8, (addCard->height() - 14) / 2, 8, 14), 12);
    arrow->setScaledContents(true);
    arrow->setPixmap(Image::named(QStringLiteral("arrow_right")));
    connect(addCard, &QPushButton::clicked, this, [this, addCard] { showAddCardCtrl(addCard); });

    // Has to be set before reloadData, which works on m_content and returns at once while it is
    // null.
    m_content = content;
    reloadData(dic);
    return content;
}

// Can be called again with new amounts while the content exists. It changes texts and enabled
// states, but leaves a row's selection as it is.
void LSALertViewHelper::reloadData(const QVariantMap& dic) {
    QWidget* content = m_content;
    if (!content) return;
    const Amounts amounts = amountsOf(dic);
    if (auto* label = qobject_cast<QLabel*>(Tag::find(content, kPointsTextTag)))
        label->setText(kPointsFormat.arg(amounts.points));
    // What can be deducted is capped by the total: 500 points are 500 fen, but with a total of 300
    // fen the row offers 300.
    const QString pointsAmount = kPointsAmountPrefix + qMin(Money::fen(amounts.points), amounts.total).text();
    // The prefix length tells where the highlight starts, so the caption keeps the normal colour
    // and the amount gets the other.
    setRichText(content, kPointsAmountTag,
                configWithAttributeStr(pointsAmount, int(kPointsAmountPrefix.size())));
    if (auto* label = qobject_cast<QLabel*>(Tag::find(content, kCardBalanceTag)))
        label->setText(kBalanceFormat.arg(amounts.card.yuanText()));
    const QString cardAmount = kCardAmountPrefix + qMin(amounts.card, amounts.total).text();
    setRichText(content, kCardAmountTag, configWithAttributeStr(cardAmount, int(kCardAmountPrefix.size())));
    // A disabled button emits no clicked signal, so a row without points cannot reach selectAction
    // by a tap.
    if (QWidget* row = Tag::find(content, kPointsTag)) row->setEnabled(amounts.points > 0);
    if (QWidget* row = Tag::find(content, kCardTag)) row->setEnabled(amounts.card > Money());
}

void LSALertViewHelper::selectAction(QAbstractButton* sender) {
    // Works on its own copy, which stays valid even if the callback replaces the stored one while
    // it runs.
    const SelectDikou block = selectDikou();
    // Without a stored callback a tap changes nothing, not even the row; this also covers a second
    // tap after the first was reported.
    if (!block || !sender) return;
    // Flipped before the report, so the callback receives the new state. The other row is not
    // touched.
    setSelected(sender, !isSelected(sender));
    // The tags are consecutive, which gives the index: 13000 - 13000 = 0 for points, 13001 - 13000
    // = 1 for the card.
    block(this, Tag::of(sender) - kPointsTag, isSelected(sender));
    // Runs after the callback has returned, so a dialog opened or a callback stored from inside it
    // would be closed and cleared here.
    closeAlertView(sender);
    setSelectDikou({});
}

// A null row, or one whose property was never set, counts as not selected.
bool LSALertViewHelper::isSelected(const QAbstractButton* row) {
    return row && row->property(kSelectedProperty).toBool();
}

void LSALertViewHelper::setSelected(QAbstractButton* row, bool selected) {
    if (!row) return;
    row->setProperty(kSelectedProperty, selected);
    // These names must stay equal to the object names given in makeRow; a child that is not found
    // is skipped.
    for (const char* name : {"selectedBackground", "checkImage"})
        if (auto* view = row->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            view->setVisible(selected);
}

// The sender is not used. The flag is cleared even when no container is left, and the stored
// callback stays.
void LSALertViewHelper::closeAlertView(QAbstractButton*) {
    if (m_alertView) m_alertView->close();
    m_isShow = false;
}

QString LSALertViewHelper::configWithAttributeStr(const QString& text, int length) {
    // A negative length highlights the whole text; one beyond the end highlights nothing.
    const int prefix = qBound(0, length, int(text.size()));
    // Split first and escaped afterwards, so the length counts characters of the original text.
    // For "ab5" and 2, "ab" stays plain and "5" gets #f23030. The three arguments are filled in
    // one pass, so a "%1" inside the text is not replaced.
    return QStringLiteral("%1<span style=\"color: %2;\">%3</span>")
        .arg(text.left(prefix).toHtmlEscaped(), kHighlight.name(), text.mid(prefix).toHtmlEscaped());
}
