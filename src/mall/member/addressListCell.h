#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/RowStrip.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QAbstractButton;
class QLabel;
class QPushButton;

// What a delivery address row tells its list: a tap on the row (tag 0) or on one of its action
// buttons (the button's tag).
class addressListCellDelegate {
public:
    virtual ~addressListCellDelegate() = default;
    virtual void didSelectRow(const IndexPath& indexPath, int touchTag) = 0;
};

// One delivery address in the list: house number, receiver and phone, the default mark, on a strip
// as wide as the row plus two 66-point action buttons ("设为默认", tag 5; "删除", tag 6) that a
// sideways swipe reveals.
//
// Object names: "baseScrollView", "addressLable", "nameLable", "phoneLable", "smbleLable",
// "defaultBtn", "deleteBtn".
class addressListCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("addressListCell");
    static constexpr int kRowHeight = 66;
    static constexpr int kActionWidth = 66;
    static constexpr int kDefaultTag = 5;
    static constexpr int kDeleteTag = 6;

    explicit addressListCell(QWidget* parent = nullptr);
    ~addressListCell() override;

    // Shows the record: "houseNumber", "consignee", "phone", the mark for a default address.
    void setAddress(const QVariantMap& address);

    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }
    addressListCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(addressListCellDelegate* delegate) { m_delegate = delegate; }

    RowStrip* baseScrollView() const { return m_baseScrollView; }
    QLabel* addressLable() const { return m_addressLable; }
    QLabel* nameLable() const { return m_nameLable; }
    QLabel* phoneLable() const { return m_phoneLable; }
    QLabel* smbleLable() const { return m_smbleLable; }
    QPushButton* actionButton(int tag) const;

    void didSelectAction(QAbstractButton* sender);
    void didSeletRow();

protected:
    void layoutSubviews() override;

private:
    QPushButton* makeAction(const QString& title, const QString& name, int tag, const QColor& colour);

    IndexPath m_indexPath;
    addressListCellDelegate* m_delegate = nullptr; // the list page, which outlives its rows
    QPointer<RowStrip> m_baseScrollView;
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_addressLable;
    QPointer<QLabel> m_nameLable;
    QPointer<QLabel> m_phoneLable;
    QPointer<QLabel> m_smbleLable;
    QPointer<QWidget> m_line;
    QPointer<QPushButton> m_defaultBtn;
    QPointer<QPushButton> m_deleteBtn;
};
