#pragma once

#include "controllers/panel/template/panel_file_texts.h"
#include "services/file_service.h"
#include "widgets/bottom_sheet.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The phone's list of a device's saved CSV files, in a bottom sheet over a
// host page: newest first, each row with its size and time, a share button
// (the share sheet with the file's line; a dismissed share is no error, the
// sheet stays) and a delete button that deletes at once and, once deleted,
// closes the sheet and opens it again on a fresh list. A list that cannot
// be read says why; an empty folder says "no_files".
class MobileFileSheet : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, Loading, Failed, Empty, Listed };

    MobileFileSheet(QString deviceId, QWidget* host, FileService files = FileService());
    ~MobileFileSheet() override;

    // The family's failure and share texts.
    void setTexts(PanelFileTexts texts) { m_texts = std::move(texts); }
    // Rows whose share and delete are small icon buttons (their words as
    // tooltips) rather than filled buttons with the words.
    void setIconButtons(bool on) { m_iconButtons = on; }
    // Opens the sheet (again, when it is open) and loads the list.
    void open();
    void close();

    State state() const { return m_state; }
    // The rows' file names, in their order.
    QStringList listedNames() const;
    BottomSheet* sheet() const { return m_sheet; }
    // The text shown instead of rows (failure, no files); empty while loading.
    QString messageText() const;

    // What the rows' buttons do.
    QCoro::Task<void> share(QString fileName);
    QCoro::Task<void> remove(QString fileName);

signals:
    // The list was read (or failed to be) and is shown.
    void loaded();
    // A share or a deletion ran to its end (its toast shown).
    void shareFinished();
    void removeFinished();

private:
    QCoro::Task<void> load(int generation);
    void showLoading();
    void showMessage(const QString& text, bool muted);
    void showFiles(const QList<QFileInfo>& files);
    QWidget* fileRow(const QFileInfo& file, QWidget* parent);
    QPushButton* rowButton(const QString& icon, const QString& key, QWidget* row) const;
    void refit();

    QString m_deviceId;
    PanelFileTexts m_texts;
    bool m_iconButtons = false;
    QPointer<QWidget> m_host;
    FileService m_files;
    QPointer<BottomSheet> m_sheet;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QLabel> m_message;
    // The rows, scrolled once they are taller than the sheet may grow.
    QPointer<QScrollArea> m_rows;
    QStringList m_names;
    State m_state = State::Closed;
    int m_generation = 0;
};
