/*
 * Lays out a row-wrapped set of buttons for one group of values and reports the one tapped.
 * Setting the tags or the background colour goes through display(), which discards the old buttons
 * and builds new ones from the stored items. The group name is read from the view's run-time
 * dictionary and copied onto the buttons, so a tap can find its group without asking the view. The
 * view needs its width and its dictionary before the tags are set, as both are read then.
 */
#include "DWTagList.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "ui/c_testRunTime.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {
const QString kTagName = QStringLiteral("name");
const QString kNormalImage = QStringLiteral("store_choose_2");
const QString kChosenImage = QStringLiteral("O2O_chooseVC_xuanzhong");

void paintTag(QPushButton* button, const QString& image, const QColor& title, const QColor& background) {
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(:/images/%1.svg) 3 3 3 3 stretch;"
                                         " border-width: 3px; color: %2; background: %3; }")
                              .arg(image, title.name(), background.name(QColor::HexArgb)));
}
} // namespace

DWTagList::DWTagList(QWidget* parent)
    : QWidget(parent) {}

QString DWTagList::groupName() const {
    return c_testRunTime::testRunTimeDic(this).value(kTagName).toString();
}

void DWTagList::setTags(const QVariantList& items) {
    m_allChoseDic.insert(groupName(), {});
    m_textArray = items;
    m_sizeFit = QSize();
    display();
}

void DWTagList::setLabelBackgroundColor(const QColor& color) {
    m_lblBackgroundColor = color;
    display();
}

QList<QPushButton*> DWTagList::groupButtons(const QString& group) const {
    QList<QPushButton*> buttons;
    // Entries are guarded pointers that turn null once display() has deleted a button, so lists
    // kept under an earlier group name yield nothing stale.
    for (const QPointer<QPushButton>& button : m_allChoseDic.value(group))
        if (button) buttons << button;
    return buttons;
}

// Starts from nothing each time, so a mark left by chooseAction() is gone after a new colour or
// new tags.
void DWTagList::display() {
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const QString group = groupName();
    m_allChoseDic[group].clear();
    const QFont font = Font::systemFontOfSize(13);
    const QFontMetrics metrics(font);
    const QColor background = m_lblBackgroundColor.isValid() ? m_lblBackgroundColor : QColor(Qt::white);
    int totalHeight = 0;
    QRect previous;
    for (const QVariant& item : std::as_const(m_textArray)) {
        const QString title = item.toMap().value(QStringLiteral("valuename")).toString();
        const int textWidth =
            metrics.boundingRect(QRect(0, 0, width(), 1500), Qt::TextWordWrap, title).width();
        // 14 is added to the text's width, with a floor of 50: a text 30 wide gets 50, one 60 wide
        // gets 74.
        QRect frame(0, 0, qMax(textWidth + 14, 50), kButtonHeight);
        if (previous.isValid()) {
            // QRect::right() is the last pixel inside, hence the + 1 before the gap of 5: after a
            // button at 0 of width 50 the next starts at 55. In a view 120 wide a third such
            // button would span 110 to 160, so it moves to x 0, y 35.
            frame.moveTo(previous.right() + 1 + 5, previous.top());
            if (frame.right() + 1 > width()) {
                frame.moveTo(0, previous.top() + kLineStep);
                totalHeight += kLineStep;
            }
        } else {
            totalHeight = kButtonHeight;
        }
        auto* button = new QPushButton(title, this);
        button->setGeometry(frame);
        button->setFont(font);
        c_testRunTime::setTestRunTimeDic(button, {{kTagName, group}});
        paintTag(button, kNormalImage, Qt::black, background);
        connect(button, &QPushButton::clicked, this, [this, button] { chooseAction(button); });
        button->show();
        m_allChoseDic[group].append(button);
        previous = frame;
    }
    // With no items the height is that of one row; two rows give 30 + 35 + 1 = 66.
    m_sizeFit = QSize(width(), (m_textArray.isEmpty() ? kButtonHeight : totalHeight) + 1);
}

void DWTagList::chooseAction(QPushButton* button) {
    const QString group = c_testRunTime::testRunTimeDic(button).value(kTagName).toString();
    const QColor background = m_lblBackgroundColor.isValid() ? m_lblBackgroundColor : QColor(Qt::white);
    // The whole group is painted plain first, so that one button at most carries the chosen look.
    for (QPushButton* each : groupButtons(group))
        paintTag(each, kNormalImage, Qt::black, background);
    paintTag(button, kChosenImage, QColor(71, 184, 250), background);
    if (m_returnChooseB) m_returnChooseB({{group, button->text()}});
}
