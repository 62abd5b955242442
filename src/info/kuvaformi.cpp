// The picture window: its holders, its sizing to the picture, and the click that closes it.
#include "info/kuvaformi.h"

#include "core/dialogs.h"
#include "ui/image.h"

namespace {

ui::Image *holder(QWidget *parent, const char *name, int x, int y)
{
    auto *img = new ui::Image(parent, QString::fromLatin1(name));
    img->setAutoSize(true);
    img->move(x, y);
    img->hide();
    return img;
}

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
}

void TKuvaFormi::Show(const QImage &picture, const QString &caption)
{
    Image1->setPicture(picture);
    setWindowTitle(caption);
    if (picture.isNull()) {
        // Without a picture (its file missing or unreadable) the empty window must still close with
        // a click anywhere, not only where the last picture or a fresh item happened to reach.
        Image1->resize(kDesignWidth, kDesignHeight);
        setClientSize(kDesignWidth, kDesignHeight);
    } else {
        setOuterSize(Image1->width(), Image1->height());
    }
    showModal();
}

void TKuvaFormi::Image1Click() { closeModal(Accepted); }
