/*
 * Stacks form rows by plain geometry, without a Qt layout. addRow and setAccessory change m_rows,
 * a resize brings a new width, and each of these ends in layoutRows, which places every row again
 * from the top.
 */
#include "FormBox.h"

#include "FormParts.h"
#include "platform/ui/animation/Animation.h"

#include <QLabel>
#include <QLineEdit>

FormBox::FormBox(QWidget* parent)
    : QWidget(parent) {
    Animation::setBackgroundColor(this, Qt::white);
}

QLineEdit* FormBox::addRow(const QString& title, const QString& name, const QString& placeholder,
                           bool secret) {
    Row row;
    row.title = FormParts::titleLabel(this, title);
    row.field = FormParts::plainField(this, name, placeholder);
    if (secret) row.field->setEchoMode(QLineEdit::Password);
    // Tested before the append, so the first row gets no line and its `line` stays null;
    // layoutRows relies on that.
    if (!m_rows.isEmpty()) row.line = FormParts::line(this);
    m_rows.append(row);
    layoutRows();
    return row.field;
}

void FormBox::setAccessory(QLineEdit* field, QWidget* control) {
    for (Row& row : m_rows) {
        if (row.field != field) continue;
        control->setParent(this);
        row.accessory = control;
        control->show();
    }
    layoutRows();
}

void FormBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void FormBox::layoutRows() {
    const int w = width();
    int y = 0;
    for (const Row& row : m_rows) {
        if (row.line) row.line->setGeometry(FormParts::kTitleX, y, w - FormParts::kTitleX, 1);
        row.title->setGeometry(FormParts::kTitleX, y, FormParts::kFieldX - FormParts::kTitleX, kRowHeight);
        int fieldRight = w - FormParts::kTitleX;
        if (row.accessory) {
            // With w = 375 the control starts at 375 - 90 - 15 = 270 and is 30 high; the field
            // then ends at 262, so it is 162 wide instead of 260.
            row.accessory->setGeometry(w - kSendWidth - FormParts::kTitleX, y + 9, kSendWidth,
                                       kRowHeight - 18);
            fieldRight = row.accessory->x() - 8;
        }
        row.field->setGeometry(FormParts::kFieldX, y, fieldRight - FormParts::kFieldX, kRowHeight);
        y += kRowHeight;
    }
}
