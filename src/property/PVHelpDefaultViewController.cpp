/*
 * Shows one help answer as a title over a wrapped text. The opener sets both strings before the
 * page loads, since viewDidLoad() copies them into the labels once; later changes to the strings
 * do not reach the screen.
 */
#include "PVHelpDefaultViewController.h"

#include "PropertyLook.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {
constexpr int kHelpTextMargin = 15;

// The text as rich text with the answer's paragraph style over all of it.
QString styled(const QString& text) {
    QTextDocument document;
    // Taken as plain text, so a "<" in an answer stays a character, and each line break starts a
    // block of its own with its own indent.
    document.setPlainText(text);
    QTextCursor cursor(&document);
    // mergeBlockFormat() works on the selected blocks, so without this only the cursor's own
    // paragraph would get the style.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(8, QTextBlockFormat::LineDistanceHeight);
    format.setTextIndent(20);
    format.setRightMargin(3);
    format.setAlignment(Qt::AlignLeft);
    cursor.mergeBlockFormat(format);
    return document.toHtml();
}
} // namespace

PVHelpDefaultViewController::PVHelpDefaultViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVHelpDefaultViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    PropertyLook::filled(view, Qt::white)->setGeometry(view->rect());
    m_titleLabel = PropertyLook::label(view, 16, PropertyLook::textColor());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(kHelpTextMargin, 15, view->width() - 2 * kHelpTextMargin, 24);
    m_contentLabel = PropertyLook::label(view, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->move(kHelpTextMargin, 50);
    m_contentLabel->setFixedWidth(view->width() - 2 * kHelpTextMargin);
    setView(view);
}

void PVHelpDefaultViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("帮助"));
    // Only a null string counts as not set. Without a title the text is left out as well, even if
    // one was given.
    if (m_titleStr.isNull()) {
        m_titleLabel->clear();
        return;
    }
    m_titleLabel->setText(m_titleStr);
    if (m_contentStr.isNull()) {
        m_contentLabel->clear();
        return;
    }
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setText(styled(m_contentStr));
    // The width was fixed in loadView(), so this fits the height to the wrapped text.
    m_contentLabel->adjustSize();
}
