#pragma once

#include "platform/ui/navigation/NavigationItem.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>

class BarButtonItem;
class NavigationBarAppearance;
class QLabel;
class QPushButton;

// The bar at the top of a navigation controller's view. Its frame is the phone's: x 0, y 20, the
// view's width, 44 high; the 20 points above it (the status bar's strip) are painted in the bar's
// background by a companion widget that follows the bar wherever a page moves or hides it (a page
// that sets the bar's frame to y -24 moves the strip out of sight with it).
//
// It shows the top page's navigation item: the title (or title view) centred, the left items from
// x 16 (8 points between items; a fixed space adds its own width instead), the right items from
// the right edge inwards; without left items, a page above another gets the back button (an arrow,
// with the title of the lower page's back bar button item when it has one) unless it hides it.
// Titles and pictures of items and the back arrow are drawn in the tint colour.
//
// Look: each value set on the bar wins over the app-wide NavigationBarAppearance, which wins over
// the platform's defaults. Translucency decides where pages' views start (see
// NavigationController); the bar itself is painted opaque.
//
// Object names for tests: "NavigationBar", "NavigationBarStatusStrip", "NavigationBarTitle",
// "NavigationBarBackButton", "NavigationBarLeftItem<n>" and "NavigationBarRightItem<n>" (the
// buttons made for title and picture items; custom views keep their own names).
class NavigationBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kStatusBarHeight = 20;

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    static NavigationBarAppearance* appearance();

    QColor barTintColor() const;
    void setBarTintColor(const QColor& color);
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    QColor titleColor() const;
    void setTitleColor(const QColor& color);
    QFont titleFont() const;
    void setTitleFont(const QFont& font);
    bool isTranslucent() const;
    void setTranslucent(bool translucent);
    QPixmap backgroundImage() const;
    void setBackgroundImage(const QPixmap& image);
    // A colour (with its alpha) laid over the bar's background, strip included, until reset; an
    // invalid colour is none.
    QColor overlayColor() const { return m_overlayColor; }
    void setOverlayColor(const QColor& color);
    // Drops the overlay and a background picture set on this bar (the app-wide look shows again).
    void resetOverlay();

    // The items shown: `top` is the page's own, `back` the one below it (nullptr at the root).
    void setItems(NavigationItem* top, NavigationItem* back);

    // The strip painted above the bar.
    QWidget* statusBarStrip() const { return m_strip; }

    // The bar's natural frame in a view of `width`.
    static QRect defaultFrame(int width) { return QRect(0, kStatusBarHeight, width, kHeight); }

Q_SIGNALS:
    void backButtonPressed();
    // Translucency changed: the controller lays its pages out again.
    void translucentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintBackground(QPainter& painter, const QRect& barArea);
    void relayout();
    void syncStrip();
    QPushButton* buttonFor(BarButtonItem* item, const QString& name);
    QWidget* widgetFor(BarButtonItem* item, const QString& name);
    int layoutItems(const QList<BarButtonItem*>& items, bool fromLeft, const QString& namePrefix);
    void detachShownViews();

    std::optional<QColor> m_barTintColor;
    std::optional<QColor> m_tintColor;
    std::optional<QColor> m_titleColor;
    std::optional<QFont> m_titleFont;
    std::optional<bool> m_translucent;
    std::optional<QPixmap> m_backgroundImage;
    QColor m_overlayColor;

    QPointer<NavigationItem> m_top;
    QPointer<NavigationItem> m_back;
    QPointer<QWidget> m_strip;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_backButton = nullptr;
    QList<QPointer<QPushButton>> m_itemButtons; // made for title and picture items
    QList<QPointer<QWidget>> m_shownViews;      // custom views and the title view shown now
};
