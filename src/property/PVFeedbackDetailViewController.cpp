/*
 * Shows one feedback record and its reply in labels with fixed frames. loadView builds the labels
 * without text, then viewDidLoad fills them from m_mDic and lets FeedbackListCell::isAnswered
 * choose between the reply and the waiting text. The record has to be set before the view loads,
 * because setMDic only stores it and does not touch the labels.
 */
#include "PVFeedbackDetailViewController.h"

#include "FeedbackListCell.h"
#include "PropertyLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
constexpr int kFeedbackDetailMargin = 15;

// The frame counts from the parent's corner, not the page's: the reply text at y 40 inside
// m_answerView, which starts at 150, appears at y 190 of the view. Text wraps within the width,
// but the frame does not grow with it.
QLabel* outlet(QWidget* parent, const char* name, qreal fontSize, const QColor& colour, const QRect& frame) {
    QLabel* label = PropertyLook::label(parent, fontSize, colour, Qt::AlignLeft | Qt::AlignTop);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setGeometry(frame);
    return label;
}
} // namespace

PVFeedbackDetailViewController::PVFeedbackDetailViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVFeedbackDetailViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    // Made first so that it lies at the back; sibling widgets created later are stacked above it.
    PropertyLook::filled(view, PropertyLook::stripColor())->setGeometry(view->rect());
    const int width = Screen::width() - 2 * kFeedbackDetailMargin;
    // The white band ends at y 140 and the answer box starts at 150, so 10 points of the
    // background show between them.
    PropertyLook::filled(view, Qt::white)->setGeometry(0, 10, Screen::width(), 130);
    m_feedbackContentLabel = outlet(view, "feedbackContentLabel", 14, PropertyLook::textColor(),
                                    {kFeedbackDetailMargin, 20, width, 80});
    m_feedbackTimeLabel = outlet(view, "feedbackTimeLabel", 12, PropertyLook::greyColor(),
                                 {kFeedbackDetailMargin, 110, width, 20});
    m_answerView = PropertyLook::filled(view, Qt::white);
    m_answerView->setObjectName(QStringLiteral("answerView"));
    m_answerView->setGeometry(0, 150, Screen::width(), 160);
    m_repeatImageView = new QLabel(m_answerView);
    m_repeatImageView->setObjectName(QStringLiteral("repeatImageView"));
    m_repeatImageView->setScaledContents(true);
    m_repeatImageView->setGeometry(kFeedbackDetailMargin, 12, 16, 16);
    // The icon runs from x 15 to 31 and this label starts at 37, which leaves a gap of 6.
    m_repeatLabel = outlet(m_answerView, "repeatLabel", 14, PropertyLook::textColor(),
                           {kFeedbackDetailMargin + 22, 10, 100, 20});
    m_repeatContentLabel = outlet(m_answerView, "repeatContentLabel", 14, PropertyLook::textColor(),
                                  {kFeedbackDetailMargin, 40, width, 80});
    m_repeatTimeLabel = outlet(m_answerView, "repeatTimeLabel", 12, PropertyLook::greyColor(),
                               {kFeedbackDetailMargin, 130, width, 20});
    setView(view);
}

void PVFeedbackDetailViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("意见详情"));
    m_feedbackContentLabel->setText(Foundation::textOf(m_mDic.value(QStringLiteral("content"))));
    m_feedbackTimeLabel->setText(Foundation::textOf(m_mDic.value(QStringLiteral("time"))));
    m_repeatImageView->setPixmap(Image::named(QStringLiteral("feedback_alreadyRepeat")));
    // Both branches set the same three labels; "message" and "sendTime" are read from the record
    // only when it counts as answered.
    if (FeedbackListCell::isAnswered(m_mDic)) {
        m_repeatLabel->setText(QStringLiteral("已回复"));
        PropertyLook::setTextColor(m_repeatLabel, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        m_repeatContentLabel->setText(Foundation::textOf(m_mDic.value(QStringLiteral("message"))));
        m_repeatTimeLabel->setText(Foundation::textOf(m_mDic.value(QStringLiteral("sendTime"))));
    } else {
        m_repeatLabel->setText(QStringLiteral("未回复"));
        PropertyLook::setTextColor(m_repeatLabel, QColor::fromRgbF(0.502f, 0.502f, 0.502f));
        m_repeatContentLabel->setText(QStringLiteral("暂未回复，请等待！"));
        m_repeatTimeLabel->setText(QString());
    }
}
