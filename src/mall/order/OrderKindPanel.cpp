/*
 * Builds the tappable title of the order list and, on first use, a drop-down with one row per
 * order kind. Taps are passed on as signals; the owner answers them with showOrHide, showKind or
 * close, since a tap on a kind neither changes the title nor closes the panel by itself. The title
 * button's checked state mirrors whether the panel is open and is set only where the panel opens
 * or closes. The drop-down belongs to the navigation controller's view, not to this object, so its
 * pointer is tested before use.
 */
#include "OrderKindPanel.h"

#include "OrderListModel.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QColor kKindTitle = QColor::fromRgbF(0.188f, 0.125f, 0.11f);
const QColor kCheckMark = QColor::fromRgbF(1, 0.753f, 0);
// The check mark's line in the panel, by kind.
constexpr int kCheckMarkY[] = {22, 67, 112};
// Rows of 45 have their middle at 22, 67 and 112, the values in kCheckMarkY, so the two must be
// changed together.
constexpr int kTypeRowHeight = 45;
} // namespace

OrderKindPanel::OrderKindPanel(NavigationItem* item, QObject* parent)
    : QObject(parent) {
    m_customTitleView = new QWidget;
    m_customTitleView->setFixedSize(140, 44);
    m_titleLabel = new QLabel(m_customTitleView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = Font::systemFontOfSize(17);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setGeometry(0, 0, 124, 44);
    auto* arrow = new QLabel(QStringLiteral("▾"), m_customTitleView);
    arrow->setGeometry(124, 0, 16, 44);
    // Created after the label and the arrow, the button lies above both and takes clicks on the
    // full 140 by 44 area.
    m_titleBtn = new QPushButton(m_customTitleView);
    m_titleBtn->setObjectName(QStringLiteral("titleBtn"));
    m_titleBtn->setCheckable(true);
    m_titleBtn->setFlat(true);
    m_titleBtn->setFocusPolicy(Qt::NoFocus);
    m_titleBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_titleBtn->setGeometry(0, 0, 140, 44);
    // The button's selected state follows the panel, not the click.
    connect(m_titleBtn, &QPushButton::clicked, this, [this] {
        // A checkable button has already flipped its state when clicked arrives. Flipping it back
        // leaves the state as it was until showOrHide or close sets it.
        m_titleBtn->setChecked(!m_titleBtn->isChecked());
        Q_EMIT titleTapped();
    });
    item->setTitleView(m_customTitleView);
}

OrderKindPanel::~OrderKindPanel() {
    // The panel's parent is the navigation view, so it would otherwise outlive this object. If
    // that view was destroyed first, the QPointer is null and the delete does nothing.
    delete m_typeView;
}

void OrderKindPanel::showKind(int kind) {
    m_titleLabel->setText(OrderListModel::titleOfKind(kind));
}

void OrderKindPanel::build(NavigationController* navigation) {
    // Repeated calls keep the first panel, even when another navigation controller is passed
    // later. Without a controller nothing is made, and showOrHide then returns early.
    if (m_typeView || !navigation) return;
    m_typeView = new QWidget(navigation->view());
    m_typeView->setObjectName(QStringLiteral("typeView"));
    m_typeView->setGeometry(0, 63, Screen::width(), Screen::height());
    m_typeView->setAttribute(Qt::WA_NoSystemBackground, true);
    // A tap beside the kinds closes the panel.
    auto* outside = new QPushButton(m_typeView);
    // Fills the whole panel and is created before the kind buttons, which therefore lie above it
    // and receive their own taps.
    outside->setObjectName(QStringLiteral("typeViewBackground"));
    outside->setFlat(true);
    outside->setFocusPolicy(Qt::NoFocus);
    outside->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    outside->setGeometry(m_typeView->rect());
    connect(outside, &QPushButton::clicked, this, &OrderKindPanel::close);
    const int w = Screen::width();
    // Kinds run upwards from Product, so a button's place in m_typeButtons equals its kind;
    // placeCheckMark relies on this. Kind 2 gets tag 1002 and starts at y 90.
    for (int kind = OrderListModel::Product; kind <= OrderListModel::Custom; ++kind) {
        auto* button = new QPushButton(OrderListModel::titleOfKind(kind), m_typeView);
        const int tag = kFirstKindTag + kind;
        button->setObjectName(QStringLiteral("typeButton%1").arg(tag));
        Tag::set(button, tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(15));
        button->setGeometry(0, kind * kTypeRowHeight, w, kTypeRowHeight);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 1px solid #e5e5e5; "
                                             "background: white; color: %1; }")
                                  .arg(kKindTitle.name()));
        connect(button, &QPushButton::clicked, this, [this, button] { Q_EMIT kindTapped(button); });
        m_typeButtons.append(button);
    }
    auto* check = new QLabel(QStringLiteral("✓"), m_typeView);
    check->setObjectName(QStringLiteral("imageViewSeleted"));
    check->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(kCheckMark.name()));
    check->setAlignment(Qt::AlignCenter);
    check->resize(20, 20);
    m_imageViewSeleted = check;
    // Hidden from the start, so that the showOrHide call that builds the panel takes the opening
    // branch.
    m_typeView->hide();
}

void OrderKindPanel::placeCheckMark(int kind) {
    // The range check protects the index into kCheckMarkY. The mark exists only once build has
    // made the buttons, so the lookup below finds one.
    if (!m_imageViewSeleted || kind < OrderListModel::Product || kind > OrderListModel::Custom) return;
    const QPushButton* button = m_typeButtons.value(kind);
    // The mark sits 58 to the left of the row's centre: on a screen 375 wide the centre is 187 and
    // the mark's centre 129.
    Animation::setCenter(m_imageViewSeleted, QPoint(button->geometry().center().x() - 58, kCheckMarkY[kind]));
}

void OrderKindPanel::showOrHide(NavigationController* navigation, int kind) {
    build(navigation);
    if (!m_typeView) return;
    if (!m_typeView->isVisible()) {
        m_typeView->show();
        // Brings the panel above sibling views that were added to the navigation view after it was
        // built.
        m_typeView->raise();
        m_titleBtn->setChecked(true);
        placeCheckMark(kind);
    } else {
        close();
    }
}

void OrderKindPanel::close() {
    // Can be called before the panel was ever built, or when it is already hidden; the title
    // button is unchecked in either case.
    if (m_typeView) m_typeView->hide();
    if (m_titleBtn) m_titleBtn->setChecked(false);
}
