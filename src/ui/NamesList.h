#pragma once

#include <QLabel>
#include <QStringList>

// The lines of a question that name what it acts on ("/home/you/a.iso", …, "and 3 more"): one
// per line, cut in the middle where too long, so both the folder and the name show.
class NamesList : public QLabel {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 18;

    explicit NamesList(QWidget* parent = nullptr);

    // Shows the lines as they fit the label's width; no lines hides it.
    void setNames(const QStringList& lines);
    // The height the lines take (0 without any).
    int linesHeight() const { return static_cast<int>(m_lines.size()) * kLineHeight; }
    const QStringList& names() const { return m_lines; }

private:
    QStringList m_lines;
};
