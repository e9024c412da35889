/*
 * Supplies the navigation steps and the list and picker widgets that the camera screens have in
 * common. Navigation goes forward through push, and back through PairingReturn, with the owning
 * pages tried first and a single step back as the last resort. The widget helpers only build and
 * style; filling in values and connecting buttons is left to the screens.
 */
#include "CameraPages.h"

#include "PVNewSHAddAnFangDeviceVC.h"
#include "PVVNewCamraAddGetDeviceVC.h"
#include "PairingReturn.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "ui/PageOnStack.h"

#include <QPushButton>

namespace CameraPages {

void push(ViewController* from, const SceneName& scene, const std::function<void(ViewController*)>& setUp) {
    NavigationController* nav = from ? from->navigationController() : nullptr;
    ViewController* page = Storyboard::instantiate(scene);
    if (!page || !nav) {
        // The page may exist without a stack to take it, and is then deleted here because nobody
        // else owns it; deleting nullptr does nothing.
        delete page;
        return;
    }
    // Runs before the push, so the page has its data by the time the stack takes it.
    if (setUp) setUp(page);
    nav->pushViewController(page, true);
}

void returnTo(ViewController* page, const QList<ViewController*>& owners) {
    if (!PairingReturn::popBackTo(page, owners)) PairingReturn::backOnePage(page);
}

void askBeforeLeaving(ViewController* page) {
    auto* alert =
        AlertController::alertControllerWithTitle(QString(), kLeaveQuestion, AlertController::Style::Alert);
    // The alert's action runs later, when the page may already be destroyed; the QPointer lets it
    // notice that.
    QPointer<ViewController> self(page);
    // Without the sensor editor below, the flow is left for the page that opened its first step.
    alert->addAction(AlertAction(QStringLiteral("放弃"), AlertAction::Style::Cancel, [self] {
        if (!self) return;
        NavigationController* nav = self->navigationController();
        // The order matters: && stops at the first pop that succeeds, so only one way back is
        // taken. The sensor editor is tried first, then the page below the flow's lowest first
        // step, and one page back only if both fail.
        if (!PairingReturn::popBackTo(self, PageOnStack::all<PVNewSHAddAnFangDeviceVC>(nav)) &&
            !PairingReturn::popBelow(self, PageOnStack::lowest<PVVNewCamraAddGetDeviceVC>(nav)))
            PairingReturn::backOnePage(self);
    }));
    alert->addAction(AlertAction(QStringLiteral("继续"), AlertAction::Style::Default));
    page->presentViewController(alert, true);
}

QLabel* pickerLabel(QWidget* reusing, const QString& text) {
    // qobject_cast gives nullptr both for no widget and for one that isn't a label; either way a
    // new label without a parent is returned.
    auto* label = qobject_cast<QLabel*>(reusing);
    if (!label) label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background: transparent;"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setText(text);
    return label;
}

QWidget* settingRow(QWidget* parent, const QString& caption, const QString& name, QPushButton** button,
                    QLabel** label) {
    // The label and button are returned without a geometry, so the caller has to place them. The
    // button is made last and therefore lies over the label, taking the taps wherever the two
    // overlap.
    auto* row = new QWidget(parent);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("background-color: white;"));
    auto* title = new QLabel(caption, row);
    title->setGeometry(15, 0, 150, kRowHeight);
    title->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
    *label = new QLabel(row);
    (*label)->setObjectName(name + QStringLiteral("LblOutlet"));
    (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*label)->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    *button = new QPushButton(row);
    (*button)->setObjectName(name + QStringLiteral("BtnOutlet"));
    (*button)->setFlat(true);
    (*button)->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return row;
}

ChoiceCell::ChoiceCell(QWidget* parent)
    : TableViewCell(Style::Default, kRowCell, parent) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_text = new QLabel(contentView());
    m_text->setObjectName(QStringLiteral("choiceText"));
    m_text->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
    Tag::set(m_text, 1001);
    m_check = new QLabel(contentView());
    m_check->setObjectName(QStringLiteral("checkMark"));
    m_check->setScaledContents(true);
    m_check->setPixmap(Image::named(QStringLiteral("SH_addRoomChooseImg")));
    Tag::set(m_check, 1000);
}

void ChoiceCell::setChoice(const QString& text, bool chosen) {
    m_text->setText(text);
    m_check->setVisible(chosen);
}

void ChoiceCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // In a row 320 wide and 41 high the text runs from 15 to 275 and the check mark from 289 to
    // 305, at y = 12. The text's width doesn't depend on whether the mark is shown.
    m_text->setGeometry(15, 0, width() - 60, height());
    m_check->setGeometry(width() - 31, (height() - 16) / 2, 16, 16);
}

} // namespace CameraPages
