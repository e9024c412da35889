/*
 * Draws the header row of one fee section and passes its taps to a delegate. The constructor first
 * builds the child views, then looks the title up among the keys of a property list file to decide
 * on the arrow, and last fills in the texts. The same lookup runs again on each row tap, so the
 * file's content at that moment decides whether the tap is passed on. Both buttons carry the
 * section's number in their "tag" property, which is how the delegate learns which section was
 * meant.
 */
#include "LP_sectionView.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {
const QColor kTextGrey = QColor::fromRgbF(0.061f, 0.061f, 0.061f);
const QColor kDivider = QColor::fromRgbF(0.965f, 0.965f, 0.965f);

// The section titles that have details: the keys of the Documents file (none without it).
QStringList detailTitles() {
    return PropertyList::readFile(QDir(DataRoot::documents()).filePath(LP_sectionView::kDetailsFile))
        .toMap()
        .keys();
}

// A QLabel without a style sheet colour draws its text in the palette's WindowText, so this
// changes the text and leaves the background alone.
void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* label(QWidget* parent, const char* name, const QRect& frame) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    label->setFont(Font::systemFontOfSize(13));
    return label;
}
} // namespace

LP_sectionView::LP_sectionView(const QString& title, Money money, bool choose, qint32 type, int paymentStatus,
                               int tag, QWidget* parent)
    : QWidget(parent)
    , m_tag(tag) {
    resize(Screen::width(), kHeight);
    // Must come first: the labels and the arrow used below are created in it, and it reads m_tag,
    // which the initializer list has already set.
    loadUIWithType(type, choose, paymentStatus);
    if (detailTitles().contains(title)) {
        setArrow(QStringLiteral("Public_jt"));
        // Any type but 0 replaces the arrow just set by another picture in a 13 by 13 frame. Type
        // 0 keeps the 9 by 14 frame from loadUIWithType.
        if (type != 0) {
            m_jianTouIm->setGeometry(Screen::width() - 20, 18, 13, 13);
            setArrow(QStringLiteral("LP_paymentDetails_jiantouxia"));
        }
    }
    m_titleLable->setText(title);
    m_moneyLable->setText(money.yuanText() + QStringLiteral("元"));
}

// Creation order matters here, as later siblings lie over earlier ones. The type is not read; the
// constructor applies it to the arrow afterwards.
void LP_sectionView::loadUIWithType(qint32, bool choose, int paymentStatus) {
    const int width = Screen::width();
    if (paymentStatus == 1) {
        auto* paid = new QLabel(this);
        paid->setObjectName(QStringLiteral("paidTag"));
        paid->setGeometry(0, 0, 50, 25);
        paid->setScaledContents(true);
        paid->setPixmap(Image::named(QStringLiteral("LP_payMentDetilyijiaobiaoqian")));
        auto* text = new QLabel(QStringLiteral("已缴"), paid);
        text->setGeometry(2, 0, 30, 18);
        text->setFont(Font::systemFontOfSize(9));
        setColour(text, Qt::white);
    }
    if (choose) {
        m_chooseBtn = new QPushButton(this);
        m_chooseBtn->setObjectName(QStringLiteral("chooseBtn"));
        m_chooseBtn->setGeometry(0, 10, 30, 30);
        m_chooseBtn->setFlat(true);
        m_chooseBtn->setProperty("tag", m_tag);
        m_chooseBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // A paid section in the choice layout still has its button, only hidden, so chooseBtn() is
        // not null there and isChooseSection still sets its icon.
        m_chooseBtn->setHidden(paymentStatus == 1);
        connect(m_chooseBtn, &QPushButton::clicked, this, [this] { isSelectedAction(m_chooseBtn); });
    }
    // The title starts at 35 when the 30 wide choice button stands before it, otherwise at 10.
    m_titleLable = label(this, "titleLable", QRect(choose ? 35 : 10, 15, 80, 20));
    // The amount ends at width - 25, which leaves 5 before the arrow at width - 20.
    m_moneyLable = label(this, "moneyLable", QRect(width - 105, 15, 80, 20));
    m_moneyLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!choose) {
        setColour(m_titleLable, kTextGrey);
        setColour(m_moneyLable, kTextGrey);
    }
    m_jianTouIm = new QLabel(this);
    m_jianTouIm->setObjectName(QStringLiteral("jianTouIm"));
    m_jianTouIm->setGeometry(width - 20, 19, 9, 14);
    m_jianTouIm->setScaledContents(true);
    // A transparent button over the whole row, created after the labels and the arrow so that taps
    // on them reach it. Views that need their own taps must be raised above it.
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("rowButton"));
    row->setGeometry(0, 0, width, kHeight);
    row->setFlat(true);
    row->setProperty("tag", m_tag);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(row, &QPushButton::clicked, this, [this, row] { touchSend(row); });
    auto* divider = new QWidget(this);
    // The last line of the row: 49 + 1 = kHeight.
    divider->setGeometry(0, 49, width, 1);
    // name() gives the colour as #rrggbb, a form that style sheets read.
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kDivider.name()));
    // The choice button lies over the full-row button.
    if (m_chooseBtn) m_chooseBtn->raise();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void LP_sectionView::setArrow(const QString& imageName) {
    m_arrowImageName = imageName;
    m_jianTouIm->setPixmap(Image::named(imageName));
}

void LP_sectionView::isChooseSection(bool chosen) {
    if (!m_chooseBtn) return;
    m_chooseImageName =
        chosen ? QStringLiteral("LP_Payment_xuanzhong") : QStringLiteral("LP_Payment_weixuan");
    m_chooseBtn->setIcon(Image::named(m_chooseImageName));
    m_chooseBtn->setIconSize(QSize(20, 20));
}

// Takes back the grey that the layout without choice starts with. Nothing in this class sets the
// grey again.
void LP_sectionView::disPlayNow(bool) {
    setColour(m_titleLable, Qt::black);
    setColour(m_moneyLable, Qt::black);
}

// The title is compared as the label shows it now, and it must equal a key exactly. The button
// itself goes to the delegate, which can read the section number from its "tag" property.
void LP_sectionView::touchSend(QAbstractButton* sender) {
    if (!detailTitles().contains(m_titleLable->text())) return;
    if (m_delegate) m_delegate->touchSectionWithTag(sender);
}

// The number comes from the sender and not from m_tag. A sender without the property would give 0,
// the same as section 0.
void LP_sectionView::isSelectedAction(QAbstractButton* sender) {
    if (m_delegate) m_delegate->isSelectedSectionAction(sender->property("tag").toInt());
}
