/*
 * Holds the state, label and callback that the refresh header and footer build on. Subclasses
 * decide when to refresh and what each state reads as; setState() updates the text and layout
 * before it announces a change, and startRefreshing() adds the callback.
 */
#include "platform/ui/lists/RefreshComponent.h"

#include "platform/ui/lists/ScrollView.h"

#include <QLabel>

RefreshComponent::RefreshComponent(const QString& name, int height, Callback callback, QWidget* parent)
    : QWidget(parent)
    , m_callback(std::move(callback))
    , m_label(new QLabel(this))
    , m_height(height) {
    setObjectName(name);
    m_label->setObjectName(name + QStringLiteral("StateLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x90, 0x90, 0x90));
    m_label->setPalette(palette);
    resize(375, height);
}

RefreshComponent::~RefreshComponent() = default;

QString RefreshComponent::stateText() const {
    return m_label->text();
}

void RefreshComponent::setState(State state) {
    const bool changed = state != m_state;
    m_state = state;
    // Done even when the state is the same: attach() and the subclass constructors set the current
    // state again just to get the text shown.
    m_label->setText(textForState(state));
    layoutParts();
    if (changed) Q_EMIT stateChanged(state);
}

void RefreshComponent::startRefreshing() {
    // Set before the callback runs, so that a callback which calls endRefreshing() at once finds
    // Refreshing to end.
    setState(State::Refreshing);
    if (m_callback) {
        // The callback may replace itself (or this control's callback) while it runs.
        const Callback callback = m_callback;
        callback();
    }
}

void RefreshComponent::attach(ScrollView* scrollView) {
    m_scrollView = scrollView;
    setState(m_state); // shows the text now that the subclass is whole
    attached();
}

void RefreshComponent::layoutParts() {
    m_label->setGeometry(rect());
}

void RefreshComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}
