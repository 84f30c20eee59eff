#pragma once

#include <QString>
#include <QWidget>

class FastTypeViewDelegate;
class ImageCheckBox;
class QFrame;
class QLabel;
class QPushButton;
struct JunkTreeNode;

// One category row of the Junk Cleaner's category list: icon, title, sub-title, size,
// check box, detail button, and a translucent overlay shown while the row is busy.
class FastTypeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 740;
    static constexpr int kHeight = 82;

    FastTypeView(int tag, FastTypeViewDelegate* delegate, QWidget* parent = nullptr);

    int tag() const { return m_tag; }

    // Icon, title, sub-title and size string of the category.
    void setCategory(const JunkTreeNode& category);
    // Grey when nothing was found ("0.00 KB"), white otherwise.
    void setSizeString(const QString& size);
    // One of "sel", "unsel", "halfsel", "disable".
    void setCheckImage(const QString& name);
    QString checkImage() const;
    void setBusy(bool busy);

    QLabel* iconImageView() const { return m_iconImageView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subTitleLabel() const { return m_subTitleLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    ImageCheckBox* checkBox() const { return m_checkBox; }
    QPushButton* detailButton() const { return m_detailButton; }
    QFrame* loadingView() const { return m_loadingView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupLabels();
    void setupButtons(FastTypeViewDelegate* delegate);
    void setupLoadingView();

    int m_tag;
    QLabel* m_iconImageView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subTitleLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    ImageCheckBox* m_checkBox = nullptr;
    QPushButton* m_detailButton = nullptr;
    QFrame* m_loadingView = nullptr;
};
