#pragma once

#include "platform/ui/navigation/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// What a page shows in the navigation bar while it is the top page: a title or a title view, the
// left and right bar button items (left items from the left edge inwards, right items from the
// right edge inwards) and how the back button looks. Items and the title view given without a
// parent belong to the navigation item; an item dropped from it is deleted soon after unless it
// was set again.
class NavigationItem final : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Shown in place of the title, at its own size, centred in the bar. The widget is owned here.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    BarButtonItem* leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);

    BarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);

    // Hides the back button the bar shows when this page is above another (and has no left items).
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // The back button that pages pushed above this one show: its title goes next to the arrow.
    BarButtonItem* backBarButtonItem() const { return m_backItem; }
    void setBackBarButtonItem(BarButtonItem* item);

Q_SIGNALS:
    void changed();

private:
    void deleteReplacedTitleViews();
    void adopt(BarButtonItem* item);
    void releaseUnused(const QList<BarButtonItem*>& previous);
    bool uses(BarButtonItem* item) const;
    static QList<BarButtonItem*> live(const QList<QPointer<BarButtonItem>>& items);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<QWidget>> m_replacedTitleViews; // deleted at the loop's next turn, or with the item
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    QPointer<BarButtonItem> m_backItem;
    bool m_hidesBackButton = false;
};
