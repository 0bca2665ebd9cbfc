#pragma once

#include "controllers/panel/template/panel_file_texts.h"
#include "services/file_service.h"

#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QString>

#include <QCoro/QCoroTask>

#include <utility>

class MeasuringPanelBase;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The phone's dialog after a save: where the file went (folder, name, size)
// and a button that shares it with its line. A finished share closes the
// dialog with its toast; a dismissed share sheet leaves it open; a file that
// cannot be shared says why and leaves it open too.
class MobileSaveDialog : public QDialog
{
    Q_OBJECT
public:
    MobileSaveDialog(const QFileInfo& file, QString deviceId, QWidget* parent = nullptr,
        FileService files = FileService());

    // "save_to_file" on the phone: the panel's export written into the
    // device's folder under the name of `now`, then this dialog opened over
    // `parent` (its toast instead when nothing was saved). The dialog, or
    // null when none opened. Two saves in one second share a name: the later
    // file replaces the earlier.
    static QCoro::Task<MobileSaveDialog*> save(MeasuringPanelBase& core, QWidget* parent,
        QDateTime now = QDateTime::currentDateTime(), FileService files = FileService());

    const QFileInfo& file() const { return m_file; }
    QString directoryText() const;
    QPushButton* shareButton() const { return m_share; }
    // The line the share sends with the file (none: FileService::shareText).
    void setShareText(QString text) { m_shareText = std::move(text); }
    // The family's share texts.
    void setTexts(PanelFileTexts texts) { m_texts = std::move(texts); }
    // The fixed words before the error of a failed share (none: the texts'
    // translated failure).
    void setShareFailedLead(QString lead) { m_texts.shareFailedLead = std::move(lead); }
    // The share button in the theme's accent rather than the share blue.
    void setShareInAccent(bool on);
    // The file box as the desktop draws it: 12 inside, corners of 8, the
    // folder and the name at 13 (the name medium) under their labels, the
    // labels and the size line at 70 % of the text colour.
    void setDesktopBox(bool on);

    QCoro::Task<void> share();

protected:
    void changeEvent(QEvent* e) override;

signals:
    // A share ran to its end (its toast shown, or dismissed).
    void shareFinished();

private:
    QFileInfo m_file;
    QString m_deviceId;
    FileService m_files;
    QString m_folder;
    QString m_shareText;
    PanelFileTexts m_texts;
    QLabel* m_directory;
    QPushButton* m_share;
    QWidget* m_box;
    bool m_applyingTheme = false;
    bool m_shareInAccent = false;
    bool m_desktopBox = false;

    void applyTheme();
    QVBoxLayout* buildScrolledColumn();
    QHBoxLayout* buildTitleRow(QWidget* body);
    QLabel* buildStorageLabel(QWidget* body);
    QWidget* buildFileBox(const QFileInfo& file, QWidget* body);
    QPushButton* buildShareButton(QWidget* body);
};
