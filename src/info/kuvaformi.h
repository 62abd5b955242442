// TKuvaFormi, the picture window: the start, death and end pictures shown at their own size.
#pragma once

#include "ui/dialog.h"

#include <QImage>
#include <QString>

class QLabel;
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
    // empty picture gets the window's design size. A hint, when given, is written across the bottom
    // of what shows of the picture. Returns when the window has closed, and lets go of the picture.
    void Show(const QImage &picture, const QString &caption, const QString &hint = QString());

    // A click on the picture, Enter or Space.
    void Image1Click();

    ui::Image *Image1 = nullptr;
    // Hidden holders of the three pictures, each filled while its picture is shown.
    ui::Image *AlkuImage = nullptr;
    ui::Image *KuolemaImage = nullptr;
    ui::Image *LoppuImage = nullptr;
    // The line over the picture's bottom edge; hidden without a hint.
    QLabel *HintLabel = nullptr;

    // The start picture's hint.
    static QString startHint();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeHint();
};
