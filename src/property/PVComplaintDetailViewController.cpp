/*
 * Shows one complaint or similar request with its kind, time, text, photos and the reply to it.
 * buildContent() creates the widgets, and loadUI() then fills them from m_data and sizes the
 * texts. The photo area's height is kept in m_answerViewHeight and can change later as photos
 * arrive; setAnswerViewHeight() then has layoutParts() stack everything below the framed text
 * again.
 */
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
constexpr int kFirstPhotoTop = 10;
constexpr int kSceneAnswerHeight = 120;
} // namespace

PVComplaintDetailViewController::PVComplaintDetailViewController(QObject* parent)
    : RequestDetailPage(parent) {}

// The scene below the village: the time, the kind, the framed text, the photo area and the reply,
// one below the other.
void PVComplaintDetailViewController::buildContent(QWidget* content) {
    // Widgets down to the row at 44 get their final place here. The frame, photo area and reply
    // depend on text and photo heights, so they are placed later; the reply label's width is
    // already fixed for wrapping.
    const int width = Screen::width();
    m_typeImageView = PropertyLook::named(new QLabel(content), "typeImageView");
    m_typeImageView->setScaledContents(true);
    m_typeImageView->setGeometry(kMargin, 44, 20, 20);
    m_typeLabel =
        PropertyLook::named(PropertyLook::label(content, 14, PropertyLook::textColor()), "typeLabel");
    m_typeLabel->setGeometry(kMargin + 28, 44, 60, 20);
    m_typeNameLabel =
        PropertyLook::named(PropertyLook::label(content, 12, PropertyLook::textColor()), "typeNameLabel");
    m_typeNameLabel->setText(QStringLiteral("类型"));
    m_typeNameLabel->setGeometry(kMargin + 90, 44, 40, 20);
    m_timeLabel = PropertyLook::named(
        PropertyLook::label(content, 12, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter),
        "timeLabel");
    m_timeLabel->setGeometry(width - kMargin - 160, 44, 160, 20);

    m_borderView = new QWidget(content);
    m_borderView->setObjectName(QStringLiteral("borderView"));
    m_contentLabel = textLabel(m_borderView, "contentLabel");
    m_contentLabel->setGeometry(10, 10, width - 2 * kMargin - 20, 20);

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
    m_repeatContentLanel->setGeometry(kMargin, 0, width - 2 * kMargin, 20);
}

// The order matters: the text is set before the frame takes its height, and the frame and the
// reply label are sized before loadPhotos(), which already runs the layout.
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
        // The label wraps, so its height follows from its width. layoutParts() only moves it and
        // reads this height to find the end of the page.
        m_repeatContentLanel->resize(m_repeatContentLanel->width(),
                                     m_repeatContentLanel->heightForWidth(m_repeatContentLanel->width()));
    }
    m_timeLabel->setText(Values::text(m_data, ComplaintRecord::Time));
    PropertyLook::setSpacedText(m_contentLabel, Values::text(m_data, ComplaintRecord::Message));
    // The added 20 is the label's offset of 10 from the frame's top plus the same space below it:
    // a text 40 high gives a frame of 60.
    m_borderView->setGeometry(kMargin, 76, Screen::width() - 2 * kMargin, m_contentLabel->height() + 20);
    loadPhotos();
    layoutParts();
}

void PVComplaintDetailViewController::loadPhotos() {
    QStringList addresses;
    // Empty parts are dropped, so "a,,b," gives two photos and an empty text gives none. With none
    // the area shrinks to 0 and no column is created.
    for (const QString& part : Values::text(m_data, ComplaintRecord::ImgUrl).split(u','))
        if (!part.isEmpty()) addresses.append(part);
    if (addresses.isEmpty()) {
        setAnswerViewHeight(0);
        return;
    }
    // The column reports its height through this callback, so the reply moves down as the photos
    // take up room.
    PhotoColumn* column =
        photoColumn(m_answerView, kFirstPhotoTop, [this](int height) { setAnswerViewHeight(height); });
    for (const QString& address : std::as_const(addresses))
        column->add(QUrl(address));
    // Until a photo arrives the area keeps its height in the scene.
    setAnswerViewHeight(kSceneAnswerHeight);
}

void PVComplaintDetailViewController::setAnswerViewHeight(int height) {
    m_answerViewHeight = height;
    layoutParts();
}

// Stacks the parts from the frame downwards. QRect::bottom() is the last row inside, hence the +
// 1: a frame at 76 with height 60 ends at 135, so the photo area starts at 136. Without photos the
// reply title lands at 136 + 14 = 150, with an area of 120 at 270.
void PVComplaintDetailViewController::layoutParts() {
    const int width = Screen::width();
    m_answerView->setGeometry(0, m_borderView->geometry().bottom() + 1, width, m_answerViewHeight);
    int top = m_answerView->geometry().bottom() + 1 + 14;
    // The title has no member of its own, so it is found by the object name given in
    // buildContent(); the two names must stay equal.
    if (auto* replyTitle = m_scrollView->contentView()->findChild<QLabel*>(QStringLiteral("replyTitle")))
        replyTitle->setGeometry(kMargin, top, 100, 20);
    m_repeatStatusLabel->setGeometry(width - kMargin - 100, top, 100, 20);
    top += 28;
    m_repeatContentLanel->move(kMargin, top);
    const int bottom = m_repeatContentLanel->geometry().bottom() + 1 + 20;
    // The scrolled content ends 20 below the reply, so this must run again whenever a part above
    // changes height.
    PropertyLook::fitDetailContent(m_scrollView, bottom);
}
