/*
 * Shows one message in full, as an alarm or as an ordinary notice. loadView builds empty views,
 * then viewDidLoad fills them by message type and sets the page title. Both fill methods end up in
 * layOut, which stacks the views from top to bottom. Images arrive later: the photo column reports
 * its height, setViewForImageHeight stores it and runs layOut again, so the scroll content
 * follows.
 */
#include "DetailNoticeVC.h"

#include "AlarmRecord.h"
#include "PhotoColumn.h"
#include "PropertyLook.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QUrl>

namespace {
constexpr int kNoticeMargin = 15;
constexpr int kFirstImageTop = 5;
constexpr int kImageGap = 10;
const QString kAlarmTitle = QStringLiteral("报警消息详情");
const QString kMessageTitle = QStringLiteral("我的消息");
const QString kAlarmFormat = QStringLiteral(
    "%@   小区:%@   \n\n   楼栋:%@  \n\n   探头:%@  \n\n发生触发报警,为避免安全隐患，请立即处理！");
const QString kAlarmGreeting = QStringLiteral("栎邻居智慧社区紧急提醒您：\n\n");
} // namespace

DetailNoticeVC::DetailNoticeVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The arguments fill the "%@" places in order: greeting, village, room text, device name. A change
// in the format's order has to be made here too.
QString DetailNoticeVC::alarmText(const QVariantMap& alarm) {
    return Foundation::formatted(kAlarmFormat,
                                 {kAlarmGreeting, Values::textOrEmpty(alarm, AlarmRecord::AlarmRoomId),
                                  Values::textOrEmpty(alarm, AlarmRecord::AlarmRoom),
                                  Values::textOrEmpty(alarm, AlarmRecord::AlarmDevName)});
}

// The name goes straight after the base address, so that address must end where a name can follow.
// The whole string is percent-encoded first and then parsed as already encoded, so that QUrl does
// not take it for raw text.
QUrl DetailNoticeVC::imageUrl(const QString& name) {
    const QString address = UserAPI::getHeadImageUrl() + name + QStringLiteral("&type=2");
    return QUrl::fromEncoded(Foundation::percentEncode(address).toUtf8());
}

// The scene: the title, the date, a line, the text and the image area, one below the other in a
// scroll view.
void DetailNoticeVC::loadView() {
    // The views start without text or positions; those come in viewDidLoad, once setView has
    // handed the page over.
    const PropertyLook::ScrollPage page = PropertyLook::detailPage();
    QWidget* view = page.view;
    m_scrollView = page.scrollView;
    QWidget* content = m_scrollView->contentView();
    m_titleLb = PropertyLook::named(PropertyLook::label(content, 17, PropertyLook::textColor()), "titleLb");
    m_titleLb->setWordWrap(true);
    m_dateLb = PropertyLook::named(PropertyLook::label(content, 12, PropertyLook::greyColor()), "dateLb");
    m_lineImageView = PropertyLook::named(new QLabel(content), "lineImageView");
    m_lineImageView->setStyleSheet(QStringLiteral("background: rgb(230, 230, 230);"));
    m_contentLabel = PropertyLook::named(
        PropertyLook::label(content, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop),
        "contentLabel");
    m_contentLabel->setWordWrap(true);
    m_viewForImage = new QWidget(content);
    m_viewForImage->setObjectName(QStringLiteral("viewForImage"));
    setView(view);
}

void DetailNoticeVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    RemoteImageLoader::shared()->setHTTPHeaderValue(PhotoColumn::kAcceptHeader, QByteArrayLiteral("Accept"));
    // The record and type are read here. The setters just store their values, so calling them
    // after this point does not refresh the page.
    if (m_messageType == kWarnMessage)
        fillAlarm();
    else
        fillMessage();
    setTitle(m_messageType == kWarnMessage ? kAlarmTitle : kMessageTitle);
}

void DetailNoticeVC::fillAlarm() {
    m_titleLb->setText(AlarmRecord::titleOf(m_dic));
    // Keeps QLabel from guessing the format: names taken from the record appear literally, and the
    // line breaks of the alert text are kept.
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setText(alarmText(m_dic));
    // layOut moves this label but never sizes it, so the size has to be set before layOut runs.
    m_contentLabel->resize(Screen::width() - 2 * kNoticeMargin, kAlarmTextHeight);
    m_dateLb->setText(Values::textOrEmpty(m_dic, AlarmRecord::AlarmTime));
    m_viewForImageHeight = 0;
    layOut();
}

void DetailNoticeVC::fillMessage() {
    m_titleLb->setText(Values::textOrEmpty(m_dic, "title"));
    m_dateLb->setText(Values::textOrEmpty(m_dic, "time"));
    // The text with 6 points between lines; the label takes the text's height.
    m_contentLabel->resize(Screen::width() - 2 * kNoticeMargin, m_contentLabel->height());
    PropertyLook::setSpacedText(m_contentLabel, Values::textOrEmpty(m_dic, "content"));
    // Places the text right away, so the page is complete before any image has loaded.
    layOut();
    const QVariant adj = m_dic.value(QStringLiteral("adj"));
    // Without "adj" the image area keeps its starting height (none) and nothing is loaded.
    if (!Foundation::isNil(adj)) loadImages(Foundation::textOf(adj));
}

// The text "a,,b" adds a and then b. An empty text creates no column and closes the image area.
void DetailNoticeVC::loadImages(const QString& adj) {
    if (adj.isEmpty()) {
        setViewForImageHeight(0);
        return;
    }
    auto* column = new PhotoColumn(m_viewForImage, kFirstImageTop, kImageGap, kPlaceholder, kWidestImage);
    // Connected before the first add, so that a height reported while images are being added is
    // not missed.
    connect(column, &PhotoColumn::heightChanged, this, &DetailNoticeVC::setViewForImageHeight);
    for (const QString& name : adj.split(QLatin1Char(','))) {
        if (!name.isEmpty()) column->add(imageUrl(name));
    }
}

void DetailNoticeVC::setViewForImageHeight(int height) {
    m_viewForImageHeight = height;
    layOut();
}

// Can run any number of times, since it works from the current sizes and the stored image height.
// QRect::bottom() is the last row inside the rectangle, hence the + 1 before each gap. With a
// title 24 high at y 15, bottom() is 38 and the date starts at 47, the line at 73 and the text at
// 89. An alarm's 220-high text then puts the image area at 319 and the content's end at 329.
void DetailNoticeVC::layOut() {
    const int width = Screen::width();
    const int inner = width - 2 * kNoticeMargin;
    // At least 24, so that a short or empty title still holds its place above the date.
    const int titleHeight = qMax(24, m_titleLb->heightForWidth(inner));
    m_titleLb->setGeometry(kNoticeMargin, 15, inner, titleHeight);
    m_dateLb->setGeometry(kNoticeMargin, m_titleLb->geometry().bottom() + 1 + 8, inner, 16);
    m_lineImageView->setGeometry(kNoticeMargin, m_dateLb->geometry().bottom() + 1 + 10, inner, 1);
    m_contentLabel->move(kNoticeMargin, m_lineImageView->geometry().bottom() + 1 + 15);
    m_viewForImage->setGeometry(0, m_contentLabel->geometry().bottom() + 1 + 10, width, m_viewForImageHeight);
    const int bottom = m_viewForImage->y() + m_viewForImageHeight + 10;
    PropertyLook::fitDetailContent(m_scrollView, bottom);
}
