/*
 * Builds an address row on a strip whose content holds a white panel and, to its right, two action
 * buttons. setAddress fills the panel from an address map. Taps on the panel and on the buttons
 * all reach the delegate's didSelectRow with the row's index path, and the tag passed along tells
 * them apart. layoutSubviews places everything from the content view's size.
 */
#include "addressListCell.h"

#include "DeliveryAddress.h"
#include "MallPageSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/RowStrip.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QColor kInk(0x33, 0x33, 0x33);
const QColor kContactGrey(0x66, 0x66, 0x66);
const QColor kRed(0xF0, 0x4B, 0x3C);
const QColor kSeparator = QColor::fromRgbF(0.925f, 0.925f, 0.925f);

QLabel* addressLabel(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}
} // namespace

addressListCell::addressListCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_baseScrollView = new RowStrip(contentView());
    m_baseScrollView->setObjectName(QStringLiteral("baseScrollView"));
    // Must match the two buttons that layoutSubviews puts side by side; another button needs a
    // wider value here.
    m_baseScrollView->setActionsWidth(2 * kActionWidth);
    QWidget* content = m_baseScrollView->contentView();
    m_panel = new QWidget(content);
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("background: white;"));
    m_addressLable = addressLabel(m_panel, "addressLable", 14, kInk);
    m_nameLable = addressLabel(m_panel, "nameLable", 13, kContactGrey);
    m_phoneLable = addressLabel(m_panel, "phoneLable", 13, kContactGrey);
    m_smbleLable = addressLabel(m_panel, "smbleLable", 12, Qt::white);
    m_smbleLable->setText(QStringLiteral("默认"));
    m_smbleLable->setAlignment(Qt::AlignCenter);
    // This replaces the whole style sheet set by addressLabel, so the text colour has to be given
    // again.
    m_smbleLable->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 3px;")
                                    .arg(MallPageSupport::kAccent.name()));
    // Stays hidden until setAddress finds a default address.
    m_smbleLable->hide();
    m_line = new QWidget(m_panel);
    m_line->setAttribute(Qt::WA_StyledBackground, true);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(kSeparator.name()));
    m_defaultBtn = makeAction(QStringLiteral("设为默认"), QStringLiteral("defaultBtn"), kDefaultTag,
                              MallPageSupport::kAccent);
    m_deleteBtn = makeAction(QStringLiteral("删除"), QStringLiteral("deleteBtn"), kDeleteTag, kRed);
    connect(m_baseScrollView, &RowStrip::contentTapped, this, &addressListCell::didSeletRow);
}

addressListCell::~addressListCell() = default;

// Needs m_baseScrollView to exist, since the button is created in its content. The tag is both
// what actionButton looks up and what the delegate receives.
QPushButton* addressListCell::makeAction(const QString& title, const QString& name, int tag,
                                         const QColor& colour) {
    auto* button = new QPushButton(title, m_baseScrollView->contentView());
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(14));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: white; background: %1; }").arg(colour.name()));
    Tag::set(button, tag);
    // The button is captured so that didSelectAction can read its tag.
    connect(button, &QPushButton::clicked, this, [this, button] { didSelectAction(button); });
    return button;
}

QPushButton* addressListCell::actionButton(int tag) const {
    if (tag == kDefaultTag) return m_defaultBtn;
    if (tag == kDeleteTag) return m_deleteBtn;
    // An unknown tag gives null, which callers have to check.
    return nullptr;
}

void addressListCell::setAddress(const QVariantMap& address) {
    m_addressLable->setText(Values::textOrEmpty(address, DeliveryAddress::HouseNumber));
    m_nameLable->setText(Values::textOrEmpty(address, DeliveryAddress::Consignee));
    m_phoneLable->setText(Values::textOrEmpty(address, DeliveryAddress::Phone));
    // Set both ways, so a row reused for another address loses the badge when that one is not the
    // default.
    m_smbleLable->setVisible(DeliveryAddress::isDefault(address));
}

void addressListCell::didSelectAction(QAbstractButton* sender) {
    // Without a delegate the tap has no effect.
    if (m_delegate) m_delegate->didSelectRow(m_indexPath, Tag::of(sender));
}

void addressListCell::didSeletRow() {
    // A tap on the row itself is reported as 0, so no action button may use 0 as its tag.
    if (m_delegate) m_delegate->didSelectRow(m_indexPath, 0);
}

void addressListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    const int height = contentView()->height();
    m_baseScrollView->setGeometry(0, 0, width, height);
    m_panel->setGeometry(0, 0, width, height);
    // At width 375 the address spans 15 to 305 and the phone 130 to 305, both ending 15 points
    // before the badge, which spans 320 to 360. The room for the badge is kept even when it is
    // hidden.
    m_addressLable->setGeometry(15, 10, width - 85, 22);
    m_nameLable->setGeometry(15, 36, 110, 20);
    m_phoneLable->setGeometry(130, 36, width - 200, 20);
    m_smbleLable->setGeometry(width - 55, 23, 40, 20);
    m_line->setGeometry(0, height - 1, width, 1);
    // The buttons start at the row's right edge, outside its visible width, and come into view
    // when the strip's content moves left. At width 375 the first starts at 375 and the second at
    // 375 plus kActionWidth.
    m_defaultBtn->setGeometry(width, 0, kActionWidth, height);
    m_deleteBtn->setGeometry(width + kActionWidth, 0, kActionWidth, height);
}
