#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>

// An icon that is made the first time it is drawn or measured, not when it
// is handed out. A widget that keeps an icon it may never show (the menu
// bar's button for menus that do not fit) then costs nothing for it: the
// style's own icons are read from image files, and the first image read
// loads and asks every image-format plugin.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    // Not null while unmade: the icons deferred are ones the style always has.
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const QIcon& icon();

    std::function<QIcon()> m_make;
    QIcon m_icon;
    bool m_made = false;
};
