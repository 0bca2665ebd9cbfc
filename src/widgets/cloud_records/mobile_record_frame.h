#pragma once

#include "controllers/cloud_history/history_delete_model.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CloudRecordController;
class ElidedLabel;
class LanguageController;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// What the phone's CAN and serial record pages share: one scrolling column of
// the header on the page gradient (back, clearing the cloud data, the device,
// the storage term and the stored period), the control panel that folds away
// (the span's two times and the page's own rows at the left; quick ranges,
// e-mail export and query at the right) and the data box, whose height
// follows from the screen alone: H - 277 with the panel open, H - 137 folded,
// H being the screen's height less its top inset. The page's own view goes
// into the data box; the frame owns the controller, queries nothing when it
// opens and disables no control.
class MobileRecordFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOpenMargin = 277;
    static constexpr int kFoldedMargin = 137;

    MobileRecordFrame(std::unique_ptr<CloudRecordController> controller, HistoryDeleteTexts deletion,
        LanguageController* language, QWidget* parent);
    ~MobileRecordFrame() override;

    CloudRecordController& controller() const { return *m_controller; }

    // The data box's height for the screen of the moment.
    static int dataBoxHeight(bool panelExpanded);

    bool isPanelExpanded() const { return m_expanded; }
    void setPanelExpanded(bool expanded);

    // Where a page adds its rows below the two times, below the buttons, and its view.
    QVBoxLayout* panelLeft() const { return m_left; }
    QVBoxLayout* panelRight() const { return m_right; }
    QVBoxLayout* dataBody() const { return m_dataBody; }
    // Starts the controller's loads once the page stands.
    void start();
    // The data box white with a thin grey edge in both themes (the frame
    // table's box), rather than the card colour at 30 % in an accent edge.
    void setWhiteDataBox();

    QPushButton* backButton() const { return m_back; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* panelToggle() const { return m_toggle; }
    QWidget* panelContent() const { return m_content; }
    QPushButton* startLabel() const { return m_start; }
    QPushButton* endLabel() const { return m_end; }
    QPushButton* quickButton() const { return m_quick; }
    QPushButton* mailButton() const { return m_mail; }
    QPushButton* queryButton() const { return m_query; }
    QLabel* idLine() const { return m_id; }
    QLabel* termLine() const { return m_term; }
    QLabel* periodLine() const { return m_period; }
    QFrame* dataBox() const { return m_box; }
    QScrollArea* scroll() const { return m_scroll; }

    // The page's operations, as its buttons run them; each dialog opener
    // returns its dialog (none when a check refused it).
    void query();
    QWidget* showQuickDateTimeDialog();
    QWidget* showSendToMailDialog();
    QWidget* showDeleteDialog();

    // A label and its field side by side in the panel's left column.
    QHBoxLayout* addLeftRow(const QString& label, QWidget* field);

Q_SIGNALS:
    void backRequested();
    void panelExpandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildPanel(QWidget* parent);
    QPushButton* timeLabel(bool start, QWidget* parent);
    QPushButton* panelButton(const QString& text, const char* name, QWidget* parent);
    void showPicker(bool start);
    void applyTheme();
    void refreshInfo();
    void refreshTimes();
    void refreshPanel();
    void keep(QWidget* dialog);

    std::unique_ptr<CloudRecordController> m_controller;
    HistoryDeleteTexts m_deletion;
    QPointer<LanguageController> m_language;
    bool m_expanded = true;
    bool m_dark = false;
    bool m_whiteBox = false;
    QScrollArea* m_scroll = nullptr;
    QFrame* m_header = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_term = nullptr;
    ElidedLabel* m_name = nullptr;
    QLabel* m_period = nullptr;
    QFrame* m_line = nullptr;
    QFrame* m_panel = nullptr;
    QPushButton* m_toggle = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_end = nullptr;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QPushButton* m_quick = nullptr;
    QPushButton* m_mail = nullptr;
    QPushButton* m_query = nullptr;
    QFrame* m_box = nullptr;
    QVBoxLayout* m_dataBody = nullptr;
    QList<QPointer<QWidget>> m_dialogs;
};
