#include "PVHelpSubAccessBindVC.h"

#include "PropertyLook.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {
constexpr int kRows = 4;
constexpr qreal kHelpRowHeight = 43;
int g_selectedStep = 0;

const QString kPictures[kRows] = {
    QStringLiteral("help_autoBindImg.jpg"), QStringLiteral("help_invitationCodeBindImg.jpg"),
    QStringLiteral("help_phoneCodeBind00Img.jpg"), QStringLiteral("help_phoneCodeBind01Img.jpg")};
const QString kIdentifiers[kRows] = {QStringLiteral("contentCell00"), QStringLiteral("contentCell00"),
                                     QStringLiteral("contentCell01"), QStringLiteral("contentCell02")};
const QString kTexts[kRows] = {QStringLiteral("一、自动绑定"), QStringLiteral("二、邀请码绑定"),
                               QStringLiteral("三、手机验证码绑定（一）"),
                               QStringLiteral("四、手机验证码绑定（二）")};
constexpr int kTextTag = 1000;
constexpr int kMarkerTags[kRows] = {1001, 1001, 1002, 1003};

// The row's caption (tag 1000) and its marker, made once per cell.
void prepare(TableViewCell* cell, int markerTag) {
    QWidget* content = cell->contentView();
    if (Tag::find(content, kTextTag)) return;
    QLabel* caption = PropertyLook::label(content, 14, PropertyLook::textColor());
    Tag::set(caption, kTextTag);
    caption->setGeometry(30, 0, Screen::width() - 45, int(kHelpRowHeight));
    QWidget* marker = PropertyLook::filled(content, QColor(255, 192, 0));
    Tag::set(marker, markerTag);
    marker->setGeometry(12, int(kHelpRowHeight) / 2 - 5, 10, 10);
}
} // namespace

PVHelpSubAccessBindVC::PVHelpSubAccessBindVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVHelpSubAccessBindVC::~PVHelpSubAccessBindVC() {
    if (m_tableViewOutlet) {
        m_tableViewOutlet->setDataSource(nullptr);
        m_tableViewOutlet->setDelegate(nullptr);
    }
}

int PVHelpSubAccessBindVC::selectedStep() {
    return g_selectedStep;
}

void PVHelpSubAccessBindVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    PropertyLook::filled(view, Qt::white)->setGeometry(view->rect());
    m_tableViewOutlet = new TableView(view);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setGeometry(0, 0, view->width(), int(kRows * kHelpRowHeight));
    m_contentImgOutlet = new QLabel(view);
    m_contentImgOutlet->setObjectName(QStringLiteral("contentImgOutlet"));
    m_contentImgOutlet->setScaledContents(true);
    setView(view);
}

void PVHelpSubAccessBindVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("帮助"));
    g_selectedStep = 0;
    showPicture(kPictures[0]);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

void PVHelpSubAccessBindVC::showPicture(const QString& name) {
    m_pictureName = name;
    m_contentImgOutlet->setPixmap(Image::named(name));
    m_contentImgOutlet->setGeometry(0, int(kRows * kHelpRowHeight), Screen::width(), m_contentImgHeight);
}

int PVHelpSubAccessBindVC::numberOfRowsInSection(TableView*, int) {
    return kRows;
}

TableViewCell* PVHelpSubAccessBindVC::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kIdentifiers[row], indexPath);
    prepare(cell, kMarkerTags[row]);
    static_cast<QLabel*>(Tag::find(cell->contentView(), kTextTag))->setText(kTexts[row]);
    Tag::find(cell->contentView(), kMarkerTags[row])->setVisible(row == g_selectedStep);
    return cell;
}

std::optional<qreal> PVHelpSubAccessBindVC::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kHelpRowHeight;
}

void PVHelpSubAccessBindVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    g_selectedStep = indexPath.row;
    const QPixmap picture = Image::named(kPictures[indexPath.row]);
    m_contentImgHeight = int(picture.deviceIndependentSize().height());
    showPicture(kPictures[indexPath.row]);
    tableView->reloadData();
}
