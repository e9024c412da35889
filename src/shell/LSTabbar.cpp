/*
 * Builds the bottom bar in code and lays out its buttons. The constructor creates the widgets,
 * loadFromNib applies the font rule to them, and initWithMainTabbar then adds the callback, the
 * screen-wide line and the colours, so the later steps override the earlier ones. Tab taps leave
 * through the callback and door taps through a notification; the bar itself changes no selection.
 * Each resize event computes the columns again.
 */
#include "LSTabbar.h"

#include "LSTabbarButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/NotificationNames.h"
#include "ui/NibFontRule.h"

#include <QAbstractButton>

namespace {
// `title` is UTF-8 text. `image` is the base name of the pictures: the plain name is the normal
// look, and the name with "_sel" added is the selected one.
struct TabItem {
    const char* title;
    const char* image;
};
// The tabs in order: home, mall, life services, smart home.
constexpr TabItem kTabs[LSTabbar::kTabCount] = {
    {"首页", "tabbar_home"},
    {"商城", "tabbar_mall"},
    {"生活", "tabbar_life"},
    {"智能家居", "tabbar_smarthome"},
};
constexpr char kDoorTitle[] = "开门";
constexpr char kDoorImage[] = "tabbar_door";
constexpr qreal kNibTitleSize = 10;
constexpr int kLineHeight = 1; // a hairline: half a point on the phone, one point here

QColor selectedTitleColor() {
    return QColor::fromRgbF(0.91f, 0.608f, 0.047f, 1.0f);
}
QColor normalTitleColor() {
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);
}
QFont titleFont() {
    QFont font = Font::systemFontOfSize(10);
    font.setItalic(true);
    return font;
}
} // namespace

LSTabbar::LSTabbar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(kNibName));

    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("backView"));
    Animation::setBackgroundColor(m_backView, Qt::white);

    for (int index = 0; index < kTabCount; ++index) {
        auto* button = new LSTabbarButton(m_backView);
        button->setObjectName(QStringLiteral("tabButton%1").arg(index));
        button->setText(QString::fromUtf8(kTabs[index].title));
        button->setFont(Font::systemFontOfSize(kNibTitleSize));
        const QString image = QString::fromLatin1(kTabs[index].image);
        button->setImage(Image::named(image), LSTabbarButton::StateNormal);
        button->setImage(Image::named(image + QStringLiteral("_sel")), LSTabbarButton::StateSelected);
        // The tab bar controller finds a button by this tag and subtracts the base to get the tab
        // index, so the order of kTabs must match the order of the controller's tabs.
        Tag::set(button, kButtonTagBase + index);
        connect(button, &QAbstractButton::clicked, this, [this, button] { seleteClick(button); });
        m_bottomButtons.append(button);
    }

    // The door button gets no tag and stays out of m_bottomButtons, so code that walks the tab
    // buttons never marks or resets it.
    m_buttonCard = new LSTabbarButton(m_backView);
    m_buttonCard->setObjectName(QStringLiteral("buttonCard"));
    m_buttonCard->setText(QString::fromUtf8(kDoorTitle));
    m_buttonCard->setFont(Font::systemFontOfSize(kNibTitleSize));
    m_buttonCard->setImage(Image::named(QLatin1String(kDoorImage)), LSTabbarButton::StateNormal);
    connect(m_buttonCard, &QAbstractButton::clicked, this, [this] { pushCart(m_buttonCard); });

    m_labelLine = new QWidget(this);
    m_labelLine->setObjectName(QStringLiteral("labelLine"));
    Animation::setBackgroundColor(m_labelLine, QColor(221, 221, 221));

    setGeometry(0, 0, 375, kHeight);
    m_labelLine->setGeometry(0, 0, 375, kLineHeight);
    // Qt holds back resize events for a widget that is not shown yet, so the first layout is done
    // by hand.
    layoutButtons();
}

LSTabbar* LSTabbar::loadFromNib() {
    auto* bar = new LSTabbar;
    // The rule needs the finished widgets with their fonts already set, so it runs after the
    // constructor.
    NibFontRule::apply(bar);
    return bar;
}

LSTabbar* LSTabbar::initWithMainTabbar(SelSender block) {
    LSTabbar* bar = loadFromNib();
    bar->setAutoFillBackground(false); // clear: only the buttons' strip paints
    bar->m_selSender = std::move(block);
    // layoutButtons does not size the line, so it would keep the constructor's 375 points on a
    // wider screen.
    bar->m_labelLine->setGeometry(0, 0, Screen::width(), kLineHeight);
    bar->initColors();
    return bar;
}

// The tab buttons get both colours and an italic font in place of the one loadFromNib left. The
// door button gets only a selected colour; its font and its normal colour stay as they were.
void LSTabbar::initColors() {
    for (LSTabbarButton* button : bottomButtons()) {
        button->setTitleColor(selectedTitleColor(), LSTabbarButton::StateSelected);
        button->setTitleColor(normalTitleColor(), LSTabbarButton::StateNormal);
        button->setFont(titleFont());
    }
    m_buttonCard->setTitleColor(selectedTitleColor(), LSTabbarButton::StateSelected);
}

void LSTabbar::seleteClick(QAbstractButton* button) {
    // Calling an empty std::function throws, so without a callback a tap is dropped.
    if (m_selSender) m_selSender(button);
}

void LSTabbar::pushCart(QAbstractButton*) {
    NotificationCenter::defaultCenter()->post(NotificationNames::PushDoorVC);
}

QList<LSTabbarButton*> LSTabbar::bottomButtons() const {
    QList<LSTabbarButton*> buttons;
    // Buttons already destroyed are left out, so a position in the result is not a reliable tab
    // index; use the tag for that.
    for (const QPointer<LSTabbarButton>& button : m_bottomButtons)
        if (button) buttons.append(button);
    return buttons;
}

void LSTabbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void LSTabbar::layoutButtons() {
    // Five equal columns: two tabs, the door button, two tabs.
    m_backView->setGeometry(rect());
    constexpr int columns = kTabCount + 1;
    constexpr int door = kTabCount / 2;
    auto columnRect = [this](int column) {
        // Multiplying before dividing keeps rounding errors from adding up, and each column ends
        // where the next begins. A width of 377 gives edges at 0, 75, 150, 226, 301 and 377, with
        // no gap.
        const int left = width() * column / columns;
        const int right = width() * (column + 1) / columns;
        return QRect(left, 0, right - left, height());
    };
    // Tabs 0 and 1 take columns 0 and 1; tabs 2 and 3 move on to columns 3 and 4, leaving column 2
    // to the door button.
    for (int index = 0; index < m_bottomButtons.size(); ++index)
        if (m_bottomButtons.at(index))
            m_bottomButtons.at(index)->setGeometry(columnRect(index < door ? index : index + 1));
    m_buttonCard->setGeometry(columnRect(door));
    // backView fills the whole bar and is a sibling of the line, so the line is raised to stay
    // visible above it.
    if (m_labelLine) m_labelLine->raise();
}
