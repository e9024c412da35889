#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <optional>

// The app-wide look of navigation bars, set once at start-up (like the phone's appearance proxy).
// A bar uses what was set on the bar itself, else what is set here, else the platform's defaults
// below. Bars made before a default is set pick it up too. Reset with the other singletons.
class NavigationBarAppearance final : public QObject {
    Q_OBJECT
public:
    // The platform's own defaults.
    static QColor defaultBarTintColor() { return QColor(247, 247, 247); }
    static QColor defaultTintColor() { return QColor(0, 122, 255); }
    static QColor defaultTitleColor() { return QColor(Qt::black); }
    static QFont defaultTitleFont();
    static constexpr bool kDefaultTranslucent = true;

    static NavigationBarAppearance* shared();

    std::optional<QColor> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const QColor& color);
    std::optional<QColor> tintColor() const { return m_tintColor; }
    void setTintColor(const QColor& color);
    std::optional<QColor> titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    std::optional<QFont> titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    std::optional<bool> translucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    std::optional<QPixmap> backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QPixmap& image);

Q_SIGNALS:
    void changed();

private:
    std::optional<QColor> m_barTintColor;
    std::optional<QColor> m_tintColor;
    std::optional<QColor> m_titleColor;
    std::optional<QFont> m_titleFont;
    std::optional<bool> m_translucent;
    std::optional<QPixmap> m_backgroundImage;
};
