/*
 * Loads a fixed text from a file path built into the class and shows it in a read-only text view,
 * made when the page's view loads.
 */
#include "PVUserProtocolVC.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>

QString PVUserProtocolVC::agreementText() {
    QFile file(kTextPath);
    // A file that cannot be opened gives a null string, so the page then shows an empty view.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The file ends its last line; the text does not.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

PVUserProtocolVC::PVUserProtocolVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVUserProtocolVC::~PVUserProtocolVC() = default;

// Null until viewDidLoad has run, and null again once the widget is destroyed with its parent
// view, because the member is a QPointer.
QPlainTextEdit* PVUserProtocolVC::textView() const {
    return m_textView;
}

void PVUserProtocolVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("用户协议"));
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    m_textView = new QPlainTextEdit(view());
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setGeometry(0, 0, Screen::width(), Screen::height() - 64);
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(Font::systemFontOfSize(14));
    // The text keeps clear of the screen's edges, as the app's other pages of text do.
    m_textView->document()->setDocumentMargin(kTextMargin);
    m_textView->setPlainText(agreementText());
    m_textView->show();
}
