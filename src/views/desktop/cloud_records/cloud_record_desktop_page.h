#pragma once

#include "controllers/cloud_history/history_delete_model.h"
#include "controllers/language_controller.h"
#include "widgets/cloud_history/history_style.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CloudRecordController;
class HistoryDeleteDialog;
class HistoryEmailDialog;
class HistoryQuickRangeDialog;
class QDialog;
class QLabel;
class QPushButton;
class QUrl;
class QVBoxLayout;

// What the CAN and the serial record pages share: the top bar (back to the
// panel, the device, the storage term and stored period, clearing the cloud
// data), the control panel (the span's two time boxes, the page's own rows,
// the help link, the quick ranges, the query and the e-mail export) beside
// the data card, and the three dialogs. The page owns its controller; it
// queries nothing when it opens, and no control is ever disabled.
class CloudRecordDesktopPage : public QWidget
{
    Q_OBJECT
public:
    // Asks the platform to open an address (tests replace it).
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void setUrlOpener(UrlOpener opener);

    ~CloudRecordDesktopPage() override;

    CloudRecordController& controller() const { return *m_controller; }

    QPushButton* backButton() const { return m_back; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* startBox() const { return m_start; }
    QPushButton* endBox() const { return m_end; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* quickButton() const { return m_quick; }
    QPushButton* queryButton() const { return m_query; }
    QPushButton* mailButton() const { return m_mail; }
    QLabel* infoLine() const { return m_info; }

    // The page's operations, as its buttons run them; each dialog opener
    // returns its dialog (none when a check refused it).
    void query();
    HistoryQuickRangeDialog* showQuickDateTimeDialog();
    HistoryEmailDialog* showSendToMailDialog();
    HistoryDeleteDialog* showDeleteDialog();
    void openHelp();

protected:
    struct Texts {
        QString back;
        QString deviceIdLine;
        QString panelIcon;
        QString panelTitle;
        QString dataIcon;
        QString dataTitle;
        QString dataHint; // at the right of the data card's header; may be empty
        QString deleteRefusal;
        HistoryDeleteTexts deletion;
        // The form of the quick-range and mail dialogs.
        HistoryDialogForm dialogs = HistoryDialogForm::Desktop;
    };

    CloudRecordDesktopPage(std::unique_ptr<CloudRecordController> controller, Texts texts,
        LanguageController* language, QWidget* parent);

    // Where a page adds its rows below the two time boxes, and its data view.
    QVBoxLayout* panelBody() const { return m_panelBody; }
    QVBoxLayout* dataBody() const { return m_dataBody; }
    // Starts the controller's loads once the page stands.
    void start();

    static QLabel* rowTitle(const QString& text, QWidget* parent);

private:
    QWidget* buildTopBar();
    QWidget* buildControlPanel();
    QWidget* buildControlFooter(QWidget* panel);
    QWidget* buildDataCard();
    QPushButton* timeBox(QWidget* parent);
    void showPicker(bool start);
    void refreshInfo();
    void refreshTimes();
    template <class D> D* keep(D* dialog);

    std::unique_ptr<CloudRecordController> m_controller;
    Texts m_texts;
    QPointer<LanguageController> m_language;
    QPushButton* m_back = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_quick = nullptr;
    QPushButton* m_query = nullptr;
    QPushButton* m_mail = nullptr;
    QLabel* m_info = nullptr;
    QVBoxLayout* m_panelBody = nullptr;
    QVBoxLayout* m_dataBody = nullptr;
    QList<QPointer<QDialog>> m_dialogs;
};
