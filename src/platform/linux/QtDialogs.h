#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

// Dialogs shown with QMessageBox and QInputDialog.
class QtDialogs : public Dialogs
{
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title, Icon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    QPointer<QWidget> m_parent;
};
