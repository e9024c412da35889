#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QPushButton;
class QWidget;

// A panel of a smart-home editor form that slides up from the page's bottom over the form: what
// it offers (a list, wheels) above a full-width "取消" button. Its location is its bottom's height
// above the page's bottom: kShown on screen, kHidden below it. The page puts its content in
// view() and lays the panel out (layout()) whenever the page's size changes.
class FormSlidePanel final : public QObject {
    Q_OBJECT
public:
    static constexpr int kShown = 0;
    static constexpr int kHidden = -500;
    static constexpr double kSlide = 0.3;

    // Makes the panel named `name` in `page`, hidden, with its cancel button `cancelName`; its
    // content is `contentHeight` high, the cancel button `cancelHeight`.
    FormSlidePanel(QWidget* page, const char* name, const char* cancelName, int contentHeight,
                   int cancelHeight);

    QWidget* view() const { return m_view; }
    QPushButton* cancelButton() const { return m_cancel; }
    int location() const { return m_location; }
    // The panel's frame at `location`, across the page.
    QRect frameAt(int location) const;
    // Moves the panel to `location`, sliding unless `animated` is false; off its shown place it
    // takes no taps, from the moment it starts to go.
    void slide(int location, bool animated = true);
    // Lays the panel out at its location across the page, `content` above the cancel button, and
    // brings it to the front.
    void layout(QWidget* content);

Q_SIGNALS:
    void cancelTapped();

private:
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_cancel;
    int m_contentHeight;
    int m_cancelHeight;
    int m_location = kHidden;
};
