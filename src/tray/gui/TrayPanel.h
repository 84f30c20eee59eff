#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QuickSwitchesView;
class UpdateCheckDialog;
class QPushButton;
class SleepLock;

// The tray panel: a frameless window with the quick switches and a row of commands, built
// anew at each opening. It tells the tray icon when the pointer enters or leaves it and
// when it stops being the active window; the commands that leave the panel ask it to close.
class TrayPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 240;

    // What the panel's commands do beyond the panel; tests answer in their place.
    struct Commands {
        std::function<void()> showMainWindow;
        std::function<void()> openSettings;
        std::function<void()> sleep;
        std::function<void()> restart;
        std::function<void()> shutDown;
        std::function<void()> about;
        std::function<void()> checkUpdate;
        std::function<void()> quit;
        // The volume and brightness panels, made by their module; left() is to be called
        // when the pointer leaves the panel. The output volume from 0 to 1.
        std::function<QWidget*(QWidget* parent, std::function<void()> left)> makeVolumePanel;
        std::function<QWidget*(QWidget* parent, std::function<void()> left)> makeBrightnessPanel;
        std::function<double()> outputVolume;
        // Whether the desktop prefers a dark scheme now: the panel follows it.
        std::function<bool()> darkScheme;
    };

    TrayPanel(Commands commands, std::shared_ptr<SleepLock> sleepLock, QWidget* parent = nullptr);

    // Starts reading the switches' live states (the panel first shows the cached ones).
    void readStates();
    QuickSwitchesView* quickActions() const { return m_quickActions; }
    QPushButton* commandButton(const QString& accessibleName) const;
    // The volume or brightness panel shown now, if any.
    QWidget* levelPanel() const { return m_levelPanel; }

signals:
    void mouseInWindow(bool inside);
    void isHiddenWindow();
    // A command that leaves the panel: close it.
    void cleanWindow();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addCommand(const QString& icon, const QString& name, QRect geometry,
                            const std::function<void()>& action, bool closesPanel);

    void showLevelPanel(const std::function<QWidget*(QWidget*, std::function<void()>)>& make,
                        int x);
    void mouseExitForPopVC();
    void setNormalValue();

    QIcon icon(const QString& name) const;

    Commands m_commands;
    bool m_dark = false;
    QPointer<QWidget> m_levelPanel;
    QPushButton* m_volumeButton = nullptr;
    QuickSwitchesView* m_quickActions = nullptr;
};
