// TAboutBox, the about window: the name, version, logo, dedication and how to reach the makers.
#pragma once

#include "core/clocks.h"
#include "ui/dialog.h"

class TTranImage;

namespace ui {
class GroupBox;
class Image;
class Label;
class Panel;
class PushButton;
} // namespace ui

class TAboutBox : public ui::Dialog {
    Q_OBJECT
public:
    TAboutBox(const core::Clocks &clocks, QWidget *parent = nullptr);

    void Button1Click(); // "OK"
    // Runs however the window closes.
    void FormClose();

    ui::Panel *Panel1 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::Label *ProductName = nullptr;
    ui::Label *Version = nullptr;
    ui::Label *Copyright = nullptr;
    ui::Image *Image2 = nullptr; // the icon, top left
    ui::Image *Image1 = nullptr; // the icon, top right
    TTranImage *TranImage1 = nullptr;
    ui::Label *Label7 = nullptr; // the dedication
    ui::GroupBox *GroupBox1 = nullptr;
    ui::Label *Label1 = nullptr; // in the group box
    ui::Label *Label2 = nullptr;
    ui::PushButton *Button1 = nullptr;

private:
    core::Clocks m_clocks;
};
