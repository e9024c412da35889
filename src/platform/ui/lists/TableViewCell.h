#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

// One row of a TableView, with the phone cell's parts: an image at the left, a text and a detail
// text (placed by the cell style), an accessory at the right (a disclosure chevron, a checkmark or a
// widget of the page's own), and a contentView that holds them and any custom children. Custom
// cells derive from it (or put their widgets into contentView()) and restore their reused state in
// prepareForReuse(). The table owns the cells that its data source hands it.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style {
        Default,  // image and text
        Value1,   // text at the left, grey detail at the right
        Value2,   // small blue text in a narrow left column, detail after it
        Subtitle, // text with the detail below it
    };
    Q_ENUM(Style)
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    Q_ENUM(AccessoryType)
    enum class SelectionStyle { None, Blue, Gray, Default };
    Q_ENUM(SelectionStyle)
    enum class EditingStyle { None, Delete, Insert };
    Q_ENUM(EditingStyle)

    explicit TableViewCell(QWidget* parent = nullptr);
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }

    QWidget* contentView() const { return m_contentView; }
    QLabel* textLabel() const { return m_textLabel; }
    // Always there; cells of the Default style never show it.
    QLabel* detailTextLabel() const { return m_detailTextLabel; }
    // Shows the picture set with setPixmap(); hidden while it has none.
    QLabel* imageView() const { return m_imageView; }

    void setAccessoryType(AccessoryType type);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    // White unless set; an invalid colour paints nothing (a clear cell).
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // Shown under the content, sized to the cell, while selected or highlighted (then in place of
    // the grey selection). The cell takes ownership.
    QWidget* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The table's editing mode, as shown in this cell (the round control at the left).
    bool isEditing() const { return m_editing; }
    // The delete button revealed by a swipe (or the editing control); nullptr while hidden.
    QPushButton* deleteConfirmationButton() const;

    // Called when the table takes the cell from its reuse pool for another row: clears selection,
    // highlight and a revealed delete button. Subclasses reset their own state and call this.
    virtual void prepareForReuse();
    // Places the built-in parts; runs on every resize and when a built-in label's text changes.
    // Subclasses that place custom children call this first.
    virtual void layoutSubviews();

Q_SIGNALS:
    void deleteConfirmationClicked();
    void editingControlClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TableView;
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    void setSeparator(bool visible, const QColor& color, const QMargins& inset);
    void setEditingState(bool editing, EditingStyle style);
    // Slides the content left by -offset points, revealing the delete button; 0 hides it.
    void setSwipeOffset(qreal offset, bool animated);
    qreal swipeOffset() const { return m_swipeOffset; }
    void setDeleteButtonTitle(const QString& title);
    qreal deleteButtonWidth() const;
    void applySwipeOffset(qreal offset);
    int accessoryWidth() const;
    void updateAccessory();
    void updateSelectedBackground();

    Style m_style = Style::Default;
    QString m_reuseIdentifier;
    QWidget* m_contentView;
    QLabel* m_textLabel;
    QLabel* m_detailTextLabel;
    QLabel* m_imageView;
    QLabel* m_accessoryLabel;
    QPointer<QWidget> m_accessoryView;
    QPointer<QWidget> m_selectedBackgroundView;
    AccessoryType m_accessoryType = AccessoryType::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_backgroundColor = Qt::white;
    bool m_selected = false;
    bool m_highlighted = false;
    QWidget* m_separator;
    QMargins m_separatorInset;
    bool m_editing = false;
    EditingStyle m_editingStyle = EditingStyle::None;
    QPushButton* m_editingControl = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QString m_deleteTitle;
    qreal m_swipeOffset = 0;
    QVariantAnimation* m_swipeAnimation = nullptr;
};
