// Gauges: a progress indicator drawn as a bar or a pie, without text.
#pragma once

#include "colors.h"

#include <QString>
#include <QWidget>

namespace ui {

// Minimum 0, maximum 100, progress 0, foreground black on a white background, bar kind, with a
// one-pixel black border: set what the window needs.
class Gauge : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bar, Pie };

    explicit Gauge(QWidget *parent = nullptr, const QString &name = QString());

    void setKind(Kind k);
    Kind kind() const { return m_kind; }

    // A progress below the minimum or above the maximum is ignored: the progress stays as it was.
    void setProgress(int value);
    int progress() const { return m_progress; }

    // A minimum above the maximum (or a maximum below the minimum) is ignored. A progress that falls
    // outside the new range is moved to its nearest end.
    void setMinValue(int v);
    void setMaxValue(int v);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }

    // The filled share, 0 to 1: (progress − minimum) / (maximum − minimum); 0 for an empty range.
    double fraction() const;

    void setForeColor(TColor c);
    void setBackColor(TColor c);
    TColor foreColor() const { return m_fore; }
    TColor backColor() const { return m_back; }

    // Colour around a pie (outside the circle); by default the parent shows through.
    void setColor(TColor c);
    void setBorder(bool on);
    bool hasBorder() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind m_kind = Kind::Bar;
    int m_min = 0;
    int m_max = 100;
    int m_progress = 0;
    TColor m_fore = clBlack;
    TColor m_back = clWhite;
    TColor m_color = clBtnFace;
    bool m_hasColor = false;
    bool m_border = true;
};

} // namespace ui
