#pragma once

#include <QColor>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <functional>

// A label that can underline its text and be tapped: underlining switches on a clear tap area over
// the label; pressing it shows `highlightedColor` behind the text until the touch ends, is dragged
// out or is cut off, and a release inside runs the actions added with addTarget().
class UnderLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit UnderLineLabel(QWidget* parent = nullptr);

    bool shouldUnderline() const { return m_shouldUnderline; }
    void setShouldUnderline(bool underline);
    QColor highlightedColor() const { return m_highlightedColor; }
    void setHighlightedColor(const QColor& color) { m_highlightedColor = color; }

    // Runs `action` on a tap while `target` lives. The tap area exists only once underlining was
    // switched on: an action added before that is not kept.
    void addTarget(QObject* target, std::function<void()> action);
    QWidget* tapArea() const { return m_tapArea; }

    using QLabel::setText;
    // Sets the text on as many lines as it needs, sizes the label to the text wrapped at 200
    // points, and centres it on `center`.
    void setText(const QString& text, const QPointF& center);

    // The underline: 2 points wide in the text colour along the label's bottom edge, as long as the
    // text measured for the label's width.
    QLineF underline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHighlighted(bool highlighted);

    bool m_shouldUnderline = false;
    QColor m_highlightedColor;
    QPointer<QWidget> m_tapArea;
};
