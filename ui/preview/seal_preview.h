#pragma once
// A picture of the seal as it will be stamped, for the registration dialog,
// the date dialog and the main window: people choosing an organization, a
// name or a date would rather look than read. Under the picture, in red, the
// reason a value will not fit its template, when there is one.

#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

namespace mokuza::ui {

class SealPreview : public QWidget {
    Q_OBJECT
public:
    explicit SealPreview(QWidget* parent = nullptr);

    // The seal's metafile bytes (a personalised template). Bytes that are
    // not a metafile leave the picture empty.
    void setSealBytes(std::string bytes);
    const std::string& sealBytes() const { return bytes_; }

    // A plain sentence shown in red under the picture; empty removes it.
    void setProblem(const QString& problem);
    const QString& problem() const { return problem_; }
    // True when the whole problem sentence shows at the preview's size.
    bool problemFits() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionRect() const;
    QRect pictureRect() const;

    std::string bytes_;
    QString problem_;
    QImage picture_;  // the seal drawn at the current size, kept between repaints
};

}  // namespace mokuza::ui
