#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

class RichTextLabel;

// Told of a tap on a link of a RichTextLabel.
class RichTextLabelDelegate {
public:
    virtual ~RichTextLabelDelegate() = default;
    virtual void richTextLabelDidSelectLink(RichTextLabel* label, const QString& url) = 0;
};

// A label for HTML-like markup: tags such as <a href>, <b>, <font color> are drawn, a line break
// ("\n") in the text breaks the line, links are drawn as links and never opened by the label: a
// tap on one goes to the delegate (when there is one). The text wraps at the label's width;
// optimumHeight() gives the height that fits all of it at a width.
class RichTextLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RichTextLabel(QWidget* parent = nullptr);

    // The markup as given (setText() shows it).
    QString markup() const { return m_markup; }
    void setMarkup(const QString& markup);
    void setFontSize(qreal points);

    RichTextLabelDelegate* delegate() const { return m_delegate; }
    void setDelegate(RichTextLabelDelegate* delegate) { m_delegate = delegate; }

    // The height, rounded up, that the whole text takes at `width` in the label's font.
    qreal optimumHeight(qreal width) const;
    // The same for markup laid out at a width in the system font of a size, without a label.
    static qreal optimumHeight(const QString& markup, qreal width, qreal fontSize);

    // The markup as the label renders it: line breaks made <br>.
    static QString renderedMarkup(const QString& markup);

private:
    QString m_markup;
    RichTextLabelDelegate* m_delegate = nullptr;
};
