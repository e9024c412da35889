/*
 * Draws a navigation bar and arranges the current page's items in it. Most changes, whether to an
 * item, the tint, the title look, the shared appearance or the bar's size, end in relayout(),
 * which rebuilds the item buttons from scratch and computes the positions again. Changes to the
 * background alone just repaint the bar and its strip. The strip is a sibling widget above the
 * bar: syncStrip() keeps its place and visibility in step, and eventFilter() paints it with the
 * same paintBackground() as the bar, so the two look like one surface. Custom views and title
 * views are borrowed: they are children of the bar while shown and are unparented afterwards.
 */
#include "platform/ui/navigation/NavigationBar.h"

#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/navigation/NavigationItem.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr int kEdgeMargin = 16;
constexpr int kBackMargin = 8;
constexpr int kItemSpacing = 8;
constexpr int kItemFontPixels = 17;

// Recolours a picture by its shape: SourceIn keeps the alpha already drawn and replaces the
// colour, so transparent areas stay transparent and the picture's own colours are lost. The pixel
// ratio is copied so that the result keeps the same logical size.
QPixmap tinted(const QPixmap& source, const QColor& color) {
    if (source.isNull()) return source;
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), source.size()), color);
    return result;
}

// Draws the arrow at twice the resolution: 13 by 21 logical points become 26 by 42 pixels, while
// the path below is still given in points.
QPixmap backArrow(const QColor& color) {
    const qreal dpr = 2.0;
    QPixmap pixmap(QSize(13, 21) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(11, 2);
    path.lineTo(2.5, 10.5);
    path.lineTo(11, 19);
    painter.drawPath(path);
    return pixmap;
}

QString buttonStyle(const QColor& tint) {
    QColor disabled = tint;
    // This replaces the tint's own alpha instead of scaling it, so a disabled button is drawn at
    // 35% whatever the tint's opacity.
    disabled.setAlphaF(0.35);
    return QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 0; }"
                          "QPushButton:disabled { color: %2; }")
        .arg(tint.name(QColor::HexArgb), disabled.name(QColor::HexArgb));
}
} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NavigationBar"));
    // Not opaque: a background picture or overlay with see-through parts shows the page beneath.
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("NavigationBarTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText); // titles can be server texts (a village's name)
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_backButton = new QPushButton(this);
    m_backButton->setObjectName(QStringLiteral("NavigationBarBackButton"));
    // Without focus, a tap on the button leaves the keyboard with the widget that had it.
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this, &NavigationBar::backButtonPressed);
    // Tint, title colour and font are copied into the child widgets, so a repaint alone would not
    // show a new look; relayout() applies them again. The strip is a separate widget and needs its
    // own update().
    connect(NavigationBarAppearance::shared(), &NavigationBarAppearance::changed, this, [this] {
        relayout();
        update();
        if (m_strip) m_strip->update();
    });
    syncStrip();
    relayout();
}

NavigationBar::~NavigationBar() {
    // Shown views are children of the bar at this point and would be destroyed with it, although a
    // custom view belongs to its BarButtonItem. The strip is a child of the bar's parent, so it
    // has to be deleted here; its QPointer is null if the parent removed it first.
    detachShownViews();
    delete m_strip;
}

NavigationBarAppearance* NavigationBar::appearance() {
    return NavigationBarAppearance::shared();
}

QColor NavigationBar::barTintColor() const {
    return m_barTintColor.value_or(
        appearance()->barTintColor().value_or(NavigationBarAppearance::defaultBarTintColor()));
}

void NavigationBar::setBarTintColor(const QColor& color) {
    m_barTintColor = color;
    update();
    if (m_strip) m_strip->update();
}

QColor NavigationBar::tintColor() const {
    return m_tintColor.value_or(
        appearance()->tintColor().value_or(NavigationBarAppearance::defaultTintColor()));
}

void NavigationBar::setTintColor(const QColor& color) {
    m_tintColor = color;
    // The tint is baked into style sheets and recoloured pictures, hence a relayout and not just a
    // repaint.
    relayout();
}

QColor NavigationBar::titleColor() const {
    return m_titleColor.value_or(
        appearance()->titleColor().value_or(NavigationBarAppearance::defaultTitleColor()));
}

void NavigationBar::setTitleColor(const QColor& color) {
    m_titleColor = color;
    relayout();
}

QFont NavigationBar::titleFont() const {
    return m_titleFont.value_or(
        appearance()->titleFont().value_or(NavigationBarAppearance::defaultTitleFont()));
}

void NavigationBar::setTitleFont(const QFont& font) {
    m_titleFont = font;
    relayout();
}

bool NavigationBar::isTranslucent() const {
    return m_translucent.value_or(
        appearance()->translucent().value_or(NavigationBarAppearance::kDefaultTranslucent));
}

void NavigationBar::setTranslucent(bool translucent) {
    // The comparison uses the effective value, not the stored one. Setting true on a bar that
    // already gets true from the appearance emits nothing, but it does pin the value on this bar.
    const bool before = isTranslucent();
    m_translucent = translucent;
    if (before != translucent) Q_EMIT translucentChanged();
}

QPixmap NavigationBar::backgroundImage() const {
    return m_backgroundImage.value_or(appearance()->backgroundImage().value_or(QPixmap()));
}

void NavigationBar::setBackgroundImage(const QPixmap& image) {
    m_backgroundImage = image;
    update();
    if (m_strip) m_strip->update();
}

void NavigationBar::setItems(NavigationItem* top, NavigationItem* back) {
    // Drops the connections to the old items first, so that a page no longer shown cannot trigger
    // a relayout here. UniqueConnection below keeps one connection if both arguments are the same
    // item.
    if (m_top) disconnect(m_top, nullptr, this, nullptr);
    if (m_back) disconnect(m_back, nullptr, this, nullptr);
    m_top = top;
    m_back = back;
    for (NavigationItem* item : {top, back})
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::relayout, Qt::UniqueConnection);
    relayout();
}

void NavigationBar::paintBackground(QPainter& painter, const QRect& barArea) {
    // `barArea` is the strip and the bar together (64 points), in the painted widget's coordinates.
    const QPixmap image = backgroundImage();
    // The picture is stretched over the whole area. Both callers pass the same size with a
    // different offset, so each widget shows its own part of one picture.
    if (!image.isNull())
        painter.drawPixmap(barArea, image);
    else
        painter.fillRect(barArea, barTintColor());
    if (m_overlayColor.isValid()) painter.fillRect(barArea, m_overlayColor);
}

void NavigationBar::resetOverlay() {
    m_backgroundImage.reset();
    m_overlayColor = QColor();
    update();
    if (m_strip) m_strip->update();
}

void NavigationBar::setOverlayColor(const QColor& color) {
    if (color == m_overlayColor) return;
    m_overlayColor = color;
    update();
    if (m_strip) m_strip->update();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The area starts 20 above the bar, so for a bar 44 high it runs from -20 to 44. Clipping
    // leaves the lower 44 here; the strip shows the upper 20.
    paintBackground(painter, QRect(0, -kStatusBarHeight, width(), height() + kStatusBarHeight));
    // The hairline under the bar, unless the dynamic property "shadowHidden" is set (the phone's
    // empty shadow image).
    if (!property("shadowHidden").toBool())
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
}

// Paints the strip on its behalf. Returning true ends the handling of the paint event, so the
// strip's own painting does not run afterwards.
bool NavigationBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_strip && event->type() == QEvent::Paint) {
        QPainter painter(m_strip);
        paintBackground(painter, QRect(0, 0, m_strip->width(), kStatusBarHeight + height()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationBar::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    syncStrip();
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncStrip();
    relayout();
}

void NavigationBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncStrip();
}

void NavigationBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    syncStrip();
}

bool NavigationBar::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // Dynamic properties such as "shadowHidden" have no setter, so this event is what makes a
    // change to them visible.
    if (event->type() == QEvent::DynamicPropertyChange) update();
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::ZOrderChange ||
        event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)
        syncStrip();
    return result;
}

// Brings the strip in line with the bar, creating it once there is a parent to hold it. It is safe
// to call repeatedly, and without a parent it merely hides an existing strip.
void NavigationBar::syncStrip() {
    QWidget* parent = parentWidget();
    if (!parent) {
        if (m_strip) m_strip->hide();
        return;
    }
    if (!m_strip) {
        m_strip = new QWidget(parent);
        m_strip->setObjectName(QStringLiteral("NavigationBarStatusStrip"));
        m_strip->installEventFilter(this);
    } else if (m_strip->parentWidget() != parent) {
        m_strip->setParent(parent);
    }
    m_strip->setGeometry(x(), y() - kStatusBarHeight, width(), kStatusBarHeight);
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // while the parent is not yet on screen.
    m_strip->setVisible(!isHidden());
    // Stacking works among siblings, so the strip must have the bar's parent by now.
    m_strip->stackUnder(this);
}

// Builds a throwaway button for a title or picture item. It is recorded in m_itemButtons, from
// which the next relayout() removes it, so no state should be kept on it.
QPushButton* NavigationBar::buttonFor(BarButtonItem* item, const QString& name) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(buttonStyle(tintColor()));
    QFont font = button->font();
    font.setPixelSize(kItemFontPixels);
    button->setFont(font);
    if (item->kind() == BarButtonItem::Kind::Image) {
        const QPixmap image = tinted(item->image(), tintColor());
        button->setIcon(QIcon(image));
        button->setIconSize(image.deviceIndependentSize().toSize());
        // A picture 10 wide still gets a button 24 wide, which keeps narrow icons easy to hit.
        button->resize(qMax(image.deviceIndependentSize().toSize().width(), 24), kHeight);
    } else {
        button->setText(item->title());
        button->resize(button->fontMetrics().horizontalAdvance(item->title()), kHeight);
    }
    button->setEnabled(item->isEnabled());
    // The item may be destroyed while its button still exists; the guard then turns the click into
    // a no-op.
    QPointer<BarButtonItem> guard(item);
    connect(button, &QPushButton::clicked, this, [guard] {
        if (guard) guard->trigger();
    });
    m_itemButtons.append(button);
    button->show();
    return button;
}

// Returns the widget that stands for an item, or nullptr when a custom view is gone, in which case
// the caller skips it. A view without a size takes its size hint, and it is noted in m_shownViews
// so that it can be handed back later.
QWidget* NavigationBar::widgetFor(BarButtonItem* item, const QString& name) {
    if (item->kind() == BarButtonItem::Kind::CustomView) {
        QWidget* view = item->customView();
        if (!view) return nullptr;
        if (view->parentWidget() != this) view->setParent(this);
        if (view->size().isEmpty()) view->resize(view->sizeHint());
        view->show();
        m_shownViews.append(view);
        return view;
    }
    return buttonFor(item, name);
}

// Places items from one edge inwards and returns where the row ends. From the left, widths 30 and
// 40 stand at 16 and 54 and give 94. From the right in a bar 320 wide, they stand at 274 and 226
// and give 226.
int NavigationBar::layoutItems(const QList<BarButtonItem*>& items, bool fromLeft, const QString& namePrefix) {
    int edge = fromLeft ? kEdgeMargin : width() - kEdgeMargin;
    int index = 0;
    bool first = true;
    for (BarButtonItem* item : items) {
        if (item->kind() == BarButtonItem::Kind::FixedSpace) {
            edge += fromLeft ? item->width() : -item->width();
            first = true; // the space replaces the gap before the next item
            continue;
        }
        QWidget* widget = widgetFor(item, namePrefix + QString::number(index++));
        if (!widget) continue;
        // An item whose dynamic property "barFrame" holds a rectangle stands there instead of in
        // the row: x from the bar's left edge for a left item, from its right edge (negative) for
        // a right one.
        const QVariant frame = item->property("barFrame");
        if (frame.typeId() == QMetaType::QRect) {
            // For a right item the x is relative to the right edge: -50 in a bar 320 wide becomes
            // 270. The item leaves the running edge and the gap to its neighbours untouched.
            widget->setGeometry(frame.toRect().translated(fromLeft ? 0 : width(), 0));
            continue;
        }
        if (!first) edge += fromLeft ? kItemSpacing : -kItemSpacing;
        first = false;
        const int y = (kHeight - widget->height()) / 2;
        if (fromLeft) {
            widget->move(edge, y);
            edge += widget->width();
        } else {
            edge -= widget->width();
            widget->move(edge, y);
        }
    }
    return edge;
}

// Hides the borrowed views and makes them parentless, so that destroying the bar does not destroy
// them.
void NavigationBar::detachShownViews() {
    for (const QPointer<QWidget>& view : std::as_const(m_shownViews)) {
        if (!view) continue;
        view->hide();
        view->setParent(nullptr);
    }
    m_shownViews.clear();
}

void NavigationBar::relayout() {
    // Buttons made for items go (out of the bar now, deleted later: one of them may be the button
    // whose click led here); the views of the items shown before are taken back out and the new
    // ones put in.
    for (const QPointer<QPushButton>& button : std::as_const(m_itemButtons)) {
        if (!button) continue;
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    m_itemButtons.clear();
    // The old list is kept until the end so that a view shown both before and after stays in the
    // bar instead of being taken out and put back.
    const QList<QPointer<QWidget>> previouslyShown = m_shownViews;
    m_shownViews.clear();

    const QColor tint = tintColor();
    int leftEnd = kEdgeMargin;
    int rightStart = width() - kEdgeMargin;
    m_backButton->hide();
    if (m_top) {
        const QList<BarButtonItem*> left = m_top->leftBarButtonItems();
        // Any left item, even a fixed space, takes the place of the back button.
        if (!left.isEmpty()) {
            leftEnd = layoutItems(left, true, QStringLiteral("NavigationBarLeftItem"));
        } else if (m_back && !m_top->hidesBackButton()) {
            BarButtonItem* back = m_back->backBarButtonItem();
            const QString text = back ? back->title() : QString();
            m_backButton->setStyleSheet(buttonStyle(tint));
            QFont font = m_backButton->font();
            font.setPixelSize(kItemFontPixels);
            m_backButton->setFont(font);
            const QPixmap arrow = backArrow(tint);
            m_backButton->setIcon(QIcon(arrow));
            m_backButton->setIconSize(arrow.deviceIndependentSize().toSize());
            m_backButton->setText(text.isEmpty() ? QString() : QStringLiteral(" ") + text);
            const int textWidth =
                text.isEmpty() ? 0 : m_backButton->fontMetrics().horizontalAdvance(m_backButton->text());
            // The width is arrow, text and 8 spare: a text 50 wide gives 71, so the button spans 8
            // to 79. QRect::right() is 78 there, hence the + 1 below.
            m_backButton->setGeometry(kBackMargin, 0, 13 + textWidth + 8, kHeight);
            m_backButton->show();
            m_backButton->raise();
            leftEnd = m_backButton->geometry().right() + 1;
        }
        rightStart =
            layoutItems(m_top->rightBarButtonItems(), false, QStringLiteral("NavigationBarRightItem"));
    }

    // The title (or title view), centred on the bar, kept between the items when it can be.
    const int room = qMax(0, rightStart - leftEnd - 2 * kItemSpacing);
    QWidget* titleView = m_top ? m_top->titleView() : nullptr;
    auto place = [&](QWidget* widget, int w, int h) {
        int x = (width() - w) / 2;
        // In that case a title 200 wide in a bar of 320 would be centred at 60 and is moved to 87,
        // the lower bound. The check on room keeps the bounds in order for qBound; a wider title
        // view simply stays centred.
        if (w <= room) x = qBound(leftEnd + kItemSpacing, x, rightStart - kItemSpacing - w);
        widget->setGeometry(x, (kHeight - h) / 2, w, h);
    };
    if (titleView) {
        m_titleLabel->hide();
        if (titleView->parentWidget() != this) titleView->setParent(this);
        QSize size = titleView->size();
        if (size.isEmpty()) size = titleView->sizeHint();
        place(titleView, size.width(), qMin(size.height(), kHeight));
        titleView->show();
        m_shownViews.append(titleView);
    } else {
        const QString text = m_top ? m_top->title() : QString();
        // The font must be set before measuring, since the width and the elision below rely on the
        // label's metrics.
        m_titleLabel->setFont(titleFont());
        QPalette pal = m_titleLabel->palette();
        pal.setColor(QPalette::WindowText, titleColor());
        m_titleLabel->setPalette(pal);
        const int textWidth = m_titleLabel->fontMetrics().horizontalAdvance(text);
        const int w = qMin(textWidth + 2, qMax(room, 0));
        m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(text, Qt::ElideRight, w));
        place(m_titleLabel, w, kHeight);
        m_titleLabel->setVisible(!text.isEmpty());
    }

    // Views that dropped out of the bar are released here, after the new ones have been recorded
    // in m_shownViews.
    for (const QPointer<QWidget>& view : previouslyShown) {
        if (!view || m_shownViews.contains(view)) continue;
        view->hide();
        view->setParent(nullptr);
    }
}
