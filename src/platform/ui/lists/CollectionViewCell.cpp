/*
 * Keeps a cell's inner widgets at the cell's size and its selected background in step with the
 * state. Selection, highlight, resizing and a new background view all lead to updateBackgrounds(),
 * which derives everything from the two flags and the current rect.
 */
#include "platform/ui/lists/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(QWidget* parent)
    : CollectionReusableView(parent)
    , m_contentView(new QWidget(this)) {
    setObjectName(QStringLiteral("CollectionViewCell"));
    m_contentView->setObjectName(QStringLiteral("CollectionViewCellContentView"));
    resize(50, 50);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setSelectedBackgroundView(QWidget* view) {
    // Setting the same view again must stop here, or the next line would delete the view being
    // set.
    if (view == m_selectedBackgroundView) return;
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    updateBackgrounds();
}

void CollectionViewCell::setSelected(bool selected) {
    m_selected = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::updateBackgrounds() {
    if (m_selectedBackgroundView) {
        // A newly parented child lies above the content view, so it is lowered beneath it.
        m_selectedBackgroundView->setGeometry(rect());
        m_selectedBackgroundView->setVisible(m_selected || m_highlighted);
        m_selectedBackgroundView->lower();
    }
    if (m_backgroundView) {
        m_backgroundView->setGeometry(rect());
        m_backgroundView->lower();
    }
}

void CollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    m_contentView->setGeometry(rect());
    updateBackgrounds();
}
