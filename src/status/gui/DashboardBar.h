#pragma once

#include <QColor>
#include <QWidget>

// A dashboard item's bar: a dark track with a bar as wide as the value's share of the track,
// coloured by how wide it is.
class DashboardBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 6;

    explicit DashboardBar(QWidget* parent = nullptr);

    // value in percent, 0 to 100.
    void setValue(double value);
    double value() const { return m_value; }
    // The battery's bar; drawn like the others.
    void setBattery(bool battery) { m_isBattery = battery; }
    bool isBattery() const { return m_isBattery; }

    // The bar's width for a value: its share of the track, the full track once it comes
    // within one point of it.
    static double barWidth(double value);
    static QColor barColor(double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0;
    bool m_isBattery = false;
};
