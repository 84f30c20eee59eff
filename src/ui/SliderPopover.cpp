/*
 * Builds the body both level popovers share. The constructor sizes the panel and lays out the
 * slider and button by fixed geometry; connecting signals and choosing the button's icon are left
 * to subclasses. showTicks moves the slider with its signals blocked, so a subclass listening to
 * valueChanged hears only the user's moves. framed puts a popover on a padded panel window that
 * the caller then owns.
 */
#include "ui/SliderPopover.h"

#include "ui/ModuleStyle.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

constexpr int kSliderWidth = 22;
constexpr int kSliderTop = 6;
constexpr int kSliderHeight = 92;
constexpr int kButtonSize = 20;
constexpr int kButtonTop = 104;

} // namespace

SliderPopover::SliderPopover(int ticks, const QString& buttonName, QWidget* parent)
    : QWidget(parent), mySoundSlider(new QSlider(Qt::Vertical, this)),
      closeSoundButton(new QPushButton(this)) {
    setFixedSize(kWidth, kHeight);
    mySoundSlider->setObjectName(QStringLiteral("mySoundSlider"));
    mySoundSlider->setRange(0, ticks);
    // The page step is a tenth of the range, so 10000 ticks page by 1000; fewer than 10 ticks give
    // a page step of zero.
    mySoundSlider->setPageStep(ticks / 10);
    // Centred across the panel: (32 - 22) / 2 = 5 pixels from the left. The button below is
    // centred the same way: (32 - 20) / 2 = 6.
    mySoundSlider->setGeometry((kWidth - kSliderWidth) / 2, kSliderTop, kSliderWidth,
                               kSliderHeight);
    closeSoundButton->setObjectName(QStringLiteral("closeSoundButton"));
    closeSoundButton->setAccessibleName(buttonName);
    closeSoundButton->setToolTip(buttonName);
    closeSoundButton->setGeometry((kWidth - kButtonSize) / 2, kButtonTop, kButtonSize, kButtonSize);
    closeSoundButton->setIconSize({kButtonSize, kButtonSize});
    closeSoundButton->setStyleSheet(ModuleStyle::flatButtonSheet());
    closeSoundButton->setCursor(Qt::PointingHandCursor);
    closeSoundButton->setFocusPolicy(Qt::TabFocus);
}

void SliderPopover::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseExitForPopView();
}

void SliderPopover::showTicks(int ticks) {
    // The blocker silences the slider until the end of the scope, so setValue emits no
    // valueChanged.
    const QSignalBlocker quiet(mySoundSlider);
    mySoundSlider->setValue(ticks);
}

void SliderPopover::setButtonImage(const QString& name) {
    closeSoundButton->setIcon(ModuleStyle::fixedIcon(name, {kButtonSize, kButtonSize}));
}

std::unique_ptr<QWidget> SliderPopover::framed(SliderPopover* popover) {
    constexpr int kMargin = 8;
    auto frame = std::make_unique<QWidget>();
    frame->setFixedSize(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
    ModuleStyle::usePageColours(*frame);
    frame->setAutoFillBackground(true);
    // Parenting hands the popover to the frame, so deleting the returned window also deletes the
    // popover.
    popover->setParent(frame.get());
    popover->move(kMargin, kMargin);
    return frame;
}
