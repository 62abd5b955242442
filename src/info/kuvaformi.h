// TKuvaFormi, the picture window: the start, death and end pictures shown at their own size.
#pragma once

#include "ui/dialog.h"

#include <QImage>
#include <QString>

namespace ui {
class Image;
}

class TKuvaFormi : public ui::Dialog {
    Q_OBJECT
public:
    // The size the window has without a picture.
    static constexpr int kDesignWidth = 577;
    static constexpr int kDesignHeight = 445;

    explicit TKuvaFormi(QWidget *parent = nullptr);

    // Shows the picture with the caption; the window's outer size, frame and title bar included, is
    // the picture's size, so the frame takes its room from the picture's right and bottom edges. An
    // empty picture gets the window's design size. Returns when the window has closed.
    void Show(const QImage &picture, const QString &caption);

    void Image1Click();

    ui::Image *Image1 = nullptr;
    // Hidden holders of the three pictures, filled once at start-up.
    ui::Image *AlkuImage = nullptr;
    ui::Image *KuolemaImage = nullptr;
    ui::Image *LoppuImage = nullptr;
};
