#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A view that a CollectionView places and reuses by identifier: the base of its cells and of its
// supplementary views (section headers and footers). Subclasses restore their reused state in
// prepareForReuse().
class CollectionReusableView : public QWidget {
    Q_OBJECT
public:
    explicit CollectionReusableView(QWidget* parent = nullptr);
    ~CollectionReusableView() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Called when the view is taken from the reuse pool for another place.
    virtual void prepareForReuse() {}

    // Clear (invalid) unless set.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CollectionView;
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    QString m_reuseIdentifier;
    QColor m_backgroundColor;
};
