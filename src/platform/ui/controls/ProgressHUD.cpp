#include "platform/ui/controls/ProgressHUD.h"

#include "platform/foundation/Cancellable.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Window.h"

#include <QAbstractAnimation>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {
// The box keeps this much of the window's width free, and its texts this much of its own each side.
constexpr int kBoxMargin = 60;
constexpr int kTextMargin = 18;

// Little drawings for the kinds that have no picture of the app's own.
QString glyphFor(ProgressHUD::Kind kind) {
    switch (kind) {
    case ProgressHUD::Kind::Busy:
        return QStringLiteral("…");
    case ProgressHUD::Kind::Success:
        return QStringLiteral("✓");
    case ProgressHUD::Kind::Error:
        return QStringLiteral("✕");
    case ProgressHUD::Kind::Info:
        return QStringLiteral("i");
    default:
        return {};
    }
}
// The box's text labels wrap their lines evenly: a text that fits the widest label takes one line,
// a longer one lines of about the same width. (Left to itself, a wrapping label tries a half or a
// quarter of its widest and can leave a lone last character on a line of its own.)
void wrapEvenly(QLabel* label, int widest) {
    const QString text = label->text();
    const QFontMetricsF metrics(label->font());
    const auto advance = [&metrics](const QString& part) {
        return int(std::ceil(metrics.horizontalAdvance(part))) + 1;
    };
    int width = 0;
    for (const QString& line : text.split(u'\n'))
        width = qMax(width, advance(line));
    int widestCharacter = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0;
         from = to, to = characters.toNextBoundary())
        widestCharacter = qMax(widestCharacter, advance(text.mid(from, to - from)));
    const int lines = qMax(1, (width + widest - 1) / qMax(1, widest));
    // A line's share, and room for one more character where the breaks do not fall evenly.
    const int share = (width + lines - 1) / lines + (lines > 1 ? widestCharacter : 0);
    label->setMinimumWidth(qMin(widest, share));
}

// Whether `inner` is `outer` or lies in it (a child page, a page of its stack or tabs).
bool liesIn(const ViewController* inner, const ViewController* outer) {
    for (const ViewController* page = inner; page; page = page->parentViewController())
        if (page == outer) return true;
    return false;
}
} // namespace

ProgressHUD* ProgressHUD::shared() {
    return Singleton<ProgressHUD>::instance();
}

ProgressHUD::ProgressHUD() = default;

ProgressHUD::~ProgressHUD() {
    delete m_view;
}

void ProgressHUD::show(const QString& title, const QString& status, std::function<void()> cancel,
                       const QObject* owner) {
    ProgressHUD* hud = shared();
    if (hud->m_message && !ReplyAsker::askerCovered()) {
        // A message in its time stays; the wait shows after it.
        ViewController* over = PageInFront::page();
        hud->m_held = HeldWait{
            title, status,          std::move(cancel),  const_cast<QObject*>(owner), owner != nullptr,
            over,  over != nullptr, ++hud->m_generation};
        return;
    }
    hud->present(Kind::Busy, title, status, {}, std::move(cancel), 0, owner);
}

void ProgressHUD::showWaitFor(const QList<Cancellable*>& requests, const QString& status,
                              const QString& title, const QObject* owner) {
    QList<QPointer<Cancellable>> waited;
    for (Cancellable* request : requests)
        if (request) waited.append(request);
    show(
        title, status,
        [waited] {
            for (const QPointer<Cancellable>& request : waited)
                if (request) request->cancel();
        },
        owner);
}

void ProgressHUD::showClosable(const QString& status, const QString& title, const QObject* owner) {
    show(title, status, [] {}, owner);
}

void ProgressHUD::showSuccess(const QString& status, double seconds) {
    if (ResidentCancel::delivering()) return;
    shared()->present(Kind::Success, {}, status, {}, {}, seconds);
}

void ProgressHUD::showError(const QString& status, double seconds) {
    if (ResidentCancel::delivering()) return;
    shared()->present(Kind::Error, {}, status, {}, {}, seconds);
}

void ProgressHUD::showInfo(const QString& status, double seconds) {
    if (ResidentCancel::delivering()) return;
    shared()->present(Kind::Info, {}, status, {}, {}, seconds);
}

void ProgressHUD::showImage(const QString& imageName, const QString& status, double seconds) {
    if (ResidentCancel::delivering()) return;
    shared()->present(Kind::Image, {}, status, imageName, {}, seconds);
}

void ProgressHUD::dismiss(const QObject* owner) {
    ProgressHUD* hud = shared();
    if (hud->heldOf(owner)) hud->m_held.reset();
    if (hud->busyOf(owner)) hud->hide();
}

void ProgressHUD::dismiss() {
    ProgressHUD* hud = shared();
    hud->m_held.reset();
    hud->m_kept = {};
    hud->hide();
}

bool ProgressHUD::busyOf(const QObject* owner) const {
    return m_kind == Kind::Busy && endedBy(owner, m_ownerGiven, m_owner, m_shownOver);
}

bool ProgressHUD::heldOf(const QObject* owner) const {
    return m_held && endedBy(owner, m_held->ownerGiven, m_held->owner, m_held->shownOver);
}

bool ProgressHUD::endedBy(const QObject* by, bool ownerGiven, const QObject* owner,
                          const ViewController* over) {
    if (ownerGiven && owner) return owner == by;
    // A wait shown without an owner (or whose owner has gone) is the pages': the page that waits
    // may be under the one it was shown over (a pop-up of its own), so any page's dismiss ends it;
    // but a reply that came while its page was covered ends only a wait shown over that page, and
    // a reply asked from no page (sent as the app started, before a page showed; or its page has
    // gone) only a wait shown over no page.
    if (ReplyAsker::handling() && !ReplyAsker::asker()) return !over;
    if (!ReplyAsker::askerCovered()) return true;
    const auto* asker = qobject_cast<const ViewController*>(ReplyAsker::asker());
    return asker && over && (liesIn(over, asker) || liesIn(asker, over));
}

quint64 ProgressHUD::showing() {
    // A reply that came while its page was covered showed nothing: no showing is its own, and the
    // one in front is another's, which it must not end.
    if (ReplyAsker::askerCovered()) return 0;
    return shared()->currentShowing();
}

quint64 ProgressHUD::currentShowing() const {
    // A held wait that has come to show keeps the showing it was given when asked for.
    return m_heldShowing ? m_heldShowing : m_generation;
}

bool ProgressHUD::stillShows(quint64 showing) {
    const ProgressHUD* hud = shared();
    return showing != 0 &&
           ((hud->m_held && hud->m_held->generation == showing) || hud->currentShowing() == showing);
}

void ProgressHUD::dismissShowing(quint64 showing) {
    if (!stillShows(showing)) return;
    ProgressHUD* hud = shared();
    if (hud->m_held && hud->m_held->generation == showing)
        hud->m_held.reset();
    else
        hud->hide();
}

ViewController* ProgressHUD::shownOver() {
    return shared()->m_shownOver;
}

void ProgressHUD::dismissShownOver(const ViewController* page) {
    const auto over = [page](const ViewController* shown) {
        return !shown || liesIn(shown, page) || liesIn(page, shown);
    };
    ProgressHUD* hud = shared();
    if (hud->m_held && over(hud->m_held->shownOver)) hud->m_held.reset();
    if (hud->m_kind == Kind::Busy && over(hud->m_shownOver)) hud->hide();
}

void ProgressHUD::endMessage(quint64 message) {
    if (m_message != message) return;
    std::optional<HeldWait> held = std::exchange(m_held, std::nullopt);
    hide();
    // A held wait shows, unless what it was shown for has gone meanwhile: its owner, or the page
    // it was asked over.
    if (!held || (held->ownerGiven && !held->owner) || (held->overPage && !held->shownOver)) return;
    present(Kind::Busy, held->title, held->status, {}, std::move(held->cancel), 0, held->owner);
    m_shownOver = held->shownOver;
    m_heldShowing = held->generation;
}

void ProgressHUD::pageAppeared(const ViewController* page) {
    ProgressHUD* hud = shared();
    if (!page || hud->m_kept.page != page || !PageInFront::shows(page)) return;
    const Kept kept = std::exchange(hud->m_kept, {});
    hud->present(kept.kind, {}, kept.status, kept.image, {}, kept.seconds);
}

ProgressHUD::PresentationStyle ProgressHUD::presentationStyle() {
    return shared()->m_style;
}

void ProgressHUD::setPresentationStyle(PresentationStyle style) {
    shared()->m_style = style;
}

ProgressHUD::Kind ProgressHUD::kind() {
    return shared()->m_kind;
}
QString ProgressHUD::title() {
    return shared()->m_title;
}
QString ProgressHUD::status() {
    return shared()->m_status;
}
QString ProgressHUD::imageName() {
    return shared()->m_image;
}
bool ProgressHUD::hasCancel() {
    return bool(shared()->m_cancel);
}
bool ProgressHUD::waiting() {
    return shared()->m_kind == Kind::Busy || shared()->m_held;
}

bool ProgressHUD::pressCancel() {
    ProgressHUD* hud = shared();
    if (hud->m_kind != Kind::Busy || !hud->m_cancel) return false;
    std::function<void()> cancel = std::move(hud->m_cancel);
    hud->hide();
    // What the page does for the cancel (stop a load, show its reload button) tells no failure.
    const ResidentCancel::Delivery cancelled;
    cancel();
    return true;
}

void ProgressHUD::present(Kind kind, const QString& title, const QString& status, const QString& image,
                          std::function<void()> cancel, double autoDismissSeconds, const QObject* owner) {
    // A reply that came while its page was covered shows nothing over the page in front: the page
    // shows what it loaded when it is in front again, with the last message it was told.
    const auto* asker = qobject_cast<const ViewController*>(ReplyAsker::asker());
    if (ReplyAsker::askerCovered()) {
        if (kind != Kind::Busy) m_kept = {asker, kind, status, image, autoDismissSeconds};
        return;
    }
    if (asker && asker == m_kept.page) m_kept = {}; // something newer for the page
    // A message takes the place of a wait held behind the one before, as of a wait that shows.
    if (kind != Kind::Busy) m_held.reset();
    ++m_generation;
    m_heldShowing = 0;
    m_message = kind != Kind::Busy && autoDismissSeconds > 0 ? m_generation : 0;
    m_owner = const_cast<QObject*>(owner);
    m_ownerGiven = owner != nullptr;
    m_kind = kind;
    m_title = title;
    m_status = status;
    m_image = image;
    m_cancel = std::move(cancel);
    m_shownOver = PageInFront::page();
    const bool wasShown = m_view && m_view->isVisible();
    layoutView();
    fadeIn(wasShown);
    Q_EMIT changed();
    if (m_message)
        Timer::after(autoDismissSeconds, this, [this, message = m_message] { endMessage(message); });
}

void ProgressHUD::hide() {
    ++m_generation;
    m_heldShowing = 0;
    m_message = 0;
    const bool wasShown = m_kind != Kind::Hidden;
    // A second hide while the box fades (a page's dismiss after the cancel's, one load's end after
    // another's) leaves it as the first made it: a busy box's 取消 keeps taking the taps.
    if (wasShown) m_fadingBusy = m_kind == Kind::Busy;
    m_kind = Kind::Hidden;
    m_title.clear();
    m_status.clear();
    m_image.clear();
    m_cancel = nullptr;
    m_shownOver = nullptr;
    m_owner = nullptr;
    m_ownerGiven = false;
    removeView();
    if (wasShown) Q_EMIT changed();
}

void ProgressHUD::fadeIn(bool wasShown) {
    if (!m_view) return;
    m_view->clearMask();
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (m_style == PresentationStyle::Fade) {
        if (!wasShown) Animation::setAlpha(m_view, 0);
        // Also takes a box that is fading out back to full.
        if (m_fadeOut || Animation::currentAlpha(m_view) < 1)
            Animation::animate(FadeSeconds, {Animation::alpha(m_view, 1)}, {},
                               {0, QEasingCurve::InOutQuad, this});
    } else if (Animation::currentAlpha(m_view) < 1) {
        Animation::setAlpha(m_view, 1);
    }
}

void ProgressHUD::removeView() {
    if (!m_view || !m_view->isVisible()) return;
    if (m_style != PresentationStyle::Fade) {
        m_view->hide();
        return;
    }
    // The box fades out without holding the window's touches, but a touch on a busy box itself (its
    // 取消, as a finger meant it) goes nowhere; something shown meanwhile keeps it. A message's box
    // that fades holds nothing: what it told is read, and the page beneath is the finger's again.
    if (m_box && m_fadingBusy)
        m_view->setMask(m_box->geometry());
    else
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const quint64 generation = m_generation;
    m_fadeOut = Animation::animate(FadeSeconds, {Animation::alpha(m_view, 0)},
                                   [this, generation] {
                                       if (m_generation != generation || !m_view) return;
                                       m_view->hide();
                                       Animation::setAlpha(m_view, 1);
                                       m_view->clearMask();
                                       m_view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                                   },
                                   {0, QEasingCurve::InOutQuad, this});
}

void ProgressHUD::layoutView() {
    Window* window = Window::keyWindow();
    if (!window) return; // nothing to draw on; the state above is still kept
    if (!m_view || m_view->parentWidget() != window) {
        delete m_view;
        m_view = new QWidget;
        m_view->setObjectName(QStringLiteral("ProgressHUD"));
        // The cover swallows touches; the box sits in its middle.
        auto* outer = new QVBoxLayout(m_view);
        outer->setAlignment(Qt::AlignCenter);
        auto* box = new QWidget(m_view);
        m_box = box;
        box->setObjectName(QStringLiteral("ProgressHUDBox"));
        box->setStyleSheet(
            QStringLiteral("#ProgressHUDBox { background: rgba(0,0,0,190); border-radius: 10px; }"
                           "QLabel { color: white; } QPushButton { color: white; border: 1px solid white;"
                           " border-radius: 4px; padding: 3px 12px; background: transparent; }"));
        box->setMaximumWidth(window->width() - kBoxMargin);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(kTextMargin, 14, kTextMargin, 14);
        inner->setSpacing(8);
        m_picture = new QLabel(box);
        m_picture->setAlignment(Qt::AlignCenter);
        m_titleLabel = new QLabel(box);
        m_titleLabel->setObjectName(QStringLiteral("ProgressHUDTitle"));
        m_statusLabel = new QLabel(box);
        m_statusLabel->setObjectName(QStringLiteral("ProgressHUDStatus"));
        for (QLabel* label : {m_titleLabel.data(), m_statusLabel.data()}) {
            label->setTextFormat(Qt::PlainText); // often a server's text, shown as it is
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
        }
        QFont bold = m_titleLabel->font();
        bold.setBold(true);
        m_titleLabel->setFont(bold);
        m_cancelButton = new QPushButton(QStringLiteral("取消"), box);
        m_cancelButton->setObjectName(QStringLiteral("ProgressHUDCancel"));
        QObject::connect(m_cancelButton, &QPushButton::clicked, this, [] { pressCancel(); });
        inner->addWidget(m_picture);
        inner->addWidget(m_titleLabel);
        inner->addWidget(m_statusLabel);
        inner->addWidget(m_cancelButton, 0, Qt::AlignCenter);
        outer->addWidget(box);
        window->addOverlay(m_view);
    }
    m_view->setGeometry(window->rect());
    const QPixmap pixmap = m_kind == Kind::Image ? Image::named(m_image) : QPixmap();
    if (!pixmap.isNull()) {
        m_picture->setPixmap(pixmap);
    } else {
        m_picture->setPixmap({});
        m_picture->setText(glyphFor(m_kind));
        QFont f = m_picture->font();
        f.setPointSize(22);
        m_picture->setFont(f);
    }
    m_picture->setVisible(!pixmap.isNull() || !glyphFor(m_kind).isEmpty());
    m_titleLabel->setText(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
    m_statusLabel->setText(m_status);
    m_statusLabel->setVisible(!m_status.isEmpty());
    for (QLabel* label : {m_titleLabel.data(), m_statusLabel.data()})
        wrapEvenly(label, window->width() - kBoxMargin - 2 * kTextMargin);
    m_cancelButton->setVisible(m_kind == Kind::Busy && bool(m_cancel));
    m_view->show();
    window->raiseOverlays();
}
