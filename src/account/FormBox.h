#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// The white box of form rows that the registration, password and phone pages lay out: each row a
// title on the left and its field, with a hairline between rows; a row may end in a control at
// its right edge (the get-code button). Rows are kRowHeight high; the box lays them out whenever
// it is resized. Rows are made of FormParts; fields take the keyboard on a tap.
class FormBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    static constexpr int kSendWidth = 90;

    explicit FormBox(QWidget* parent = nullptr);

    // A new row at the bottom; its field has the object name `name`.
    QLineEdit* addRow(const QString& title, const QString& name, const QString& placeholder,
                      bool secret = false);
    // Puts `control` at the right end of the field's row (kSendWidth wide).
    void setAccessory(QLineEdit* field, QWidget* control);
    int preferredHeight() const { return int(m_rows.size()) * kRowHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QPointer<QLabel> title;
        QPointer<QLineEdit> field;
        QPointer<QWidget> accessory;
        QPointer<QWidget> line;
    };
    void layoutRows();

    QList<Row> m_rows;
};
