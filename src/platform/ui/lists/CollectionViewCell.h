#pragma once

#include "platform/ui/lists/CollectionReusableView.h"

#include <QPointer>

// One item of a CollectionView: a contentView for the page's widgets over an optional background
// view, and a selected background view shown while the item is selected or highlighted.
class CollectionViewCell : public CollectionReusableView {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);
    ~CollectionViewCell() override;

    QWidget* contentView() const { return m_contentView; }
    // Both sized to the cell; the cell takes ownership.
    QWidget* backgroundView() const { return m_backgroundView; }
    QWidget* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Clears selection and highlight; subclasses reset their own state and call this.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateBackgrounds();

    QWidget* m_contentView;
    QPointer<QWidget> m_backgroundView;
    QPointer<QWidget> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};
