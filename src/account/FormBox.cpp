#include "FormBox.h"

#include "SmsCountdown.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {
constexpr int kTitleX = 15;
constexpr int kFieldX = 100;
const QColor kTitleColor(0x33, 0x33, 0x33);
const QColor kLineColor = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
const QColor kSendTitleColor(48, 32, 28);
const QColor kAccent = QColor::fromRgbF(1.0f, 0.753f, 0.0f);

void setTextColors(QWidget* widget, const QColor& text, const QColor& disabledText = QColor()) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    if (disabledText.isValid()) palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    widget->setPalette(palette);
}
} // namespace

FormBox::FormBox(QWidget* parent)
    : QWidget(parent) {
    Animation::setBackgroundColor(this, Qt::white);
}

QLineEdit* FormBox::addRow(const QString& title, const QString& name, const QString& placeholder,
                           bool secret) {
    Row row;
    row.title = new QLabel(title, this);
    row.title->setFont(Font::systemFontOfSize(15));
    setTextColors(row.title, kTitleColor);

    row.field = new QLineEdit(this);
    row.field->setObjectName(name);
    row.field->setPlaceholderText(placeholder);
    row.field->setFrame(false);
    row.field->setFont(Font::systemFontOfSize(15));
    row.field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    row.field->setFocusPolicy(Qt::ClickFocus); // editing begins with a tap
    if (secret) row.field->setEchoMode(QLineEdit::Password);

    if (!m_rows.isEmpty()) {
        row.line = new QWidget(this);
        Animation::setBackgroundColor(row.line, kLineColor);
    }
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
        if (row.line) row.line->setGeometry(kTitleX, y, w - kTitleX, 1);
        row.title->setGeometry(kTitleX, y, kFieldX - kTitleX, kRowHeight);
        int fieldRight = w - kTitleX;
        if (row.accessory) {
            row.accessory->setGeometry(w - kSendWidth - kTitleX, y + 9, kSendWidth, kRowHeight - 18);
            fieldRight = row.accessory->x() - 8;
        }
        row.field->setGeometry(kFieldX, y, fieldRight - kFieldX, kRowHeight);
        y += kRowHeight;
    }
}

QPushButton* FormBox::makeSendCodeButton(QWidget* parent) {
    auto* button = new QPushButton(SmsCountdown::kGetCodeTitle, parent);
    button->setObjectName(QStringLiteral("sendMsgBtn"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(13));
    setTextColors(button, kSendTitleColor, QColor(0x99, 0x99, 0x99));
    return button;
}

QPushButton* FormBox::makeMainButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(16));
    setTextColors(button, Qt::white, QColor(255, 255, 255, 150));
    Layer::of(button)->setBackgroundColor(kAccent);
    return button;
}
