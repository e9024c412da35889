#include "PVComplaintDetailViewController.h"

#include "ComplaintRecord.h"
#include "PhotoColumn.h"
#include "PropertyLook.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
constexpr int kComplaintDetailMargin = 12;
constexpr int kFirstPhotoTop = 10;
constexpr int kSceneAnswerHeight = 120;
} // namespace

PVComplaintDetailViewController::PVComplaintDetailViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The scene: the village and time, the kind, the framed text, the photo area and the reply, one
// below the other in a scroll view.
void PVComplaintDetailViewController::loadView() {
    const int width = Screen::width();
    const PropertyLook::ScrollPage page = PropertyLook::detailPage();
    QWidget* view = page.view;
    m_scrollView = page.scrollView;
    QWidget* content = m_scrollView->contentView();

    m_titleLabel =
        PropertyLook::named(PropertyLook::label(content, 16, PropertyLook::textColor()), "titleLabel");
    m_titleLabel->setGeometry(kComplaintDetailMargin, 12, width - 2 * kComplaintDetailMargin, 22);
    m_typeImageView = PropertyLook::named(new QLabel(content), "typeImageView");
    m_typeImageView->setScaledContents(true);
    m_typeImageView->setGeometry(kComplaintDetailMargin, 44, 20, 20);
    m_typeLabel =
        PropertyLook::named(PropertyLook::label(content, 14, PropertyLook::textColor()), "typeLabel");
    m_typeLabel->setGeometry(kComplaintDetailMargin + 28, 44, 60, 20);
    m_typeNameLabel =
        PropertyLook::named(PropertyLook::label(content, 12, PropertyLook::textColor()), "typeNameLabel");
    m_typeNameLabel->setText(QStringLiteral("类型"));
    m_typeNameLabel->setGeometry(kComplaintDetailMargin + 90, 44, 40, 20);
    m_timeLabel = PropertyLook::named(
        PropertyLook::label(content, 12, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter),
        "timeLabel");
    m_timeLabel->setGeometry(width - kComplaintDetailMargin - 160, 44, 160, 20);

    m_borderView = new QWidget(content);
    m_borderView->setObjectName(QStringLiteral("borderView"));
    m_contentLabel = PropertyLook::named(
        PropertyLook::label(m_borderView, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop),
        "contentLabel");
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setGeometry(10, 10, width - 2 * kComplaintDetailMargin - 20, 20);

    m_answerView = new QWidget(content);
    m_answerView->setObjectName(QStringLiteral("answerView"));
    QLabel* replyTitle = PropertyLook::label(content, 14, PropertyLook::textColor());
    replyTitle->setObjectName(QStringLiteral("replyTitle"));
    replyTitle->setText(QStringLiteral("物业回复"));
    m_repeatStatusLabel = PropertyLook::named(
        PropertyLook::label(content, 13, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter),
        "repeatStatusLabel");
    m_repeatContentLanel = PropertyLook::named(
        PropertyLook::label(content, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop),
        "repeatContentLanel");
    m_repeatContentLanel->setWordWrap(true);
    m_repeatContentLanel->setGeometry(kComplaintDetailMargin, 0, width - 2 * kComplaintDetailMargin, 20);
    setView(view);
}

void PVComplaintDetailViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    loadUI();
}

void PVComplaintDetailViewController::loadUI() {
    setTitle(kTitle);
    m_titleLabel->setText(Values::text(m_data, ComplaintRecord::Des));
    PropertyLook::frame(m_borderView, 3);

    const ComplaintRecord::Kind kind = ComplaintRecord::kindOf(m_data);
    m_typeLabel->setText(kind.text);
    m_typeImageView->setPixmap(Image::named(kind.detailIcon));
    PropertyLook::setTextColor(m_typeLabel, kind.colour);
    PropertyLook::setTextColor(m_typeNameLabel, kind.colour);

    if (ComplaintRecord::isReplied(m_data)) {
        m_repeatStatusLabel->setText(QStringLiteral("已回复"));
        PropertyLook::setSpacedText(m_repeatContentLanel, Values::text(m_data, ComplaintRecord::Reply));
    } else {
        m_repeatStatusLabel->setText(QStringLiteral("未回复"));
        m_repeatContentLanel->setTextFormat(Qt::PlainText);
        m_repeatContentLanel->setText(kNoReply);
        m_repeatContentLanel->resize(m_repeatContentLanel->width(),
                                     m_repeatContentLanel->heightForWidth(m_repeatContentLanel->width()));
    }
    m_timeLabel->setText(Values::text(m_data, ComplaintRecord::Time));
    PropertyLook::setSpacedText(m_contentLabel, Values::text(m_data, ComplaintRecord::Message));
    m_borderView->setGeometry(kComplaintDetailMargin, 76, Screen::width() - 2 * kComplaintDetailMargin,
                              m_contentLabel->height() + 20);
    loadPhotos();
    layoutParts();
}

void PVComplaintDetailViewController::loadPhotos() {
    QStringList addresses;
    for (const QString& part : Values::text(m_data, ComplaintRecord::ImgUrl).split(u','))
        if (!part.isEmpty()) addresses.append(part);
    if (addresses.isEmpty()) {
        setAnswerViewHeight(0);
        return;
    }
    auto* column = new PhotoColumn(m_answerView, kFirstPhotoTop, kPhotoGap, kPlaceholder);
    connect(column, &PhotoColumn::heightChanged, this, &PVComplaintDetailViewController::setAnswerViewHeight);
    for (const QString& address : std::as_const(addresses))
        column->add(QUrl(address));
    // Until a photo arrives the area keeps its height in the scene.
    setAnswerViewHeight(kSceneAnswerHeight);
}

void PVComplaintDetailViewController::setAnswerViewHeight(int height) {
    m_answerViewHeight = height;
    layoutParts();
}

void PVComplaintDetailViewController::layoutParts() {
    const int width = Screen::width();
    m_answerView->setGeometry(0, m_borderView->geometry().bottom() + 1, width, m_answerViewHeight);
    int top = m_answerView->geometry().bottom() + 1 + 14;
    if (auto* replyTitle = m_scrollView->contentView()->findChild<QLabel*>(QStringLiteral("replyTitle")))
        replyTitle->setGeometry(kComplaintDetailMargin, top, 100, 20);
    m_repeatStatusLabel->setGeometry(width - kComplaintDetailMargin - 100, top, 100, 20);
    top += 28;
    m_repeatContentLanel->move(kComplaintDetailMargin, top);
    const int bottom = m_repeatContentLanel->geometry().bottom() + 1 + 20;
    PropertyLook::fitDetailContent(m_scrollView, bottom);
}
