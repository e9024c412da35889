/*
 * Shows the fixed setup notes of kNotes as a table that is its own data source and delegate.
 * loadView creates the table and registers the cell factory, and viewDidLoad connects the table to
 * this page. From then on the table asks for the row count, the heights and the cells, and each
 * cell is filled from the note at its row.
 */
#include "PVNewCamaraMesageVC.h"

#include "CameraPages.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The rows' notes: how the camera is set up, one step each.
const std::pair<const char*, const char*> kNotes[] = {
    {"接通电源", "将摄像头接通电源，等待约30秒，指示灯蓝灯闪烁后即可开始添加。"},
    {"连接热点", "在手机的无线局域网设置中连接名称以“QOB_”开头的摄像头热点，再回到应用继续。"},
    {"配置网络", "输入家中WiFi的密码，摄像头连接成功后指示灯变为绿色常亮。"}};

// One note with its title, picture, text and button. The constructor sets what is the same for all
// rows, so a reused cell only needs setNote to show another note.
class MessageCell final : public TableViewCell {
public:
    MessageCell()
        : TableViewCell(Style::Default, CameraPages::kRowCell) {
        setSelectionStyle(SelectionStyle::None);
        setBackgroundColor(Qt::transparent);
        m_title = new QLabel(contentView());
        m_title->setObjectName(QStringLiteral("messageTitle"));
        m_title->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); font-weight: bold;"));
        m_picture = new QLabel(contentView());
        m_picture->setScaledContents(true);
        m_picture->setPixmap(Image::named(QStringLiteral("SH_camarLogo")));
        m_text = new QLabel(contentView());
        m_text->setWordWrap(true);
        m_text->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102);"));
        m_button = new QPushButton(QStringLiteral("我知道了"), contentView());
        m_button->setObjectName(QStringLiteral("messageButton"));
        Tag::set(m_button, 1005);
    }
    QPushButton* button() const { return m_button; }
    void setNote(const QString& title, const QString& text) {
        m_title->setText(title);
        m_text->setText(text);
    }
    // Positions follow the cell's current width: at 320 the text is 200 wide and the button starts
    // at x 205. The button ends at y 199, which leaves 20 free in a row of kRowHeight 219.
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const int w = width();
        m_title->setGeometry(15, 15, w - 30, 20);
        m_picture->setGeometry(15, 45, 80, 80);
        m_text->setGeometry(105, 45, w - 120, 100);
        m_button->setGeometry(w - 115, 165, 100, 34);
    }

private:
    QLabel* m_title;
    QLabel* m_picture;
    QLabel* m_text;
    QPushButton* m_button;
};
} // namespace

PVNewCamaraMesageVC::PVNewCamaraMesageVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraMesageVC::loadView() {
    PVBaseViewController::loadView();
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    m_tableViewOutlet->setGeometry(0, 0, Screen::width(), Screen::height() - 64);
    // The factory must produce MessageCell, because cellForRowAtIndexPath casts to it without a
    // check.
    m_tableViewOutlet->registerCellFactory(CameraPages::kRowCell, [] { return new MessageCell; });
}

void PVNewCamaraMesageVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("摄像头"));
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

int PVNewCamaraMesageVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // Must match the number of entries in kNotes and the upper bound 2 used when a cell is filled.
    return 3;
}

TableViewCell* PVNewCamaraMesageVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<MessageCell*>(
        tableView->dequeueReusableCellWithIdentifier(CameraPages::kRowCell, indexPath));
    // The clamp keeps the index inside the array: a row of 5 would show the last note.
    const auto& [title, text] = kNotes[qBound(0, indexPath.row, 2)];
    cell->setNote(QString::fromUtf8(title), QString::fromUtf8(text));
    // Same size as layoutSubviews gives, set here so that the styling below already finds it on a
    // cell not laid out yet.
    cell->button()->resize(100, 34);
    Bootstrap::addDefaultStyleWithHighlighted(cell->button(), true, 2, QColor(102, 102, 102));
    return cell;
}

std::optional<qreal> PVNewCamaraMesageVC::heightForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return kRowHeight;
}
