#include "ScreenChecks.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb) {
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double ratioOf(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text the widget shows, as set, and what a person reads of it.
QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    // A text field shows its placeholder while it is empty.
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    return {};
}

// Whether the label draws its text as markup.
bool drawsMarkup(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QString readableTextOf(const QWidget* widget) {
    QString text = textOf(widget);
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && drawsMarkup(label))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.trimmed();
}

QImage render(QWidget* window, const QRect& rect) {
    return window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

void setTextOf(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

// The widget's part of the window drawn without its text (a text field: without its text and its
// placeholder), which it then gets back.
QImage renderWithoutText(QWidget* widget, QWidget* window, const QRect& rect) {
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        const QString text = field->text();
        const QString placeholder = field->placeholderText();
        if (!text.isEmpty()) field->setText(QString());
        field->setPlaceholderText(QString());
        const QImage bare = render(window, rect);
        field->setPlaceholderText(placeholder);
        if (!text.isEmpty()) field->setText(text);
        return bare;
    }
    const QString text = textOf(widget);
    setTextOf(widget, QString());
    const QImage bare = render(window, rect);
    setTextOf(widget, text);
    return bare;
}

// The part of the window the widget may draw on: its frame, cut by every ancestor's.
QRect drawableRect(QWidget* widget, QWidget* window) {
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        rect &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return rect & window->rect();
}

// Whether anything the widget draws reaches the window: a loud patch over it changes no pixel
// when something else covers it (or it is wholly transparent).
bool isCovered(QWidget* widget, QWidget* window, const QRect& rect, const QImage& shown) {
    auto* patch = new QWidget(widget);
    patch->setAttribute(Qt::WA_StyledBackground);
    patch->setAutoFillBackground(true);
    patch->setStyleSheet(QStringLiteral("background-color: #ff00ff; border: none;"));
    patch->setGeometry(widget->rect());
    patch->show();
    patch->raise();
    const QImage patched = render(window, rect);
    delete patch;
    return patched == shown;
}

QString nameOf(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) name += QLatin1Char('#') + object->objectName();
    return name;
}

QString pathOf(const QWidget* widget) {
    QStringList names{nameOf(widget)};
    for (const QWidget* parent = widget->parentWidget(); parent && names.size() < 4;
         parent = parent->parentWidget())
        if (!parent->objectName().isEmpty()) names.prepend(nameOf(parent));
    return names.join(QStringLiteral(" > "));
}

bool isEditableInput(const QWidget* widget) {
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) return !field->isReadOnly();
    if (const auto* view = qobject_cast<const QPlainTextEdit*>(widget)) return !view->isReadOnly();
    if (const auto* view = qobject_cast<const QTextEdit*>(widget)) return !view->isReadOnly();
    return false;
}

// The best contrast of a text's pixels against what lies beneath them (1 when it drew nothing).
double bestContrast(const QImage& shown, const QImage& bare) {
    double best = 1;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* ink = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (ink[x] != under[x]) best = std::max(best, ratioOf(ink[x], under[x]));
    }
    return best;
}

// The contrast of a text's colour (its pixel that stands out most) against the worst of the grounds
// its pixels lie on (1 when it drew nothing).
double worstGround(const QImage& shown, const QImage& bare) {
    double best = 1;
    QRgb colour = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* ink = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (ink[x] == under[x] || ratioOf(ink[x], under[x]) <= best) continue;
            best = ratioOf(ink[x], under[x]);
            colour = ink[x];
        }
    }
    if (best == 1) return 1;
    double worst = best;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* ink = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (ink[x] != under[x]) worst = std::min(worst, ratioOf(colour, under[x]));
    }
    return worst;
}

// Every visible, enabled label and button with text, drawn with its text and without it; the
// texts whose measure of the two pictures is below the minimum.
QList<ScreenChecks::Finding> textsBelow(QWidget* window, double minimum,
                                        double (*measure)(const QImage& shown, const QImage& bare)) {
    QList<ScreenChecks::Finding> findings;
    if (!window || !window->isVisible()) return findings;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget) &&
            !qobject_cast<QLineEdit*>(widget))
            continue;
        if (!widget->isVisible() || !widget->isEnabled()) continue;
        const QString readable = readableTextOf(widget);
        if (readable.isEmpty()) continue;
        const QRect rect = drawableRect(widget, window);
        if (rect.isEmpty()) continue;

        // A text field's cursor blinks and moves with the text: it is no part of what is read.
        auto* field = qobject_cast<QLineEdit*>(widget);
        const bool wasReadOnly = field && field->isReadOnly();
        if (field) field->setReadOnly(true);
        const QImage shown = render(window, rect);
        const QImage bare = renderWithoutText(widget, window, rect);
        if (field) field->setReadOnly(wasReadOnly);

        const double ratio = measure(shown, bare);
        if (ratio >= minimum) continue;
        if (ratio == 1 && isCovered(widget, window, rect, shown)) continue;
        findings.append({pathOf(widget), readable, ratio});
    }
    return findings;
}

} // namespace

namespace ScreenChecks {

double contrastRatio(const QColor& a, const QColor& b) {
    return ratioOf(a.rgb(), b.rgb());
}

QList<Finding> unreadableTexts(QWidget* window, double minimum) {
    return textsBelow(window, minimum, bestContrast);
}

QList<Finding> textsWithUnreadableParts(QWidget* window, double minimum) {
    return textsBelow(window, minimum, worstGround);
}

QList<Finding> faintStamps(QWidget* window, double minimum) {
    QList<Finding> findings;
    if (!window || !window->isVisible()) return findings;
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    const auto showsPicture = [window](const QLabel* label) {
        return label->isVisible() && !label->pixmap().isNull() && label->text().isEmpty() &&
               !drawableRect(const_cast<QLabel*>(label), window).isEmpty();
    };
    for (QLabel* stamp : labels) {
        if (!showsPicture(stamp)) continue;
        const QRect rect = drawableRect(stamp, window);
        // A stamp lies wholly on a larger picture.
        const bool overPicture = std::any_of(labels.begin(), labels.end(), [&](QLabel* picture) {
            const QRect under =
                picture != stamp && showsPicture(picture) ? drawableRect(picture, window) : QRect();
            return under.contains(rect) && under != rect && !stamp->isAncestorOf(picture);
        });
        if (!overPicture) continue;
        // A ground for a text laid over it (a state's badge under its label): the text checks read
        // that text.
        const bool underText = std::any_of(labels.begin(), labels.end(), [&](QLabel* text) {
            return text != stamp && text->isVisible() && !text->text().trimmed().isEmpty() &&
                   drawableRect(text, window).intersects(rect) && !text->isAncestorOf(stamp);
        });
        if (underText) continue;
        // Its ink: the pixels where its picture is at least half opaque, as the window shows them
        // (a translucent disc darkens the product under it; an edge's faint blend is no ink).
        const QImage shown = render(window, rect);
        const QRect contents = stamp->contentsRect();
        QImage picture = stamp->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QRect drawn;
        if (stamp->hasScaledContents()) {
            picture = picture.scaled(contents.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            drawn = contents;
        } else {
            picture.setDevicePixelRatio(1);
            const QSize size = stamp->pixmap().deviceIndependentSize().toSize();
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            drawn = QStyle::alignedRect(stamp->layoutDirection(), stamp->alignment(), size, contents);
        }
        const QPoint origin = stamp->mapTo(window, drawn.topLeft()) - rect.topLeft();
        const QPixmap own = stamp->pixmap();
        stamp->setPixmap(QPixmap());
        const QImage bare = render(window, rect);
        stamp->setPixmap(own);
        double lightest = -1;
        double darkest = 2;
        double ink = 0;
        double ground = 0;
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                if (qAlpha(picture.pixel(x, y)) < 128 || !shown.rect().contains(at)) continue;
                const double light = luminance(shown.pixel(at));
                lightest = std::max(lightest, light);
                darkest = std::min(darkest, light);
                ink += light;
                ground += luminance(bare.pixel(at));
                ++count;
            }
        if (count == 0) continue; // covered, or drawn on nothing
        // Its own contrast, or, for a mark of one colour (an icon), its contrast with the picture
        // beneath.
        const double inner = (lightest + 0.05) / (darkest + 0.05);
        const double inkLight = ink / count + 0.05;
        const double groundLight = ground / count + 0.05;
        const double ratio =
            std::max(inner, std::max(inkLight, groundLight) / std::min(inkLight, groundLight));
        if (ratio < minimum) findings.append({pathOf(stamp), QStringLiteral("(stamp)"), ratio});
    }
    return findings;
}

QString describe(const Finding& finding) {
    return QStringLiteral("%1 \"%2\": contrast %3:1")
        .arg(finding.widget, finding.text, QString::number(finding.ratio, 'f', 2));
}

QStringList labelsOverInputs(QWidget* window) {
    QStringList findings;
    if (!window || !window->isVisible()) return findings;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* input : widgets) {
        if (!isEditableInput(input) || !input->isVisible() || !input->isEnabled()) continue;
        const QRect inputRect = drawableRect(input, window);
        if (inputRect.isEmpty()) continue;
        for (QWidget* widget : widgets) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (!label || !label->isVisible() || input->isAncestorOf(label) || label->isAncestorOf(input))
                continue;
            const QRect overlap = inputRect & drawableRect(label, window);
            if (overlap.isEmpty()) continue;
            // Where a tap on that part of the input goes, and where it would go if the label let
            // it through: a label on a page that covers the input's page takes the tap rightly.
            const QPoint point = overlap.center();
            QWidget* hit = window->childAt(point);
            if (!hit || (hit != label && !label->isAncestorOf(hit))) continue;
            const bool wasTransparent = label->testAttribute(Qt::WA_TransparentForMouseEvents);
            label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            QWidget* without = window->childAt(point);
            label->setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
            if (without && (without == input || input->isAncestorOf(without)))
                findings.append(pathOf(label) + QStringLiteral(" takes the taps of ") + pathOf(input));
        }
    }
    return findings;
}

QStringList textsShownAsMarkup(QWidget* root, const QString& markup) {
    QStringList findings;
    if (!root) return findings;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->text().contains(markup) && drawsMarkup(label))
            findings.append(pathOf(label) + QStringLiteral(" \"") + label->text() + QLatin1Char('"'));
    return findings;
}

} // namespace ScreenChecks
