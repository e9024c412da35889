#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// One button of a navigation bar: a title, a picture (drawn in the bar's tint colour, as the
// phone draws bar pictures), a custom view of the page's own (shown as it is, at its own size) or
// a fixed space of a given width (negative widths pull the next item outwards). The action runs
// when the button is tapped while enabled. A custom view is owned by the item.
class BarButtonItem final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Title, Image, CustomView, FixedSpace };

    static BarButtonItem* withTitle(const QString& title, std::function<void()> action,
                                    QObject* parent = nullptr);
    static BarButtonItem* withImage(const QPixmap& image, std::function<void()> action,
                                    QObject* parent = nullptr);
    static BarButtonItem* withCustomView(QWidget* view, QObject* parent = nullptr);
    static BarButtonItem* fixedSpace(int width, QObject* parent = nullptr);

    ~BarButtonItem() override;

    Kind kind() const { return m_kind; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    QWidget* customView() const { return m_customView; }
    int width() const { return m_width; }
    void setWidth(int width);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Runs the action, when there is one and the item is enabled.
    void trigger();

Q_SIGNALS:
    void changed();

private:
    BarButtonItem(Kind kind, QObject* parent);

    Kind m_kind;
    QString m_title;
    QPixmap m_image;
    QPointer<QWidget> m_customView;
    int m_width = 0;
    bool m_enabled = true;
    int m_tag = 0;
    std::function<void()> m_action;
};
