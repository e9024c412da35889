/*
 * Builds the placeholder from child labels and springs them down onto their places on request.
 * layoutParts() works out where each part rests and records it in m_frames; drop() reads its
 * target from there, so a layout has to come before any drop, and the constructor sees to that.
 * The running animations are kept per part in hashes, which lets a resize in mid-drop redirect the
 * movement instead of breaking it off.
 */
#include "LSSorryView.h"

#include "NibFontRule.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
constexpr QSize kSorryNibSize(320, 250);

struct Part {
    const char* image;
    QSize size;
    QPoint offset; // from the view's horizontal centre and top
};
// In the order of imageViews: the page, the magnifier over its corner, the shadow under it.
constexpr Part kParts[] = {
    {"LSSorry_page", {64, 80}, {-40, 40}},
    {"LSSorry_magnifier", {44, 44}, {-2, 86}},
    {"LSSorry_shadow", {80, 10}, {-48, 122}},
};
// Fixed rows below the drawing: the shadow ends at y 132, the title fills 146 to 168 and the text
// 172 to 212.
constexpr int kTitleTop = 146;
constexpr int kTitleHeight = 22;
constexpr int kContentTop = 172;
constexpr int kContentHeight = 40;

QLabel* makeCentredLabel(QWidget* parent, const char* name, qreal fontSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Font::systemFontOfSize(fontSize));
    return label;
}

// WindowText is the palette role a QLabel draws its text with; the other roles stay as they were.
void setLabelColour(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
} // namespace

LSSorryView::LSSorryView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(kNibName));
    for (const Part& part : kParts) {
        auto* imageView = new QLabel(this);
        imageView->setObjectName(QStringLiteral("imageViews"));
        imageView->setAlignment(Qt::AlignCenter);
        imageView->setPixmap(Image::named(QLatin1String(part.image)));
        m_imageViews.append(imageView);
    }
    m_labelTitle = makeCentredLabel(this, "labelTitle", 16);
    m_labelTitle->setText(QStringLiteral("很抱歉"));
    m_labelContent = makeCentredLabel(this, "labelContent", 14);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is called
    // directly. The parts must exist by now, because layoutParts() uses them all.
    setGeometry(QRect(QPoint(0, 0), kSorryNibSize));
    layoutParts();
}

LSSorryView* LSSorryView::loadFromNib(QObject*) {
    auto* view = new LSSorryView;
    NibFontRule::apply(view);
    return view;
}

LSSorryView* LSSorryView::initWithTitle(const QString& title) {
    // The view has no parent yet, so the caller has to give it one or delete it.
    LSSorryView* view = loadFromNib();
    Layer::of(view)->setBackgroundColor(QColor(248, 248, 248));
    view->setGeometry(view->x(), view->y(), Screen::width(), view->height());
    view->layoutParts();
    view->m_labelContent->setText(title);
    const QColor grey(184, 183, 189);
    setLabelColour(view->m_labelContent, grey);
    setLabelColour(view->m_labelTitle, grey);
    return view;
}

void LSSorryView::layoutParts() {
    const int centre = width() / 2;
    for (int i = 0; i < m_imageViews.size(); ++i) {
        const Part& part = kParts[i];
        // At width 320 the centre is 160, so the page goes to x 160 - 40 = 120, y 40. The index
        // pairs each image view with its entry in kParts, so both must keep the same order.
        m_frames.insert(m_imageViews[i], QRect(QPoint(centre + part.offset.x(), part.offset.y()), part.size));
    }
    m_frames.insert(m_labelTitle, QRect(10, kTitleTop, qMax(0, width() - 20), kTitleHeight));
    m_frames.insert(m_labelContent, QRect(10, kContentTop, qMax(0, width() - 20), kContentHeight));
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        auto* part = const_cast<QWidget*>(it.key());
        QPropertyAnimation* move = m_moves.value(part);
        // A stopped group is deleted only later, so a non-null move alone doesn't prove that the
        // part is still dropping; animationOf() checks the state too.
        if (move && animationOf(part)) {
            // A part in the middle of its drop lands on its new place.
            part->resize(it->size());
            // The start keeps the height of this drop: a page resting at (120, 40) and dropped by
            // 50 starts at (120, -10).
            move->setStartValue(it->topLeft() - QPoint(0, m_dropHeights.value(part)));
            move->setEndValue(it->topLeft());
        } else {
            part->setGeometry(*it);
        }
    }
}

void LSSorryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void LSSorryView::initAnmitions() {
    QPointer<LSSorryView> self(this);
    // The view may be deleted before the queued block runs; the guarded pointer then reads null
    // and nothing is dropped.
    MainQueue::async([self] {
        if (!self) return;
        const int count = int(self->m_imageViews.size());
        for (int i = 0; i < count; ++i) {
            // With three image views the delays are 0, 0.1 and 0.1 s, and the heights 50, 50 and
            // 25.
            const bool last = i == count - 1;
            self->drop(self->m_imageViews[i], last ? 25 : 50, last ? 0.1 : i * 0.1);
        }
        self->drop(self->m_labelContent, 50, 0.1);
        self->drop(self->m_labelTitle, 50, 0.1);
    });
}

void LSSorryView::drop(QWidget* part, int height, double delay) {
    if (!part) return;
    // A new drop under the same key replaces the running one.
    if (QAbstractAnimation* running = m_animations.value(part)) running->stop(); // and it deletes itself
    // The resting place comes from m_frames, since a part interrupted in mid-drop is not at home,
    // and its current position would shift the target with every restart.
    const QPoint home = m_frames.value(part, part->geometry()).topLeft();
    const QPoint start = home - QPoint(0, height);
    part->move(start); // waits above its place until its drop begins

    auto* move = new QPropertyAnimation(part, "pos");
    move->setStartValue(start);
    move->setEndValue(home);
    move->setDuration(Timer::milliseconds(kDropDuration));
    QEasingCurve spring(QEasingCurve::OutElastic);
    spring.setAmplitude(1.0);
    spring.setPeriod(0.45);
    move->setEasingCurve(spring);

    auto* group = new QSequentialAnimationGroup(this);
    group->setObjectName(QLatin1String(kAnimationKey));
    if (delay > 0) group->addPause(Timer::milliseconds(delay));
    // The group takes ownership of the move and belongs to the view itself, so both go when the
    // drop stops or the view is destroyed.
    group->addAnimation(move);
    m_animations.insert(part, group);
    m_moves.insert(part, move);
    m_dropHeights.insert(part, height);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

QAbstractAnimation* LSSorryView::animationOf(const QWidget* part) const {
    QAbstractAnimation* animation = m_animations.value(part);
    return animation && animation->state() != QAbstractAnimation::Stopped ? animation : nullptr;
}

bool LSSorryView::isAnimating() const {
    // Finished drops leave their keys behind with null pointers, so a filled hash doesn't mean
    // that anything is moving.
    for (auto it = m_animations.cbegin(); it != m_animations.cend(); ++it)
        if (animationOf(it.key())) return true;
    return false;
}
