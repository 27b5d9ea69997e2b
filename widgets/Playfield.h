// The playfield Picture1: a picture box that keeps everything drawn on it in an image of its own,
// shown again on every repaint, with the sky as its background picture.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace desktop {
class PlayfieldSurface;
}

namespace widgets {

class Playfield : public QWidget {
    Q_OBJECT
  public:
    explicit Playfield(QWidget* parent = nullptr);
    ~Playfield() override;

    // The background picture, shown at its own size from the top-left corner: never stretched, and
    // cut where the playfield is smaller. Clears the drawing.
    void setBackground(const QImage& picture);

    // Everything drawn so far is dropped; the background picture shows again.
    void clear();
    // Draws a 32 x 32 picture with its top-left corner at (x, y); its transparent pixels leave
    // what lies below visible. The picture is expected premultiplied (PictureHolder prepares it).
    void drawPicture(const QImage& picture, int x, int y);
    // Shows the image on screen now, not at the next turn of the event loop (only the parts that
    // changed since the last refresh need painting). Drawing that no refresh follows, such as the
    // ship drawn by a key press between levels, shows at the next turn of the event loop.
    void refresh();

    // What is drawn, as it stands (a copy of its own where the image lives in memory that the X
    // server shares).
    QImage image() const;

    // On X11 and Wayland the playfield shows its image in a window of its own that Qt does not
    // paint (see desktop::PlayfieldSurface), once it has been shown; elsewhere, where that window
    // cannot be had, and on Wayland while a child of the playfield shows, Qt repaints it. The
    // player sees the same either way.
    bool presentsNatively() const;
    // Returns once the screen shows every refresh so far: the native window's pictures travel on
    // a connection of their own, apart from Qt's requests.
    void waitUntilShown();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // One painter serves every clear and picture of a frame: beginning a painter costs more than
    // drawing a 32 x 32 picture. It is ended before the image is handed out or replaced.
    QPainter& canvas();
    void finishDrawing() const;
    void refreshSoon();
    void attachSurface();
    void detachSurface();
    bool drawsIntoSurface() const;
    void beginWriting();
    void makeChildrenNative();
    bool overTopLevel() const;
    void coverByChildren();

    QImage background_;
    QImage image_;
    mutable QPainter painter_; // on image_, active between the first drawing and the next read
    std::vector<QRect> drawn_; // drawn on image_ since the last clear
    bool wholeDirty_ = true;   // the next clear puts back the whole background
    // What differs from the screen since the last refresh; united into one region only then.
    std::vector<QRect> changed_;
    QTimer refreshTimer_;                                // the refresh at the next turn of the event loop
    std::unique_ptr<desktop::PlayfieldSurface> surface_; // the native way to the screen, where there is one
};

} // namespace widgets
