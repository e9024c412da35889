#pragma once

#include "PairingGuide.h"

#include "platform/services/AnimatedImageView.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The guide of a pairing page: the picture's container (sensorViewOutlet) with the picture
// (sensorImgOutlet) and, below it, the instruction text (sensorMsgLblOutlet). The picture keeps its
// own height and width and its lower edge stands lowerEdge points above the container's bottom
// (the values of the page's constraints); it is centred across.
class PairingGuideView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContainerHeight = 250;

    explicit PairingGuideView(QWidget* parent = nullptr);

    void showGuide(const PairingGuide& guide);

    QWidget* sensorViewOutlet() const { return m_container; }
    AnimatedImageView* sensorImgOutlet() const { return m_picture; }
    QLabel* sensorMsgLblOutlet() const { return m_text; }
    // The constraints' constants as set (0 until a sized guide is shown).
    double sensorImgHeight() const { return m_height; }
    double sensorImgWidth() const { return m_width; }
    double sensorImgDownLocation() const { return m_lowerEdge; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    QPointer<QWidget> m_container;
    QPointer<AnimatedImageView> m_picture;
    QPointer<QLabel> m_text;
    double m_height = 0;
    double m_width = 0;
    double m_lowerEdge = 0;
};
