#include "CycleNotificationView.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QTimer>

namespace {
const QString kHornImage = QStringLiteral("firstPage_smallhorn");
const QString kMsgKey = QStringLiteral("msg");
constexpr int kHornX = 10;
} // namespace

CycleNotificationView::CycleNotificationView(QWidget* parent)
    : QWidget(parent) {}

CycleNotificationView::~CycleNotificationView() = default;

QRect CycleNotificationView::textFrame(int y) const {
    return QRect(kTextX, y, width() - kTextX - kTextRightSpace, height());
}

QString CycleNotificationView::entryText(const QVariant& entry, bool isNotification) {
    // A missing or null "msg" shows no text rather than "(null)".
    const QVariant text = isNotification ? entry.toMap().value(kMsgKey) : entry;
    return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

QString CycleNotificationView::textAt(qint64 position) const {
    if (position < 0 || position >= m_textArry.size()) return QString();
    return entryText(m_textArry.at(position), m_isNotification);
}

void CycleNotificationView::setTimerWithTimeInterval(double interval, QLabel* demoLabel,
                                                     const QVariantList& dataSource, bool click,
                                                     bool isNotification) {
    if (dataSource.isEmpty() || !demoLabel) return;
    m_textArry = dataSource;
    m_isNotification = isNotification;
    m_myTimeInterval = interval;
    m_canClick = click;

    auto* horn = new QLabel(this);
    horn->setObjectName(QStringLiteral("cycleHorn"));
    const QPixmap picture = Image::named(kHornImage);
    horn->setPixmap(picture);
    horn->setAlignment(Qt::AlignCenter);
    const QSize hornSize = picture.deviceIndependentSize().toSize();
    horn->setGeometry(kHornX, (height() - hornSize.height()) / 2, hornSize.width(), hornSize.height());
    horn->show();

    // A widget clips its children to its bounds: a label below or above the banner is not seen.
    m_index = 1;
    m_encollLocation = 0;

    // The entries are push messages' texts: shown as they are, never taken for HTML.
    demoLabel->setTextFormat(Qt::PlainText);
    demoLabel->setParent(this);
    demoLabel->setGeometry(textFrame(0));
    showText(demoLabel, textAt(0));
    Tag::set(demoLabel, int(m_index));
    m_firstLabel = demoLabel;
    demoLabel->show();

    if (m_textArry.size() >= 2) scheduleChange();

    if (m_canClick) {
        m_tap = new TapGestureRecognizer(demoLabel, [this](GestureRecognizer* recognizer) {
            if (recognizer->state() == GestureRecognizer::Ended && m_chickResult)
                m_chickResult(m_encollLocation);
        });
    }
}

void CycleNotificationView::showText(QLabel* label, const QString& text) {
    // A one-line text longer than the label ends in "…" where it is cut, not in part of a
    // character at the label's edge.
    if (label->wordWrap()) {
        label->setText(text);
        return;
    }
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width()));
}

void CycleNotificationView::changeTextArrMsg(const QVariantList& textArr) {
    m_textArry = textArr;
}

void CycleNotificationView::repeadFuntion() {
    ++m_encollLocation;
    if (m_encollLocation >= m_textArry.size()) m_encollLocation = 0;

    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(textFrame(height()));
    if (m_firstLabel) {
        label->setFont(m_firstLabel->font());
        label->setPalette(m_firstLabel->palette());
        label->setStyleSheet(m_firstLabel->styleSheet());
        label->setWordWrap(m_firstLabel->wordWrap());
    }
    if (m_tap) m_tap->setView(label);
    showText(label, textAt(m_encollLocation));
    const int incomingTag = m_index == 1 ? 2 : 1;
    Tag::set(label, incomingTag);
    label->show();

    if (m_firstLabel) m_firstLabel->hide();
    QPointer<QWidget> outgoing = Tag::find(this, int(m_index));
    if (outgoing == label) outgoing = nullptr;
    QList<Animation::Change> changes{Animation::frame(label, textFrame(0))};
    if (outgoing) changes.prepend(Animation::frame(outgoing, textFrame(-height())));
    Animation::Options options;
    options.context = this;
    Animation::animate(
        kSlideDuration, changes, [this, outgoing] { removeOutgoing(outgoing); }, options);

    m_index = incomingTag;
    if (m_textArry.size() >= 2)
        scheduleChange();
    else if (m_nextChange)
        m_nextChange->stop(); // this change is the last
}

void CycleNotificationView::removeOutgoing(QWidget* label) {
    if (!label) return;
    if (label == m_firstLabel) {
        // The caller's label stays ours, hidden and untagged, as firstLabel().
        label->hide();
        Tag::set(label, 0);
        return;
    }
    label->deleteLater();
}

void CycleNotificationView::scheduleChange() {
    // One pending change at most: a change started by the caller takes the place of a pending one.
    if (!m_nextChange)
        m_nextChange = Timer::scheduledTimer(m_myTimeInterval, false, this, [this] { repeadFuntion(); });
    else
        m_nextChange->start(Timer::milliseconds(m_myTimeInterval));
}
