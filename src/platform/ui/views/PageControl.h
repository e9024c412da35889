#pragma once

#include <QColor>
#include <QWidget>

// The phone's page control: a row of dots, one per page, centred in its frame, the current page's
// dot drawn in its own colour. A tap on the right half of the row moves to the next page, on the
// left half to the one before, and emits valueChanged (setting the page in code emits nothing).
//
// With hidesForSinglePage it is not shown while it has one page or none; setHidden() stays the
// owner's switch on top of that (shown only when the owner shows it and the rule allows).
class PageControl final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotDiameter = 7;
    static constexpr int kDotSpacing = 9; // between two dots' edges

    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_numberOfPages; }
    // Negative counts as none; the current page is kept within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    // Kept within 0 and the last page.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    void setPageIndicatorTintColor(const QColor& color);
    void setCurrentPageIndicatorTintColor(const QColor& color);

    // The owner's switch (QWidget::setHidden/setVisible go through it).
    void setVisible(bool visible) override;

    // The size the dots of `pages` pages take.
    static QSize sizeForNumberOfPages(int pages);
    QSize sizeHint() const override { return sizeForNumberOfPages(m_numberOfPages); }

Q_SIGNALS:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateShown();

    int m_numberOfPages = 0;
    int m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    bool m_shownByOwner = true;
    bool m_ownerSetVisible = false;
    QColor m_tint = QColor(255, 255, 255, 128);
    QColor m_currentTint = Qt::white;
};
