// The picture window: its holders, its sizing to the picture, the hint over it, and the click that closes it.
#include "info/kuvaformi.h"

#include "core/dialogs.h"
#include "ui/fonts.h"
#include "ui/image.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

ui::Image *holder(QWidget *parent, const char *name, int x, int y)
{
    auto *img = new ui::Image(parent, QString::fromLatin1(name));
    img->setAutoSize(true);
    img->move(x, y);
    img->hide();
    return img;
}

constexpr int kHintHeight = 24;

} // namespace

TKuvaFormi::TKuvaFormi(QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KuvaFormi"))
{
    core::setUpWindow(this, QStringLiteral("Kaatola"), kDesignWidth, kDesignHeight, ui::clBtnFace);
    Image1 = new ui::Image(this, QStringLiteral("Image1"));
    Image1->setAutoSize(true);
    Image1->move(0, 0);
    Image1->setOnClick([this] { Image1Click(); });
    AlkuImage = holder(this, "AlkuImage", 553, 8);
    KuolemaImage = holder(this, "KuolemaImage", 553, 32);
    LoppuImage = holder(this, "LoppuImage", 553, 56);

    // Drawn over the picture rather than into it, so a picture file of the player's own gets it too;
    // clicks go through it to the picture.
    HintLabel = new QLabel(Image1);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    HintLabel->setAlignment(Qt::AlignCenter);
    HintLabel->setFont(ui::timesFont(15, true));
    HintLabel->setAutoFillBackground(true);
    QPalette pal = HintLabel->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, 150));
    pal.setColor(QPalette::WindowText, Qt::white);
    HintLabel->setPalette(pal);
    HintLabel->hide();
}

QString TKuvaFormi::startHint() { return QStringLiteral("Napsauta tai paina Enter aloittaaksesi"); }

void TKuvaFormi::Show(const QImage &picture, const QString &caption, const QString &hint)
{
    Image1->setPicture(picture);
    setWindowTitle(caption);
    HintLabel->setText(hint);
    HintLabel->setVisible(!hint.isEmpty());
    if (picture.isNull()) {
        // Without a picture (its file missing or unreadable) the empty window must still close with
        // a click anywhere, not only where the last picture or a fresh item happened to reach.
        Image1->resize(kDesignWidth, kDesignHeight);
        setClientSize(kDesignWidth, kDesignHeight);
    } else {
        setOuterSize(Image1->width(), Image1->height());
    }
    showModal();
    Image1->clear(); // a picture shown once a game is not kept beside it
}

void TKuvaFormi::Image1Click() { closeModal(Accepted); }

void TKuvaFormi::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
            e->accept();
            Image1Click();
            return;
        }
        break;
    default: break;
    }
    ui::Dialog::keyPressEvent(e);
}

void TKuvaFormi::resizeEvent(QResizeEvent *e)
{
    ui::Dialog::resizeEvent(e);
    placeHint();
}

// Along the bottom of the inside of the window: the frame covers the rest of the picture.
void TKuvaFormi::placeHint() { HintLabel->setGeometry(0, height() - kHintHeight, width(), kHintHeight); }
