/*
 * Lists help questions in two groups, chosen by two buttons, and opens the answer to the one
 * tapped. The buttons' "selected" property is the only record of the choice: setSelected() writes
 * it, and both the rows and the tap handler read it. A tapped row is matched to its answer by
 * position, then shown as a text page, a picture page or a scene of its own.
 */
#include "PVHelpIndexViewController.h"

#include "HelpTexts.h"
#include "PVHelpDefaultViewController.h"
#include "PVHelpImageDetailViewController.h"
#include "PropertyLook.h"
#include "PropertyScenes.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonsHeight = 60;

QLabel* questionLabel(TableViewCell* cell) {
    // A reused cell already has its label, found by the tag, so only its text changes. Adding one
    // on each draw would pile labels on top of each other.
    if (auto* label =
            qobject_cast<QLabel*>(Tag::find(cell->contentView(), PVHelpIndexViewController::kQuestionTag)))
        return label;
    QLabel* label = PropertyLook::label(cell->contentView(), 14, PropertyLook::textColor());
    Tag::set(label, PVHelpIndexViewController::kQuestionTag);
    label->setGeometry(15, 0, Screen::width() - 30, 44);
    return label;
}
} // namespace

PVHelpIndexViewController::PVHelpIndexViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVHelpIndexViewController::~PVHelpIndexViewController() {
    // The table can outlive this page or be gone before it, so the pointer is tested and the links
    // back to the page are cut.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void PVHelpIndexViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    PropertyLook::filled(view, PropertyLook::stripColor())->setGeometry(view->rect());
    // Three gaps of 15 take 45 off the width. On a screen 375 wide each button gets 165: the first
    // runs from 15 to 180, the second from 195 to 360.
    const int half = (Screen::width() - 45) / 2;
    m_bindHelpBtn = new QPushButton(QStringLiteral("绑定帮助"), view);
    m_bindHelpBtn->setObjectName(QStringLiteral("bindHelpBtn"));
    m_bindHelpBtn->setGeometry(15, 12, half, 36);
    m_useHelpBtn = new QPushButton(QStringLiteral("开门帮助"), view);
    m_useHelpBtn->setObjectName(QStringLiteral("useHelpBtn"));
    m_useHelpBtn->setGeometry(30 + half, 12, half, 36);
    for (QPushButton* button : {m_bindHelpBtn.data(), m_useHelpBtn.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(14));
    }
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(0, kButtonsHeight, view->width(), view->height() - kButtonsHeight);
    setView(view);
}

void PVHelpIndexViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("帮助"));
    m_mTableView->setTableFooterView(new QWidget);
    setSelected(m_bindHelpBtn, true);
    setSelected(m_useHelpBtn, false);
    connect(m_bindHelpBtn, &QPushButton::clicked, this, [this] { selectHelpType(m_bindHelpBtn); });
    connect(m_useHelpBtn, &QPushButton::clicked, this, [this] { selectHelpType(m_useHelpBtn); });
    // The questions are in place before the data source is set, so the table cannot ask for rows
    // that are not there yet.
    m_useHelpData = HelpTexts::useQuestions();
    m_bindHelpData = HelpTexts::bindQuestions();
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
}

// Corners of radius 3; grey (white 0.8) normally, (255, 192, 0) when selected.
void PVHelpIndexViewController::setSelected(QPushButton* button, bool selected) {
    // The property carries the state and the style sheet only shows it, so both must change
    // together here.
    button->setProperty("selected", selected);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 3px; color: white; background: %1; }")
            .arg(selected ? QStringLiteral("rgb(255,192,0)") : QStringLiteral("rgb(204,204,204)")));
}

void PVHelpIndexViewController::selectHelpType(QPushButton* sender) {
    // Both are cleared before the tapped one is set, which keeps exactly one selected and also
    // works when the tapped button was selected already.
    setSelected(m_bindHelpBtn, false);
    setSelected(m_useHelpBtn, false);
    setSelected(sender, true);
    m_mTableView->reloadData();
}

QStringList PVHelpIndexViewController::rows() const {
    // Asking one button is enough, because the other group is shown whenever this one is not
    // selected.
    return m_useHelpBtn->property("selected").toBool() ? m_useHelpData : m_bindHelpData;
}

int PVHelpIndexViewController::numberOfRowsInSection(TableView*, int) {
    return int(rows().size());
}

TableViewCell* PVHelpIndexViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    // value() gives an empty string for a row outside the list, where an index access would not be
    // allowed.
    questionLabel(cell)->setText(rows().value(indexPath.row));
    return cell;
}

void PVHelpIndexViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const bool doors = m_useHelpBtn->property("selected").toBool();
    using Answer = HelpTexts::Answer;
    const auto text = [this](const Answer& answer) { openText(answer.title, answer.content); };
    // Folds group and row into one number: row 2 is case 2 among the binding questions and case 12
    // among the door ones. The cases follow the order of the lists from HelpTexts, so a question
    // added or moved there needs its case changed here. The offset keeps the groups apart while
    // the first has at most ten rows.
    switch (doors ? 10 + indexPath.row : indexPath.row) {
    case 0:
        return text(HelpTexts::a1());
    case 1:
        return text(HelpTexts::a2());
    case 2:
        // The number is the height handed on to the picture page, so it belongs to this one file
        // and changes with it.
        return openPicture(QStringLiteral("superBind.jpg"), 6752);
    case 3:
        if (ViewController* page = Storyboard::instantiate(PropertyScenes::kHelpSubAccessBind))
            navigationController()->pushViewController(page, true);
        return;
    case 4:
        return text(HelpTexts::a3());
    case 10:
        return text(HelpTexts::d1());
    case 11:
        return text(HelpTexts::d2());
    case 12:
        return openPicture(QStringLiteral("changeUserPhone.jpg"), 3251);
    case 13:
        return text(HelpTexts::d3());
    case 14:
        return text(HelpTexts::d4());
    default:
        return;
    }
}

void PVHelpIndexViewController::openText(const QString& title, const QString& content) {
    auto* page =
        qobject_cast<PVHelpDefaultViewController*>(Storyboard::instantiate(PropertyScenes::kHelpText));
    // A scene that is missing or of another class gives null, and the tap then does nothing.
    if (!page) return;
    // Both strings go in before the push, because the page reads them when it loads.
    page->setTitleStr(title);
    page->setContentStr(content);
    navigationController()->pushViewController(page, true);
}

void PVHelpIndexViewController::openPicture(const QString& imageName, int imageHeight) {
    auto* page =
        qobject_cast<PVHelpImageDetailViewController*>(Storyboard::instantiate(PropertyScenes::kHelpPicture));
    if (!page) return;
    // As with the text page, name and height must be set before the push; the picture page starts
    // loading the resource in its viewDidLoad().
    page->setImageName(imageName);
    page->setImageHeight(imageHeight);
    navigationController()->pushViewController(page, true);
}
