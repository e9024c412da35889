#pragma once

#include "mall/order/GoodsModel.h"
#include "platform/ui/lists/TableView.h"

#include <QPointer>
#include <QWidget>

class ShopCartView;

// The chosen-goods list of the basket bar: a translucent white view filled by a plain table that
// has no data source, so it shows no rows; setObjects() only keeps the list.
class OrderDetailListView final : public QWidget {
    Q_OBJECT
public:
    OrderDetailListView(const QRect& frame, const GoodsModelList& objects, bool canReorder = false,
                        QWidget* parent = nullptr);

    TableView* listTableView() const { return m_listTableView; }
    GoodsModelList objects() const { return m_objects; }
    void setObjects(const GoodsModelList& objects) { m_objects = objects; }
    // Nothing sets it.
    ShopCartView* shopCartView() const;

private:
    QPointer<TableView> m_listTableView;
    GoodsModelList m_objects;
    QPointer<ShopCartView> m_shopCartView;
};
