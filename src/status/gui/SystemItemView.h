#pragma once

#include <QWidget>

class QLabel;
class DashboardBar;

// One figure of the dashboard: an icon, a name, an upper and a lower figure and a bar.
class SystemItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 370;
    static constexpr int kHeight = 100;

    SystemItemView(const QString& icon, const QString& name, QWidget* parent = nullptr);

    QLabel* iconImageView() const { return m_iconImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* totleSizeLabel() const { return m_totleSizeLabel; }
    QLabel* lowSizeLabel() const { return m_lowSizeLabel; }
    DashboardBar* systemSPro() const { return m_systemSPro; }

    // Sets the three texts and the bar, and what a screen reader says for the item.
    void setFigures(const QString& upper, const QString& lower, double bar);

private:
    QLabel* m_iconImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_totleSizeLabel = nullptr;
    QLabel* m_lowSizeLabel = nullptr;
    DashboardBar* m_systemSPro = nullptr;
};
