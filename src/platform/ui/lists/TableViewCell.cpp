/*
 * Builds and draws one list row and works out the place of its parts. The constructor makes the
 * labels for the cell style. Later setters store a piece of state, then repaint or call
 * layoutSubviews(), which computes the geometry afresh from the size, editing state, accessory and
 * swipe offset, so that call can be repeated at will. The table drives the private setters: it
 * gives the delete title first, then asks for the button's width and slides the cell by it. Clicks
 * on the two buttons go out as signals, since the cell does not know its own row.
 */
#include "platform/ui/lists/TableViewCell.h"

#include "platform/foundation/Timer.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVariantAnimation>

namespace {
constexpr int kMargin = 15;
// Eight points before the round control, its 22 and eight after it; the 8 is also written out in
// layoutSubviews().
constexpr int kEditingIndent = 38;
constexpr int kEditingControlSize = 22;
constexpr int kMinimumDeleteWidth = 74;
const QColor kSelectionColor(0xD9, 0xD9, 0xD9);
const QColor kDetailGrey(0x8E, 0x8E, 0x93);
const QColor kTint(0x00, 0x7A, 0xFF);
const QColor kDeleteRed(0xFF, 0x3B, 0x30);

QLabel* makeLabel(QWidget* parent, const QString& name, int pixelSize, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // rows show server texts as they are
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}
} // namespace

TableViewCell::TableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent) {}

// Members are initialised in the order the class declares them, so m_contentView has to stay
// declared before m_imageView, which takes it as its parent. The two text labels start as null
// because their size and colour depend on the style, which is sorted out in the body.
TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new QWidget(this))
    , m_textLabel(nullptr)
    , m_detailTextLabel(nullptr)
    , m_imageView(new QLabel(m_contentView))
    , m_accessoryLabel(new QLabel(this))
    , m_separator(new QWidget(this)) {
    setObjectName(QStringLiteral("TableViewCell"));
    m_contentView->setObjectName(QStringLiteral("TableViewCellContentView"));
    // Qt posts a LayoutRequest to the parent of the label that changed, which is the content view
    // and not the cell, so the cell has to listen in on it.
    m_contentView->installEventFilter(this);
    m_imageView->setObjectName(QStringLiteral("TableViewCellImageView"));
    m_imageView->setScaledContents(true);

    int textSize = 17;
    int detailSize = 17;
    QColor textColor = Qt::black;
    QColor detailColor = kDetailGrey;
    if (style == Style::Subtitle) {
        detailSize = 12;
        detailColor = Qt::black;
    } else if (style == Style::Value2) {
        textSize = 12;
        textColor = kTint;
        detailSize = 15;
        detailColor = Qt::black;
    }
    m_textLabel = makeLabel(m_contentView, QStringLiteral("TableViewCellTextLabel"), textSize, textColor);
    m_detailTextLabel =
        makeLabel(m_contentView, QStringLiteral("TableViewCellDetailTextLabel"), detailSize, detailColor);
    if (style == Style::Value1) m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style == Style::Value2) {
        QFont font = m_textLabel->font();
        font.setBold(true);
        m_textLabel->setFont(font);
        m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (style == Style::Default) m_detailTextLabel->hide();

    m_accessoryLabel->setObjectName(QStringLiteral("TableViewCellAccessory"));
    m_accessoryLabel->setAlignment(Qt::AlignCenter);
    m_accessoryLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_accessoryLabel->hide();
    // Drawn above the content, like the phone's separator line.
    m_separator->setObjectName(QStringLiteral("TableViewCellSeparator"));
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->setAutoFillBackground(true);
    m_separator->hide();
    // Gives setters that lay out the cell before the table has sized it something sensible to work
    // with; 44 is also the table's default row height.
    resize(320, 44);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(AccessoryType type) {
    m_accessoryType = type;
    updateAccessory();
}

// Shows the built-in label for a chevron or checkmark and hides it when there is a custom view or
// no accessory. It ends in a layout because the accessory's width is taken from the content view.
void TableViewCell::updateAccessory() {
    QFont font = m_accessoryLabel->font();
    QPalette palette = m_accessoryLabel->palette();
    if (m_accessoryView || m_accessoryType == AccessoryType::None) {
        m_accessoryLabel->hide();
    } else if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        m_accessoryLabel->setText(QStringLiteral("›"));
        font.setPixelSize(26);
        palette.setColor(QPalette::WindowText, QColor(0xC7, 0xC7, 0xCC));
        m_accessoryLabel->show();
    } else {
        m_accessoryLabel->setText(QStringLiteral("✓"));
        font.setPixelSize(17);
        palette.setColor(QPalette::WindowText, kTint);
        m_accessoryLabel->show();
    }
    m_accessoryLabel->setFont(font);
    m_accessoryLabel->setPalette(palette);
    layoutSubviews();
}

// The strip kept free at the right, including the 15 point margin at the edge. The built-in label
// is 18 wide, so a chevron takes 18 + 15 = 33 and touches the content view, while a checkmark
// takes 39 and leaves a gap of 6. A custom view 50 wide takes 75, with a gap of 10.
// layoutSubviews() relies on these sums when it places the accessory.
int TableViewCell::accessoryWidth() const {
    if (m_accessoryView) return m_accessoryView->width() + kMargin + 10;
    switch (m_accessoryType) {
    case AccessoryType::DisclosureIndicator:
        return 33;
    case AccessoryType::Checkmark:
        return 39;
    default:
        return 0;
    }
}

// Drawing tells None from the rest and nothing more: Blue, Gray and Default look the same.
void TableViewCell::setSelectionStyle(SelectionStyle style) {
    m_selectionStyle = style;
    updateSelectedBackground();
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void TableViewCell::setSelectedBackgroundView(QWidget* view) {
    // Without this return, setting the same view again would delete it and then use it. Passing
    // nullptr removes the view and brings back the grey fill.
    if (view == m_selectedBackgroundView) return;
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->lower();
    }
    updateSelectedBackground();
}

// Runs on state changes and from each layout, so the view follows both the selection and the
// cell's size. Lowering it again keeps it beneath the content view and children added later.
void TableViewCell::updateSelectedBackground() {
    if (!m_selectedBackgroundView) return;
    const bool shown = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    m_selectedBackgroundView->setGeometry(rect());
    m_selectedBackgroundView->setVisible(shown);
    m_selectedBackgroundView->lower();
}

// The new state shows at once, whether or not animation is asked for. The same holds for
// setHighlighted().
void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    m_selected = selected;
    updateSelectedBackground();
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    m_highlighted = highlighted;
    updateSelectedBackground();
    update();
}

// While the cell slides shut the button is still returned, until the offset is back at 0.
QPushButton* TableViewCell::deleteConfirmationButton() const {
    return m_deleteButton && m_swipeOffset < 0 ? m_deleteButton : nullptr;
}

// Text, picture, accessory and colours stay as the previous row left them, so whoever fills the
// cell must set them all again. The offset is set without animation, which also stops a slide
// still running from the old row.
void TableViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
    setSwipeOffset(0, false);
}

void TableViewCell::setSeparator(bool visible, const QColor& color, const QMargins& inset) {
    // The table calls this each time it configures a cell, so the palette is replaced only when
    // the colour really differs.
    if (m_separator->palette().color(QPalette::Window) != color) {
        QPalette palette = m_separator->palette();
        palette.setColor(QPalette::Window, color);
        m_separator->setPalette(palette);
    }
    m_separatorInset = inset;
    m_separator->setVisible(visible);
    layoutSubviews();
}

// The table passes editing as true with style None for rows that cannot be edited; these get
// neither control nor indent. The control is made when first needed, then hidden and reused.
void TableViewCell::setEditingState(bool editing, EditingStyle style) {
    if (editing == m_editing && style == m_editingStyle) return;
    m_editing = editing;
    m_editingStyle = style;
    const bool shown = editing && style != EditingStyle::None;
    if (shown && !m_editingControl) {
        m_editingControl = new QPushButton(this);
        m_editingControl->setObjectName(QStringLiteral("TableViewCellEditingControl"));
        m_editingControl->setFocusPolicy(Qt::NoFocus);
        connect(m_editingControl, &QPushButton::clicked, this, &TableViewCell::editingControlClicked);
    }
    if (m_editingControl) {
        const bool insert = style == EditingStyle::Insert;
        m_editingControl->setText(insert ? QStringLiteral("+") : QStringLiteral("−"));
        // The radius of 11 is half of kEditingControlSize, which makes the button round; change
        // the two together.
        m_editingControl->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 11px;"
                           " font-size: 18px; font-weight: bold; }")
                .arg(insert ? QStringLiteral("#4CD964") : kDeleteRed.name()));
        m_editingControl->setVisible(shown);
    }
    layoutSubviews();
}

// Must run before the cell is slid open: until the button exists, layoutSubviews() has nothing to
// reveal. A new title does not move an open cell, so the caller sets the offset again from
// deleteButtonWidth().
void TableViewCell::setDeleteButtonTitle(const QString& title) {
    m_deleteTitle = title;
    if (!m_deleteButton) {
        m_deleteButton = new QPushButton(this);
        m_deleteButton->setObjectName(QStringLiteral("TableViewCellDeleteButton"));
        m_deleteButton->setFocusPolicy(Qt::NoFocus);
        m_deleteButton->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; font-size: 15px; }")
                .arg(kDeleteRed.name()));
        m_deleteButton->hide();
        connect(m_deleteButton, &QPushButton::clicked, this, &TableViewCell::deleteConfirmationClicked);
    }
    m_deleteButton->setText(title);
}

qreal TableViewCell::deleteButtonWidth() const {
    if (!m_deleteButton) return kMinimumDeleteWidth;
    const int text = m_deleteButton->fontMetrics().horizontalAdvance(m_deleteTitle);
    // Adds 30 points around the title, but never goes below the minimum: a title 40 wide gives 70,
    // so 74 is used; one 60 wide gives 90.
    return qMax(kMinimumDeleteWidth, text + 30);
}

void TableViewCell::setSwipeOffset(qreal offset, bool animated) {
    // A running slide is stopped first, or its next step would overwrite the offset set here.
    if (m_swipeAnimation) m_swipeAnimation->stop();
    if (!animated || offset == m_swipeOffset) {
        applySwipeOffset(offset);
        return;
    }
    if (!m_swipeAnimation) {
        m_swipeAnimation = new QVariantAnimation(this);
        m_swipeAnimation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_swipeAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { applySwipeOffset(value.toReal()); });
    }
    // Kept at 1 or more because QVariantAnimation refuses a negative duration. The slide starts
    // from the current offset, so turning back halfway does not jump.
    m_swipeAnimation->setDuration(qMax(1, Timer::milliseconds(0.25)));
    m_swipeAnimation->setStartValue(m_swipeOffset);
    m_swipeAnimation->setEndValue(offset);
    m_swipeAnimation->start();
}

// The one place that writes m_swipeOffset, for direct and animated changes alike. Positive offsets
// become 0, so a drag to the right cannot push the content past its resting place.
void TableViewCell::applySwipeOffset(qreal offset) {
    m_swipeOffset = qMin<qreal>(0, offset);
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    const int h = height();
    // Rounded once, so that the content, the controls and the delete button move by the same whole
    // number of points.
    const int swipe = qRound(m_swipeOffset);
    const int indent = m_editing && m_editingStyle != EditingStyle::None ? kEditingIndent : 0;
    const int accessory = accessoryWidth();
    // The swipe is left out of the width: the content moves sideways without being squeezed. A
    // cell 320 wide with a chevron and an editing control has 320 - 38 - 33 = 249 left.
    const int contentWidth = qMax(0, width() - indent - accessory);
    m_contentView->setGeometry(swipe + indent, 0, contentWidth, h);

    if (m_editingControl)
        m_editingControl->setGeometry(swipe + 8, (h - kEditingControlSize) / 2, kEditingControlSize,
                                      kEditingControlSize);
    QWidget* accessoryWidget = m_accessoryView                          ? m_accessoryView.data()
                               : m_accessoryType != AccessoryType::None ? m_accessoryLabel
                                                                        : nullptr;
    if (accessoryWidget) {
        const QSize size = accessoryWidget == m_accessoryLabel ? QSize(18, h) : accessoryWidget->size();
        // Indent, content and accessory add up to the cell's width, so the right edge rests 15
        // points inside the cell, with or without the indent. For a chevron at 320 wide, x is 287
        // + 33 - 15 - 18 = 287.
        const int x = swipe + indent + contentWidth + accessory - kMargin - size.width();
        accessoryWidget->setGeometry(x, (h - size.height()) / 2, size.width(), size.height());
    }
    if (m_deleteButton) {
        if (swipe < 0) {
            // Fills exactly the gap the content left: at a swipe of -80 in a cell 320 wide it
            // starts at 240 and is 80 wide. During a drag it grows with the offset.
            m_deleteButton->setGeometry(width() + swipe, 0, -swipe, h);
            m_deleteButton->show();
            m_deleteButton->raise();
        } else {
            m_deleteButton->hide();
        }
    }
    updateSelectedBackground();
    const int separatorLeft = m_separatorInset.left();
    // The separator stays put during a swipe. It is raised above the content, and the delete
    // button is then raised once more so the line does not cross it.
    m_separator->setGeometry(separatorLeft, h - 1,
                             qMax(0, width() - separatorLeft - m_separatorInset.right()), 1);
    m_separator->raise();
    if (m_deleteButton && swipe < 0) m_deleteButton->raise();

    // The built-in parts, inside the content view.
    int x = kMargin;
    const QPixmap picture = m_imageView->pixmap();
    if (!picture.isNull()) {
        // Device-independent size, so a high-resolution picture takes its intended room. Each side
        // is limited to the cell's height. A 29 by 29 picture in a cell 44 high sits at y 7, and
        // the text starts at 15 + 29 + 15 = 59.
        const QSizeF size = picture.deviceIndependentSize();
        const int w = qMin(qRound(size.width()), h);
        const int ih = qMin(qRound(size.height()), h);
        m_imageView->setGeometry(kMargin, (h - ih) / 2, w, ih);
        x = kMargin + w + kMargin;
    } else {
        m_imageView->setGeometry(kMargin, h / 2, 0, 0); // kept shown, so a later picture relays out
    }
    // From here on the coordinates are the content view's own, which already carries the swipe and
    // the indent. Beside an accessory 4 points are enough, as the accessory strip brings its own
    // margin.
    const int right = contentWidth - (accessory > 0 ? 4 : kMargin);
    const int available = qMax(0, right - x);
    switch (m_style) {
    case Style::Default:
        m_textLabel->setGeometry(x, 0, available, h);
        break;
    case Style::Value1: {
        // The text takes the width it wants and the detail gets the rest, 8 points further on; a
        // text that fills the row leaves the detail a width of 0.
        const int textWidth = qMin(m_textLabel->sizeHint().width(), available);
        m_textLabel->setGeometry(x, 0, textWidth, h);
        const int detailX = x + textWidth + 8;
        m_detailTextLabel->setGeometry(detailX, 0, qMax(0, right - detailX), h);
        break;
    }
    case Style::Value2: {
        const int column = qMin(67, available);
        m_textLabel->setGeometry(x, 0, column, h);
        const int detailX = x + column + 6;
        m_detailTextLabel->setGeometry(detailX, 0, qMax(0, right - detailX), h);
        break;
    }
    case Style::Subtitle: {
        // Both lines are centred as one block: heights of 20 and 14 in a cell 44 high put the text
        // at 5 and the detail at 25. An empty detail counts as 0, which centres the text alone.
        const int textHeight = m_textLabel->sizeHint().height();
        const int detailHeight =
            m_detailTextLabel->text().isEmpty() ? 0 : m_detailTextLabel->sizeHint().height();
        const int top = (h - textHeight - detailHeight) / 2;
        m_textLabel->setGeometry(x, top, available, textHeight);
        m_detailTextLabel->setGeometry(x, top + textHeight, available, detailHeight);
        break;
    }
    }
}

// The event is watched, not consumed, so the content view still receives it.
bool TableViewCell::eventFilter(QObject* watched, QEvent* event) {
    // A built-in label changed its text or picture.
    if (watched == m_contentView && event->type() == QEvent::LayoutRequest) layoutSubviews();
    return QWidget::eventFilter(watched, event);
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// The grey fill replaces the background colour while selected or highlighted, unless a selected
// background view does that job. The style's drawing comes last, so a background from a style
// sheet covers either fill.
void TableViewCell::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const bool selectionShown = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    if (selectionShown && !m_selectedBackgroundView)
        painter.fillRect(rect(), kSelectionColor);
    else if (m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this); // style sheets of pages
}
