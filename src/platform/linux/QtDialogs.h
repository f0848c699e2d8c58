#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

// Dialogs shown with QMessageBox and QInputDialog.
class QtDialogs : public Dialogs
{
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title, Icon icon = Icon::None,
                 const QObject* owner = nullptr) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText,
                  const QObject* owner = nullptr) override;

private:
    QWidget* parentFor(const QObject* owner) const;

    QPointer<QWidget> m_parent;
};
