/*
 * Asks the user over a page whether to log in, and carries out the answer. Both forms of
 * louOutWithVC() store the page and the flags and then go through show(). When the view is loaded,
 * loadView() finds its widgets by object name, and viewDidLoad() adjusts the message and connects
 * the buttons. A click ends in touchUpInAction(), which closes the pop-up and may present the
 * login pages or pop a page. The page is held weakly, so once it is gone neither show() nor an
 * answer does anything.
 */
#include "logOutAlertViewController.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Tag.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kWidth = 270;
constexpr int kHeight = 150;
constexpr int kAnswerButtonHeight = 44;
constexpr int kMessageTop = 20;
constexpr int kNibMessageHeight = 70;
const QColor kHairlineColor = QColor::fromRgbF(0.85f, 0.85f, 0.85f);
const QColor kLoginAnswerColor(0xFF, 0x9C, 0x00);

// The object name is what loadView() looks the button up by, and the tag is what touchUpInAction()
// decides on; changing either here means changing it there.
QPushButton* answerButton(QWidget* parent, const QString& title, const QString& name, int tag,
                          const QColor& color) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(16));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(color.name()));
    Tag::set(button, tag);
    return button;
}

QWidget* hairline(QWidget* parent, const QRect& frame) {
    auto* line = new QWidget(parent);
    Animation::setBackgroundColor(line, kHairlineColor);
    line->setGeometry(frame);
    return line;
}

PopupPresenter::Options popupOptions() {
    PopupPresenter::Options options;
    options.dismissOnTapOutside = false; // one of the two buttons answers
    return options;
}
} // namespace

QWidget* logOutAlertViewController::loadNibView() {
    auto* view = new QWidget;
    view->setObjectName(QLatin1String(kNibName));
    view->resize(kWidth, kHeight);
    Animation::setBackgroundColor(view, Qt::white);

    auto* message = new QLabel(kNibMessage, view);
    message->setObjectName(QStringLiteral("alertTextView"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setFont(Font::systemFontOfSize(15));
    message->setGeometry(15, kMessageTop, kWidth - 30, kNibMessageHeight);

    // 150 - 44 puts the horizontal line at 106, and the buttons fill 107 to 150 below it. Across,
    // the left button covers 0 to 135, the upright line takes one point, and the right button
    // covers 136 to 270.
    const int buttonsTop = kHeight - kAnswerButtonHeight;
    hairline(view, QRect(0, buttonsTop, kWidth, 1));
    hairline(view, QRect(kWidth / 2, buttonsTop, 1, kAnswerButtonHeight));
    answerButton(view, QStringLiteral("取消"), QStringLiteral("leftBtn"), 0, QColor(0x66, 0x66, 0x66))
        ->setGeometry(0, buttonsTop + 1, kWidth / 2, kAnswerButtonHeight - 1);
    answerButton(view, QStringLiteral("去登录"), QStringLiteral("rightBtn"), 1, kLoginAnswerColor)
        ->setGeometry(kWidth / 2 + 1, buttonsTop + 1, kWidth / 2 - 1, kAnswerButtonHeight - 1);
    return view;
}

logOutAlertViewController::logOutAlertViewController(QObject* parent)
    : ViewController(parent) {}

logOutAlertViewController::~logOutAlertViewController() = default;

void logOutAlertViewController::loadView() {
    QWidget* view = Nib::load(QLatin1String(kNibName));
    // The widget pointers stay null on this path, which is why viewDidLoad() tests them before
    // use.
    if (!view) return ViewController::loadView(); // not registered: an empty page, and a log line
    m_leftBtn = view->findChild<QPushButton*>(QStringLiteral("leftBtn"));
    m_rightBtn = view->findChild<QPushButton*>(QStringLiteral("rightBtn"));
    m_alertTextView = view->findChild<QLabel*>(QStringLiteral("alertTextView"));
    if (m_alertTextView) m_textViewHight = m_alertTextView->height();
    setView(view);
}

void logOutAlertViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    Layer* layer = Layer::of(view());
    layer->setCornerRadius(5);
    layer->setMasksToBounds(true);
    // Read when the view loads, so m_isNotLog has to be set before show(), as the three-argument
    // louOutWithVC() does.
    if (m_isNotLog && m_alertTextView) {
        m_textViewHight = kNotLoggedInMessageHeight;
        m_alertTextView->setText(kNotLoggedInMessage);
        layoutMessage();
    }
    for (QPushButton* button : {m_leftBtn.data(), m_rightBtn.data()}) {
        if (button) connect(button, &QPushButton::clicked, this, [this, button] { touchUpInAction(button); });
    }
}

void logOutAlertViewController::layoutMessage() {
    QRect frame = m_alertTextView->geometry();
    frame.setHeight(m_textViewHight);
    // The message stays centred above the buttons.
    frame.moveTop((view()->height() - kAnswerButtonHeight - m_textViewHight) / 2);
    m_alertTextView->setGeometry(frame);
}

// Leaves m_isNotLog untouched, so a new object keeps the nib's own message.
void logOutAlertViewController::louOutWithVC(ViewController* vc, bool back) {
    m_currVC = vc;
    m_isBack = back;
    PopupPresenter::dismissAllPopupViewControllers(vc, false);
    show();
}

// Unlike the two-argument form, this one does not close pop-ups that are already over the page.
void logOutAlertViewController::louOutWithVC(ViewController* vc, bool back, bool noLog) {
    m_isNotLog = noLog;
    m_currVC = vc;
    m_isBack = back;
    show();
}

void logOutAlertViewController::show() {
    if (m_currVC) PopupPresenter::presentPopupViewController(m_currVC, this, popupOptions());
}

void logOutAlertViewController::touchUpInAction(QAbstractButton* sender) {
    // The page and the back flag are copied before the dismissal, so neither has to be read from
    // this object afterwards.
    const QPointer<ViewController> page = m_currVC;
    if (!page) return;
    const bool back = m_isBack;
    PopupPresenter::dismissPopupViewController(page);
    // Tag 0 is the cancel answer and skips the login; if the scene cannot be made, nothing is
    // presented.
    if (Tag::of(sender) != 0) {
        if (ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi))
            page->presentViewController(login, true);
    }
    // Applies to both answers: with the flag set, the navigation controller pops even when the
    // login pages have just been presented. A page outside a navigation controller stays where it
    // is.
    if (back && page->navigationController()) page->navigationController()->popViewControllerAnimated(true);
}
