#pragma once

#include "LSADImage.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class MallHomeHost;
class LSTapView;
class QAbstractButton;
class QLabel;
class QPushButton;

// What the mall home's tiled templates (LSTemplateViewA ... D) share, beside how they are made
// (TemplateDesign): a header with the
// template's name and a more control ("更多"), and tiles placed by their "sequence" number. Each
// tile place is a tap view (LSTapView) holding a name label, a subtitle label (not on place 1)
// and a picture that shows the place's placeholder until the image server's picture arrives.
//
// Filling (showWithData): the header shows the record's contentName; the more control hands the
// record to the page's pushToCategory; each tile dictionary whose "sequence", as text, names a
// place fills that place (a later tile with the same sequence wins) and its tap hands the
// dictionary to the page's configAndPush (the page as MallHomeHost; a tap after it has gone does
// nothing). Tiles that name no place are skipped; a place no tile
// names keeps its design (empty labels, the placeholder) and its tap does nothing.
//
// The design is laid out in points for a 320-point screen and scaled to the view's width; the
// header band is 36 points at every width.
class LSTemplateTileView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 36;
    static constexpr double kDesignWidth = 320;
    static inline const QString kMoreTitle = QStringLiteral("更多");
    // The placeholders, named by their design sizes: the tall tile 1 and the smaller tiles.
    static inline const QString kTallPicture = QStringLiteral("moren_temp108W150H");
    static inline const QString kWidePicture = QStringLiteral("moren_temp80W74H");
    static inline const QString kSmallPicture = QStringLiteral("moren_temp76W50H");
    // The width of tile 1 in the design.
    static constexpr double kLeftDesignWidth = 120;

    // A design height H on a screen `width` points wide: H × width / 320.
    static double scaledHeight(double designHeight, double width) {
        return designHeight * width / kDesignWidth;
    }

    struct Place {
        QString sequence;
        QPointer<LSTapView> tapView;
        QPointer<QLabel> nameLabel;
        QPointer<QLabel> subtitleLabel; // none on place 1
        QPointer<QLabel> pictureView;
        QString placeholder;
    };

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* moreButton() const { return m_moreButton; }
    // The place a sequence text names, or nullptr.
    const Place* place(const QString& sequence) const;
    QList<Place> places() const { return m_places; }

    std::function<void()> clickBlock() const { return m_clickBlock; }
    void setClickBlock(std::function<void()> block) { m_clickBlock = std::move(block); }

    // Fills the view from a template record; `ctrl` is the page its taps go to.
    void showWithData(const LSADImage& record, MallHomeHost* ctrl);
    // The more control's action: runs clickBlock when one is set.
    void clickMoreAction(QAbstractButton* sender);

    // The nib's view: the design at (0, 0, screen width, the class's height for it), its
    // separators drawn (awakeFromNib).
    void awakeFromNib();

protected:
    explicit LSTemplateTileView(QWidget* parent = nullptr);

    // Draws the separators (once, from awakeFromNib).
    virtual void addLineView() = 0;
    // The header's title and more control across a header `width` points wide.
    void layoutHeader(int width);
    // The measures a layout starts from: the view's width, the body's height below the header,
    // tile 1's width at the left and the width right of it.
    struct Frame {
        int width = 0;
        int body = 0;
        int left = 0;
        int right = 0;
    };
    // Places `header` as the band across the top, lays out its title and more control, and
    // gives the measures for the rest.
    Frame layoutFrame(QWidget* header);

    // Makes the header (title and more control) in `header`.
    void makeHeader(QWidget* header);
    // The 36-point band at the top of the view holding the header ("headerView").
    QWidget* makeHeaderBand();
    // Makes tile place `sequence` in `parent`, its tap view and labels named as given (an empty
    // subtitle name: no subtitle label).
    LSTapView* addPlace(QWidget* parent, int sequence, const char* tapName, const char* nameName,
                        const char* subtitleName, const char* pictureName, const QString& placeholder);
    // Places the sub-views for the view's current size (called at each resize).
    virtual void layoutDesign() = 0;
    // A design length (points at 320) at the view's width.
    double scaled(double designPoints) const;
    // Lays out a tile's inside: tall (place 1) with the picture above the name, else the name
    // and subtitle at the top and the picture, at the aspect of its design size, below them.
    void layoutTile(const Place& place, bool tall, const QSizeF& pictureDesign) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_moreButton;
    QList<Place> m_places;
    std::function<void()> m_clickBlock;
    bool m_awoken = false;
};
