/*
 * Shows a points total above a table of movements, for which the page is both data source and
 * delegate. loadView builds the widgets, then viewDidLoad fills the total, wires the table and
 * asks for the first page. The rows come from m_integralList, while m_currPage and m_allPage
 * decide whether pulling up asks for another page. The total is kept apart from its label, so it
 * can be given before or after the view exists.
 */
#include "MY_integralMessViewController.h"

#include "MY_integralRuleViewController.h"
#include "MallMemberScenes.h"
#include "account/logOutAlertViewController.h"
#include "integtalMessCell.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTotalHeight = 120;
const QColor kBandOrange(255, 153, 0);
} // namespace

MY_integralMessViewController::MY_integralMessViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The table holds this page as data source and delegate, so both are cleared before the page goes,
// or a later call from the table would reach a destroyed object. The QPointer is null if the table
// was never built or is already gone.
MY_integralMessViewController::~MY_integralMessViewController() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

// The total on an orange band with the rules button, the movements on a rounded card below.
void MY_integralMessViewController::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    // The size is set first because the table's height below is computed from it.
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    auto* band = new QWidget(view);
    band->setGeometry(0, 0, width, kTotalHeight);
    Layer::of(band)->setBackgroundColor(kBandOrange);
    auto* caption = new QLabel(QStringLiteral("当前积分"), band);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setStyleSheet(QStringLiteral("color: white;"));
    caption->setGeometry(15, 20, 120, 20);
    m_integralLable = new QLabel(band);
    m_integralLable->setObjectName(QStringLiteral("integralLable"));
    m_integralLable->setFont(Font::systemFontOfSize(32));
    m_integralLable->setStyleSheet(QStringLiteral("color: white;"));
    m_integralLable->setGeometry(15, 45, width - 130, 50);
    m_ruleButton = new QPushButton(MY_integralRuleViewController::kTitle, band);
    m_ruleButton->setObjectName(QStringLiteral("ruleButton"));
    m_ruleButton->setFlat(true);
    m_ruleButton->setFocusPolicy(Qt::NoFocus);
    m_ruleButton->setFont(Font::systemFontOfSize(13));
    m_ruleButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: 1px solid white; border-radius: 12px; }"));
    m_ruleButton->setGeometry(width - 100, 20, 85, 24);
    connect(m_ruleButton, &QPushButton::clicked, this, &MY_integralMessViewController::toIntegralRuleAction);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    // Leaves 10 points around the card: in a view 600 high the table starts at 130, is 460 high
    // and ends at 590.
    m_mTableView->setGeometry(10, kTotalHeight + 10, width - 20, view->height() - kTotalHeight - 20);
    setView(view);
}

void MY_integralMessViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    // Applies a total given before the label existed; setIntegralNum could only store it then.
    m_integralLable->setText(m_integralNum);
    Layer* card = Layer::of(m_mTableView);
    card->setCornerRadius(10);
    // Clips the rows to the rounded corners, which they would otherwise cover.
    card->setMasksToBounds(true);
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath casts what it dequeues to integtalMessCell without a check, so the
    // factory under this identifier must keep making that type.
    m_mTableView->registerCellFactory(integtalMessCell::kIdentifier, [] { return new integtalMessCell; });
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    m_integralList.clear();
    getCustDataWithPage(1);
    m_mTableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    // Made from its nib and kept; the page never shows it.
    m_logOutVC = new logOutAlertViewController(this);
    m_logOutVC->view();
}

void MY_integralMessViewController::setIntegralNum(const QString& integralNum) {
    m_integralNum = integralNum;
    if (m_integralLable) m_integralLable->setText(integralNum);
}

void MY_integralMessViewController::getCustDataWithPage(int) {}

// Asks for the next page while one remains: at page 1 of 3 it would request page 2. With both
// counters at their initial 0 the test fails and the footer ends with no more data. The counters
// are only read here, not advanced.
void MY_integralMessViewController::loadMore() {
    if (m_currPage < m_allPage) {
        getCustDataWithPage(m_currPage + 1);
        return;
    }
    m_mTableView->refreshFooter()->endRefreshingWithNoMoreData();
}

// The scene is created before the navigation controller is checked, so without one the page is
// still owned here and must be deleted. An unregistered scene that yields null ends the action
// quietly.
void MY_integralMessViewController::toIntegralRuleAction() {
    ViewController* rules = Storyboard::instantiate(MallMemberScenes::kPointsRules);
    if (!rules) return;
    if (!navigationController()) {
        delete rules;
        return;
    }
    navigationController()->pushViewController(rules, true);
}

int MY_integralMessViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_integralList.size());
}

TableViewCell* MY_integralMessViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<integtalMessCell*>(
        tableView->dequeueReusableCellWithIdentifier(integtalMessCell::kIdentifier, indexPath));
    // value() returns an invalid QVariant for a row outside the list, which becomes an empty map,
    // so the cell gets an empty movement instead of the access failing.
    cell->setMovement(m_integralList.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> MY_integralMessViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void MY_integralMessViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    // Rows open nothing; clearing the selection keeps a tapped row from staying highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
