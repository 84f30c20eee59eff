#pragma once

#include <QWidget>
#include <cstdint>

// The usage bar of the Disk Manager's details: a rounded track with a bar filled to a share.
class UsageBarView : public QWidget {
    Q_OBJECT
public:
    explicit UsageBarView(QWidget* parent = nullptr);

    void setPercent(std::uint64_t percent);
    std::uint64_t percent() const { return m_percent; }

    // The used share of a volume in whole percent; 0 for a volume of 0 bytes.
    static std::uint64_t usedPercent(std::uint64_t totalBytes, std::uint64_t freeBytes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint64_t m_percent = 0;
};
