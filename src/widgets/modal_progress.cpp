#include "widgets/modal_progress.h"
#include "widgets/dialog_host.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

ModalProgress::ModalProgress(QWidget* window, const QString& objectName)
{
    auto* progress = new QDialog(window, Qt::Dialog | Qt::FramelessWindowHint);
    progress->setObjectName(objectName);
    progress->setModal(true);
    DialogHost::setClosesOnOutsideTap(progress, false);
    auto* layout = new QVBoxLayout(progress);
    layout->addWidget(new QLabel(QStringLiteral("…"), progress));
    progress->open();
    m_dialog = progress;
}

ModalProgress::~ModalProgress()
{
    close();
}

void ModalProgress::close()
{
    if (m_dialog) {
        m_dialog->close();
        m_dialog->deleteLater();
    }
    m_dialog.clear();
}
