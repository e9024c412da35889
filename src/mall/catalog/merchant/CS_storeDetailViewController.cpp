/*
 * Shows one merchant on a scrolling page and reports the result of each current load through the
 * block. loadView builds an empty page, viewDidLoad sends the request, and a successful reply
 * refills m_mDic, m_imageArr and m_categoryArr before setUpStoreInfoWithArr copies them into the
 * widgets. Tickets keep a late reply from overwriting a newer load. Everything below the category
 * area depends on m_typeViewHeight, so layoutBelowTypeView has to run after that height or the
 * introduction changes. The picture strip and the full-screen browser share the page indicator's
 * position.
 */
#include "CS_storeDetailViewController.h"

#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/AttributedText.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/C_lableHight.h"
#include "ui/StatusMessage.h"

#include <QPushButton>
#include <QUrl>
#include <cmath>

namespace {
const QString kFullStar = QStringLiteral("CS_storeList_fullStar");
const QString kHalfStar = QStringLiteral("CS_storeList_halfStar");
const QString kEmptyStar = QStringLiteral("CS_storeList_emptyStar");
const QColor kTitleGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
constexpr int kStorePictureHeight = 180;
// The name label covers 190 to 212, which leaves a gap of 10 above the category area.
constexpr int kTypeViewY = 222;
constexpr int kCategoryWidth = 260;
constexpr int kCategoryMaxHeight = 200;
constexpr double kIntroductionSpacing = 11;

// A null name leaves the label without an object name, as the fixed captions are. The colour goes
// into the style sheet as #rrggbb, so an alpha value would be lost.
QLabel* storeLabel(QWidget* parent, const char* name, qreal fontSize, const QColor& colour = Qt::black) {
    auto* label = new QLabel(parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(fontSize));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
    return label;
}

// Serves both the strip and the full-screen browser. An empty address is passed on as an empty
// QUrl, together with the placeholder picture.
QLabel* pictureView(const QRect& frame, const QString& address, QWidget* parent) {
    auto* view = new QLabel(parent);
    view->setGeometry(frame);
    view->setScaledContents(true);
    view->setAlignment(Qt::AlignCenter);
    RemoteImageLoader::shared()->setImageWithURL(view, address.isEmpty() ? QUrl() : QUrl(address),
                                                 Image::named(CS_storeDetailViewController::kPlaceholder));
    return view;
}
} // namespace

CS_storeDetailViewController::CS_storeDetailViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void CS_storeDetailViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar - 40);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));
    setView(view);
    const int width = Screen::width();

    m_scrollView = new ScrollView(view);
    m_scrollView->setObjectName(QStringLiteral("storeDetailScrollView"));
    m_scrollView->setGeometry(view->rect());
    QWidget* content = m_scrollView->contentView();

    m_storeImageVIew = new ScrollView(content);
    m_storeImageVIew->setObjectName(QStringLiteral("storeImageVIew"));
    m_storeImageVIew->setGeometry(0, 0, width, kStorePictureHeight);
    m_padgeControll = new PageControl(m_storeImageVIew);
    m_padgeControll->setObjectName(QStringLiteral("padgeControll"));

    m_storeNameLabel = storeLabel(content, "storeNameLabel", 16);
    m_storeNameLabel->setGeometry(12, kStorePictureHeight + 10, width - 24, 22);

    m_typeView = new QWidget(content);
    m_typeView->setObjectName(QStringLiteral("typeView"));
    QLabel* typeTitle = storeLabel(m_typeView, nullptr, 13, kTitleGrey);
    typeTitle->setText(QStringLiteral("服务类别："));
    typeTitle->setGeometry(12, 6, 80, 16);
    m_serviceTypeLabel = storeLabel(m_typeView, "serviceTypeLabel", 13);
    m_serviceTypeLabel->setWordWrap(true);
    m_serviceTypeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lowerPart = new QWidget(content);
    m_lowerPart->setObjectName(QStringLiteral("storeLowerPart"));
    // Captions run from x 12 to 92, which is where the values beside them start.
    const auto title = [this](const QString& text, int y) {
        QLabel* label = storeLabel(m_lowerPart, nullptr, 13, kTitleGrey);
        label->setText(text);
        label->setGeometry(12, y, 80, 20);
    };
    title(QStringLiteral("商户评分："), 6);
    for (int k = 1; k <= 5; ++k) {
        auto* star = new QLabel(m_lowerPart);
        star->setObjectName(QStringLiteral("starImageView_%1").arg(k));
        // The stars stand 20 apart: the first at x 92, the fifth at 172.
        star->setGeometry(92 + (k - 1) * 20, 8, 15, 15);
        star->setScaledContents(true);
        setStar(star, kEmptyStar);
        m_stars << star;
    }
    title(QStringLiteral("联系电话："), 36);
    m_phoneLabel = storeLabel(m_lowerPart, "phoneLabel", 13);
    m_phoneLabel->setGeometry(92, 36, width - 104, 20);
    m_phoneButton = new QPushButton(m_lowerPart);
    m_phoneButton->setObjectName(QStringLiteral("phoneButton"));
    m_phoneButton->setFlat(true);
    m_phoneButton->setFocusPolicy(Qt::NoFocus);
    m_phoneButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Created after the caption and the number, the transparent button lies over both and takes
    // taps on the full row, 30 to 62. It ends before the next row starts at 66.
    m_phoneButton->setGeometry(0, 30, width, 32);
    connect(m_phoneButton, &QPushButton::clicked, this, [this] { callPhoneAction(m_phoneButton); });
    title(QStringLiteral("服务时间："), 66);
    m_makeTimeLable = storeLabel(m_lowerPart, "makeTimeLable", 13);
    m_makeTimeLable->setGeometry(92, 66, width - 104, 20);
    title(QStringLiteral("商户介绍："), 96);
    m_storeNoticeLabel = storeLabel(m_lowerPart, "storeNoticeLabel", 13);
    m_storeNoticeLabel->setWordWrap(true);
    m_storeNoticeLabel->setTextFormat(Qt::RichText);
    m_storeNoticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_storeNoticeLabel->setGeometry(12, 122, width - 24, 20);
    layoutBelowTypeView();
}

void CS_storeDetailViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_categoryArr.clear();
    m_imageArr.clear();
    loadData();
}

QList<QLabel*> CS_storeDetailViewController::starImageViews() const {
    QList<QLabel*> stars;
    for (const QPointer<QLabel>& star : m_stars)
        stars << star.data();
    return stars;
}

// Stacks the parts whose heights depend on text. With a category area of 40 and a one-line
// introduction of 20, the lower part starts at 262 and is 122 + 20 + 20 = 162 high, so the page
// scrolls over 424. The 1 is added because QRect::bottom() is y + height - 1.
void CS_storeDetailViewController::layoutBelowTypeView() {
    const int width = Screen::width();
    m_typeView->setGeometry(0, kTypeViewY, width, m_typeViewHeight);
    m_serviceTypeLabel->setGeometry(92, 6, kCategoryWidth, qMax(16, m_typeViewHeight - 12));
    const int introductionHeight = qMax(20, m_storeNoticeLabel->heightForWidth(m_storeNoticeLabel->width()));
    m_storeNoticeLabel->resize(m_storeNoticeLabel->width(), introductionHeight);
    const int lowerHeight = m_storeNoticeLabel->y() + introductionHeight + 20;
    m_lowerPart->setGeometry(0, kTypeViewY + m_typeViewHeight, width, lowerHeight);
    m_scrollView->setContentSize(QSizeF(width, m_lowerPart->geometry().bottom() + 1));
}

// --- loading ---

void CS_storeDetailViewController::loadData() {
    getStoreDetailWithId(m_storeId);
}

void CS_storeDetailViewController::getStoreDetailWithId(const QString& storeId) {
    Q_UNUSED(storeId);
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    // The reply can arrive after this controller is gone; the guarded pointer is then null and the
    // handlers do nothing.
    const QPointer<CS_storeDetailViewController> self(this);
    // Each load takes a new ticket before it is sent. A reply whose ticket is no longer the newest
    // is ignored entirely: it changes no data, does not dismiss the progress display and does not
    // call the block.
    const LatestRequest::Ticket ticket = m_detailRequest.next();
    HttpTask* request = client->postMethod(
        kPath, QVariantMap{{QStringLiteral("merchantId"), m_storeId}},
        [self, ticket](const QVariant& reply) {
            if (self && self->m_detailRequest.isNewest(ticket)) self->reply(reply);
        },
        [self, ticket](const QString&) {
            if (self && self->m_detailRequest.isNewest(ticket)) self->failed();
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void CS_storeDetailViewController::showMerchant(const QString& storeId) {
    // The id has to be set before loadData, since the request reads m_storeId. Outstanding tickets
    // are dropped even if the view is not loaded yet.
    m_storeId = storeId;
    m_detailRequest.dropAll();
    m_mDic.clear();
    m_imageArr.clear();
    m_categoryArr.clear();
    // Reset before clearShown, which lays the page out with this height.
    m_typeViewHeight = kTypeViewHeight;
    if (!isViewLoaded()) return; // it loads when its view does
    clearShown();
    loadData();
}

void CS_storeDetailViewController::clearShown() {
    ScrollView* strip = m_storeImageVIew;
    // The pictures are direct children of the strip's content view, while the page indicator is a
    // child of the strip itself and so survives this.
    for (QLabel* old : strip->contentView()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        delete old;
    strip->setContentOffset(QPointF(0, 0), false);
    strip->setContentSize(QSizeF(0, strip->height()));
    m_padgeControll->setNumberOfPages(0);
    for (QLabel* label : {m_storeNameLabel.data(), m_serviceTypeLabel.data(), m_phoneLabel.data(),
                          m_makeTimeLable.data(), m_storeNoticeLabel.data()})
        label->clear();
    for (QLabel* star : starImageViews())
        setStar(star, kEmptyStar);
    layoutBelowTypeView();
}

void CS_storeDetailViewController::failed() {
    ProgressHUD::dismiss(this);
    if (m_block) m_block(false, std::nullopt);
}

// A path list on the image server: one picture for a single path; with several, every path but
// the last, as a list of paths ends with ",". An empty text gives one picture slot (the
// placeholder stays).
QStringList CS_storeDetailViewController::pictureAddresses(const QVariant& detailImg) {
    const QString paths = detailImg.typeId() == QMetaType::QString ? detailImg.toString() : QString();
    // "a.jpg,b.jpg," splits into three parts and the empty last one goes, leaving two addresses. A
    // value that is not a string counts as empty text, and splitting that still gives one part,
    // hence one empty address.
    QStringList parts = paths.split(QLatin1Char(','));
    if (parts.size() > 1) parts.removeLast();
    QStringList addresses;
    for (const QString& part : std::as_const(parts))
        addresses << (part.isEmpty() ? QString() : ServerAddress::imageServer() + part);
    return addresses;
}

// A refusal calls the block with false. A success without a map in its data only shows a message:
// the block is not called and the stored merchant stays as it was. The fields are replaced only
// past both checks.
void CS_storeDetailViewController::reply(const QVariant& reply) {
    ProgressHUD::dismiss(this);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        if (m_block) m_block(false, std::nullopt);
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (data.typeId() != QMetaType::QVariantMap) {
        StatusMessage::show(MallPageSupport::kUpdating);
        return;
    }
    m_mDic = data.toMap();
    // The page shows this merchant as this reply has it, whatever an earlier reply showed: its
    // pictures and categories only, the category area and the stars as the scene has them until
    // the merchant's own fill them.
    m_imageArr = pictureAddresses(m_mDic.value(QStringLiteral("detailImg")));
    m_categoryArr.clear();
    const QVariant categories = m_mDic.value(QStringLiteral("categorys"));
    // Entries that are not maps are skipped, so m_categoryArr can be shorter than the reply's
    // list.
    for (const QVariant& category : Values::list(categories))
        if (category.typeId() == QMetaType::QVariantMap)
            m_categoryArr << Foundation::textOf(category.toMap().value(QStringLiteral("categoryName")));
    m_typeViewHeight = kTypeViewHeight;
    // drawCommentStare leaves stars beyond the rating alone, so without this a rating of 2 after
    // one of 5 would still show five full stars.
    for (QLabel* star : starImageViews())
        setStar(star, kEmptyStar);
    // Missing or empty notices give a list holding one empty string, not an empty list.
    const QStringList notices = Values::textOnly(m_mDic, "notices").split(QLatin1Char(','));
    // Reads m_mDic, m_categoryArr and m_typeViewHeight, so these must be set first. The block
    // comes last and finds the page already filled.
    setUpStoreInfoWithArr(m_imageArr);
    if (m_block) m_block(true, notices);
}

// --- showing the merchant ---

void CS_storeDetailViewController::setUpStoreInfoWithArr(const QStringList& images) {
    const int width = Screen::width();
    ScrollView* strip = m_storeImageVIew;
    // A load after an earlier one starts the strip again, at its first picture.
    for (QLabel* old : strip->contentView()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        delete old;
    strip->setContentOffset(QPointF(0, 0), false);
    m_padgeControll->setNumberOfPages(int(images.size()));
    m_padgeControll->setCurrentPage(0);
    for (int i = 0; i < images.size(); ++i) {
        // Picture i starts at i strip widths. The strip is as wide as the screen, which is why the
        // page can later be worked out from the offset and the screen width.
        QLabel* view = pictureView(QRect(i * strip->width(), 0, strip->width(), strip->height()),
                                   images.at(i), strip->contentView());
        view->setObjectName(QStringLiteral("storePicture"));
        Tag::set(view, 100 + i);
        // The tap does not say which picture was hit; didSelect takes the page from the indicator.
        new TapGestureRecognizer(view, [this](GestureRecognizer*) { didSelect(); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
    }
    strip->setContentSize(QSizeF(qreal(width) * images.size(), strip->height()));
    strip->setPagingEnabled(true);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setBounces(false);
    strip->setDelegate(this);
    m_padgeControll->setGeometry(0, strip->height() - 20, strip->width(), 20);
    m_padgeControll->setCurrentPageIndicatorTintColor(MallPageSupport::kAccent);
    m_padgeControll->setPageIndicatorTintColor(Qt::lightGray);
    // Keeps the indicator above the pictures, over the strip's lowest 20 pixels.
    m_padgeControll->raise();

    m_storeNameLabel->setText(Values::textOnly(m_mDic, "merchantName"));

    if (!m_categoryArr.isEmpty()) {
        QString text = m_categoryArr.first();
        for (int i = 1; i < m_categoryArr.size(); ++i)
            text = QStringLiteral("%1,%2").arg(text, m_categoryArr.at(i));
        // The 12 is the margin of 6 above and below the label, which layoutBelowTypeView takes off
        // again. A text height of 31.2 gives 43.2, rounded up to 44 so that the last line is not
        // cut, and a label of 32. Without categories the height stays as it was.
        m_typeViewHeight =
            int(std::ceil(C_lableHight::textHightWithFont(Font::systemFontOfSize(13), text,
                                                          QSizeF(kCategoryWidth, kCategoryMaxHeight)) +
                          12));
        m_serviceTypeLabel->setText(text);
    } else {
        m_serviceTypeLabel->setText(kNoCategory);
    }

    drawCommentStare(Numbers::realValue(m_mDic.value(QStringLiteral("averageComment"))));
    m_phoneLabel->setText(Values::textOnly(m_mDic, "phone"));
    m_makeTimeLable->setText(
        QStringLiteral("%1-%2").arg(Foundation::textOf(m_mDic.value(QStringLiteral("serviceStartTime"))),
                                    Foundation::textOf(m_mDic.value(QStringLiteral("serviceEndTime")))));
    m_storeNoticeLabel->setText(
        AttributedText::lineSpaced(Values::textOnly(m_mDic, "introduction"), kIntroductionSpacing));
    // Runs last because it measures the introduction just set and uses the new category height.
    layoutBelowTypeView();
}

void CS_storeDetailViewController::setStar(QLabel* star, const QString& name) {
    star->setPixmap(Image::named(name));
    star->setProperty("imageName", name);
}

// Worked through for 3.5: stars 1 to 3 are full, star 4 is half because 3.5 >= 3.5, and star 5 is
// not touched. For 3.2, star 4 misses the half mark but is above 3, so it is set to empty.
void CS_storeDetailViewController::drawCommentStare(double rating) {
    for (int k = 1; k <= m_stars.size(); ++k) {
        QLabel* star = m_stars.at(k - 1);
        if (rating >= k)
            setStar(star, kFullStar);
        else if (rating >= k - 0.5)
            setStar(star, kHalfStar);
        else if (rating > k - 1)
            setStar(star, kEmptyStar);
        // At k − 1 or below the star keeps its picture.
    }
}

void CS_storeDetailViewController::callPhoneAction(QObject* sender) {
    Q_UNUSED(sender);
    // Before a merchant has arrived, or when the reply has no phone entry, a tap does nothing.
    if (!m_mDic.contains(QStringLiteral("phone"))) return;
    // A "tel:" address is the platform dialer's, which offers the call (a web view would only hand
    // it over).
    Dialer::shared()->openURL(
        QStringLiteral("tel:%1").arg(Foundation::textOf(m_mDic.value(QStringLiteral("phone")))));
}

// --- the page indicator and the full-screen pictures ---

void CS_storeDetailViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView != m_storeImageVIew) return;
    // The division is cut to a whole page: an offset of 750 on a screen 375 wide gives page 2,
    // counted from 0.
    m_padgeControll->setCurrentPage(int(scrollView->contentOffset().x() / Screen::width()));
}

// Full-screen pictures are spaced one screen width apart like those in the strip, so the same
// offset fits both. The indicator is set here directly and the strip jumps without animation.
void CS_storeDetailViewController::renovateContent(qreal x, qreal y) {
    m_padgeControll->setCurrentPage(int(x / Screen::width()));
    m_storeImageVIew->setContentOffset(QPointF(x, y), false);
}

void CS_storeDetailViewController::didSelect() {
    if (m_imageArr.isEmpty()) return;
    const int width = Screen::width();
    QList<QLabel*> views;
    // Builds separate views instead of lending out the strip's labels, which stay in place. They
    // follow the order of m_imageArr, as the strip does, so the indicator's page is the right
    // index to open at.
    for (int i = 0; i < m_imageArr.size(); ++i)
        views << pictureView(QRect(i * width, 0, width, kFullScreenHeight), m_imageArr.at(i), nullptr);
    ImageBrowser::show(views, m_padgeControll->currentPage(), this);
}
